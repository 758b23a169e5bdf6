#pragma once

#include "engine/core/Event.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputStateChange.h"
#include "engine/input/Touch.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputAction;
class InputRebinding;
class Touchscreen;

/// Why the input system was updated; the frame loop runs one Dynamic update per frame.
enum class InputUpdateType { Dynamic = 0, Fixed = 1, BeforeRender = 2, Manual = 3 };

/// What happened to a device.
enum class InputDeviceChange { Added = 0, Removed = 1 };

/// The raw input layer: devices, the queue of input events, the per-frame update that applies them, and the
/// notifications the action layer and the game listen to. Events reach the queue from the platform (SDL2) or from
/// scripts (ScriptedInput, headless and in tests) and change device state only in the next update, in the order
/// they were queued. Main thread only.
class InputSystem {
public:
    /// Starts the input layer once: a keyboard and a mouse, the frame hooks (the update in FramePhase::InputUpdate,
    /// the after-update notification in FramePhase::AfterInputUpdate), and the SDL2 back end unless
    /// VELMORA_HEADLESS=1, in which case input comes only from scripts. Later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
    /// Back to the state before Initialize: every device and queued event forgotten, enabled actions disabled,
    /// running rebinding operations stopped without callbacks, every notification's handlers dropped.
    static void Reset();

    /// Adds a device of a registered device layout (std::invalid_argument otherwise) and makes it the current one
    /// of its kind; raises DeviceChanged with Added.
    static InputDevice& AddDevice(std::string_view layout, InputDeviceDescription description = {});
    /// Lets go of everything the device holds (actions see the releases), marks it disconnected and raises
    /// DeviceChanged with Removed, once; removing a removed device does nothing.
    static void RemoveDevice(InputDevice& device);
    /// Connected devices in the order they were added.
    static const std::vector<InputDevice*>& Devices();
    static InputDevice* CurrentKeyboard();
    static InputDevice* CurrentMouse();
    /// The pad that was used (or connected) most recently; nullptr without pads.
    static InputDevice* CurrentGamepad();
    static Touchscreen* CurrentTouchscreen();

    /// Queues a new value for a control the device reports (std::invalid_argument for a computed one).
    static void QueueValue(InputControl& control, Vector2 value);
    static void QueueValue(InputControl& control, float value) { QueueValue(control, Vector2{value, 0.0f}); }
    /// Queues a new value for one component (0 x, 1 y) of a two-dimensional control, leaving the other as it is then.
    static void QueueAxis(InputControl& control, int component, float value);
    /// Queues motion to add to a delta control (pointer motion in pixels, wheel in notches).
    static void QueueDelta(InputControl& control, Vector2 delta);
    /// Queues a finger coming down at `position` (pixels from the bottom left); returns its touch id.
    static int QueueTouchBegan(Touchscreen& touchscreen, Vector2 position);
    /// Queues a later phase (Moved, Stationary, Ended, Canceled) of touch `touchId`.
    static void QueueTouch(Touchscreen& touchscreen, int touchId, TouchPhase phase, Vector2 position);
    /// Queues typed text (UTF-8), raised through TextInput in the next update.
    static void QueueText(std::string text);

    /// Applies every queued event now and raises AfterUpdate with `type` (tests and manual stepping; the frame loop
    /// runs its own Dynamic update). Throws std::logic_error when called from inside an update.
    static void Update(InputUpdateType type = InputUpdateType::Manual);
    /// Number of updates so far; "this frame" means during the update with this number.
    static int UpdateCount();

    /// A device was added or removed.
    static Event<InputDevice&, InputDeviceChange>& DeviceChanged();
    /// Raised for each applied event, after the actions have seen it.
    static Event<const InputStateChange&>& StateChanged();
    /// Raised once every update's events are applied.
    static Event<InputUpdateType>& AfterUpdate();
    /// Text typed on the keyboard (UTF-8), in order.
    static Event<const std::string&>& TextInput();

private:
    friend class InputAction;
    friend class InputRebinding;

    struct QueuedEvent;

    static void RegisterAction(InputAction& action);
    static void UnregisterAction(InputAction& action);
    static void RegisterRebinding(InputRebinding& rebinding);
    static void UnregisterRebinding(InputRebinding& rebinding);
    /// Grows whenever the set of connected devices changes; bindings resolve their controls again.
    static int DeviceRevision();
    /// True while an update applies its events.
    static bool IsUpdating();
    static void ProcessEvents();
    static std::vector<QueuedEvent>& Queue();
    static void Enqueue(QueuedEvent event);
    static void ApplyQueued(const QueuedEvent& event);
    /// Lets the enabled actions, the StateChanged handlers and the running rebinding operations see one event.
    static void Dispatch(InputDevice& device, const std::vector<InputControl*>& changed);
};

} // namespace engine
