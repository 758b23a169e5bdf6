#include "presentation/ui/MenuNavigation.h"

#include "presentation/PresentationServices.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace velmora {

namespace {

using engine::Rect;

bool InDrawingPass() {
    const engine::gui::Event* event = engine::gui::Event::Current();
    return event != nullptr && event->Type() == engine::gui::EventType::Repaint;
}

int InputFrame() {
    return PresentationServices::MenuInput().FrameStamp();
}

std::string OneDecimal(float value) {
    std::array<char, 64> text{};
    const std::to_chars_result result =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 1);
    return std::string(text.data(), result.ptr);
}

} // namespace

MenuNavigation::Control::Control(std::string id, const engine::Rect& rect, bool slider)
    : Id(std::move(id)), Rect(rect), Slider(slider) {}

void MenuNavigation::Begin(const std::string& scope, bool navigation) {
    IMenuInput& input = PresentationServices::MenuInput();
    const int frame = input.FrameStamp();
    if (scope != _scope) {
        if (!_scope.empty() && !_focus.empty()) {
            _savedFocus[_scope] = _focus;
        }
        _scope = scope;
        const auto saved = _savedFocus.find(scope);
        _focus = scope.empty() || saved == _savedFocus.end() ? std::string{} : saved->second;
        _controls.clear();
        _openedFrame = frame;
    }
    _drawing.clear();
    _default.clear();
    _scrollGroup.clear();
    _enabled = navigation;

    // The step runs once per input frame, however many interface passes the frame has.
    if (_frame == frame) {
        return;
    }
    _frame = frame;
    _pulse = input.NavigationPulse();
    const bool pulsed = _pulse.x != 0.0f || _pulse.y != 0.0f;
    _steps = pulsed ? std::max(input.NavigationSteps(), 1) : 0;
    if (input.UsesController() || pulsed) {
        _visibleFocus = true;
    } else if (input.MouseWasLastInput()) {
        _visibleFocus = false;
    }
    if (!navigation || !pulsed || _controls.empty()) {
        return;
    }

    const auto focused =
        std::find_if(_controls.begin(), _controls.end(), [](const Control& control) { return control.Id == _focus; });
    const int current = focused == _controls.end() ? 0 : static_cast<int>(focused - _controls.begin());
    if (_controls[current].Slider && _pulse.x != 0.0f) {
        return;
    }
    int neighbor = current;
    for (int step = 0; step < _steps; ++step) {
        neighbor = FindNeighbor(_controls, neighbor, _pulse);
    }
    if (neighbor != current) {
        MenuAudio::HoverSound();
    }
    _focus = _controls[neighbor].Id;
}

void MenuNavigation::End() {
    if (!InDrawingPass()) {
        return;
    }
    _controls = _drawing;
    const auto drawn = [](const std::string& id) {
        return std::any_of(_controls.begin(), _controls.end(),
                           [&id](const Control& control) { return control.Id == id; });
    };
    if (!drawn(_focus)) {
        _focus = !_default.empty() && drawn(_default) ? _default
                 : _controls.empty()                  ? std::string{}
                                                      : _controls.front().Id;
    }
}

void MenuNavigation::Open(const std::string& scope) {
    _savedFocus.erase(scope);
    if (scope == _scope) {
        // Entered again by the next `Begin`, which forgets the focus and blocks the opening press.
        _scope.clear();
        _focus.clear();
    }
}

void MenuNavigation::PreferFocus(const Rect& rect) {
    if (!_scope.empty()) {
        _default = Coordinates(rect.x, rect.y) + ":button";
        if (!_scrollGroup.empty()) {
            _default = _scrollGroup + ":" + _default;
        }
    }
}

std::string MenuNavigation::Register(const Rect& rect, bool slider) {
    if (!engine::gui::GUI::enabled() || _scope.empty()) {
        return {};
    }
    Control control(Coordinates(rect.x, rect.y) + (slider ? ":slider" : ":button"), rect, slider);
    if (!_scrollGroup.empty()) {
        control.Id = _scrollGroup + ":" + control.Id;
        control.ScrollGroup = _scrollGroup;
        control.ContentRect = rect;
        control.Rect.x += _scrollOffset.x;
        control.Rect.y += _scrollOffset.y;
        const float lowestTop = _scrollViewport.y + _scrollViewport.height - rect.height;
        if (control.Rect.y < _scrollViewport.y) {
            control.Rect.y = _scrollViewport.y;
        } else if (control.Rect.y > lowestTop) {
            control.Rect.y = lowestTop;
        }
    }
    const bool known = std::any_of(_drawing.begin(), _drawing.end(),
                                   [&control](const Control& drawn) { return drawn.Id == control.Id; });
    if (!known) {
        _drawing.push_back(control);
    }
    return control.Id;
}

bool MenuNavigation::HasVisibleFocus(const std::string& id) {
    return _enabled && _visibleFocus && !id.empty() && id == _focus;
}

bool MenuNavigation::Button(const Rect& rect) {
    const std::string id = Register(rect, false);
    if (!HasVisibleFocus(id)) {
        return false;
    }
    DrawFocus(rect);
    const IMenuInput& input = PresentationServices::MenuInput();
    const int frame = input.FrameStamp();
    // A press that closed the previous screen must not press a button of the new one.
    if (input.DisplayModeShortcutActive() || !input.SubmitPressed() || _openedFrame == frame) {
        return false;
    }
    if (_submittedFrame == frame) {
        return false;
    }
    _submittedFrame = frame;
    return true;
}

float MenuNavigation::Slider(const Rect& rect, float value, float minimum, float maximum, float step) {
    const std::string id = Register(rect, true);
    if (!HasVisibleFocus(id)) {
        return value;
    }
    DrawFocus(rect);
    const int frame = InputFrame();
    if (_pulse.x == 0.0f || _adjustedFrame == frame || _openedFrame == frame) {
        return value;
    }
    _adjustedFrame = frame;
    const float stepSize = step > 0.0f ? step : (maximum - minimum) * 0.05f;
    return std::clamp(value + stepSize * _pulse.x * static_cast<float>(_steps), minimum, maximum);
}

void MenuNavigation::DrawFocus(const Rect& rect) {
    if (!InDrawingPass()) {
        return;
    }
    // The gold frame runs between two dark lines, so it stands out from gold buttons as well as from dark ones.
    const auto frame = [&rect](float grow, float bar, const engine::Color& color) {
        const float left = rect.x - grow;
        const float top = rect.y - grow;
        const float width = rect.width + 2.0f * grow;
        const float height = rect.height + 2.0f * grow;
        VaultUI::Fill(Rect{left, top, width, bar}, color);
        VaultUI::Fill(Rect{left, top + height - bar, width, bar}, color);
        VaultUI::Fill(Rect{left, top, bar, height}, color);
        VaultUI::Fill(Rect{left + width - bar, top, bar, height}, color);
    };
    frame(4.0f, 4.0f, VaultUI::Ink);
    frame(3.0f, 2.0f, VaultUI::Gold);
}

std::string MenuNavigation::Coordinates(float x, float y) {
    return OneDecimal(x) + ":" + OneDecimal(y);
}

void MenuNavigation::Reset() {
    _controls.clear();
    _drawing.clear();
    _savedFocus.clear();
    _scope.clear();
    _focus.clear();
    _default.clear();
    _enabled = false;
    _visibleFocus = false;
    _frame = -1;
    _openedFrame = -1;
    _submittedFrame = -1;
    _adjustedFrame = -1;
    _scrolledFrame = -1;
    _pulse = engine::Vector2{0.0f, 0.0f};
    _steps = 0;
    _scrollGroup.clear();
    _scrollViewport = Rect{};
    _scrollOffset = engine::Vector2{0.0f, 0.0f};
}

} // namespace velmora
