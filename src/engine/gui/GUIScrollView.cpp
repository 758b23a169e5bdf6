#include "engine/gui/GUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiState.h"

#include <algorithm>

namespace engine::gui {
namespace {

constexpr float WheelStep = 20.0f;

Vector2 Clamped(Vector2 scroll, const Rect& viewRect, const Rect& clipRect) {
    return {std::clamp(scroll.x, 0.0f, std::max(0.0f, viewRect.width - clipRect.width)),
            std::clamp(scroll.y, 0.0f, std::max(0.0f, viewRect.height - clipRect.height))};
}

} // namespace

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                             bool alwaysShowHorizontal, bool alwaysShowVertical) {
    return BeginScrollView(position, scrollPosition, viewRect, alwaysShowHorizontal, alwaysShowVertical,
                           skin().horizontalScrollbar, skin().verticalScrollbar);
}

Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                             bool alwaysShowHorizontal, bool alwaysShowVertical, const GUIStyle& horizontalScrollbar,
                             const GUIStyle& verticalScrollbar) {
    GuiState& state = GuiState::Get();
    const int id = GUIUtility::GetControlID(FocusType::Passive, position);
    if (auto pending = state.pendingScroll.find(id); pending != state.pendingScroll.end()) {
        scrollPosition = pending->second;
        state.pendingScroll.erase(pending);
    }
    // A bar's room across is its fixed size plus its margin towards the content.
    const float barWidth = verticalScrollbar.fixedWidth + static_cast<float>(verticalScrollbar.margin.left);
    const float barHeight = horizontalScrollbar.fixedHeight + static_cast<float>(horizontalScrollbar.margin.top);
    bool vertical = alwaysShowVertical || viewRect.height > position.height;
    bool horizontal = alwaysShowHorizontal || viewRect.width > position.width;
    if (vertical && !horizontal && viewRect.width > position.width - barWidth) {
        horizontal = true;
    }
    if (horizontal && !vertical && viewRect.height > position.height - barHeight) {
        vertical = true;
    }
    const Rect clipRect{position.x, position.y, position.width - (vertical ? barWidth : 0.0f),
                        position.height - (horizontal ? barHeight : 0.0f)};

    const Event* event = Event::Current();
    if (event != nullptr && event->Type() == EventType::Repaint) {
        skin().scrollView.Draw(position, GUIContent::None(), false, false, false, false);
    }
    scrollPosition = Clamped(scrollPosition, viewRect, clipRect);
    if (vertical) {
        const Rect bar{clipRect.XMax() + static_cast<float>(verticalScrollbar.margin.left), position.y,
                       verticalScrollbar.fixedWidth, clipRect.height};
        scrollPosition.y =
            VerticalScrollbar(bar, scrollPosition.y, clipRect.height, 0.0f, viewRect.height, verticalScrollbar);
    } else {
        scrollPosition.y = 0.0f;
    }
    if (horizontal) {
        const Rect bar{position.x, clipRect.YMax() + static_cast<float>(horizontalScrollbar.margin.top), clipRect.width,
                       horizontalScrollbar.fixedHeight};
        scrollPosition.x =
            HorizontalScrollbar(bar, scrollPosition.x, clipRect.width, 0.0f, viewRect.width, horizontalScrollbar);
    } else {
        scrollPosition.x = 0.0f;
    }
    state.scrollViews.push_back(ScrollViewLevel{id, position, viewRect, clipRect, scrollPosition});
    state.PushClip(clipRect, -scrollPosition - viewRect.Position(), ClipKind::ScrollView);
    return scrollPosition;
}

void GUI::EndScrollView(bool handleScrollWheel) {
    GuiState& state = GuiState::Get();
    state.PopClip(ClipKind::ScrollView, "GUI::EndScrollView called without a matching BeginScrollView.");
    const ScrollViewLevel view = state.scrollViews.back();
    state.scrollViews.pop_back();
    Event* event = Event::Current();
    if (!handleScrollWheel || event == nullptr || event->Type() != EventType::ScrollWheel ||
        !view.position.Contains(event->MousePosition())) {
        return;
    }
    const Vector2 scrolled = Clamped(view.scrollPosition + event->Delta() * WheelStep, view.viewRect, view.clipRect);
    // A view that cannot scroll further leaves the wheel to the views around it.
    if (scrolled != view.scrollPosition) {
        state.pendingScroll[view.controlId] = scrolled;
        state.changed = true;
        event->Use();
    }
}

} // namespace engine::gui
