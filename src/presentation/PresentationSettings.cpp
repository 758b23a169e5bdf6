#include "presentation/PresentationSettings.h"

#include "presentation/GameNavigation.h"
#include "presentation/PresentationSettingsState.h"
#include "presentation/WindowModePersistence.h"

#include "run/RunServices.h"

#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace settings {

SettingsState& State() {
    static SettingsState state;
    return state;
}

std::string Key(std::string_view name) {
    return std::string(PresentationSettings::Prefix) + std::string(name);
}

} // namespace settings

namespace {

using settings::Key;
using settings::State;

constexpr float MinimumLook = 0.25f;
constexpr float MaximumLook = 2.5f;
constexpr int DefaultFrameRate = 90;

class SettingsFocus final : public ISimulationFocus {
public:
    bool SimulationHasFocus() const override { return PresentationSettings::SimulationHasFocus(); }
    bool IsSceneLoading() const override { return GameNavigation::IsLoading(); }
};

bool StoredBool(std::string_view name, bool fallback) {
    return engine::PlayerPrefs::GetInt(Key(name), fallback ? 1 : 0) == 1;
}

void StoreInt(std::string_view name, int value) {
    engine::PlayerPrefs::SetInt(Key(name), value);
    State().dirty = true;
}

float ClampLook(float value) {
    return std::clamp(std::isfinite(value) ? value : 1.0f, MinimumLook, MaximumLook);
}

void Load() {
    settings::SettingsState& state = State();
    if (state.loaded) {
        return;
    }
    state.loaded = true;
    state.look = ClampLook(engine::PlayerPrefs::GetFloat(Key("look"), 1.0f));
    state.controllerLook = ClampLook(engine::PlayerPrefs::GetFloat(Key("controllerLook"), 1.0f));
    state.invert = StoredBool("invert", false);
    state.motion = StoredBool("motion", true);
    state.dust = StoredBool("dust", true);
}

void SetLook(float& field, float value, std::string_view name) {
    Load();
    value = ClampLook(value);
    const float tolerance = 1e-6f * std::max(std::fabs(value), std::fabs(field));
    if (std::fabs(value - field) <= tolerance) {
        return;
    }
    field = value;
    engine::PlayerPrefs::SetFloat(Key(name), value);
    State().dirty = true;
}

void SetCached(bool& field, bool value, std::string_view name) {
    Load();
    if (field == value) {
        return;
    }
    field = value;
    StoreInt(name, value ? 1 : 0);
}

bool IsFrameRateOption(int value) {
    const auto& options = PresentationSettings::FrameRateOptions;
    return std::find(options.begin(), options.end(), value) != options.end();
}

int ValidRenderScale(int percent) {
    const int rounded = static_cast<int>(std::lround(percent / 5.0)) * 5;
    return std::clamp(rounded, engine::Application::IsMobilePlatform() ? 10 : 50, 150);
}

} // namespace

float PresentationSettings::LookMultiplier() {
    Load();
    return State().look;
}

void PresentationSettings::SetLookMultiplier(float value) {
    SetLook(State().look, value, "look");
}

float PresentationSettings::ControllerLookMultiplier() {
    Load();
    return State().controllerLook;
}

void PresentationSettings::SetControllerLookMultiplier(float value) {
    SetLook(State().controllerLook, value, "controllerLook");
}

bool PresentationSettings::InvertLook() {
    Load();
    return State().invert;
}

void PresentationSettings::SetInvertLook(bool value) {
    SetCached(State().invert, value, "invert");
}

bool PresentationSettings::ToolMotion() {
    Load();
    return State().motion;
}

void PresentationSettings::SetToolMotion(bool value) {
    SetCached(State().motion, value, "motion");
}

bool PresentationSettings::AmbientDust() {
    Load();
    return State().dust;
}

void PresentationSettings::SetAmbientDust(bool value) {
    SetCached(State().dust, value, "dust");
}

bool PresentationSettings::ShowRunTimer() {
    return StoredBool("showRunTimer", false);
}

void PresentationSettings::SetShowRunTimer(bool value) {
    StoreInt("showRunTimer", value ? 1 : 0);
}

bool PresentationSettings::AllowBackgroundPlay() {
    return StoredBool("allowBackgroundPlay", false);
}

void PresentationSettings::SetAllowBackgroundPlay(bool value) {
    StoreInt("allowBackgroundPlay", value ? 1 : 0);
}

bool PresentationSettings::VSync() {
    return StoredBool("vSync", false);
}

void PresentationSettings::SetVSync(bool value) {
    StoreInt("vSync", value ? 1 : 0);
    ApplyFrameRate();
}

int PresentationSettings::MaxFrameRate() {
    const int stored = engine::PlayerPrefs::GetInt(Key("maxFrameRate"), DefaultFrameRate);
    return IsFrameRateOption(stored) ? stored : DefaultFrameRate;
}

void PresentationSettings::SetMaxFrameRate(int framesPerSecond) {
    StoreInt("maxFrameRate", IsFrameRateOption(framesPerSecond) ? framesPerSecond : DefaultFrameRate);
    ApplyFrameRate();
}

int PresentationSettings::RenderScalePercent() {
    return ValidRenderScale(engine::PlayerPrefs::GetInt(Key("renderScale"), 100));
}

void PresentationSettings::SetRenderScalePercent(int percent) {
    StoreInt("renderScale", ValidRenderScale(percent));
    settings::ApplyVideoPreferences();
}

VideoShadowQuality PresentationSettings::ShadowQuality() {
    const int stored = engine::PlayerPrefs::GetInt(Key("shadowQuality"), static_cast<int>(VideoShadowQuality::High));
    return static_cast<VideoShadowQuality>(std::clamp(stored, 0, 3));
}

void PresentationSettings::SetShadowQuality(VideoShadowQuality quality) {
    StoreInt("shadowQuality", std::clamp(static_cast<int>(quality), 0, 3));
    settings::ApplyVideoPreferences();
}

bool PresentationSettings::WindowHasFocus() {
    return engine::Application::IsFocused();
}

bool PresentationSettings::SimulationHasFocus() {
    return WindowHasFocus() || AllowBackgroundPlay();
}

bool PresentationSettings::SupportsExclusiveFullscreen() {
    return engine::Window::SupportsExclusiveFullScreen();
}

void PresentationSettings::ApplyFrameRate() {
    if (engine::Application::IsMobilePlatform()) {
        engine::FrameRate::SetVSync(false);
        engine::FrameRate::SetTarget(engine::PlayerPrefs::GetInt("mobile.targetFPS", 30));
        return;
    }
    const bool vsync = VSync();
    engine::FrameRate::SetVSync(vsync);
    engine::FrameRate::SetTarget(vsync ? 0 : MaxFrameRate());
}

void PresentationSettings::EnableBackgroundCallbacks() {
    static const SettingsFocus focus;
    if (!engine::Application::IsMobilePlatform()) {
        engine::Application::SetRunInBackground(true);
    }
    RunServices::SetSimulationFocus(&focus);
}

void PresentationSettings::RestoreWindowMode() {
    if (engine::Application::IsMobilePlatform()) {
        settings::ApplyVideoPreferences();
        return;
    }
    if (engine::SceneManager::FindObjectOfType<WindowModePersistence>(true) == nullptr) {
        engine::GameObject& object = engine::GameObject::Create(WindowModePersistence::ObjectName);
        object.AddComponent<WindowModePersistence>();
        engine::SceneManager::DontDestroyOnLoad(object);
    }
    settings::ApplyVideoPreferences();
    if (engine::PlayerPrefs::HasKey(Key("windowMode"))) {
        settings::ApplyWindowMode(settings::StoredWindowMode());
    }
}

void PresentationSettings::Reset() {
    RevertResolution();
    SetControllerLookMultiplier(1.0f);
    SetLookMultiplier(1.0f);
    SetInvertLook(false);
    SetToolMotion(true);
    SetAmbientDust(true);
    SetShowRunTimer(false);
    SetAllowBackgroundPlay(false);
    SetVSync(false);
    SetRenderScalePercent(100);
    SetShadowQuality(VideoShadowQuality::High);
    SetMaxFrameRate(DefaultFrameRate);
    for (const char* name : {"windowWidth", "windowHeight", "resolutionWidth", "resolutionHeight"}) {
        engine::PlayerPrefs::DeleteKey(Key(name));
    }
    SetWindowMode(engine::FullScreenMode::FullScreenWindow);
    Flush();
}

void PresentationSettings::ResetStatics() {
    ReleaseVideoPipeline();
    State() = settings::SettingsState{};
}

} // namespace velmora
