#include "screens/menu/ControlsPanel.h"

#include "screens/menu/ThemedScrollView.h"

#include "input/InputPrompts.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/io/InvariantFormat.h"

namespace velmora {

using engine::Rect;
using engine::gui::GUI;

namespace {

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

std::string ControlsPanel::NavigationScope() {
    if (GameInput::IsRebinding()) {
        return "binding-capture";
    }
    if (GameInput::PendingBinding() != nullptr) {
        return "binding-conflict";
    }
    if (_reset) {
        return "binding-reset";
    }
    return std::string("bindings-") + TrueFalse(_controller) + "-" + TrueFalse(_menus);
}

void ControlsPanel::Open() {
    _menus = false;
    _reset = false;
    _controller = GameInput::UsesController();
    _scroll = engine::Vector2{0.0f, 0.0f};
}

bool ControlsPanel::HandleBack() {
    if (GameInput::IsRebinding()) {
        GameInput::CancelRebind();
        return true;
    }
    if (GameInput::PendingBinding() != nullptr) {
        GameInput::CancelPendingBinding();
        return true;
    }
    if (_reset) {
        _reset = false;
        return true;
    }
    return false;
}

void ControlsPanel::EnsureStyles() {
    if (_categoryTab != nullptr) {
        return;
    }
    VaultTheme& theme = VaultUI::Theme();
    _categoryTab = std::make_unique<engine::gui::GUIStyle>(theme.Compact());
    _categoryTab->fontSize = 16;
    _selectedCategoryTab = std::make_unique<engine::gui::GUIStyle>(theme.ToggleOn());
    _selectedCategoryTab->fontSize = 16;
    _rowStyle = std::make_unique<engine::gui::GUIStyle>(theme.Body());
    _rowStyle->fontSize = 16;
    _wrappedBody = std::make_unique<engine::gui::GUIStyle>(theme.Body());
    _wrappedBody->wordWrap = true;
}

void ControlsPanel::FillRows() {
    _rows.clear();
    for (const GameInput::BindingSlot& slot : GameInput::Bindings()) {
        if (slot.AvailableInControls() && slot.Controller == _controller && slot.Menu == _menus) {
            _rows.push_back(&slot);
        }
    }
}

bool ControlsPanel::CategoryTab(const Rect& rect, const char* label, bool selected) {
    return VaultUI::ActionButton(rect, label, selected ? *_selectedCategoryTab : *_categoryTab);
}

Rect ControlsPanel::OpenPopup(const Rect& panel, float height, const char* scope, bool navigation,
                              const char* heading) {
    const Rect popup{panel.x + 24.0f, panel.y + 205.0f, panel.width - 48.0f, height};
    MenuNavigation::Begin(scope, navigation);
    VaultUI::Theme().Panel(popup, 78.0f);
    LocalizedGUI::Label(Rect{popup.x + 28.0f, popup.y + 24.0f, popup.width - 56.0f, 38.0f}, heading,
                        VaultUI::Theme().Heading());
    return popup;
}

bool ControlsPanel::Draw(const Rect& panel) {
    VaultUI::Ensure();
    VaultTheme& theme = VaultUI::Theme();
    EnsureStyles();
    const float x = panel.x;
    const float y = panel.y;
    const float w = panel.width;
    const bool capturing = GameInput::IsRebinding();
    const bool pending = GameInput::PendingBinding() != nullptr;
    const bool free = !capturing && !pending && !_reset;
    if (free) {
        MenuNavigation::Begin(NavigationScope(), true);
    }
    theme.Panel(panel, 78.0f);
    LocalizedGUI::Label(Rect{x + 40.0f, y + 24.0f, w - 80.0f, 45.0f}, "Controls", theme.Title());
    const bool enabled = GUI::enabled();
    if (!free) {
        GUI::setEnabled(false);
    }

    if (VaultUI::ActionButton(Rect{x + 40.0f, y + 85.0f, 248.0f, 40.0f}, "Keyboard & mouse",
                              _controller ? theme.Compact() : theme.CompactPrimary())) {
        _controller = false;
        _scroll = engine::Vector2{0.0f, 0.0f};
    }
    if (VaultUI::ActionButton(Rect{x + 304.0f, y + 85.0f, 256.0f, 40.0f}, "Controller",
                              _controller ? theme.CompactPrimary() : theme.Compact())) {
        _controller = true;
        _scroll = engine::Vector2{0.0f, 0.0f};
    }
    if (CategoryTab(Rect{x + 56.0f, y + 140.0f, 216.0f, 30.0f}, "Gameplay", !_menus)) {
        _menus = false;
        _scroll = engine::Vector2{0.0f, 0.0f};
    }
    if (CategoryTab(Rect{x + 324.0f, y + 140.0f, 216.0f, 30.0f}, "Menus & skill tree", _menus)) {
        _menus = true;
        _scroll = engine::Vector2{0.0f, 0.0f};
    }

    FillRows();
    const Rect viewport{x + 36.0f, y + 195.0f, w - 70.0f, ListHeight};
    const float contentHeight = RowHeight * static_cast<float>(_rows.size()) + 8.0f;
    _scroll = MenuNavigation::ScrollButtons(viewport, _scroll, contentHeight);
    {
        ThemedScrollView view(theme, viewport, _scroll, w - 92.0f, contentHeight, true);
        MenuNavigation::BeginScrollButtons(viewport, _scroll);
        DrawRows();
        MenuNavigation::EndScrollButtons();
    }

    const auto& message = GameInput::BindingMessage();
    LocalizedGUI::Label(Rect{x + 40.0f, y + 586.0f, w - 80.0f, 38.0f},
                        message ? *message
                                : std::string("Changes save automatically. Mouse pointer and wheel remain available."),
                        theme.Small());
    if (VaultUI::ActionButton(Rect{x + 40.0f, y + 630.0f, 248.0f, 48.0f}, "Reset all bindings", theme.Compact())) {
        _reset = true;
    }
    const bool back =
        VaultUI::ActionButton(Rect{x + 304.0f, y + 630.0f, 256.0f, 48.0f}, "Back  [Esc]", theme.Compact());
    GUI::setEnabled(enabled);
    if (free) {
        MenuNavigation::End();
    }

    if (GameInput::IsRebinding()) {
        DrawCapture(panel);
    } else if (GameInput::PendingBinding() != nullptr) {
        DrawConflict(panel);
    } else if (_reset) {
        DrawReset(panel);
    }
    return back;
}

void ControlsPanel::DrawRows() {
    const engine::gui::GUIStyle& compact = VaultUI::Theme().Compact();
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        const GameInput::BindingSlot& slot = *_rows[i];
        const float top = 4.0f + RowHeight * static_cast<float>(i);
        LocalizedGUI::Label(Rect{4.0f, top, 235.0f, 38.0f}, slot.Label, *_rowStyle);
        const std::string& path = slot.Path();
        if (!path.empty()) {
            InputPrompts::DrawBinding(Rect{248.0f, top + 3.0f, 30.0f, 30.0f}, path);
        }
        LocalizedGUI::Label(Rect{285.0f, top, 118.0f, 38.0f}, InputPrompts::BindingLabel(path), *_rowStyle);
        if (VaultUI::ActionButton(Rect{403.0f, top + 2.0f, 100.0f, 34.0f}, "Change", compact)) {
            GameInput::BeginRebind(slot);
        }
    }
}

void ControlsPanel::DrawCapture(const Rect& panel) {
    VaultTheme& theme = VaultUI::Theme();
    const GameInput::BindingSlot* slot = GameInput::CapturingBinding();
    const char* heading = "Press a key or mouse button";
    if (slot != nullptr && slot->Vector) {
        heading = "Move a stick or D-pad";
    } else if (slot != nullptr && slot->Controller) {
        heading = "Press a controller button";
    } else if (slot != nullptr && slot->Action == "Submit") {
        heading = "Press a key";
    }
    const Rect popup = OpenPopup(panel, 190.0f, "binding-capture", false, heading);
    const float px = popup.x + 28.0f;
    const float pw = popup.width - 56.0f;
    LocalizedGUI::Label(Rect{px, popup.y + 72.0f, pw, 46.0f}, slot != nullptr ? slot->Label : std::string(),
                        theme.Body());

    const Rect cancel{px, popup.y + 129.0f, pw, 42.0f};
    engine::gui::Event* event = engine::gui::Event::Current();
    if (event != nullptr && event->Type() == engine::gui::EventType::MouseDown &&
        cancel.Contains(event->MousePosition())) {
        GameInput::CancelRebind();
        event->Use();
    } else {
        const std::string label =
            engine::Invariant::Format(GameLocalization::Text("Cancel [{0}s]"), GameInput::RebindSecondsRemaining());
        if (VaultUI::ActionButton(cancel, label, theme.Compact(), true, false)) {
            GameInput::CancelRebind();
        }
    }
    const std::string& cancelPath = GameInput::CaptureCancelPath();
    if (!cancelPath.empty()) {
        const Rect glyph{px + pw - 38.0f, popup.y + 134.0f, 32.0f, 32.0f};
        VaultUI::Fill(Rect{glyph.x + 6.0f, glyph.y + 6.0f, 20.0f, 20.0f}, VaultTheme::Ink, 3.0f);
        InputPrompts::DrawBinding(glyph, cancelPath);
    }
    MenuNavigation::End();
}

void ControlsPanel::DrawConflict(const Rect& panel) {
    VaultTheme& theme = VaultUI::Theme();
    const Rect popup = OpenPopup(panel, 280.0f, "binding-conflict", true, "Input already used");
    const float px = popup.x + 28.0f;
    const float pw = popup.width - 56.0f;

    std::string users;
    for (const GameInput::BindingSlot* conflict : GameInput::PendingConflicts()) {
        users += (users.empty() ? "" : ", ") + GameLocalization::Text(conflict->Label);
    }
    const std::string body = InputPrompts::BindingLabel(GameInput::PendingPath()) + " " +
                             GameLocalization::Text("is used by") + " " + users + ".\n" +
                             GameLocalization::Text(GameInput::CanUsePending()
                                                        ? "Swap the inputs, keep both actions on this input, or cancel."
                                                        : "These controls need different inputs. Swap them or cancel.");
    LocalizedGUI::Label(Rect{px, popup.y + 72.0f, pw, 110.0f}, engine::gui::GUIContent(body), *_wrappedBody);

    const bool enabled = GUI::enabled();
    const float buttons = popup.y + 214.0f;
    GUI::setEnabled(enabled && GameInput::CanSwapPending());
    const bool swap = VaultUI::ActionButton(Rect{px, buttons, 148.0f, 42.0f}, "Swap", theme.Compact());
    GUI::setEnabled(enabled && GameInput::CanUsePending());
    const bool use =
        VaultUI::ActionButton(Rect{popup.x + 194.0f, buttons, 148.0f, 42.0f}, "Use anyway", theme.Compact());
    GUI::setEnabled(enabled);
    const bool cancel =
        VaultUI::ActionButton(Rect{popup.x + 360.0f, buttons, 164.0f, 42.0f}, "Cancel  [Esc]", theme.Compact());
    if (swap) {
        GameInput::AcceptPendingBinding(true);
    } else if (use) {
        GameInput::AcceptPendingBinding(false);
    } else if (cancel) {
        GameInput::CancelPendingBinding();
    }
    MenuNavigation::End();
}

void ControlsPanel::DrawReset(const Rect& panel) {
    VaultTheme& theme = VaultUI::Theme();
    const Rect popup = OpenPopup(panel, 280.0f, "binding-reset", true, "Reset controls?");
    const float px = popup.x + 28.0f;
    const float pw = popup.width - 56.0f;
    LocalizedGUI::Label(Rect{px, popup.y + 80.0f, pw, 96.0f},
                        "Restore default gameplay and menu bindings for keyboard, mouse, and controller?",
                        *_wrappedBody);
    if (VaultUI::ActionButton(Rect{px, popup.y + 214.0f, 230.0f, 42.0f}, "Reset", theme.Primary())) {
        GameInput::ResetBindings();
        _reset = false;
    }
    if (VaultUI::ActionButton(Rect{popup.x + 280.0f, popup.y + 214.0f, 244.0f, 42.0f}, "Cancel  [Esc]",
                              theme.Compact())) {
        _reset = false;
    }
    MenuNavigation::End();
}

} // namespace velmora
