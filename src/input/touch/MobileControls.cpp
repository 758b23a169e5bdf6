#include "input/touch/MobileControls.h"

#include "input/touch/IMobileControlsHud.h"
#include "input/touch/MobilePointer.h"
#include "input/touch/MobileVideoSettings.h"
#include "input/touch/art/NativePixelText.h"
#include "input/touch/art/VaultControlGraphic.h"
#include "presentation/text/GameLocalization.h"

#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/text/Font.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace velmora {

namespace {

/// The joystick's radial dead zone, as a fraction of full deflection.
constexpr float MoveDeadZone = 0.08f;
/// Look units per screen height of drag at sensitivity 1.
constexpr float LookPerScreenHeight = 140.0f;
/// Width of the display's bag readout in interface units.
constexpr float BagReadoutWidth = 292.0f;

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
    if (found != _holds.end() && found->second > 0) {
        return true;
    }
    // A tap that began and ended within this frame is held through it.
    const auto release = _releases.find(action);
    return release != _releases.end() && release->second > Frame();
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
        // Released in the next frame when the press came in this one, so the tap is held for a frame.
        const bool tapped = StampedThisFrame(_presses, action);
        _releases.insert_or_assign(std::string(action), tapped ? Frame() + 1 : Frame());
    }
}

void MobileControls::SetMove(engine::Vector2 value) {
    const float length = glm::length(value);
    const engine::Vector2 clamped = length > 1.0f ? value / length : value;
    const float magnitude = std::min(length, 1.0f);
    _movement = magnitude <= MoveDeadZone ? engine::Vector2{0.0f}
                                          : clamped / magnitude * ((magnitude - MoveDeadZone) / (1.0f - MoveDeadZone));
    if (_instance != nullptr && _instance->_joystickThumb != nullptr) {
        _instance->_joystickThumb->SetAnchoredPosition(clamped * JoystickTravel);
    }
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
    for (auto& [action, frame] : _releases) {
        frame = std::min(frame, Frame());
    }
    _holds.clear();
    _movement = engine::Vector2{0.0f};
    _look = engine::Vector2{0.0f};
    _lookFrame = -1;
    if (_instance != nullptr) {
        _instance->ReleasePointers();
        _instance->_editOwner = MobilePointer::NoOwner;
        if (_instance->_joystickThumb != nullptr) {
            _instance->_joystickThumb->SetAnchoredPosition(engine::Vector2{0.0f});
        }
    }
}

bool MobileControls::GuiPointerConsumed() {
    return Active() && _guiConsumedFrame == Frame();
}

void MobileControls::ConsumeGuiPointer() {
    _guiConsumedFrame = Frame();
}

bool MobileControls::TreeGestureCaptured() {
    return Active() && _instance->_treeGestureCaptured;
}

bool MobileControls::IsControlScreenPoint(engine::Vector2 point) {
    if (!Active()) {
        return false;
    }
    if (_instance->_hud != nullptr && _instance->_hud->MobileMenuContainsScreenPoint(point)) {
        return true;
    }
    return std::ranges::any_of(_instance->_controls, [point](const auto& control) {
        return control.second->GetGameObject().ActiveInHierarchy() && control.second->ContainsScreenPoint(point);
    });
}

engine::Rect MobileControls::BagGuiRect(const engine::gui::RectTransform& dock, float guiScale, float nativeHeight,
                                        float screenHeight) {
    const float halfWidth = dock.SizeDelta().x / 2.0f;
    const float bottom = -dock.SizeDelta().y / 2.0f;
    const engine::Vector2 left = dock.LocalToScreenPoint({-halfWidth, bottom});
    const engine::Vector2 right = dock.LocalToScreenPoint({halfWidth, bottom});
    const float s = (right.x - left.x) / (guiScale * BagReadoutWidth);
    return engine::Rect{left.x / guiScale, (screenHeight - left.y) / guiScale - s * nativeHeight, s * BagReadoutWidth,
                        s * nativeHeight};
}

bool MobileControls::TryBagGuiRect(float, float uiHeight, float height, engine::Rect& rect, float& scale) {
    rect = engine::Rect{};
    scale = 1.0f;
    if (!Active() || _instance->_toolDock == nullptr || uiHeight <= 0.0f) {
        return false;
    }
    const float screenHeight = static_cast<float>(engine::Window::Height());
    rect = BagGuiRect(*_instance->_toolDock, screenHeight / uiHeight, height, screenHeight);
    scale = rect.width / BagReadoutWidth;
    return true;
}

bool MobileControls::IsEditingLayout() {
    return Active() && _instance->_editing;
}

bool MobileControls::LayoutClosedThisFrame() {
    return Active() && _instance->_layoutClosedFrame == Frame();
}

void MobileControls::BeginLayoutEditing() {
    if (Active()) {
        _instance->BeginEditor();
    }
}

void MobileControls::CancelLayoutEditing() {
    if (IsEditingLayout()) {
        _instance->EndEditor(false);
    }
}

void MobileControls::Install() {
    if (!engine::Application::IsMobilePlatform()) {
        return;
    }
    if (!engine::PlayerPrefs::HasKey(GameLocalization::PreferenceKey)) {
        GameLocalization::SetLanguage("zh-Hans");
    }
    engine::GameObject& object = engine::GameObject::Create("Mobile controls");
    engine::SceneManager::DontDestroyOnLoad(object);
    object.AddComponent<MobileControls>();
}

MobileControls::MobileControls() : _editOwner(MobilePointer::NoOwner) {}

MobileControls::~MobileControls() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

void MobileControls::Awake() {
    _instance = this;
    engine::FrameRate::SetTarget(engine::PlayerPrefs::GetInt("mobile.targetFPS", 30));
    engine::Window::DisableScreenSaver();
    MobileVideoSettings::Apply();
    _font = engine::Resources::Load<engine::gui::Font>("UI/Fonts/NotoSansSC-Bold");
    if (_font == nullptr) {
        _font = engine::gui::Font::Default();
    }
    Build();
    InitialiseLayouts();
    _sceneLoaded = engine::SceneManager::SceneLoaded().Subscribe(
        [this](engine::Scene& scene, engine::LoadSceneMode) { SceneLoaded(scene.Path()); });
    _paused = engine::Application::PauseChanged().Subscribe([this](bool paused) { Paused(paused); });
    _focus = engine::Application::FocusChanged().Subscribe([this](bool focused) { FocusChanged(focused); });
}

void MobileControls::OnDestroy() {
    Clear();
    _sceneLoaded = engine::Subscription();
    _paused = engine::Subscription();
    _focus = engine::Subscription();
    if (_instance == this) {
        _instance = nullptr;
    }
}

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
