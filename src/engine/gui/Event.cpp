#include "engine/gui/Event.h"

#include "engine/gui/GuiState.h"

namespace engine::gui {
namespace {

Event*& CurrentEvent() {
    static Event* current = nullptr;
    return current;
}

// Where a pointer outside the visible part of a clip area reads: far from any control.
constexpr Vector2 Hidden{-100000.0f, -100000.0f};

} // namespace

Event* Event::Current() {
    return CurrentEvent();
}

void Event::SetCurrent(Event* event) {
    CurrentEvent() = event;
}

Event::Event(EventType type, Vector2 screenPosition) : _type(type), _rawType(type), _screenPosition(screenPosition) {}

Event Event::MouseDown(Vector2 screenPosition, int button, int clickCount, EventModifiers modifiers) {
    Event event(EventType::MouseDown, screenPosition);
    event._button = button;
    event._clickCount = clickCount;
    event._modifiers = modifiers;
    return event;
}

Event Event::MouseUp(Vector2 screenPosition, int button, EventModifiers modifiers) {
    Event event(EventType::MouseUp, screenPosition);
    event._button = button;
    event._clickCount = 1;
    event._modifiers = modifiers;
    return event;
}

Event Event::MouseMove(Vector2 screenPosition, Vector2 delta) {
    Event event(EventType::MouseMove, screenPosition);
    event._delta = delta;
    return event;
}

Event Event::MouseDrag(Vector2 screenPosition, Vector2 delta, int button) {
    Event event(EventType::MouseDrag, screenPosition);
    event._delta = delta;
    event._button = button;
    return event;
}

Event Event::ScrollWheel(Vector2 screenPosition, Vector2 delta) {
    Event event(EventType::ScrollWheel, screenPosition);
    event._delta = delta;
    return event;
}

Event Event::KeyDown(KeyCode key, char32_t character, EventModifiers modifiers) {
    Event event(EventType::KeyDown, Vector2{0.0f});
    event._key = key;
    event._character = character;
    event._modifiers = modifiers;
    return event;
}

Event Event::KeyUp(KeyCode key, EventModifiers modifiers) {
    Event event(EventType::KeyUp, Vector2{0.0f});
    event._key = key;
    event._modifiers = modifiers;
    return event;
}

Event Event::Layout(Vector2 screenPosition) {
    return Event(EventType::Layout, screenPosition);
}

Event Event::Repaint(Vector2 screenPosition) {
    return Event(EventType::Repaint, screenPosition);
}

void Event::Use() {
    if (_type != EventType::Layout && _type != EventType::Repaint) {
        _type = EventType::Used;
    }
}

bool Event::IsMouse() const {
    return _type == EventType::MouseDown || _type == EventType::MouseUp || _type == EventType::MouseMove ||
           _type == EventType::MouseDrag;
}

Vector2 Event::MousePosition() const {
    const GuiState& state = GuiState::Get();
    if (state.clips.empty()) {
        return _screenPosition;
    }
    // Inside a clip area the hidden part cannot be pointed at, except by the control holding the pointer, whose
    // drag goes on wherever the pointer goes.
    if (state.clips.size() > 1 && state.hotControl == 0 && !state.Clip().screenClip.Contains(_screenPosition)) {
        return Hidden;
    }
    return state.ToGui(_screenPosition);
}

} // namespace engine::gui
