#pragma once

// Engine-internal: the state the immediate-mode GUI keeps between calls of one pass and across passes.

#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"

#include <map>
#include <string>
#include <vector>

namespace engine::gui {

class GuiDrawList;
class GUISkin;

/// What opened a clip level; closing calls must match.
enum class ClipKind { Screen, Group, Clip, ScrollView };

/// One level of the clip stack: the visible screen rectangle and the translation that GUI coordinates of that
/// level get before the matrix.
struct ClipLevel {
    Rect screenClip;
    Vector2 offset{0.0f};
    ClipKind kind = ClipKind::Screen;
};

struct ScrollViewLevel {
    int controlId = 0;
    Rect position;
    Rect viewRect;
    Rect clipRect;
    Vector2 scrollPosition{0.0f};
};

struct TextEditState {
    int controlId = 0;
    std::size_t cursor = 0; // in code points
};

struct GuiState {
    Matrix4x4 matrix{1.0f};
    Matrix4x4 inverseMatrix{1.0f};
    Color color = Color::White;
    Color contentColor = Color::White;
    Color backgroundColor = Color::White;
    bool enabled = true;
    bool changed = false;
    int depth = 0;
    const GUISkin* skin = nullptr;

    std::vector<ClipLevel> clips;
    std::vector<ScrollViewLevel> scrollViews;
    Vector2 screenSize{0.0f};
    GuiDrawList* target = nullptr;

    int lastControlId = 0;
    int hotControl = 0;
    int keyboardControl = 0;
    std::string nextControlName;
    std::map<std::string, int> controlNames;
    std::map<std::string, int> previousControlNames;
    std::string focusRequest;
    TextEditState textEdit;
    /// Where the pointer grabbed the dragged slider or scroll bar thumb, from the thumb's start.
    float thumbGrabOffset = 0.0f;
    /// Wheel scrolling of scroll views (by control id), applied by their next BeginScrollView.
    std::map<int, Vector2> pendingScroll;

    static GuiState& Get();
    /// Starts a pass over a screen of `size` pixels; `target` collects geometry in Repaint passes.
    void BeginPass(Vector2 size, GuiDrawList* drawTarget);
    /// Ends it; clip and scroll scopes left open are reported and closed.
    void EndPass();
    /// Everything back to the start-up state (no hot or focused control, identity matrix, white tints).
    void Reset();

    void SetMatrix(const Matrix4x4& value);
    const ClipLevel& Clip() const { return clips.back(); }
    /// GUI point of the current level to screen pixels, and back.
    Vector2 ToScreen(Vector2 guiPoint) const;
    Vector2 ToGui(Vector2 screenPoint) const;
    /// The smallest screen rectangle holding `guiRect` of the current level.
    Rect ToScreenRect(const Rect& guiRect) const;
    /// Pushes a clip level showing `guiRect` of the current level, whose own coordinates start at its corner
    /// moved by `scrollOffset`.
    void PushClip(const Rect& guiRect, Vector2 scrollOffset, ClipKind kind);
    /// Pops the innermost level, which `kind` must have opened; throws std::logic_error with `misuse` otherwise.
    void PopClip(ClipKind kind, const char* misuse);
};

/// The intersection of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b);

} // namespace engine::gui
