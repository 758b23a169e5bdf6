#include "engine/input/InputSystem.h"

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputControlLayouts.h"
#include "engine/input/InputRebinding.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/Touchscreen.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace engine {

struct InputSystem::QueuedEvent {
    enum class Kind { Set, SetComponent, AddDelta, Touch, Text };
    Kind kind = Kind::Set;
    InputDevice* device = nullptr;
    InputControl* control = nullptr;
    Vector2 value{0.0f};
    int component = 0;
    int touchId = 0;
    TouchPhase phase = TouchPhase::None;
    std::string text;
};

namespace {

struct InputState {
    bool initialized = false;
    bool updating = false;
    std::vector<std::unique_ptr<InputDevice>> owned; // connected and removed devices
    std::vector<InputDevice*> devices;
    std::map<std::string, int> layoutCounts;
    InputDevice* keyboard = nullptr;
    InputDevice* mouse = nullptr;
    InputDevice* gamepad = nullptr;
    Touchscreen* touchscreen = nullptr;
    std::vector<InputAction*> actions;
    std::vector<InputRebinding*> rebindings;
    int updateCount = 0;
    int nextDeviceId = 1;
    int nextTouchId = 1;
    int deviceRevision = 0;
    Subscription updateHook;
    Subscription afterUpdateHook;
};

InputState& State() {
    static InputState state;
    return state;
}

bool Headless() {
    const char* value = std::getenv("VELMORA_HEADLESS");
    return value != nullptr && std::string(value) == "1";
}

template <class T> bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

void CheckReported(const InputControl& control) {
    if (!control.IsReported()) {
        throw std::invalid_argument("Only controls the device reports can be set.");
    }
}

InputDevice* LastConnected(InputDeviceKind kind) {
    const std::vector<InputDevice*>& devices = State().devices;
    for (auto it = devices.rbegin(); it != devices.rend(); ++it) {
        if ((*it)->Kind() == kind) {
            return *it;
        }
    }
    return nullptr;
}

} // namespace

void InputSystem::Dispatch(InputDevice& device, const std::vector<InputControl*>& changed) {
    InputState& state = State();
    if (device.Kind() == InputDeviceKind::Gamepad && !changed.empty()) {
        state.gamepad = &device;
    }
    const InputStateChange change{device, changed};
    // Handlers may enable, disable or destroy actions and operations: walk copies, skipping those gone meanwhile.
    const std::vector<InputAction*> actions = state.actions;
    for (InputAction* action : actions) {
        if (Contains(state.actions, action)) {
            action->OnStateChange(change);
        }
    }
    StateChanged().Raise(change);
    const std::vector<InputRebinding*> rebindings = state.rebindings;
    for (InputRebinding* rebinding : rebindings) {
        if (Contains(state.rebindings, rebinding)) {
            rebinding->OnStateChange(change);
        }
    }
}

void InputSystem::ApplyQueued(const QueuedEvent& event) {
    if (event.kind == QueuedEvent::Kind::Text) {
        TextInput().Raise(event.text);
        return;
    }
    InputDevice& device = *event.device;
    if (!device.IsConnected()) {
        return;
    }
    std::vector<InputControl*> changed;
    if (event.kind == QueuedEvent::Kind::Touch) {
        static_cast<Touchscreen&>(device).ApplyTouch(event.touchId, event.phase, event.value);
        Dispatch(device, changed);
        return;
    }
    Vector2 value = event.value;
    if (event.kind == QueuedEvent::Kind::SetComponent) {
        value = event.control->ReadVector2();
        value[event.component] = event.value.x;
    } else if (event.kind == QueuedEvent::Kind::AddDelta) {
        value = event.control->ReadVector2() + event.value;
    }
    device.Apply(*event.control, value, changed);
    if (!changed.empty()) {
        Dispatch(device, changed);
    }
}

void InputSystem::Initialize() {
    InputState& state = State();
    if (state.initialized) {
        return;
    }
    state.initialized = true;
    AddDevice("Keyboard");
    AddDevice("Mouse");
    state.updateHook = PlayerLoop::AddHook(FramePhase::InputUpdate, [] { ProcessEvents(); });
    state.afterUpdateHook =
        PlayerLoop::AddHook(FramePhase::AfterInputUpdate, [] { AfterUpdate().Raise(InputUpdateType::Dynamic); });
    if (!Headless()) {
        SdlInputBackend::Start();
    }
}

bool InputSystem::IsInitialized() {
    return State().initialized;
}

void InputSystem::Reset() {
    InputState& state = State();
    SdlInputBackend::Stop();
    for (InputRebinding* rebinding : std::vector<InputRebinding*>(state.rebindings)) {
        rebinding->Abandon();
    }
    for (InputAction* action : std::vector<InputAction*>(state.actions)) {
        action->Disable();
    }
    DeviceChanged().Clear();
    StateChanged().Clear();
    AfterUpdate().Clear();
    TextInput().Clear();
    Queue().clear();
    state = InputState{};
}

InputDevice& InputSystem::AddDevice(std::string_view layout, InputDeviceDescription description) {
    InputState& state = State();
    const std::string canonical = InputControlLayouts::CanonicalName(layout);
    if (!InputControlLayouts::IsDeviceLayout(canonical)) {
        throw std::invalid_argument("Unknown input device layout.");
    }
    const int number = state.layoutCounts[canonical]++;
    std::string name = number == 0 ? canonical : canonical + std::to_string(number);
    const int id = state.nextDeviceId++;
    std::unique_ptr<InputDevice> created =
        InputControlLayouts::IsBasedOn(canonical, "Touchscreen")
            ? std::make_unique<Touchscreen>(id, std::move(name), canonical, std::move(description))
            : std::make_unique<InputDevice>(id, std::move(name), canonical, std::move(description));
    InputDevice& device = *created;
    state.owned.push_back(std::move(created));
    state.devices.push_back(&device);
    ++state.deviceRevision;
    switch (device.Kind()) {
    case InputDeviceKind::Keyboard:
        state.keyboard = &device;
        break;
    case InputDeviceKind::Mouse:
        state.mouse = &device;
        break;
    case InputDeviceKind::Gamepad:
        state.gamepad = &device;
        break;
    case InputDeviceKind::Touchscreen:
        state.touchscreen = static_cast<Touchscreen*>(&device);
        break;
    }
    DeviceChanged().Raise(device, InputDeviceChange::Added);
    return device;
}

void InputSystem::RemoveDevice(InputDevice& device) {
    InputState& state = State();
    if (!device.IsConnected() || !Contains(state.devices, &device)) {
        return;
    }
    std::vector<InputControl*> released;
    device.ResetState(released);
    if (!released.empty()) {
        Dispatch(device, released);
    }
    device.MarkDisconnected();
    std::erase(state.devices, &device);
    ++state.deviceRevision;
    state.keyboard = state.keyboard == &device ? LastConnected(InputDeviceKind::Keyboard) : state.keyboard;
    state.mouse = state.mouse == &device ? LastConnected(InputDeviceKind::Mouse) : state.mouse;
    state.gamepad = state.gamepad == &device ? LastConnected(InputDeviceKind::Gamepad) : state.gamepad;
    if (state.touchscreen == &device) {
        state.touchscreen = static_cast<Touchscreen*>(LastConnected(InputDeviceKind::Touchscreen));
    }
    DeviceChanged().Raise(device, InputDeviceChange::Removed);
}

const std::vector<InputDevice*>& InputSystem::Devices() {
    return State().devices;
}

InputDevice* InputSystem::CurrentKeyboard() {
    return State().keyboard;
}

InputDevice* InputSystem::CurrentMouse() {
    return State().mouse;
}

InputDevice* InputSystem::CurrentGamepad() {
    return State().gamepad;
}

Touchscreen* InputSystem::CurrentTouchscreen() {
    return State().touchscreen;
}

std::vector<InputSystem::QueuedEvent>& InputSystem::Queue() {
    static std::vector<QueuedEvent> queue;
    return queue;
}

void InputSystem::Enqueue(QueuedEvent event) {
    Queue().push_back(std::move(event));
}

void InputSystem::QueueValue(InputControl& control, Vector2 value) {
    CheckReported(control);
    QueuedEvent event;
    event.device = &control.Device();
    event.control = &control;
    event.value = value;
    Enqueue(std::move(event));
}

void InputSystem::QueueAxis(InputControl& control, int component, float value) {
    CheckReported(control);
    if (!control.IsVector() || component < 0 || component > 1) {
        throw std::invalid_argument("Only the x (0) and y (1) of a two-dimensional control can be set alone.");
    }
    QueuedEvent event;
    event.kind = QueuedEvent::Kind::SetComponent;
    event.device = &control.Device();
    event.control = &control;
    event.value = Vector2{value, 0.0f};
    event.component = component;
    Enqueue(std::move(event));
}

void InputSystem::QueueDelta(InputControl& control, Vector2 delta) {
    CheckReported(control);
    QueuedEvent event;
    event.kind = QueuedEvent::Kind::AddDelta;
    event.device = &control.Device();
    event.control = &control;
    event.value = delta;
    Enqueue(std::move(event));
}

int InputSystem::QueueTouchBegan(Touchscreen& touchscreen, Vector2 position) {
    const int touchId = State().nextTouchId++;
    QueueTouch(touchscreen, touchId, TouchPhase::Began, position);
    return touchId;
}

void InputSystem::QueueTouch(Touchscreen& touchscreen, int touchId, TouchPhase phase, Vector2 position) {
    QueuedEvent event;
    event.kind = QueuedEvent::Kind::Touch;
    event.device = &touchscreen;
    event.value = position;
    event.touchId = touchId;
    event.phase = phase;
    Enqueue(std::move(event));
}

void InputSystem::QueueText(std::string text) {
    QueuedEvent event;
    event.kind = QueuedEvent::Kind::Text;
    event.text = std::move(text);
    Enqueue(std::move(event));
}

void InputSystem::Update(InputUpdateType type) {
    ProcessEvents();
    AfterUpdate().Raise(type);
}

void InputSystem::ProcessEvents() {
    InputState& state = State();
    if (state.updating) {
        throw std::logic_error("Input updates cannot run inside an input update.");
    }
    state.updating = true;
    ++state.updateCount;
    try {
        for (InputAction* action : std::vector<InputAction*>(state.actions)) {
            if (Contains(state.actions, action)) {
                action->EndHeldOverPress();
            }
        }
        // Pointer motion and the wheel count per update: what was summed in the last one goes back to zero.
        for (InputDevice* device : std::vector<InputDevice*>(state.devices)) {
            if (device->Kind() == InputDeviceKind::Touchscreen) {
                static_cast<Touchscreen*>(device)->BeginUpdate();
            }
            std::vector<InputControl*> changed;
            for (InputControl* control : device->AllControls()) {
                if (control->IsReported() && control->IsDelta()) {
                    device->Apply(*control, Vector2{0.0f}, changed);
                }
            }
            if (!changed.empty()) {
                Dispatch(*device, changed);
            }
        }
        std::vector<QueuedEvent> due;
        due.swap(Queue());
        for (const QueuedEvent& event : due) {
            ApplyQueued(event);
        }
        const double now = Time::realtimeSinceStartup();
        for (InputRebinding* rebinding : std::vector<InputRebinding*>(state.rebindings)) {
            if (Contains(state.rebindings, rebinding)) {
                rebinding->Tick(now);
            }
        }
    } catch (...) {
        state.updating = false;
        throw;
    }
    state.updating = false;
}

int InputSystem::UpdateCount() {
    return State().updateCount;
}

Event<InputDevice&, InputDeviceChange>& InputSystem::DeviceChanged() {
    static Event<InputDevice&, InputDeviceChange> event;
    return event;
}

Event<const InputStateChange&>& InputSystem::StateChanged() {
    static Event<const InputStateChange&> event;
    return event;
}

Event<InputUpdateType>& InputSystem::AfterUpdate() {
    static Event<InputUpdateType> event;
    return event;
}

Event<const std::string&>& InputSystem::TextInput() {
    static Event<const std::string&> event;
    return event;
}

void InputSystem::RegisterAction(InputAction& action) {
    if (!Contains(State().actions, &action)) {
        State().actions.push_back(&action);
    }
}

void InputSystem::UnregisterAction(InputAction& action) {
    std::erase(State().actions, &action);
}

void InputSystem::RegisterRebinding(InputRebinding& rebinding) {
    if (!Contains(State().rebindings, &rebinding)) {
        State().rebindings.push_back(&rebinding);
    }
}

void InputSystem::UnregisterRebinding(InputRebinding& rebinding) {
    std::erase(State().rebindings, &rebinding);
}

int InputSystem::DeviceRevision() {
    return State().deviceRevision;
}

bool InputSystem::IsUpdating() {
    return State().updating;
}

} // namespace engine
