#include "screens/menu/MainMenuBackdrop.h"

#include "screens/menu/MenuCoinCarpet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/PostProcessVolume.h"

#include <algorithm>
#include <cmath>

namespace velmora {
namespace {

// The sway's angular speed (a period of 80 s) and half its width, metres; the bob's angular speed (about 113 s)
// and height, metres; the seconds the motion takes to fade in; the time constant of the widening, seconds.
constexpr float SwaySpeed = 0.07853982f;
constexpr float SwayHalfWidth = 0.275f;
constexpr float BobSpeed = 0.05560341f;
constexpr float BobHeight = 0.05f;
constexpr float FadeInSeconds = 6.0f;
constexpr float WideningSeconds = 100.0f;

std::shared_ptr<engine::PostProcessProfile> MakeAtmosphere() {
    auto profile = std::make_shared<engine::PostProcessProfile>();
    profile->name = "Menu atmosphere";
    profile->bloom.active = true;
    profile->bloom.threshold = 1.05f;
    profile->bloom.intensity = 0.24f;
    profile->bloom.scatter = 0.65f;
    profile->colorAdjustments.active = true;
    profile->colorAdjustments.postExposure = 0.08f;
    profile->colorAdjustments.contrast = 16.0f;
    profile->colorAdjustments.saturation = 8.0f;
    profile->vignette.active = true;
    profile->vignette.color = engine::Color{0.025f, 0.032f, 0.038f, 1.0f};
    profile->vignette.intensity = 0.24f;
    profile->vignette.smoothness = 0.75f;
    return profile;
}

} // namespace

void MainMenuBackdrop::Configure(engine::Camera* camera, MenuCoinCarpet* coins) {
    _viewCamera = camera;
    _carpet = coins;
}

void MainMenuBackdrop::Start() {
    PreparePresentation();
    if (engine::Camera* camera = _viewCamera.Get()) {
        camera->GetGameObject().SetActive(true);
        camera->SetEnabled(true);
    }
    if (MenuCoinCarpet* carpet = _carpet.Get()) {
        carpet->Prepare();
    }
}

void MainMenuBackdrop::PreparePresentation() {
    engine::Camera* camera = _viewCamera.Get();
    if (_menuProfile != nullptr || camera == nullptr || !_carpet) {
        return;
    }
    const engine::Transform& view = camera->GetTransform();
    _cameraOrigin = view.Position();
    _cameraRight = view.Right();
    _cameraFocus = _cameraOrigin + view.Forward() * FocusDistance;

    engine::GameObject& atmosphere = GetGameObject().CreateChild(AtmosphereName);
    _presentation = &atmosphere;
    camera->SetAllowHDR(true);
    camera->SetRenderPostProcessing(true);
    camera->SetVolumeLayerMask(camera->VolumeLayerMask() | (1 << atmosphere.Layer()));

    _menuProfile = MakeAtmosphere();
    auto& volume = atmosphere.AddComponent<engine::PostProcessVolume>();
    volume.SetIsGlobal(true);
    volume.SetPriority(AtmospherePriority);
    volume.SetProfile(_menuProfile);
}

void MainMenuBackdrop::UpdatePresentation(float elapsedSeconds) {
    PreparePresentation();
    engine::Camera* camera = _viewCamera.Get();
    if (_menuProfile == nullptr || camera == nullptr) {
        return;
    }
    const float t = std::max(elapsedSeconds, 0.0f);
    const float a = std::clamp(t / FadeInSeconds, 0.0f, 1.0f);
    const float ease = a * a * (3.0f - 2.0f * a);
    const float sway = (1.0f - std::cos(SwaySpeed * t)) * SwayHalfWidth;
    const float bob = BobHeight * std::sin(BobSpeed * t);
    engine::Transform& view = camera->GetTransform();
    view.SetPosition(_cameraOrigin + (_cameraRight * sway + engine::Vector3{0.0f, 1.0f, 0.0f} * bob) * ease);
    view.LookAt(_cameraFocus, engine::Vec3::Up);
    camera->SetFieldOfView(StartFieldOfView + FieldOfViewWidening * (1.0f - std::exp(-t / WideningSeconds)));
}

void MainMenuBackdrop::LateUpdate() {
    engine::Camera* camera = _viewCamera.Get();
    MenuCoinCarpet* carpet = _carpet.Get();
    if (camera == nullptr || carpet == nullptr) {
        return;
    }
    _elapsed += engine::Time::unscaledDeltaTime();
    UpdatePresentation(_elapsed);
    carpet->Draw(camera);
}

void MainMenuBackdrop::OnDestroy() {
    _menuProfile.reset();
}

} // namespace velmora
