// The action table: the 32 actions with their default bindings in creation order, their labels, and the service's
// set-up and start-up reset.
#include "input/GameInputState.h"

#include "presentation/ui/MenuNavigation.h"

#include "engine/input/InputSystem.h"

#include <array>
#include <stdexcept>

namespace velmora {
namespace gameinput {
namespace {

using engine::InputActionType;

/// One part of a composite binding.
struct Part {
    const char* name;
    const char* path;
};

/// One action of the table: plain bindings in index order, then the composite (if any) and its parts.
struct ActionRow {
    const char* name;
    InputActionType type;
    const char* label; // null: the label is the action's own name
    std::vector<const char*> bindings;
    std::optional<engine::InputCompositeKind> composite;
    std::vector<Part> parts;
};

std::vector<ActionRow> BuildTable() {
    using engine::InputCompositeKind;
    const auto twoD = InputCompositeKind::TwoDimensional;
    const InputActionType value = InputActionType::Value;
    const InputActionType button = InputActionType::Button;
    const InputActionType pass = InputActionType::PassThrough;
    std::vector<ActionRow> rows{
        {"Move",
         value,
         "Move",
         {"<Gamepad>/leftStick"},
         twoD,
         {{"Up", "<Keyboard>/w"}, {"Down", "<Keyboard>/s"}, {"Left", "<Keyboard>/a"}, {"Right", "<Keyboard>/d"}}},
        {"MouseLook", pass, nullptr, {"<Mouse>/delta"}, {}, {}},
        {"StickLook", value, "Look stick", {"<Gamepad>/rightStick"}, {}, {}},
        {"Jump", button, "Jump / Hover", {"<Keyboard>/space", "<Gamepad>/buttonSouth"}, {}, {}},
        {"Primary", button, "Primary tool", {"<Mouse>/leftButton", "<Gamepad>/rightTrigger"}, {}, {}},
        {"Secondary", button, "Secondary tool", {"<Mouse>/rightButton", "<Gamepad>/leftTrigger"}, {}, {}},
        {"Interact", button, "Interact / Deposit", {"<Keyboard>/e", "<Gamepad>/buttonWest"}, {}, {}},
        {"Relocate", button, "Pack Pocket Bank", {"<Keyboard>/f", "<Gamepad>/rightStickPress"}, {}, {}},
        {"Grenade", button, "Throw grenade", {"<Keyboard>/g", "<Gamepad>/buttonNorth"}, {}, {}},
        {"Proficiencies", button, "Open skill tree", {"<Keyboard>/q", "<Gamepad>/select"}, {}, {}},
        {"Pause", button, "Pause", {"<Keyboard>/escape", "<Gamepad>/start"}, {}, {}},
        // The empty keyboard bindings match nothing until the player binds a key; the wheel steps tools meanwhile.
        {"NextTool", button, "Next tool", {"<Gamepad>/rightShoulder", ""}, {}, {}},
        {"PreviousTool", button, "Previous tool", {"<Gamepad>/leftShoulder", ""}, {}, {}},
        {"ToolScroll", pass, nullptr, {"<Mouse>/scroll"}, {}, {}},
        {"Overdrive", button, "Chute overdrive", {"<Keyboard>/r", "<Gamepad>/dpad/up"}, {}, {}},
        {"QuickBuy",
         button,
         "Learn pinned upgrade",
         {"<Gamepad>/dpad/down"},
         InputCompositeKind::OneModifier,
         {{"Modifier", "<Keyboard>/shift"}, {"Button", "<Keyboard>/r"}}},
    };
    static constexpr std::array<const char*, 6> toolLabels{"Equip Hands",       "Equip Shovel", "Equip Magnet",
                                                           "Equip Pocket Bank", "Equip Vacuum", "Equip Tiny Magnet"};
    static constexpr std::array<const char*, 6> toolNames{"Tool1", "Tool2", "Tool3", "Tool4", "Tool5", "Tool6"};
    static constexpr std::array<const char*, 6> toolKeys{"<Keyboard>/1", "<Keyboard>/2", "<Keyboard>/3",
                                                         "<Keyboard>/4", "<Keyboard>/5", "<Keyboard>/6"};
    for (std::size_t n = 0; n < toolNames.size(); ++n) {
        rows.push_back({toolNames[n], button, toolLabels[n], {toolKeys[n]}, {}, {}});
    }
    const std::vector<ActionRow> menuRows{
        {"Navigate",
         value,
         "Menu navigation",
         {"<Gamepad>/dpad", "<Gamepad>/leftStick"},
         twoD,
         {{"Up", "<Keyboard>/upArrow"},
          {"Down", "<Keyboard>/downArrow"},
          {"Left", "<Keyboard>/leftArrow"},
          {"Right", "<Keyboard>/rightArrow"}}},
        {"Submit",
         button,
         "Confirm / Learn",
         {"<Keyboard>/enter", "<Keyboard>/numpadEnter", "<Gamepad>/buttonSouth"},
         {},
         {}},
        {"Cancel", button, "Back / Cancel", {"<Keyboard>/escape", "<Gamepad>/buttonEast"}, {}, {}},
        {"Pin", button, "Pin upgrade", {"<Gamepad>/buttonWest", "<Mouse>/rightButton"}, {}, {}},
        {"Prerequisite", button, "Inspect prerequisite", {"<Keyboard>/p", "<Gamepad>/buttonNorth"}, {}, {}},
        {"MenuFocus", button, "Focus tree header", {"<Keyboard>/tab", "<Gamepad>/rightShoulder"}, {}, {}},
        {"TreeFocus", button, "Focus tree nodes", {"<Gamepad>/leftShoulder", "<Keyboard>/backquote"}, {}, {}},
        {"ResetTree", button, "Reset tree view", {"<Keyboard>/home", "<Gamepad>/leftStickPress"}, {}, {}},
        {"DetailScroll",
         value,
         "Scroll details / Lists",
         {"<Gamepad>/rightStick"},
         twoD,
         {{"Up", "<Keyboard>/pageUp"}, {"Down", "<Keyboard>/pageDown"}}},
        {"KeyboardActivity", button, nullptr, {"<Keyboard>/anyKey"}, {}, {}},
    };
    rows.insert(rows.end(), menuRows.begin(), menuRows.end());
    return rows;
}

const std::vector<ActionRow>& Table() {
    static const std::vector<ActionRow> table = BuildTable();
    return table;
}

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const ActionRow& row : Table()) {
            list.emplace_back(row.name);
        }
        return list;
    }();
    return names;
}

} // namespace

State& Current() {
    static State state;
    return state;
}

std::optional<ActionId> Find(std::string_view name) {
    const std::vector<std::string>& names = Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<ActionId>(i);
        }
    }
    return std::nullopt;
}

engine::InputAction& Action(ActionId id) {
    return *Current().actions[static_cast<std::size_t>(id)];
}

const std::string& Name(ActionId id) {
    return Names()[static_cast<std::size_t>(id)];
}

void CreateActions() {
    State& state = Current();
    for (const ActionRow& row : Table()) {
        auto action = std::make_unique<engine::InputAction>(row.name, row.type,
                                                            row.type == InputActionType::Button ? "Button" : "Vector2");
        for (const char* path : row.bindings) {
            action->AddBinding(path);
        }
        if (row.composite) {
            engine::InputAction::CompositeBuilder composite = action->AddCompositeBinding(*row.composite);
            for (const Part& part : row.parts) {
                composite.With(part.name, part.path);
            }
        }
        state.performed.push_back(action->Performed().Subscribe(TrackDevice));
        state.actions.push_back(std::move(action));
    }
}

} // namespace gameinput

void GameInput::Ensure() {
    gameinput::State& state = gameinput::Current();
    if (state.ready) {
        return;
    }
    // Set first, so that anything the set-up calls returns at once.
    state.ready = true;
    gameinput::CreateActions();
    gameinput::InitializeBindings();
    for (const std::unique_ptr<engine::InputAction>& action : state.actions) {
        action->Enable();
    }
    state.deviceChanged = engine::InputSystem::DeviceChanged().Subscribe(gameinput::DeviceChanged);
    state.afterUpdate = engine::InputSystem::AfterUpdate().Subscribe(gameinput::TakeSnapshot);
}

void GameInput::Reset() {
    gameinput::State& state = gameinput::Current();
    gameinput::DisposeRebinding();
    state.deviceChanged.Reset();
    state.afterUpdate.Reset();
    state.performed.clear();
    state.slots.clear();
    state.actions.clear();
    state = gameinput::State{};
    MenuNavigation::Reset();
}

engine::InputAction& GameInput::GetAction(std::string_view action) {
    Ensure();
    const std::optional<gameinput::ActionId> id = gameinput::Find(action);
    if (!id) {
        throw std::invalid_argument("Not one of the game's input actions.");
    }
    return gameinput::Action(*id);
}

std::string GameInput::ActionLabel(std::string_view action) {
    const std::optional<gameinput::ActionId> id = gameinput::Find(action);
    if (!id) {
        return std::string(action);
    }
    const char* label = gameinput::Table()[static_cast<std::size_t>(*id)].label;
    return label != nullptr ? label : std::string(action);
}

} // namespace velmora
