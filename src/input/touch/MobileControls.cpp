#include "input/touch/MobileControls.h"

#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>

namespace velmora {

namespace {

/// The joystick's radial dead zone, as a fraction of full deflection.
constexpr float MoveDeadZone = 0.08f;
/// Look units per screen height of drag at sensitivity 1.
constexpr float LookPerScreenHeight = 140.0f;

int Frame() {
    return engine::Time::frameCount();
}

bool StampedThisFrame(const std::map<std::string, int, std::less<>>& stamps, std::string_view action) {
    const auto found = stamps.find(action);
    return found != stamps.end() && found->second == Frame();
}

} // namespace

bool MobileControls::Active() {
    return _instance != nullptr;
}

engine::Vector2 MobileControls::Move() {
    return Active() ? _movement : engine::Vector2{0.0f};
}

engine::Vector2 MobileControls::Look() {
    return Active() && _lookFrame == Frame() ? _look : engine::Vector2{0.0f};
}

bool MobileControls::Pressed(std::string_view action) {
    return Active() && StampedThisFrame(_presses, action);
}

bool MobileControls::Released(std::string_view action) {
    return Active() && StampedThisFrame(_releases, action);
}

bool MobileControls::Held(std::string_view action) {
    if (!Active()) {
        return false;
    }
    const auto found = _holds.find(action);
    return found != _holds.end() && found->second > 0;
}

void MobileControls::Down(std::string_view action) {
    if (!Active()) {
        return;
    }
    auto found = _holds.find(action);
    if (found == _holds.end()) {
        found = _holds.emplace(std::string(action), 0).first;
    }
    if (found->second++ == 0) {
        _presses.insert_or_assign(std::string(action), Frame());
    }
}

void MobileControls::Up(std::string_view action) {
    const auto found = _holds.find(action);
    if (found == _holds.end() || found->second <= 0) {
        return;
    }
    if (found->second-- == 1) {
        _releases.insert_or_assign(std::string(action), Frame());
    }
}

void MobileControls::SetMove(engine::Vector2 value) {
    const float length = glm::length(value);
    const engine::Vector2 clamped = length > 1.0f ? value / length : value;
    const float magnitude = std::min(length, 1.0f);
    _movement = magnitude <= MoveDeadZone ? engine::Vector2{0.0f}
                                          : clamped / magnitude * ((magnitude - MoveDeadZone) / (1.0f - MoveDeadZone));
}

void MobileControls::AddLook(engine::Vector2 pixels) {
    if (_lookFrame != Frame()) {
        _look = engine::Vector2{0.0f};
        _lookFrame = Frame();
    }
    const float screenHeight = static_cast<float>(std::max(engine::Window::Height(), 1));
    _look +=
        pixels / screenHeight * LookPerScreenHeight * engine::PlayerPrefs::GetFloat("mobile.lookSensitivity", 1.0f);
}

void MobileControls::Clear() {
    for (const auto& [action, count] : _holds) {
        if (count > 0) {
            _releases.insert_or_assign(action, Frame());
        }
    }
    _holds.clear();
    _movement = engine::Vector2{0.0f};
    _look = engine::Vector2{0.0f};
    _lookFrame = -1;
}

bool MobileControls::GuiPointerConsumed() {
    return Active() && _guiConsumedFrame == Frame();
}

void MobileControls::ConsumeGuiPointer() {
    _guiConsumedFrame = Frame();
}

bool MobileControls::TreeGestureCaptured() {
    return false;
}

bool MobileControls::IsControlScreenPoint(engine::Vector2) {
    return false;
}

bool MobileControls::TryBagGuiRect(float, float, float, engine::Rect& rect, float& scale) {
    rect = engine::Rect{};
    scale = 1.0f;
    return false;
}

bool MobileControls::IsEditingLayout() {
    return false;
}

bool MobileControls::LayoutClosedThisFrame() {
    return false;
}

void MobileControls::BeginLayoutEditing() {}

void MobileControls::CancelLayoutEditing() {}

void MobileControls::ResetStatics() {
    _instance = nullptr;
    _presses.clear();
    _releases.clear();
    _holds.clear();
    _movement = engine::Vector2{0.0f};
    _look = engine::Vector2{0.0f};
    _lookFrame = -1;
}

} // namespace velmora
