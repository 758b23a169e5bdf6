#include "engine/input/SdlInputBackend.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SdlEvents.h"
#include "engine/core/SdlWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyboardKeyTable.h"
#include "engine/input/Touchscreen.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct OpenPad {
    SDL_GameController* controller;
    SDL_JoystickID instance;
    InputDevice* device;
};

struct BackendState {
    bool running = false;
    bool controllers = false;
    Subscription events;
    std::vector<OpenPad> pads;
    std::map<SDL_TouchID, Touchscreen*> screens;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers;
    /// Developer phone mode: the screen and touch the left mouse button plays (-1: not held).
    Touchscreen* mouseScreen = nullptr;
    int mouseFinger = -1;
};

BackendState& State() {
    static BackendState state;
    return state;
}

const std::array<const char*, SDL_NUM_SCANCODES>& KeyNames() {
    static const std::array<const char*, SDL_NUM_SCANCODES> names = [] {
        std::array<const char*, SDL_NUM_SCANCODES> table{};
        for (const KeyboardKey& key : KeyboardKeys()) {
            table[static_cast<std::size_t>(key.Scancode)] = key.Name;
        }
        return table;
    }();
    return names;
}

const char* ButtonName(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return "buttonSouth";
    case SDL_CONTROLLER_BUTTON_B:
        return "buttonEast";
    case SDL_CONTROLLER_BUTTON_X:
        return "buttonWest";
    case SDL_CONTROLLER_BUTTON_Y:
        return "buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "select";
    case SDL_CONTROLLER_BUTTON_START:
        return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "rightStickPress";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "dpad/right";
    default:
        return nullptr; // guide, paddles and touchpads have no control in the pad layout
    }
}

const char* MouseButtonName(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return "leftButton";
    case SDL_BUTTON_RIGHT:
        return "rightButton";
    case SDL_BUTTON_MIDDLE:
        return "middleButton";
    case SDL_BUTTON_X1:
        return "backButton";
    case SDL_BUTTON_X2:
        return "forwardButton";
    default:
        return nullptr;
    }
}

const char* PadLayout(SDL_GameControllerType type) {
    switch (type) {
    case SDL_CONTROLLER_TYPE_XBOX360:
    case SDL_CONTROLLER_TYPE_XBOXONE:
        return "XboxGamepad";
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
        return "DualShockGamepad";
    case SDL_CONTROLLER_TYPE_PS5:
        return "DualSenseGamepad";
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
        return "SwitchProController";
    default:
        return "Gamepad";
    }
}

std::string Manufacturer(Uint16 vendor) {
    switch (vendor) {
    case 0x045e:
        return "Microsoft";
    case 0x054c:
        return "Sony Interactive Entertainment";
    case 0x057e:
        return "Nintendo";
    default:
        return {};
    }
}

float AxisValue(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

// SDL reports window coordinates from the top left; the input layer uses drawable pixels from the bottom left.
Vector2 PixelScale(SDL_Window* window, Vector2& windowSize) {
    const Vector2 scale = PixelsPerWindowPoint(window);
    const Vector2Int drawable = DrawableSize(window);
    windowSize = Vector2{static_cast<float>(drawable.x) / scale.x, static_cast<float>(drawable.y) / scale.y};
    return scale;
}

void OpenController(int joystickIndex) {
    BackendState& state = State();
    SDL_GameController* controller = SDL_GameControllerOpen(joystickIndex);
    if (controller == nullptr) {
        Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        return;
    }
    const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const bool known = std::any_of(state.pads.begin(), state.pads.end(),
                                   [instance](const OpenPad& pad) { return pad.instance == instance; });
    if (known) {
        SDL_GameControllerClose(controller); // opening again only counted another reference
        return;
    }
    InputDeviceDescription description;
    const char* name = SDL_GameControllerName(controller);
    description.Product = name != nullptr ? name : "";
    description.VendorId = SDL_GameControllerGetVendor(controller);
    description.ProductId = SDL_GameControllerGetProduct(controller);
    description.Manufacturer = Manufacturer(SDL_GameControllerGetVendor(controller));
    description.InterfaceName = "SDL";
    InputDevice& device = InputSystem::AddDevice(PadLayout(SDL_GameControllerGetType(controller)), description);
    state.pads.push_back(OpenPad{controller, instance, &device});
    // A pad reports only changes; start from what it holds now.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
        const char* control = ButtonName(static_cast<Uint8>(button));
        if (control != nullptr &&
            SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0) {
            InputSystem::QueueValue(device.Control(control), 1.0f);
        }
    }
    const auto axis = [controller](SDL_GameControllerAxis which) {
        return AxisValue(SDL_GameControllerGetAxis(controller, which));
    };
    InputSystem::QueueValue(device.Control("leftStick"),
                            Vector2{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)});
    InputSystem::QueueValue(device.Control("rightStick"),
                            Vector2{axis(SDL_CONTROLLER_AXIS_RIGHTX), -axis(SDL_CONTROLLER_AXIS_RIGHTY)});
    InputSystem::QueueValue(device.Control("leftTrigger"), axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    InputSystem::QueueValue(device.Control("rightTrigger"), axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
}

void CloseController(SDL_JoystickID instance) {
    BackendState& state = State();
    auto found = std::find_if(state.pads.begin(), state.pads.end(),
                              [instance](const OpenPad& pad) { return pad.instance == instance; });
    if (found == state.pads.end()) {
        return;
    }
    const OpenPad pad = *found;
    state.pads.erase(found);
    InputSystem::RemoveDevice(*pad.device);
    SDL_GameControllerClose(pad.controller);
}

InputDevice* PadOf(SDL_JoystickID instance) {
    for (const OpenPad& pad : State().pads) {
        if (pad.instance == instance) {
            return pad.device;
        }
    }
    return nullptr;
}

void OnPadAxis(const SDL_ControllerAxisEvent& event) {
    InputDevice* pad = PadOf(event.which);
    if (pad == nullptr) {
        return;
    }
    const float value = AxisValue(event.value);
    switch (event.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        InputSystem::QueueAxis(pad->Control("leftStick"), 0, value);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        InputSystem::QueueAxis(pad->Control("leftStick"), 1, -value); // SDL's y grows downwards
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        InputSystem::QueueAxis(pad->Control("rightStick"), 0, value);
        break;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        InputSystem::QueueAxis(pad->Control("rightStick"), 1, -value);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        InputSystem::QueueValue(pad->Control("leftTrigger"), value);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        InputSystem::QueueValue(pad->Control("rightTrigger"), value);
        break;
    default:
        break;
    }
}

void OnKey(const SDL_KeyboardEvent& event) {
    InputDevice* keyboard = InputSystem::CurrentKeyboard();
    const auto scancode = static_cast<std::size_t>(event.keysym.scancode);
    if (keyboard == nullptr || event.repeat != 0 || scancode >= SDL_NUM_SCANCODES || KeyNames()[scancode] == nullptr) {
        return;
    }
    InputSystem::QueueValue(keyboard->Control(KeyNames()[scancode]), event.state == SDL_PRESSED ? 1.0f : 0.0f);
}

void OnMouseMotion(const SDL_MouseMotionEvent& event) {
    InputDevice* mouse = InputSystem::CurrentMouse();
    SDL_Window* window = SDL_GetWindowFromID(event.windowID);
    if (mouse == nullptr || event.which == SDL_TOUCH_MOUSEID || window == nullptr) {
        return;
    }
    Vector2 size;
    const Vector2 scale = PixelScale(window, size);
    const Vector2 position{static_cast<float>(event.x), size.y - static_cast<float>(event.y)};
    InputSystem::QueueValue(mouse->Control("position"), position * scale);
    InputSystem::QueueDelta(mouse->Control("delta"),
                            Vector2{static_cast<float>(event.xrel), -static_cast<float>(event.yrel)} * scale);
}

void OnMouseButton(const SDL_MouseButtonEvent& event) {
    InputDevice* mouse = InputSystem::CurrentMouse();
    const char* button = MouseButtonName(event.button);
    if (mouse == nullptr || event.which == SDL_TOUCH_MOUSEID || button == nullptr) {
        return;
    }
    InputSystem::QueueValue(mouse->Control(button), event.state == SDL_PRESSED ? 1.0f : 0.0f);
}

void OnWheel(const SDL_MouseWheelEvent& event) {
    InputDevice* mouse = InputSystem::CurrentMouse();
    if (mouse == nullptr || event.which == SDL_TOUCH_MOUSEID) {
        return;
    }
    const float flip = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    InputSystem::QueueDelta(mouse->Control("scroll"), Vector2{event.preciseX, event.preciseY} * flip);
}

void OnFinger(const SDL_TouchFingerEvent& event) {
    BackendState& state = State();
    SDL_Window* window = SDL_GetWindowFromID(event.windowID);
    if (event.touchId == SDL_MOUSE_TOUCHID || window == nullptr) {
        return; // touches SDL makes up from the mouse are the mouse's
    }
    Touchscreen*& screen = state.screens[event.touchId];
    if (screen == nullptr || !screen->IsConnected()) {
        screen = &static_cast<Touchscreen&>(InputSystem::AddDevice("Touchscreen"));
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    const Vector2 position{event.x * static_cast<float>(width), (1.0f - event.y) * static_cast<float>(height)};
    const auto finger = std::make_pair(event.touchId, event.fingerId);
    if (event.type == SDL_FINGERDOWN) {
        state.fingers[finger] = InputSystem::QueueTouchBegan(*screen, position);
        return;
    }
    auto known = state.fingers.find(finger);
    if (known == state.fingers.end()) {
        return;
    }
    const bool lifted = event.type == SDL_FINGERUP;
    InputSystem::QueueTouch(*screen, known->second, lifted ? TouchPhase::Ended : TouchPhase::Moved, position);
    if (lifted) {
        state.fingers.erase(known);
    }
}

/// Developer phone mode: the left mouse button is one finger on a touchscreen, and the mouse bindings see nothing.
void OnMouseAsFinger(const SDL_Event& event) {
    BackendState& state = State();
    const bool motion = event.type == SDL_MOUSEMOTION;
    if ((motion ? event.motion.which : event.button.which) == SDL_TOUCH_MOUSEID) {
        return;
    }
    SDL_Window* window = SDL_GetWindowFromID(motion ? event.motion.windowID : event.button.windowID);
    if (window == nullptr || (!motion && event.button.button != SDL_BUTTON_LEFT)) {
        return;
    }
    Vector2 size;
    const Vector2 scale = PixelScale(window, size);
    const float x = static_cast<float>(motion ? event.motion.x : event.button.x);
    const float y = static_cast<float>(motion ? event.motion.y : event.button.y);
    const Vector2 position = Vector2{x, size.y - y} * scale;
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (state.mouseScreen == nullptr || !state.mouseScreen->IsConnected()) {
            state.mouseScreen = &static_cast<Touchscreen&>(InputSystem::AddDevice("Touchscreen"));
        }
        if (state.mouseFinger < 0) {
            state.mouseFinger = InputSystem::QueueTouchBegan(*state.mouseScreen, position);
        }
        return;
    }
    if (state.mouseFinger < 0 || state.mouseScreen == nullptr) {
        return;
    }
    const bool lifted = event.type == SDL_MOUSEBUTTONUP;
    InputSystem::QueueTouch(*state.mouseScreen, state.mouseFinger, lifted ? TouchPhase::Ended : TouchPhase::Moved,
                            position);
    if (lifted) {
        state.mouseFinger = -1;
    }
}

void OnEvent(const SDL_Event& event) {
    if ((event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
        Application::IsDeveloperPhone()) {
        OnMouseAsFinger(event);
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        OnKey(event.key);
        break;
    case SDL_TEXTINPUT:
        InputSystem::QueueText(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        OnMouseMotion(event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        OnMouseButton(event.button);
        break;
    case SDL_MOUSEWHEEL:
        OnWheel(event.wheel);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        OpenController(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseController(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (InputDevice* pad = PadOf(event.cbutton.which); pad != nullptr && ButtonName(event.cbutton.button)) {
            InputSystem::QueueValue(pad->Control(ButtonName(event.cbutton.button)),
                                    event.cbutton.state == SDL_PRESSED ? 1.0f : 0.0f);
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        OnPadAxis(event.caxis);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        OnFinger(event.tfinger);
        break;
    default:
        break;
    }
}

} // namespace

bool SdlInputBackend::Start() {
    BackendState& state = State();
    if (state.running) {
        return true;
    }
    state.running = true;
    state.events = SdlEvents().Subscribe(OnEvent);
    // Buttons by position: the south button is south on every pad, whatever its label says.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Game controllers are unavailable: ") + SDL_GetError());
        return false;
    }
    state.controllers = true;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_IsGameController(index)) {
            OpenController(index);
        }
    }
    return true;
}

void SdlInputBackend::Stop() {
    BackendState& state = State();
    if (!state.running) {
        return;
    }
    // After SDL_Quit the handles are already gone; closing them again would touch freed memory.
    if (state.controllers && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (const OpenPad& pad : state.pads) {
            SDL_GameControllerClose(pad.controller);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    state = BackendState{};
}

bool SdlInputBackend::IsRunning() {
    return State().running;
}

} // namespace engine
