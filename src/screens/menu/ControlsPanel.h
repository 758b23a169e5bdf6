#pragma once

#include "input/GameInput.h"

#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

/// The rebinding screen the settings dialog shows in place of its content on desktop: the rebindable binding slots
/// of the input layer on two device tabs and two categories, each row with the control's glyph, its label and a
/// Change button, and the popups for capturing a control, resolving a conflict and resetting every binding. Capture,
/// conflict rules, storage and messages belong to `GameInput`; this screen chooses what to show and which operation
/// each button calls. Static; main thread only, inside the host's interface drawing.
class ControlsPanel {
public:
    /// Units per row of the list, and the list's viewport height.
    static constexpr float RowHeight = 43.0f;
    static constexpr float ListHeight = 378.0f;

    /// The popup's scope while one is open, else "bindings-" + the device tab + "-" + the category, each "True" or
    /// "False".
    static std::string NavigationScope();
    /// Gameplay category, no reset popup, the Controller tab when a controller is in use, the list at the top.
    static void Open();
    /// Cancels a capture, else drops a pending binding, else closes the reset popup (true); false when nothing was
    /// open (the settings dialog then closes the screen).
    static bool HandleBack();
    /// Draws one pass in `panel`; true in the pass in which Back was clicked.
    static bool Draw(const engine::Rect& panel);

    /// The slots the list shows now, refilled in place each pass.
    static const std::vector<const GameInput::BindingSlot*>& Rows() { return _rows; }
    static bool ShowsController() { return _controller; }
    static bool ShowsMenus() { return _menus; }
    static bool ResetOpen() { return _reset; }

private:
    static void EnsureStyles();
    static void FillRows();
    static bool CategoryTab(const engine::Rect& rect, const char* label, bool selected);
    /// Opens a popup's focus pass and draws its panel, `height` units high, with its heading; returns its place.
    static engine::Rect OpenPopup(const engine::Rect& panel, float height, const char* scope, bool navigation,
                                  const char* heading);
    static void DrawCapture(const engine::Rect& panel);
    static void DrawConflict(const engine::Rect& panel);
    static void DrawReset(const engine::Rect& panel);
    static void DrawRows();

    static inline bool _controller = false;
    static inline bool _menus = false;
    static inline bool _reset = false;
    static inline engine::Vector2 _scroll{0.0f, 0.0f};
    static inline std::unique_ptr<engine::gui::GUIStyle> _categoryTab;
    static inline std::unique_ptr<engine::gui::GUIStyle> _selectedCategoryTab;
    static inline std::unique_ptr<engine::gui::GUIStyle> _rowStyle;
    static inline std::unique_ptr<engine::gui::GUIStyle> _wrappedBody;
    static inline std::vector<const GameInput::BindingSlot*> _rows;
};

} // namespace velmora
