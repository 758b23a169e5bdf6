// The touch layer's frame: the tree pinch, the display lookup, the safe area, play mode, visibility and plates,
// the bag dock's size, and the reactions to scene loads, pauses and focus loss.
#include "input/touch/IMobileControlsHud.h"
#include "input/touch/MobileControls.h"
#include "input/touch/MobilePerformanceBudget.h"
#include "input/touch/MobilePointer.h"
#include "input/touch/art/NativePixelText.h"
#include "input/touch/art/VaultControlGraphic.h"
#include "progression/ItemId.h"
#include "run/GameProgressManager.h"

#include "engine/core/Cursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/gui/canvas/Canvas.h"
#include "engine/gui/canvas/RectTransform.h"
#include "engine/gui/canvas/SafeArea.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Touchscreen.h"
#include "engine/io/PlayerPrefs.h"

#include <cmath>
#include <limits>

namespace velmora {

namespace {

constexpr double DiscoveryInterval = 0.5;
constexpr float PlainDockHeight = 48.0f;
constexpr float DockWidth = 328.0f;

bool ApproximatelyEqual(float a, float b) {
    return std::abs(a - b) <=
           std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
}

/// Fingers currently on the screen, in the order the touchscreen lists them.
std::vector<engine::Vector2> ActiveTouches() {
    std::vector<engine::Vector2> points;
    const engine::Touchscreen* screen = engine::InputSystem::CurrentTouchscreen();
    if (screen == nullptr) {
        return points;
    }
    for (const engine::Touch& touch : screen->Touches()) {
        if (touch.Phase == engine::TouchPhase::Began || touch.Phase == engine::TouchPhase::Moved ||
            touch.Phase == engine::TouchPhase::Stationary) {
            points.push_back(touch.Position);
        }
    }
    return points;
}

/// A whole number with group separators, as the bag readout shows coins.
std::string Grouped(std::int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

engine::Routine ApplyCameraBudgetNextFrame() {
    co_await engine::NextFrame();
    MobilePerformanceBudget::ApplyCameras(engine::PlayerPrefs::GetInt("mobile.quality", 0));
}

} // namespace

void MobileControls::ForgetUnregisteredHud() {
    if (_hud != nullptr && IMobileControlsHud::Current() != _hud) {
        _hud = nullptr;
    }
}

void MobileControls::Update() {
    ForgetUnregisteredHud();
    SampleTreeGesture();
    if (engine::Time::unscaledTime() >= _nextDiscovery) {
        if (_hud == nullptr) {
            _hud = IMobileControlsHud::Current();
        }
        _nextDiscovery = engine::Time::unscaledTime() + DiscoveryInterval;
    }
    if (engine::gui::SafeArea::Current() != _lastSafe) {
        ApplySafeArea();
        ApplyLayouts();
    }
}

void MobileControls::LateUpdate() {
    ForgetUnregisteredHud();
    const bool world = _hud != nullptr && !_hud->BlocksGameplay();
    if (world != _wasWorld) {
        Clear();
        _wasWorld = world;
    }
    TickLayoutEditor();
    UpdateVisibility(world);
    UpdatePlates();
    // Written only on change: every write reaches the platform, which may move the pointer.
    if (engine::Cursor::LockState() != engine::CursorLockMode::None) {
        engine::Cursor::SetLockState(engine::CursorLockMode::None);
    }
}

void MobileControls::SampleTreeGesture() {
    const std::vector<engine::Vector2> touches = ActiveTouches();
    if (_editing || _hud == nullptr || !_hud->SkillTreeVisible() || touches.empty()) {
        _treeGestureCaptured = false;
        _pinchDistance = -1.0f;
        return;
    }
    if (touches.size() == 1) {
        _pinchDistance = -1.0f;
        return;
    }
    if (IsControlScreenPoint(touches[0]) || IsControlScreenPoint(touches[1])) {
        return;
    }
    const float distance = glm::distance(touches[0], touches[1]);
    const engine::Vector2 mid = (touches[0] + touches[1]) / 2.0f;
    engine::Vector2 pan{0.0f};
    float zoom = 1.0f;
    if (_pinchDistance > 0.0f) {
        pan = mid - _pinchMid;
        zoom = distance / std::max(_pinchDistance, 1.0f);
    }
    _hud->MobileTreeGesture(pan, zoom);
    _pinchMid = mid;
    _pinchDistance = distance;
    _treeGestureCaptured = true;
}

void MobileControls::ApplySafeArea() {
    _lastSafe = engine::gui::SafeArea::Current();
    const engine::Vector2 screen = engine::gui::Canvas::ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) {
        return;
    }
    _safeRoot->SetAnchorMin({_lastSafe.x / screen.x, _lastSafe.y / screen.y});
    _safeRoot->SetAnchorMax({_lastSafe.XMax() / screen.x, _lastSafe.YMax() / screen.y});
}

void MobileControls::UpdateDockGeometry() {
    const float height = _hud != nullptr ? _hud->MobileBagDockHeight() : PlainDockHeight;
    const float extra = std::max(height - PlainDockHeight, 0.0f) * BagCanvasPerGui;
    if (!ApproximatelyEqual(_dockExtra, extra)) {
        _dockExtra = extra;
        _toolDock->SetSizeDelta({DockWidth, height * BagCanvasPerGui});
        ApplyLayouts();
    }
    _bagPreview->SetSizeDelta({DockWidth, height * BagCanvasPerGui});
    _bagPreview->GetGameObject().SetActive(_editing);
    _dockFrame->SetEnabled(_editing);
    _dockFrame->SetRaycastTarget(_editing);
    if (_editing) {
        const GameProgressManager* run = GameProgressManager::Instance();
        _bagPreviewCount->SetText(run != nullptr ? Grouped(run->CarriedCoins()) + " / " + Grouped(run->CarryCapacity())
                                                 : "— / —");
    }
}

void MobileControls::UpdateVisibility(bool world) {
    _worldRoot->GetGameObject().SetActive(world || _editing);
    _lookRoot->GetGameObject().SetActive(world && !_editing);
    const GameProgressManager* run = GameProgressManager::Instance();
    if (!world || _editing || run == nullptr) {
        return;
    }
    for (const auto& [action, node] : _controls) {
        bool shown = true;
        if (action == "Relocate") {
            shown = run->StationDeployed();
        } else if (action == "Grenade") {
            shown = run->OwnsItem(ItemId::VacuumGrenade);
        } else if (action == "Overdrive") {
            shown = run->ChuteOverdriveUnlocked();
        } else if (action == "QuickBuy") {
            shown = !run->QuickBuyQueue().empty();
        } else {
            continue;
        }
        node->GetGameObject().SetActive(shown);
    }
}

void MobileControls::UpdatePlates() {
    for (const auto& [action, plate] : _plates) {
        const bool pressed = Held(action);
        const bool selected = _editing && action == _selectedSlot;
        if (pressed != plate->pressed || selected != plate->selected || plate->invalid) {
            plate->pressed = pressed;
            plate->selected = selected;
            plate->invalid = false;
            plate->SetVerticesDirty();
        }
    }
}

void MobileControls::ReleasePointers() {
    for (MobilePointer* pointer : GetGameObject().GetComponentsInChildren<MobilePointer>(true)) {
        pointer->Release();
    }
}

void MobileControls::SceneLoaded(const std::string& path) {
    if (_editing) {
        EndEditor(false);
    }
    Clear();
    _hud = nullptr;
    _nextDiscovery = 0.0;
    engine::Routines::Start(ApplyCameraBudgetNextFrame(), &GetGameObject());
    engine::Log::Info("CRW_SCENE_READY " + path);
}

void MobileControls::Paused(bool paused) {
    if (!paused) {
        return;
    }
    Clear();
    engine::PlayerPrefs::Save();
    if (_hud != nullptr) {
        _hud->MobilePause();
    }
}

void MobileControls::FocusChanged(bool focused) {
    if (focused) {
        return;
    }
    Clear();
    engine::PlayerPrefs::Save();
}

} // namespace velmora
