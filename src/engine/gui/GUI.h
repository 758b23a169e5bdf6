#pragma once

#include "engine/gui/GUIContent.h"
#include "engine/gui/GUIStyle.h"
#include "engine/gui/ScaleMode.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix.h"
#include "engine/math/Rect.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace engine::gui {

class GUISkin;

/// The immediate-mode controls and the GUI state they read. Call them from `OnGUI`, which runs once per interface
/// event of a frame (each input event, then Layout, then Repaint): every control computes its rectangle, takes a
/// control id, handles the event and draws in the Repaint pass, and returns what happened. Rectangles are in GUI
/// units of the current space: the screen through `matrix()` (the virtual canvas of a screen, e.g. a uniform
/// scale), inside the current group, clip area or scroll view.
///
/// Each pass starts with the identity matrix, white tints, enabled controls, `changed` false and depth 0. Groups,
/// clip areas and scroll views must be closed in the pass that opened them; closing one that is not open throws
/// std::logic_error, and one left open is reported and closed at the end of the pass. Main thread only.
class GUI {
public:
    /// Maps GUI units to screen pixels (2D affine: translation, scale and rotation of rectangles; text follows
    /// translation and uniform scale).
    static const Matrix4x4& matrix();
    static void setMatrix(const Matrix4x4& value);
    /// Tint of everything drawn.
    static Color color();
    static void setColor(const Color& value);
    /// Extra tint of texts and content images.
    static Color contentColor();
    static void setContentColor(const Color& value);
    /// Extra tint of style backgrounds.
    static Color backgroundColor();
    static void setBackgroundColor(const Color& value);
    /// Disabled controls ignore input and draw at half opacity.
    static bool enabled();
    static void setEnabled(bool value);
    /// Set by a control whose value changed through input in this pass.
    static bool changed();
    static void setChanged(bool value);
    /// Geometry drawn at a greater depth is painted behind geometry of lower depths (input order is unchanged).
    static int depth();
    static void setDepth(int value);
    /// The current skin (the default skin when none is set).
    static const GUISkin& skin();
    /// Makes `value` current (null: the default skin); the caller keeps it alive while it is current.
    static void setSkin(const GUISkin* value);

    /// Text or content, drawn in `style` (the skin's label by default).
    static void Label(const Rect& position, const GUIContent& content);
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
    /// Like Label, in the skin's box style by default.
    static void Box(const Rect& position, const GUIContent& content);
    static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style);

    /// True in the pass of a left-button release inside the button after a press that began inside it.
    static bool Button(const Rect& position, const GUIContent& content);
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);
    /// True once per frame (in the Repaint pass) while it is held down with the pointer inside.
    static bool RepeatButton(const Rect& position, const GUIContent& content, const GUIStyle& style);
    /// Flips `value` on a click as Button; drawn with the "on" faces while on.
    static bool Toggle(const Rect& position, bool value, const GUIContent& content);
    static bool Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style);

    /// A slider from `left` to `right`: pressing the track moves the thumb under the pointer and drags it,
    /// pressing the thumb drags it. The thumb is `thumb.fixedWidth` wide (its horizontal padding when 0).
    static float HorizontalSlider(const Rect& position, float value, float left, float right);
    static float HorizontalSlider(const Rect& position, float value, float left, float right, const GUIStyle& slider,
                                  const GUIStyle& thumb);
    static float VerticalSlider(const Rect& position, float value, float top, float bottom);
    static float VerticalSlider(const Rect& position, float value, float top, float bottom, const GUIStyle& slider,
                                const GUIStyle& thumb);
    /// Scroll bars showing `size` of the range `left`..`right` (or `top`..`bottom`) from `value`; thumb and arrow
    /// buttons come from the current skin. Pressing the track pages by `size`; the arrows step by a tenth of it.
    static float HorizontalScrollbar(const Rect& position, float value, float size, float left, float right,
                                     const GUIStyle& style);
    static float VerticalScrollbar(const Rect& position, float value, float size, float top, float bottom,
                                   const GUIStyle& style);

    /// Opens a scroll view showing `viewRect` (content space) through `position`, scrolled by `scrollPosition`;
    /// scroll bars (the skin's by default) appear when the content is larger than the view, and the area under
    /// them is left out of the visible part. Returns the new scroll position; controls drawn until
    /// `EndScrollView` are in content space and clipped to the visible part.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal, bool alwaysShowVertical,
                                   const GUIStyle& horizontalScrollbar, const GUIStyle& verticalScrollbar);
    /// Closes it; with `handleScrollWheel` a wheel event over the view scrolls it by 20 units a step (seen from the
    /// next pass's BeginScrollView) and is used.
    static void EndScrollView(bool handleScrollWheel = true);

    /// A group: its rectangle becomes the origin and the clip of what is drawn until EndGroup; its style (none by
    /// default) is drawn behind.
    static void BeginGroup(const Rect& position);
    static void BeginGroup(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void EndGroup();
    /// A clip area: like a group without a style, its content moved by `scrollOffset`.
    static void BeginClip(const Rect& position, Vector2 scrollOffset = Vector2{0.0f});
    static void EndClip();

    /// Draws `texture` into `position` fitted by `scaleMode` (`imageAspect` 0: the texture's own aspect ratio),
    /// tinted by `tint` and GUI::color(), corners rounded by `borderRadius`. Repaint pass only.
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, float imageAspect = 0.0f,
                            const Color& tint = Color::White, float borderRadius = 0.0f);
    /// Draws the part `texCoords` of `texture` (texture coordinates, y up) stretched over `position`.
    static void DrawTextureWithTexCoords(const Rect& position, const std::shared_ptr<Texture>& texture,
                                         const Rect& texCoords);

    /// A one-line text field: a click gives it keyboard focus; while focused, typed characters are inserted at the
    /// caret (up to `maxLength` code points; negative: no limit), Backspace and Delete remove, arrows, Home and End
    /// move the caret. Return, Escape and Tab are left to the caller. Returns the edited text.
    static std::string TextField(const Rect& position, const std::string& text, int maxLength = -1);
    static std::string TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);

    /// Names the next control, for FocusControl and GetNameOfFocusedControl.
    static void SetNextControlName(const std::string& name);
    /// The name of the control with keyboard focus, or empty.
    static std::string GetNameOfFocusedControl();
    /// Gives keyboard focus to the named control (when it is drawn next); an unknown name clears keyboard focus.
    static void FocusControl(const std::string& name);
};

} // namespace engine::gui
