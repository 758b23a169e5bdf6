/*
 * Turns queued pointer input into handler calls on canvas objects. Process drains the queue and
 * Deliver takes each event in turn: it looks up the pointer's state, raycasts for the graphic
 * under it, updates the hover target, then presses, drags or releases according to the phase.
 * Press records the handlers for the whole gesture, and Drag and Release use those records instead
 * of the new hit. The records are weak and checked again before use, because objects may be
 * destroyed or disabled between events.
 */
#include "engine/gui/canvas/CanvasEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/Graphic.h"
#include "engine/gui/canvas/PointerHandlers.h"

#include <map>

namespace engine::gui {
namespace {

// What is remembered about one pointer between events. The four component references are set by
// Press and cleared by Release; `seen` stays false until the first event, when there is no earlier
// position to measure movement from.
struct PointerState {
    Weak<GameObject> hovered;
    Weak<Component> up;
    Weak<Component> drag;
    Weak<Component> beginDrag;
    Weak<Component> endDrag;
    bool pressed = false;
    bool dragging = false;
    bool seen = false;
    Vector2 pressPosition{0.0f};
    Vector2 lastPosition{0.0f};
};

struct EventState {
    std::vector<PointerInput> queued;
    std::map<int, PointerState> pointers;
};

EventState& State() {
    static EventState state;
    return state;
}

// The nearest active, enabled component implementing H on `start` or its ancestors.
template <class H> Component* FindHandler(GameObject* start) {
    // Starts at the hit object and climbs, so a child's handler hides its ancestors' handlers of
    // the same kind. A null start skips the loop and gives null, which lets callers pass "nothing
    // hit" straight in.
    for (GameObject* node = start; node != nullptr; node = node->Parent()) {
        for (Component* component : node->Components()) {
            if (component->IsActiveAndEnabled() && dynamic_cast<H*>(component) != nullptr) {
                return component;
            }
        }
    }
    return nullptr;
}

// Resolves a recorded handler just before it is called; null when the component is gone, inactive
// or disabled, in which case the callers skip the call.
template <class H> H* Alive(const Weak<Component>& handler) {
    Component* component = handler.Get();
    return component != nullptr && component->IsActiveAndEnabled() ? dynamic_cast<H*>(component) : nullptr;
}

void Hover(PointerState& state, GameObject* target, PointerEventData& data) {
    GameObject* previous = state.hovered.Get();
    if (previous == target) {
        return;
    }
    state.hovered = Weak<GameObject>(target);
    // Exit goes out before enter. Both searches climb, so moving between two children whose
    // nearest handler is the same parent sends that parent an exit followed by an enter.
    if (Component* exit = FindHandler<IPointerExitHandler>(previous)) {
        dynamic_cast<IPointerExitHandler*>(exit)->OnPointerExit(data);
    }
    if (Component* enter = FindHandler<IPointerEnterHandler>(target)) {
        dynamic_cast<IPointerEnterHandler*>(enter)->OnPointerEnter(data);
    }
}

void Press(PointerState& state, GameObject* target, PointerEventData& data) {
    state.pressed = true;
    state.dragging = false;
    state.pressPosition = data.position;
    data.pressPosition = data.position;
    state.up = Weak<Component>(FindHandler<IPointerUpHandler>(target));
    Component* drag = FindHandler<IDragHandler>(target);
    state.drag = Weak<Component>(drag);
    // Begin and end handlers are searched for from the object that owns the drag handler, not from
    // the hit object. Without an IDragHandler the start is null, all three records stay empty and
    // no drag ever begins for this press.
    GameObject* dragObject = drag != nullptr ? &drag->GetGameObject() : nullptr;
    state.beginDrag = Weak<Component>(FindHandler<IBeginDragHandler>(dragObject));
    state.endDrag = Weak<Component>(FindHandler<IEndDragHandler>(dragObject));
    if (Component* down = FindHandler<IPointerDownHandler>(target)) {
        dynamic_cast<IPointerDownHandler*>(down)->OnPointerDown(data);
    }
}

void Drag(PointerState& state, PointerEventData& data) {
    IDragHandler* drag = Alive<IDragHandler>(state.drag);
    if (drag == nullptr) {
        return;
    }
    // The first move after a press begins the drag, and that same event is then also delivered as
    // OnDrag.
    if (!state.dragging) {
        state.dragging = true;
        data.dragging = true;
        if (IBeginDragHandler* begin = Alive<IBeginDragHandler>(state.beginDrag)) {
            begin->OnBeginDrag(data);
        }
    }
    data.dragging = true;
    drag->OnDrag(data);
}

// Ends a press: pointer-up is sent first, then end-drag if a drag had begun. `data.dragging` still
// holds the state before the release, so an up handler can tell a click from the end of a drag.
void Release(PointerState& state, PointerEventData& data) {
    data.dragging = state.dragging;
    if (IPointerUpHandler* up = Alive<IPointerUpHandler>(state.up)) {
        up->OnPointerUp(data);
    }
    if (state.dragging) {
        if (IEndDragHandler* end = Alive<IEndDragHandler>(state.endDrag)) {
            end->OnEndDrag(data);
        }
    }
    state.pressed = false;
    state.dragging = false;
    state.up.Reset();
    state.drag.Reset();
    state.beginDrag.Reset();
    state.endDrag.Reset();
}

void Deliver(const PointerInput& input) {
    EventState& events = State();
    PointerState& state = events.pointers[input.pointerId];
    PointerEventData data;
    data.pointerId = input.pointerId;
    data.position = input.position;
    data.delta = state.seen ? input.position - state.lastPosition : Vector2{0.0f};
    data.pressPosition = state.pressPosition;
    // Mouse ids map to buttons by -1 - id: -1 gives 0, -2 gives 1, -3 gives 2. Touch ids, 0 and
    // up, count as button 0.
    data.button = input.pointerId <= -1 ? -1 - input.pointerId : 0;
    data.dragging = state.dragging;
    state.seen = true;
    state.lastPosition = input.position;

    Graphic* hit = CanvasEventSystem::Raycast(input.position);
    GameObject* target = hit != nullptr ? &hit->GetGameObject() : nullptr;
    switch (input.phase) {
    case PointerPhase::Down:
        Hover(state, target, data);
        // A second Down without an Up between them closes the old press first, so its handlers get
        // their release before Press overwrites the records.
        if (state.pressed) {
            Release(state, data);
        }
        Press(state, target, data);
        break;
    case PointerPhase::Move:
        Hover(state, target, data);
        if (state.pressed) {
            Drag(state, data);
        }
        break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
        if (state.pressed) {
            Release(state, data);
        }
        // A lifted finger is gone; the mouse stays where it is.
        if (input.pointerId >= 0) {
            Hover(state, nullptr, data);
            // Has to come last, since `state` refers to the erased entry. A later touch reusing
            // the id starts fresh, with zero delta.
            events.pointers.erase(input.pointerId);
        }
        break;
    }
}

} // namespace

void CanvasEventSystem::QueuePointer(const PointerInput& input) {
    State().queued.push_back(input);
}

void CanvasEventSystem::Process() {
    std::vector<PointerInput> due;
    // Swapping the queue out first means events queued by a handler wait for the next Process and
    // cannot disturb this loop.
    due.swap(State().queued);
    for (const PointerInput& input : due) {
        Deliver(input);
    }
}

Graphic* CanvasEventSystem::Raycast(Vector2 screenPoint) {
    const std::vector<Canvas*> canvases = Canvas::ActiveCanvases();
    // Both lists are in drawing order, so walking them backwards meets the topmost graphic first.
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        const std::vector<Graphic*> graphics = (*canvas)->Graphics();
        for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic) {
            if ((*graphic)->RaycastTarget() && (*graphic)->Raycast(screenPoint)) {
                return *graphic;
            }
        }
    }
    return nullptr;
}

std::vector<int> CanvasEventSystem::PressedPointers() {
    std::vector<int> ids;
    // The map is ordered by id, so pressed mouse buttons come before touches: -1 and 0 held give
    // {-1, 0}.
    for (const auto& [id, state] : State().pointers) {
        if (state.pressed) {
            ids.push_back(id);
        }
    }
    return ids;
}

void CanvasEventSystem::Reset() {
    State() = EventState{};
}

} // namespace engine::gui
