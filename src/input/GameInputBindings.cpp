// Binding slots: every rebindable binding of the actions, the binding queries by action, path validity, setting
// and resetting overrides, and the stored document under "input.bindings.v1".
#include "input/GameInputState.h"

#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputControlPath.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <array>

namespace velmora {
namespace gameinput {
namespace {

constexpr std::array<const char*, 9> MenuActions{"Pin",       "Cancel",    "Submit",       "Navigate",    "MenuFocus",
                                                 "ResetTree", "TreeFocus", "DetailScroll", "Prerequisite"};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool IsMenuAction(std::string_view action) {
    return std::find(MenuActions.begin(), MenuActions.end(), action) != MenuActions.end();
}

bool TakesNoLeftButton(std::string_view action) {
    return action == "Cancel" || action == "Pause" || action == "Proficiencies";
}

std::string SlotLabel(std::string_view action, const engine::InputBinding& binding, bool controller) {
    std::string label = GameInput::ActionLabel(action);
    if (binding.IsPartOfComposite) {
        label += " · " + binding.Name;
    }
    if (controller && action == "Navigate") {
        label += binding.Path.ends_with("dpad") ? " · D-pad" : " · Stick";
    }
    if (action == "Submit" && binding.Path.find("numpad") != std::string::npos) {
        label += " · Numpad";
    }
    return label;
}

void BuildSlots() {
    State& state = Current();
    state.slots.clear();
    for (const std::unique_ptr<engine::InputAction>& action : state.actions) {
        const std::string& name = action->Name();
        if (name == "MouseLook" || name == "ToolScroll" || name == "KeyboardActivity") {
            continue;
        }
        const std::vector<engine::InputBinding>& bindings = action->Bindings();
        for (std::size_t index = 0; index < bindings.size(); ++index) {
            const engine::InputBinding& binding = bindings[index];
            if (binding.IsComposite) {
                continue;
            }
            GameInput::BindingSlot slot(*action);
            slot.Id = name + "|" + binding.Name + "|" + binding.Path;
            slot.Action = name;
            slot.DefaultPath = binding.Path;
            slot.Index = static_cast<int>(index);
            slot.Controller = binding.Path.starts_with("<Gamepad>");
            slot.Menu = IsMenuAction(name);
            slot.Vector = !binding.IsPartOfComposite && action->ExpectedControlType() == "Vector2";
            slot.Context = name == "Pause" || name == "Proficiencies"
                               ? GameInput::BindingSlot::GameplayContext | GameInput::BindingSlot::MenuContext
                           : slot.Menu ? GameInput::BindingSlot::MenuContext
                                       : GameInput::BindingSlot::GameplayContext;
            slot.Label = SlotLabel(name, binding, slot.Controller);
            state.slots.push_back(std::move(slot));
        }
    }
}

void RemoveAllOverrides() {
    for (const std::unique_ptr<engine::InputAction>& action : Current().actions) {
        action->RemoveAllBindingOverrides();
    }
}

} // namespace

void InitializeBindings() {
    BuildSlots();
    GameInput::LoadBindings(engine::PlayerPrefs::GetString(GameInput::BindingSaveKey));
}

std::vector<const GameInput::BindingSlot*> Conflicts(const GameInput::BindingSlot& slot, std::string_view path) {
    std::vector<const GameInput::BindingSlot*> conflicts;
    if (slot.Action == "QuickBuy") {
        return conflicts;
    }
    for (const GameInput::BindingSlot& other : Current().slots) {
        if (&other != &slot && other.AvailableInControls() && other.Controller == slot.Controller &&
            (other.Context & slot.Context) != 0 && other.Action != "QuickBuy" &&
            EqualsIgnoringCase(other.Path(), path)) {
            conflicts.push_back(&other);
        }
    }
    return conflicts;
}

} // namespace gameinput

const std::string& GameInput::BindingSlot::Path() const {
    return _action->Bindings()[static_cast<std::size_t>(Index)].EffectivePath();
}

const std::string& GameInput::BindingSlot::PartName() const {
    return _action->Bindings()[static_cast<std::size_t>(Index)].Name;
}

bool GameInput::BindingSlot::HasOverride() const {
    return _action->Bindings()[static_cast<std::size_t>(Index)].OverridePath.has_value();
}

bool GameInput::BindingSlot::AvailableInControls() const {
    return Action != "Grenade" && Action != "Tool5" && Action != "Tool6";
}

const std::vector<GameInput::BindingSlot>& GameInput::Bindings() {
    Ensure();
    return gameinput::Current().slots;
}

const GameInput::BindingSlot* GameInput::FindBinding(std::string_view action, bool controller,
                                                     std::optional<std::string_view> part) {
    for (const BindingSlot& slot : Bindings()) {
        if (slot.Action == action && slot.Controller == controller &&
            (!part || gameinput::EqualsIgnoringCase(slot.PartName(), *part))) {
            return &slot;
        }
    }
    return nullptr;
}

std::optional<std::string> GameInput::BindingPath(std::string_view action, bool controller,
                                                  std::optional<std::string_view> part) {
    const BindingSlot* slot = FindBinding(action, controller, part);
    return slot != nullptr ? std::optional<std::string>(slot->Path()) : std::nullopt;
}

bool GameInput::MatchesMouseButton(std::string_view action, int button) {
    static constexpr std::array<const char*, 3> buttons{"<Mouse>/leftButton", "<Mouse>/rightButton",
                                                        "<Mouse>/middleButton"};
    if (button < 0 || button >= static_cast<int>(buttons.size())) {
        return false;
    }
    const BindingSlot* slot = FindBinding(action, false);
    return slot != nullptr && slot->Path() == buttons[static_cast<std::size_t>(button)];
}

bool GameInput::ValidPath(const BindingSlot& slot, std::string_view path) {
    if (path.empty()) {
        return false;
    }
    const std::string device = engine::InputControlLayouts::CanonicalName(engine::InputControlPath::DeviceLayout(path));
    if (slot.Controller ? device != "Gamepad" : device != "Keyboard" && device != "Mouse") {
        return false;
    }
    if (gameinput::TakesNoLeftButton(slot.Action) && path == "<Mouse>/leftButton") {
        return false;
    }
    const std::optional<std::string> layout = engine::InputControlLayouts::ControlLayoutOfPath(path);
    return layout && engine::InputControlLayouts::IsBasedOn(*layout, slot.Vector ? "Vector2" : "Button");
}

bool GameInput::SetBinding(const BindingSlot* slot, std::string_view path, bool save) {
    gameinput::State& state = gameinput::Current();
    if (slot == nullptr || !ValidPath(*slot, path)) {
        state.bindingMessage = "Unsupported input for this binding.";
        return false;
    }
    slot->_action->ApplyBindingOverride(slot->Index, std::string(path));
    ++state.bindingRevision;
    gameinput::ClearInputValues();
    if (save) {
        PersistBindings();
    }
    return true;
}

void GameInput::ResetBindings() {
    Ensure();
    CancelRebind();
    CancelPendingBinding();
    gameinput::RemoveAllOverrides();
    engine::PlayerPrefs::DeleteKey(BindingSaveKey);
    engine::PlayerPrefs::Save();
    gameinput::State& state = gameinput::Current();
    ++state.bindingRevision;
    gameinput::ClearInputValues();
    state.bindingMessage = "Default controls restored.";
}

void GameInput::LoadBindings(std::string_view document) {
    Ensure();
    gameinput::State& state = gameinput::Current();
    state.bindingMessage.reset();
    gameinput::RemoveAllOverrides();
    if (!document.empty()) {
        const std::optional<SavedBindings> saved = engine::JsonUtility::FromJson<SavedBindings>(document);
        if (!saved) {
            state.bindingMessage = "Saved controls could not be read. Defaults restored.";
        } else {
            for (const SavedBinding& entry : saved->bindings) {
                const auto slot = std::find_if(state.slots.begin(), state.slots.end(),
                                               [&](const BindingSlot& candidate) { return candidate.Id == entry.id; });
                if (slot != state.slots.end() && ValidPath(*slot, entry.path)) {
                    slot->_action->ApplyBindingOverride(slot->Index, entry.path);
                }
            }
        }
    }
    ++state.bindingRevision;
    gameinput::ClearInputValues();
}

std::string GameInput::SaveBindings() {
    SavedBindings saved;
    for (const BindingSlot& slot : Bindings()) {
        if (slot.HasOverride()) {
            saved.bindings.push_back(SavedBinding{slot.Id, slot.Path()});
        }
    }
    return engine::JsonUtility::ToJson(saved);
}

void GameInput::PersistBindings() {
    engine::PlayerPrefs::SetString(BindingSaveKey, SaveBindings());
    engine::PlayerPrefs::Save();
}

} // namespace velmora
