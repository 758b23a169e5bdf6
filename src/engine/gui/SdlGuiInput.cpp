#include "engine/gui/SdlGuiInput.h"

#include "engine/core/Application.h"
#include "engine/core/SdlEvents.h"
#include "engine/core/SdlWindow.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/canvas/CanvasEventSystem.h"
#include "engine/io/Utf8.h"

#include <algorithm>
#include <map>

namespace engine::gui {
namespace {

KeyCode ToKeyCode(SDL_Keycode key) {
    if (key > 0 && key < 128) {
        return static_cast<KeyCode>(key);
    }
    switch (key) {
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    default:
        break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    }
    return KeyCode::None;
}

EventModifiers ToModifiers(Uint16 held) {
    EventModifiers modifiers = EventModifiers::None;
    if ((held & KMOD_SHIFT) != 0) {
        modifiers = modifiers | EventModifiers::Shift;
    }
    if ((held & KMOD_CTRL) != 0) {
        modifiers = modifiers | EventModifiers::Control;
    }
    if ((held & KMOD_ALT) != 0) {
        modifiers = modifiers | EventModifiers::Alt;
    }
    if ((held & KMOD_GUI) != 0) {
        modifiers = modifiers | EventModifiers::Command;
    }
    if ((held & KMOD_CAPS) != 0) {
        modifiers = modifiers | EventModifiers::CapsLock;
    }
    return modifiers;
}

EventModifiers HeldModifiers() {
    return ToModifiers(static_cast<Uint16>(SDL_GetModState()));
}

int ToButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return 0;
    }
}

// Window coordinates to drawable pixels (they differ on high-density displays).
Vector2 ToPixels(Uint32 windowId, int x, int y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (window == nullptr) {
        return {static_cast<float>(x), static_cast<float>(y)};
    }
    const Vector2 scale = PixelsPerWindowPoint(window);
    return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
}

// Canvas pointers count y up from the bottom of the screen.
Vector2 ToCanvas(Vector2 pixels) {
    return {pixels.x, static_cast<float>(Window::Height()) - pixels.y};
}

struct Touches {
    std::map<SDL_FingerID, int> ids;

    int Begin(SDL_FingerID finger) {
        int id = 0;
        while (std::any_of(ids.begin(), ids.end(), [id](const auto& entry) { return entry.second == id; })) {
            ++id;
        }
        ids[finger] = id;
        return id;
    }
    int Find(SDL_FingerID finger) const {
        auto found = ids.find(finger);
        return found != ids.end() ? found->second : -1;
    }
};

/// The pointer id the left mouse button plays in developer phone mode, above any real finger's.
constexpr int MouseFinger = 1000;

void OnMouse(const SDL_Event& event) {
    const bool fromTouch = event.motion.which == SDL_TOUCH_MOUSEID;
    if (event.type == SDL_MOUSEMOTION) {
        const Vector2 position = ToPixels(event.motion.windowID, event.motion.x, event.motion.y);
        const Vector2 delta{static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel)};
        const Uint32 buttons = event.motion.state;
        if ((buttons & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK | SDL_BUTTON_MMASK)) != 0) {
            const int button = (buttons & SDL_BUTTON_LMASK) != 0 ? 0 : (buttons & SDL_BUTTON_RMASK) != 0 ? 1 : 2;
            GuiSystem::QueueEvent(Event::MouseDrag(position, delta, button));
        } else {
            GuiSystem::QueueEvent(Event::MouseMove(position, delta));
        }
        if (!fromTouch && Application::IsDeveloperPhone()) {
            if ((buttons & SDL_BUTTON_LMASK) != 0) {
                CanvasEventSystem::QueuePointer({MouseFinger, PointerPhase::Move, ToCanvas(position)});
            }
        } else if (!fromTouch) {
            CanvasEventSystem::QueuePointer({-1, PointerPhase::Move, ToCanvas(position)});
        }
        return;
    }
    const Vector2 position = ToPixels(event.button.windowID, event.button.x, event.button.y);
    const int button = ToButton(event.button.button);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        GuiSystem::QueueEvent(Event::MouseDown(position, button, event.button.clicks, HeldModifiers()));
    } else {
        GuiSystem::QueueEvent(Event::MouseUp(position, button, HeldModifiers()));
    }
    // Touches reach the canvases as touches; their mouse copies only feed the immediate-mode GUI. In developer phone
    // mode the left button is a finger of its own.
    if (!fromTouch && Application::IsDeveloperPhone()) {
        if (button == 0) {
            CanvasEventSystem::QueuePointer({MouseFinger,
                                             event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                             ToCanvas(position)});
        }
    } else if (!fromTouch) {
        CanvasEventSystem::QueuePointer({-1 - button,
                                         event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                                         ToCanvas(position)});
    }
}

void OnTouch(const SDL_Event& event, Touches& touches) {
    const Vector2 position{event.tfinger.x * static_cast<float>(Window::Width()),
                           (1.0f - event.tfinger.y) * static_cast<float>(Window::Height())};
    switch (event.type) {
    case SDL_FINGERDOWN:
        CanvasEventSystem::QueuePointer({touches.Begin(event.tfinger.fingerId), PointerPhase::Down, position});
        break;
    case SDL_FINGERMOTION:
        if (const int id = touches.Find(event.tfinger.fingerId); id >= 0) {
            CanvasEventSystem::QueuePointer({id, PointerPhase::Move, position});
        }
        break;
    default:
        if (const int id = touches.Find(event.tfinger.fingerId); id >= 0) {
            CanvasEventSystem::QueuePointer({id, PointerPhase::Up, position});
            touches.ids.erase(event.tfinger.fingerId);
        }
        break;
    }
}

} // namespace

Subscription ListenToPlatformEvents() {
    auto touches = std::make_shared<Touches>();
    return SdlEvents().Subscribe([touches](const SDL_Event& event) {
        switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            OnMouse(event);
            break;
        case SDL_MOUSEWHEEL: {
            // Positive steps scroll towards the end of a list (SDL counts away from the user as positive).
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            GuiSystem::QueueEvent(
                Event::ScrollWheel(GuiSystem::PointerPosition(), {static_cast<float>(event.wheel.x) * flip,
                                                                  -static_cast<float>(event.wheel.y) * flip}));
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            const EventModifiers modifiers = ToModifiers(event.key.keysym.mod);
            GuiSystem::QueueEvent(event.type == SDL_KEYDOWN ? Event::KeyDown(key, 0, modifiers)
                                                            : Event::KeyUp(key, modifiers));
            break;
        }
        case SDL_TEXTINPUT:
            for (char32_t typed : Utf8::Decode(event.text.text)) {
                GuiSystem::QueueEvent(Event::KeyDown(KeyCode::None, typed, HeldModifiers()));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            OnTouch(event, *touches);
            break;
        default:
            break;
        }
    });
}

} // namespace engine::gui
