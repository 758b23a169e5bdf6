#pragma once

#include "engine/gui/EventModifiers.h"
#include "engine/gui/EventType.h"
#include "engine/gui/KeyCode.h"
#include "engine/math/Vector.h"

namespace engine::gui {

/// One interface event: input (mouse, wheel, keys) or one of the passes every frame ends with (Layout, then
/// Repaint). The GUI callbacks read it through `Event::Current()`; a control that handles it calls `Use()`, after
/// which later controls see it as `EventType::Used`.
///
/// Positions are kept in screen pixels (origin top-left, y down); `MousePosition` gives the pointer in the GUI
/// space current where it is read, that is through the inverse of GUI::matrix() and inside the current group
/// or scroll view; outside the visible part of a clip area it reads as far away, so hidden controls are never hit.
class Event {
public:
    Event() = default;

    /// The event being processed, or nullptr outside GUI passes.
    static Event* Current();
    /// Engine: sets the event the GUI callbacks see.
    static void SetCurrent(Event* event);

    static Event MouseDown(Vector2 screenPosition, int button, int clickCount = 1,
                           EventModifiers modifiers = EventModifiers::None);
    static Event MouseUp(Vector2 screenPosition, int button, EventModifiers modifiers = EventModifiers::None);
    /// A move without a held button.
    static Event MouseMove(Vector2 screenPosition, Vector2 delta);
    /// A move while `button` is held.
    static Event MouseDrag(Vector2 screenPosition, Vector2 delta, int button);
    /// `delta` in wheel steps; positive y scrolls down (towards the end of a list).
    static Event ScrollWheel(Vector2 screenPosition, Vector2 delta);
    /// A key press; `character` is the text it types (0 for none). Typed text arrives as key-downs with only a
    /// character and KeyCode::None.
    static Event KeyDown(KeyCode key, char32_t character = 0, EventModifiers modifiers = EventModifiers::None);
    static Event KeyUp(KeyCode key, EventModifiers modifiers = EventModifiers::None);
    static Event Layout(Vector2 screenPosition);
    static Event Repaint(Vector2 screenPosition);

    EventType Type() const { return _type; }
    /// The type before any `Use()`.
    EventType RawType() const { return _rawType; }
    /// Marks the event handled: it reads as Used from now on. Layout and Repaint cannot be used.
    void Use();

    /// The pointer in the current GUI space (see the class comment).
    Vector2 MousePosition() const;
    /// The pointer in screen pixels, origin top-left.
    Vector2 ScreenPosition() const { return _screenPosition; }
    /// Pointer movement in pixels for moves and drags; wheel steps for ScrollWheel.
    Vector2 Delta() const { return _delta; }
    /// 0 left, 1 right, 2 middle.
    int Button() const { return _button; }
    int ClickCount() const { return _clickCount; }
    KeyCode Key() const { return _key; }
    char32_t Character() const { return _character; }
    EventModifiers Modifiers() const { return _modifiers; }
    bool Shift() const { return HasModifiers(_modifiers, EventModifiers::Shift); }
    bool Control() const { return HasModifiers(_modifiers, EventModifiers::Control); }
    bool Alt() const { return HasModifiers(_modifiers, EventModifiers::Alt); }

    bool IsMouse() const;

    /// Engine: the frame driver stamps events that carry no position (keys, passes) with the last pointer position.
    void SetScreenPosition(Vector2 screenPosition) { _screenPosition = screenPosition; }
    bool IsKey() const { return _type == EventType::KeyDown || _type == EventType::KeyUp; }
    bool IsScrollWheel() const { return _type == EventType::ScrollWheel; }

private:
    Event(EventType type, Vector2 screenPosition);

    EventType _type = EventType::Ignore;
    EventType _rawType = EventType::Ignore;
    Vector2 _screenPosition{0.0f};
    Vector2 _delta{0.0f};
    int _button = 0;
    int _clickCount = 0;
    KeyCode _key = KeyCode::None;
    char32_t _character = 0;
    EventModifiers _modifiers = EventModifiers::None;
};

} // namespace engine::gui
