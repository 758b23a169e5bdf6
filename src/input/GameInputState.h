#pragma once

// The input service's static state and the steps its source files share; only src/input includes this.

#include "input/GameInput.h"

#include "engine/core/Event.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputRebinding.h"
#include "engine/input/InputSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputControl;
struct InputActionContext;
} // namespace engine

namespace velmora::gameinput {

/// The 32 actions' places in creation order; every enumeration of the actions follows it.
enum class ActionId : int {
    Move,
    MouseLook,
    StickLook,
    Jump,
    Primary,
    Secondary,
    Interact,
    Relocate,
    Grenade,
    Proficiencies,
    Pause,
    NextTool,
    PreviousTool,
    ToolScroll,
    Overdrive,
    QuickBuy,
    Tool1,
    Tool2,
    Tool3,
    Tool4,
    Tool5,
    Tool6,
    Navigate,
    Submit,
    Cancel,
    Pin,
    Prerequisite,
    MenuFocus,
    TreeFocus,
    ResetTree,
    DetailScroll,
    KeyboardActivity,
};
inline constexpr int ActionCount = 32;

struct State {
    /// Table order; index = ActionId.
    std::vector<std::unique_ptr<engine::InputAction>> actions;
    std::vector<engine::Subscription> performed;
    /// Per action: pressed, released in the current snapshot; the device that last performed it.
    std::vector<char> presses = std::vector<char>(ActionCount, 0);
    std::vector<char> releases = std::vector<char>(ActionCount, 0);
    std::vector<engine::InputDevice*> actionDevices = std::vector<engine::InputDevice*>(ActionCount, nullptr);

    engine::Vector2 move{0.0f};
    engine::Vector2 mouseLook{0.0f};
    engine::Vector2 stickLook{0.0f};
    engine::Vector2 toolScroll{0.0f};
    engine::Vector2 navigate{0.0f};
    bool ready = false;

    bool controller = false;
    engine::InputDevice* activePad = nullptr;
    bool mouseInput = false;
    engine::Vector2 mouseMotion{0.0f};
    engine::Vector2 previousMouseDelta{0.0f};
    double mouseMotionStarted = 0.0;

    bool displayModeShortcut = false;
    bool displayModeShortcutPerformed = false;

    /// Presses of Navigate by keys or the D-pad in the current snapshot.
    int navigatePresses = 0;
    int navigationFrame = -1;
    engine::Vector2 navigationHeld{0.0f};
    engine::Vector2 navigationPulse{0.0f};
    int navigationSteps = 0;
    double repeatAt = 0.0;

    int frameStamp = 0;
    int deviceRevision = 0;

    int blockedThrough = -1;
    engine::InputControl* releaseGate = nullptr;

    std::vector<GameInput::BindingSlot> slots;
    int bindingRevision = 0;
    std::optional<std::string> bindingMessage;

    std::unique_ptr<engine::InputRebinding> rebinding;
    /// A finished capture, destroyed at the next snapshot rather than inside its own callback.
    std::unique_ptr<engine::InputRebinding> finishedRebinding;
    const GameInput::BindingSlot* capturing = nullptr;
    std::string captureCancelPath;
    engine::InputControl* captureCancelControl = nullptr;
    double cancelHeldAt = -1.0;
    engine::Subscription rawEvents;

    const GameInput::BindingSlot* pending = nullptr;
    std::string pendingPath;
    std::vector<const GameInput::BindingSlot*> conflicts;

    engine::Subscription afterUpdate;
    engine::Subscription deviceChanged;
};

State& Current();

/// The action's place in the table; none for a name that is not one of the 32.
std::optional<ActionId> Find(std::string_view name);
engine::InputAction& Action(ActionId id);
const std::string& Name(ActionId id);

/// Builds the 32 actions with their default bindings and the device tracker on each.
void CreateActions();
/// Builds the binding slots and applies the stored bindings.
void InitializeBindings();
/// Empties the snapshot's presses, releases and vectors and the menu step.
void ClearInputValues();
/// The snapshot, run after every input update (only per-frame updates count).
void TakeSnapshot(engine::InputUpdateType type);
/// The device tracker, run for every performed notification.
void TrackDevice(const engine::InputActionContext& context);
/// Switches the device in use: a pad (controller mode) or none (keyboard mode, with or without the mouse flag).
void SetDevice(engine::InputDevice* pad, bool mouse);
/// Reacts to a device leaving: cancels a capture that depends on it and returns to keyboard mode.
void DeviceChanged(engine::InputDevice& device, engine::InputDeviceChange change);
/// A two-dimensional action's value: a stick through the radial dead zone, anything else as it is.
engine::Vector2 ReadVector(const engine::InputAction& action);
/// True while Alt with Enter or numpad Enter is held on the current keyboard.
bool AltEnterHeld();
/// Cancels a running capture when Escape is held, or a pad slot's start button has been held 0.6 s.
void CheckCaptureCancellation();
/// Tears down any capture and the pending binding, and forgets the binding message.
void DisposeRebinding();
/// The slots that would share `path` with `slot` on the controls screen.
std::vector<const GameInput::BindingSlot*> Conflicts(const GameInput::BindingSlot& slot, std::string_view path);

} // namespace velmora::gameinput
