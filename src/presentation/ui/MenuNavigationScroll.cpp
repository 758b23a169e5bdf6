#include "presentation/ui/MenuNavigation.h"

#include "presentation/PresentationServices.h"

#include "engine/core/Time.h"
#include "engine/gui/GUI.h"

#include <algorithm>

namespace velmora {

namespace {

/// Detail-stick scrolling speed at full deflection, in interface units per second of real time.
constexpr float StickScrollSpeed = 450.0f;
/// Room kept above and below a focused control that a scroll view brings into sight.
constexpr float FocusMargin = 3.0f;

float ClampScroll(float y, float contentHeight, float viewportHeight) {
    return std::clamp(y, 0.0f, std::max(0.0f, contentHeight - viewportHeight));
}

} // namespace

std::string MenuNavigation::ScrollGroup(const engine::Rect& viewport) {
    return "scroll:" + Coordinates(viewport.x, viewport.y);
}

engine::Vector2 MenuNavigation::Scroll(engine::Vector2 scroll, float contentHeight, float viewportHeight) {
    const IMenuInput& input = PresentationServices::MenuInput();
    const int frame = input.FrameStamp();
    if (_scope.empty() || _scrolledFrame == frame) {
        return scroll;
    }
    _scrolledFrame = frame;
    // Pushing the stick up (positive y) scrolls towards the top.
    scroll.y += engine::Time::unscaledDeltaTime() * (-StickScrollSpeed * input.DetailScroll().y);
    scroll.y = ClampScroll(scroll.y, contentHeight, viewportHeight);
    return scroll;
}

engine::Vector2 MenuNavigation::Scroll(const engine::Rect& viewport, engine::Vector2 scroll, float contentHeight) {
    const std::string id = Register(viewport, false);
    if (!HasVisibleFocus(id)) {
        return scroll;
    }
    DrawFocus(viewport);
    return Scroll(scroll, contentHeight, viewport.height);
}

engine::Vector2 MenuNavigation::ScrollButtons(const engine::Rect& viewport, engine::Vector2 scroll,
                                              float contentHeight) {
    if (!engine::gui::GUI::enabled()) {
        return scroll;
    }
    const bool stepped = _pulse.x != 0.0f || _pulse.y != 0.0f || PresentationServices::MenuInput().SubmitPressed();
    if (_enabled && _visibleFocus && stepped) {
        const std::string group = ScrollGroup(viewport);
        const auto focused = std::find_if(_controls.begin(), _controls.end(), [&group](const Control& control) {
            return control.Id == _focus && control.ScrollGroup == group;
        });
        if (focused != _controls.end()) {
            const float top = focused->ContentRect.y - FocusMargin;
            const float bottom = focused->ContentRect.y + focused->ContentRect.height + FocusMargin;
            const float shown = std::min(top, scroll.y);
            scroll.y = bottom > viewport.height + shown ? bottom - viewport.height : shown;
        }
    }
    scroll = Scroll(scroll, contentHeight, viewport.height);
    // The step above can reach past either end when the stick does not scroll this frame.
    scroll.y = ClampScroll(scroll.y, contentHeight, viewport.height);
    return scroll;
}

void MenuNavigation::BeginScrollButtons(const engine::Rect& viewport, engine::Vector2 scroll) {
    _scrollGroup = ScrollGroup(viewport);
    _scrollViewport = viewport;
    _scrollOffset = engine::Vector2{viewport.x - scroll.x, viewport.y - scroll.y};
}

void MenuNavigation::EndScrollButtons() {
    _scrollGroup.clear();
}

} // namespace velmora
