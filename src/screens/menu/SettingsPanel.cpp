#include "screens/menu/SettingsPanel.h"

#include "screens/menu/ControlsPanel.h"

#include "input/GameInput.h"
#include "input/touch/MobileControls.h"
#include "input/touch/MobileVideoSettings.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/GameAudio.h"
#include "presentation/audio/GameMusic.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/gui/GUI.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>

namespace velmora {

using engine::Rect;
using engine::gui::GUI;

float SettingsPanel::Height() {
    return _controlsOpen ? 700.0f : 680.0f;
}

LanguageDropdown& SettingsPanel::Language() {
    static LanguageDropdown language("settings-language");
    return language;
}

std::string SettingsPanel::NavigationScope() {
    if (PresentationSettings::DisplayChangePending()) {
        return "video-confirm";
    }
    if (_controlsOpen) {
        return ControlsPanel::NavigationScope();
    }
    if (Language().IsOpen()) {
        return Language().NavigationScope();
    }
    return PageScope;
}

bool SettingsPanel::RecoveryBackPressed() {
    if (!_controlsOpen || GameInput::InputBlocked()) {
        return false;
    }
    const engine::InputDevice* keyboard = engine::InputSystem::CurrentKeyboard();
    return keyboard != nullptr && keyboard->Control("escape").WasPressedThisFrame();
}

bool SettingsPanel::HandleBack() {
    if (MobileControls::IsEditingLayout()) {
        MobileControls::CancelLayoutEditing();
        return true;
    }
    if (Language().HandleBack()) {
        return true;
    }
    if (PresentationSettings::DisplayChangePending()) {
        PresentationSettings::RevertResolution();
        _resolutions.reset();
        return true;
    }
    if (!_controlsOpen) {
        return false;
    }
    if (!ControlsPanel::HandleBack()) {
        _controlsOpen = false;
    }
    return true;
}

void SettingsPanel::Flush() {
    Language().Close();
    PresentationSettings::RevertResolution();
    GameInput::CancelRebind();
    GameInput::CancelPendingBinding();
    _resolutions.reset();
    _controlsOpen = false;
    _tab = Tab::General;
    PresentationSettings::Flush();
    engine::PlayerPrefs::Save();
}

std::string SettingsPanel::VolumeText(float volume) {
    return std::to_string(static_cast<int>(std::nearbyint(static_cast<double>(volume) * 100.0))) + "%";
}

void SettingsPanel::SetVolume(const std::string& key, float value, GameAudio* audio) {
    value = std::clamp(value, 0.0f, 1.0f);
    engine::PlayerPrefs::SetFloat(key, value);
    if (key == GameAudio::MasterVolumeKey) {
        engine::AudioListener::SetVolume(value);
        if (audio != nullptr) {
            audio->SetMasterVolume(value);
        }
    } else if (key == GameAudio::MusicVolumeKey) {
        GameMusic::SetVolume(value);
        if (audio != nullptr) {
            audio->SetMusicVolume(value);
        }
    } else if (key == GameAudio::EffectsVolumeKey) {
        if (audio != nullptr) {
            audio->SetEffectsVolume(value);
        }
    } else if (key == GameAudio::ChuteVolumeKey && audio != nullptr) {
        audio->SetChuteVolume(value);
    }
}

void SettingsPanel::EnsureStyles(VaultTheme& theme) {
    if (_valueStyle != nullptr) {
        return;
    }
    _valueStyle = std::make_unique<engine::gui::GUIStyle>(VaultUI::Body());
    _valueStyle->alignment = engine::gui::TextAnchor::MiddleRight;
    _valueStyle->wordWrap = false;
    _windowModeStyle = std::make_unique<engine::gui::GUIStyle>(theme.Compact());
    _windowModeStyle->fontSize = 17;
    _windowModeSelectedStyle = std::make_unique<engine::gui::GUIStyle>(theme.CompactPrimary());
    _windowModeSelectedStyle->fontSize = 17;
    _checkboxOption = std::make_unique<engine::gui::GUIStyle>(theme.Body());
    _checkboxOption->wordWrap = false;
    _checkboxOption->padding.left = 40;
    _checkboxOption->padding.right = 8;
}

void SettingsPanel::ResetAll() {
    SetVolume(GameAudio::MasterVolumeKey, GameAudio::DefaultMasterVolume, nullptr);
    SetVolume(GameAudio::MusicVolumeKey, GameAudio::DefaultMusicVolume, nullptr);
    SetVolume(GameAudio::EffectsVolumeKey, GameAudio::DefaultEffectsVolume, nullptr);
    SetVolume(GameAudio::ChuteVolumeKey, GameAudio::DefaultChuteVolume, nullptr);
    PresentationSettings::Reset();
    if (engine::Application::IsMobilePlatform()) {
        engine::PlayerPrefs::SetFloat(TouchLookKey, 1.0f);
        MobileVideoSettings::SetQuality(0, true);
        MobileVideoSettings::SetFPS(30, true);
    }
    _resolutions.reset();
}

Rect SettingsPanel::LanguageRect(const Rect& panel) {
    return Rect{panel.x + 288.0f, panel.y + 521.0f, 264.0f, 40.0f};
}

bool SettingsPanel::Draw(const Rect& panel, GameAudio* audio, VaultTheme* given) {
    VaultUI::Ensure();
    VaultTheme& theme = given != nullptr ? *given : VaultUI::Theme();
    PresentationSettings::TickVideoSettings();
    if (PresentationSettings::DisplayChangePending()) {
        DrawResolutionConfirmation(panel, theme);
        return false;
    }
    if (_controlsOpen) {
        if (ControlsPanel::Draw(panel)) {
            _controlsOpen = false;
        }
        return false;
    }

    const float x = panel.x;
    const float y = panel.y;
    const float w = panel.width;
    const bool phone = engine::Application::IsMobilePlatform();
    MenuNavigation::Begin(NavigationScope(), true);
    EnsureStyles(theme);
    theme.Panel(panel, 78.0f);
    LocalizedGUI::Label(Rect{x + 40.0f, y + 24.0f, w - 80.0f, 45.0f}, "Settings", theme.Title());

    const bool enabled = GUI::enabled();
    if (Language().IsOpen()) {
        GUI::setEnabled(false);
    }
    const float tabWidth = (w - 112.0f) / 3.0f;
    for (int i = 0; i < 3; ++i) {
        const Tab tab = static_cast<Tab>(i);
        const Rect rect{x + 48.0f + (tabWidth + 8.0f) * static_cast<float>(i), y + 85.0f, tabWidth, 40.0f};
        if (VaultUI::ActionButton(rect, TabNames[static_cast<std::size_t>(i)],
                                  tab == _tab ? theme.CompactPrimary() : theme.Compact()) &&
            tab != _tab) {
            _tab = tab;
            _resolutions.reset();
        }
    }

    switch (_tab) {
    case Tab::Video:
        phone ? DrawMobileVideo(panel, theme) : DrawVideo(panel, theme);
        break;
    case Tab::Sound:
        DrawSound(panel, audio, theme);
        break;
    case Tab::General:
        phone ? DrawMobileGeneral(panel, theme) : DrawGeneral(panel, theme);
        break;
    }

    if (VaultUI::ActionButton(Rect{x + 48.0f, y + 610.0f, 220.0f, 48.0f}, "Reset settings", theme.Compact())) {
        ResetAll();
    }
    bool back = false;
    if (VaultUI::ActionButton(Rect{x + 332.0f, y + 610.0f, 220.0f, 48.0f}, "Back  [Esc]", theme.Compact())) {
        Flush();
        back = true;
    }
    if (!phone && !back &&
        VaultUI::ActionButton(Rect{x + w - 210.0f, y + 25.0f, 170.0f, 42.0f}, "Controls", theme.Compact())) {
        _controlsOpen = true;
        ControlsPanel::Open();
    }
    GUI::setEnabled(enabled);
    Language().DrawPopup(LanguageRect(panel), y + (y + panel.height), theme);
    MenuNavigation::End();
    return back;
}

void SettingsPanel::DrawSound(const Rect& panel, GameAudio* audio, VaultTheme& theme) {
    Volume(panel, 151.0f, "MASTER", GameAudio::MasterVolumeKey, GameAudio::DefaultMasterVolume, audio, theme);
    Volume(panel, 241.0f, "MUSIC", GameAudio::MusicVolumeKey, GameAudio::DefaultMusicVolume, audio, theme);
    Volume(panel, 331.0f, "EFFECTS", GameAudio::EffectsVolumeKey, GameAudio::DefaultEffectsVolume, audio, theme);
    Volume(panel, 421.0f, "CHUTES", GameAudio::ChuteVolumeKey, GameAudio::DefaultChuteVolume, audio, theme);
}

void SettingsPanel::Volume(const Rect& panel, float offset, const char* label, const char* key, float fallback,
                           GameAudio* audio, VaultTheme& theme) {
    const float stored = engine::PlayerPrefs::GetFloat(key, fallback);
    const float value = SliderRow(panel, offset, 160.0f, 34.0f, label, VolumeText(stored), stored, 0.0f, 1.0f, theme);
    if (std::abs(value - stored) > 1e-6f) {
        SetVolume(key, value, audio);
    }
}

float SettingsPanel::SliderRow(const Rect& panel, float top, float captionWidth, float sliderOffset, const char* label,
                               const std::string& value, float current, float minimum, float maximum,
                               VaultTheme& theme) {
    LocalizedGUI::Label(Rect{panel.x + 48.0f, panel.y + top, captionWidth, 28.0f}, label, theme.Caption());
    LocalizedGUI::Label(Rect{panel.x + 448.0f, panel.y + top, 104.0f, 28.0f}, value, *_valueStyle);
    return theme.SliderControl(Rect{panel.x + 48.0f, panel.y + top + sliderOffset, panel.width - 96.0f, 22.0f}, current,
                               minimum, maximum, 0.0f);
}

} // namespace velmora
