#pragma once

namespace engine::gui {

/// Modifier keys held during an interface event (flags).
enum class EventModifiers : int {
    None = 0,
    Shift = 1,
    Control = 2,
    Alt = 4,
    Command = 8,
    Numeric = 16,
    CapsLock = 32,
    FunctionKey = 64,
};

inline EventModifiers operator|(EventModifiers a, EventModifiers b) {
    return static_cast<EventModifiers>(static_cast<int>(a) | static_cast<int>(b));
}

inline EventModifiers operator&(EventModifiers a, EventModifiers b) {
    return static_cast<EventModifiers>(static_cast<int>(a) & static_cast<int>(b));
}

/// True when every flag of `wanted` is held in `held`.
inline bool HasModifiers(EventModifiers held, EventModifiers wanted) {
    return (held & wanted) == wanted;
}

} // namespace engine::gui
