/*
 * Turns pointer events into slider and scroll bar values and draws both controls, with one
 * implementation for the two orientations. A call takes a control id, lets DragThumb apply the
 * current event to the value, paints on Repaint and returns the result. The value is not stored
 * here, so the caller must pass the returned one into its next call. What lasts between the events
 * of a drag is the hot control id and the grab offset in the shared GuiState. Scroll bars add a
 * thumb sized by the visible share, paging and arrow buttons.
 */
#include "engine/gui/GUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiState.h"

#include <algorithm>

namespace engine::gui {
namespace {

// One axis of a slider or scroll bar, so both orientations share one implementation.
struct Axis {
    bool horizontal;

    float Along(Vector2 point) const { return horizontal ? point.x : point.y; }
    float Start(const Rect& rect) const { return horizontal ? rect.x : rect.y; }
    float Length(const Rect& rect) const { return horizontal ? rect.width : rect.height; }
    /// The part of `rect` from `start` (along the axis) of length `length`, across the whole of it.
    Rect Part(const Rect& rect, float start, float length) const {
        return horizontal ? Rect{start, rect.y, length, rect.height} : Rect{rect.x, start, rect.width, length};
    }
};

// A fixed size along the axis wins; otherwise the padding on that axis adds up to the length, so a
// thumb padded 8 and 8 is 16 long.
float ThumbLength(const GUIStyle& thumb, Axis axis) {
    const float fixed = axis.horizontal ? thumb.fixedWidth : thumb.fixedHeight;
    return fixed > 0.0f ? fixed
                        : static_cast<float>(axis.horizontal ? thumb.padding.Horizontal() : thumb.padding.Vertical());
}

// A thumb of `thumbLength` moving along `track` over the values `start`..`end`, of which `size` is visible (0 for
// sliders); presses inside `hitArea` start a drag (or page). Handles the events of control `id` and returns the new
// value; `thumbRect` receives where the thumb is.
float DragThumb(int id, const Rect& hitArea, const Rect& track, float value, float size, float start, float end,
                float thumbLength, Axis axis, bool pageOnTrack, Rect& thumbRect) {
    const float low = std::min(start, end);
    const float high = std::max(start, end);
    // Signed on purpose: start may be greater than end, and the value then falls as the thumb
    // moves forward.
    const float span = end - start;
    const float travel = std::max(axis.Length(track) - thumbLength, 0.0f);
    // The value marks the start of the visible part, so it covers the span less the size: 0 to 100
    // with 20 visible gives 80, and 100 to 0 gives -80.
    const float movable = span - (span >= 0.0f ? size : -size);
    // When everything is visible there is nothing to move over; the test avoids a division by zero
    // and rests the thumb at the start.
    auto fractionOf = [&](float v) { return movable != 0.0f ? std::clamp((v - start) / movable, 0.0f, 1.0f) : 0.0f; };
    auto valueAt = [&](float thumbStart) {
        // Travel is 0 when the thumb fills the track, and the value is then the start. Otherwise,
        // for a track at 10 of length 100 and a thumb of 20, a thumb start of 50 gives 40 / 80 =
        // 0.5, which is 40 in a range of 0 to 100 with 20 visible.
        const float fraction = travel > 0.0f ? std::clamp((thumbStart - axis.Start(track)) / travel, 0.0f, 1.0f) : 0.0f;
        return start + fraction * movable;
    };
    auto thumbAt = [&](float v) { return axis.Part(track, axis.Start(track) + fractionOf(v) * travel, thumbLength); };
    // Set before the early return below, so the caller has a rectangle to draw even when the
    // control is disabled. The press test also needs the thumb where it was before this event.
    thumbRect = thumbAt(value);

    Event* event = Event::Current();
    GuiState& state = GuiState::Get();
    if (event == nullptr || !state.enabled) {
        return value;
    }
    const float pointer = axis.Along(event->MousePosition());
    switch (event->Type()) {
    case EventType::MouseDown:
        if (event->Button() != 0 || !hitArea.Contains(event->MousePosition())) {
            break;
        }
        event->Use();
        state.hotControl = id;
        if (thumbRect.Contains(event->MousePosition())) {
            // Remembers how far into the thumb the press landed; without it the thumb would jump
            // to put its start under the pointer on the first drag.
            state.thumbGrabOffset = pointer - axis.Start(thumbRect);
        } else if (pageOnTrack) {
            // Scroll bars page towards the pointer and do not drag until the thumb is grabbed.
            value += pointer < axis.Start(thumbRect) ? -size : size;
            // Undoes the claim made above, so the drag events that follow this press do not move
            // the thumb.
            state.hotControl = 0;
            state.changed = true;
        } else {
            // A press beside the thumb centres it on the pointer, and as the control stays hot the
            // same press can go on as a drag.
            state.thumbGrabOffset = thumbLength * 0.5f;
            value = valueAt(pointer - state.thumbGrabOffset);
            state.changed = true;
        }
        break;
    case EventType::MouseDrag:
        // Tests the hot control and not the hit area, so a drag goes on when the pointer leaves
        // the control.
        if (state.hotControl == id) {
            value = valueAt(pointer - state.thumbGrabOffset);
            state.changed = true;
            event->Use();
        }
        break;
    case EventType::MouseUp:
        if (state.hotControl == id) {
            state.hotControl = 0;
            event->Use();
        }
        break;
    default:
        break;
    }
    // These limits match movable: with 20 visible, 0 to 100 allows 0 to 80, and 100 to 0 allows 20
    // to 100. The inner max and min keep the bounds in order, as std::clamp requires, when size
    // exceeds the range.
    const float highest = span >= 0.0f ? std::max(low, high - size) : high;
    const float lowest = span >= 0.0f ? low : std::min(high, low + size);
    value = std::clamp(value, lowest, highest);
    // The value may have changed or been clamped since the first placement.
    thumbRect = thumbAt(value);
    return value;
}

float Slider(const Rect& position, float value, float start, float end, const GUIStyle& slider, const GUIStyle& thumb,
             Axis axis) {
    const int id = GUIUtility::GetControlID(FocusType::Passive, position);
    // The thumb moves inside the padding, but the whole position is passed as the hit area, so
    // presses on the padding count too.
    const Rect track = slider.padding.Remove(position);
    Rect thumbRect;
    // Size 0 lets the value reach both ends of the range.
    value = DragThumb(id, position, track, value, 0.0f, start, end, ThumbLength(thumb, axis), axis, false, thumbRect);
    const Event* event = Event::Current();
    if (event != nullptr && event->Type() == EventType::Repaint) {
        slider.Draw(position, GUIContent::None(), id);
        thumb.Draw(thumbRect, GUIContent::None(), id);
    }
    return value;
}

// The arrow buttons step the value by a tenth of the visible size.
float ArrowStep(const Rect& button, const GUIStyle& style, float value, float step) {
    if (GUI::Button(button, GUIContent::None(), style)) {
        value += step;
    }
    return value;
}

float Scrollbar(const Rect& position, float value, float size, float start, float end, const GUIStyle& style,
                Axis axis) {
    // The thumb and arrows come from the current skin; the style argument covers the background
    // alone.
    const GUISkin& skin = GUI::skin();
    const GUIStyle& thumb = axis.horizontal ? skin.horizontalScrollbarThumb : skin.verticalScrollbarThumb;
    const GUIStyle& back = axis.horizontal ? skin.horizontalScrollbarLeftButton : skin.verticalScrollbarUpButton;
    const GUIStyle& forward = axis.horizontal ? skin.horizontalScrollbarRightButton : skin.verticalScrollbarDownButton;
    const float backLength = axis.horizontal ? back.fixedWidth : back.fixedHeight;
    const float forwardLength = axis.horizontal ? forward.fixedWidth : forward.fixedHeight;
    const float length = axis.Length(position);
    // A bar from 0 to 100 with arrows of 12 has its back arrow at 0 to 12, its track at 12 to 88
    // and its forward arrow at 88 to 100.
    const Rect backRect = axis.Part(position, axis.Start(position), backLength);
    const Rect forwardRect = axis.Part(position, axis.Start(position) + length - forwardLength, forwardLength);
    const Rect track =
        axis.Part(position, axis.Start(position) + backLength, std::max(length - backLength - forwardLength, 0.0f));

    const int id = GUIUtility::GetControlID(FocusType::Passive, position);
    const float span = std::abs(end - start);
    // The thumb takes the visible share of the track: 50 of 200 units on a track of 200 gives 50.
    // An empty range fills the track.
    const float proportional = span > 0.0f ? axis.Length(track) * std::min(size / span, 1.0f) : axis.Length(track);
    // The minimum is applied first and the track length last, so a short track wins over the
    // style's minimum and the thumb never outgrows it.
    const float thumbLength = std::min(std::max(proportional, ThumbLength(thumb, axis)), axis.Length(track));
    Rect thumbRect;
    // The hit area is the track, not the position, so presses on the arrows are left for the
    // buttons handled further down.
    value = DragThumb(id, track, track, value, size, start, end, thumbLength, axis, true, thumbRect);
    const Event* event = Event::Current();
    if (event != nullptr && event->Type() == EventType::Repaint) {
        style.Draw(position, GUIContent::None(), id);
        thumb.Draw(thumbRect, GUIContent::None(), id);
    }
    // Signed by the direction of the range, so the forward arrow moves towards end: with 20
    // visible the step is 2, or -2 when end is below start.
    const float step = (end >= start ? 1.0f : -1.0f) * size * 0.1f;
    value = ArrowStep(backRect, back, value, -step);
    value = ArrowStep(forwardRect, forward, value, step);
    const float low = std::min(start, end);
    const float high = std::max(start, end);
    return std::clamp(value, low, std::max(low, high - size));
}

} // namespace

float GUI::HorizontalSlider(const Rect& position, float value, float left, float right) {
    // The skin is read at the time of the call, so a skin made current around this control applies
    // to it.
    return HorizontalSlider(position, value, left, right, skin().horizontalSlider, skin().horizontalSliderThumb);
}

float GUI::HorizontalSlider(const Rect& position, float value, float left, float right, const GUIStyle& slider,
                            const GUIStyle& thumb) {
    return Slider(position, value, left, right, slider, thumb, Axis{true});
}

float GUI::VerticalSlider(const Rect& position, float value, float top, float bottom) {
    return VerticalSlider(position, value, top, bottom, skin().verticalSlider, skin().verticalSliderThumb);
}

float GUI::VerticalSlider(const Rect& position, float value, float top, float bottom, const GUIStyle& slider,
                          const GUIStyle& thumb) {
    // Start is at the top, so passing 1 for top and 0 for bottom makes the value grow upwards:
    // 0.25 then puts the thumb three quarters of the way down.
    return Slider(position, value, top, bottom, slider, thumb, Axis{false});
}

float GUI::HorizontalScrollbar(const Rect& position, float value, float size, float left, float right,
                               const GUIStyle& style) {
    return Scrollbar(position, value, size, left, right, style, Axis{true});
}

float GUI::VerticalScrollbar(const Rect& position, float value, float size, float top, float bottom,
                             const GUIStyle& style) {
    return Scrollbar(position, value, size, top, bottom, style, Axis{false});
}

} // namespace engine::gui
