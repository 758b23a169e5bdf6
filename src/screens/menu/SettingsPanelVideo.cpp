// The Video tab of the settings dialog: resolution with preview and confirmation, window mode, vertical sync, the
// frame cap, render scale and shadows on desktop; picture quality and the frame cap on the phone.
#include "screens/menu/SettingsPanel.h"

#include "input/touch/MobileVideoSettings.h"
#include "presentation/PresentationSettings.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/MenuNavigation.h"
#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/VaultUI.h"

#include "engine/gui/GUI.h"
#include "engine/io/InvariantFormat.h"
#include "engine/io/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace velmora {

using engine::FullScreenMode;
using engine::Rect;
using engine::gui::GUI;

namespace {

std::string SizeText(engine::Vector2Int size) {
    return engine::Invariant::Format("{0} × {1}", size.x, size.y);
}

struct ModeButton {
    FullScreenMode mode;
    const char* label;
    float x;
    float width;
};

} // namespace

void SettingsPanel::DrawVideo(const Rect& panel, VaultTheme& theme) {
    const float x = panel.x;
    const float y = panel.y;
    const FullScreenMode mode = PresentationSettings::WindowMode();
    const engine::Vector2Int desktop = PresentationSettings::DesktopSize();
    if (!_resolutions || _resolutionMode != static_cast<int>(mode) || _resolutionDesktop != desktop) {
        _resolutions = PresentationSettings::ResolutionOptions();
        _resolutionMode = static_cast<int>(mode);
        _resolutionDesktop = desktop;
        const auto found =
            std::find(_resolutions->begin(), _resolutions->end(), PresentationSettings::DisplayResolution());
        _resolutionIndex = found != _resolutions->end() ? static_cast<int>(found - _resolutions->begin()) : 0;
    }
    const int count = static_cast<int>(_resolutions->size());

    LocalizedGUI::Label(Rect{x + 48.0f, y + 145.0f, 300.0f, 24.0f}, "RESOLUTION", theme.Caption());
    const bool borderless = mode == FullScreenMode::FullScreenWindow;
    const bool enabled = GUI::enabled();
    if (borderless) {
        GUI::setEnabled(false);
    }
    if (VaultUI::ActionButton(Rect{x + 48.0f, y + 175.0f, 44.0f, 36.0f}, "<", theme.Compact()) && count > 0) {
        _resolutionIndex = (_resolutionIndex + count - 1) % count;
    }
    const engine::Vector2Int shown = count > 0 ? (*_resolutions)[static_cast<std::size_t>(_resolutionIndex)]
                                               : PresentationSettings::DisplayResolution();
    LocalizedGUI::Label(Rect{x + 104.0f, y + 175.0f, 280.0f, 36.0f}, SizeText(shown), theme.Center());
    if (VaultUI::ActionButton(Rect{x + 396.0f, y + 175.0f, 44.0f, 36.0f}, ">", theme.Compact()) && count > 0) {
        _resolutionIndex = (_resolutionIndex + 1) % count;
    }
    if (shown == PresentationSettings::DisplayResolution()) {
        GUI::setEnabled(false);
    }
    if (VaultUI::ActionButton(Rect{x + 452.0f, y + 175.0f, 100.0f, 36.0f}, "Apply", theme.Compact())) {
        PresentationSettings::PreviewResolution(shown);
    }
    GUI::setEnabled(enabled);
    if (borderless) {
        LocalizedGUI::Label(Rect{x + 48.0f, y + 213.0f, 504.0f, 22.0f}, "Borderless uses the desktop resolution.",
                            VaultUI::Small());
    }

    LocalizedGUI::Label(Rect{x + 48.0f, y + 241.0f, 300.0f, 24.0f}, "WINDOW MODE", theme.Caption());
    static constexpr ModeButton withExclusive[] = {
        {FullScreenMode::Windowed, "Windowed", 48.0f, 140.0f},
        {FullScreenMode::FullScreenWindow, "Borderless windowed", 196.0f, 208.0f},
        {FullScreenMode::ExclusiveFullScreen, "Fullscreen", 412.0f, 140.0f}};
    static constexpr ModeButton windowed[] = {
        {FullScreenMode::Windowed, "Windowed", 48.0f, 220.0f},
        {FullScreenMode::FullScreenWindow, "Borderless windowed", 280.0f, 272.0f}};
    const bool exclusive = PresentationSettings::SupportsExclusiveFullscreen();
    const ModeButton* first = exclusive ? std::begin(withExclusive) : std::begin(windowed);
    const ModeButton* last = exclusive ? std::end(withExclusive) : std::end(windowed);
    for (const ModeButton* button = first; button != last; ++button) {
        const bool current = button->mode == mode;
        if (VaultUI::ActionButton(Rect{x + button->x, y + 271.0f, button->width, 40.0f}, button->label,
                                  current ? *_windowModeSelectedStyle : *_windowModeStyle) &&
            !current) {
            PresentationSettings::SetWindowMode(button->mode);
        }
    }

    LocalizedGUI::Label(Rect{x + 48.0f, y + 327.0f, 320.0f, 36.0f}, "VSync", theme.Body());
    const bool vSync = PresentationSettings::VSync();
    if (VaultUI::ActionButton(Rect{x + 384.0f, y + 327.0f, 168.0f, 36.0f}, vSync ? "On" : "Off",
                              vSync ? theme.CompactPrimary() : theme.Compact())) {
        PresentationSettings::SetVSync(!vSync);
    }

    const auto& options = PresentationSettings::FrameRateOptions;
    const int cap = PresentationSettings::MaxFrameRate();
    LocalizedGUI::Label(Rect{x + 48.0f, y + 375.0f, 300.0f, 24.0f}, "Maximum frame rate", theme.Caption());
    LocalizedGUI::Label(Rect{x + 408.0f, y + 375.0f, 144.0f, 24.0f},
                        PresentationSettings::VSync() ? std::string("VSync active") : std::to_string(cap) + " FPS",
                        *_valueStyle);
    const auto capAt = std::find(options.begin(), options.end(), cap);
    const int capIndex = capAt != options.end() ? static_cast<int>(capAt - options.begin()) : 0;
    if (PresentationSettings::VSync()) {
        GUI::setEnabled(false);
    }
    const int chosen = static_cast<int>(
        std::nearbyint(theme.SliderControl(Rect{x + 48.0f, y + 405.0f, 504.0f, 22.0f}, static_cast<float>(capIndex),
                                           0.0f, static_cast<float>(options.size() - 1), 1.0f)));
    GUI::setEnabled(enabled);
    if (chosen != capIndex && chosen >= 0 && chosen < static_cast<int>(options.size())) {
        PresentationSettings::SetMaxFrameRate(options[static_cast<std::size_t>(chosen)]);
    }

    const int scale = PresentationSettings::RenderScalePercent();
    LocalizedGUI::Label(Rect{x + 48.0f, y + 443.0f, 300.0f, 24.0f}, "Render scale", theme.Caption());
    LocalizedGUI::Label(Rect{x + 448.0f, y + 443.0f, 104.0f, 24.0f}, std::to_string(scale) + "%", *_valueStyle);
    const int scaled = static_cast<int>(std::nearbyint(theme.SliderControl(
        Rect{x + 48.0f, y + 473.0f, 504.0f, 22.0f}, static_cast<float>(scale), 50.0f, 150.0f, 5.0f)));
    if (scaled != scale) {
        PresentationSettings::SetRenderScalePercent(scaled);
    }

    LocalizedGUI::Label(Rect{x + 48.0f, y + 515.0f, 300.0f, 24.0f}, "SHADOW QUALITY", theme.Caption());
    const int shadows = static_cast<int>(PresentationSettings::ShadowQuality());
    for (int i = 0; i < static_cast<int>(ShadowLabels.size()); ++i) {
        if (VaultUI::ActionButton(Rect{x + 48.0f + 128.0f * static_cast<float>(i), y + 545.0f, 120.0f, 36.0f},
                                  ShadowLabels[static_cast<std::size_t>(i)],
                                  i == shadows ? theme.CompactPrimary() : theme.Compact())) {
            PresentationSettings::SetShadowQuality(static_cast<VideoShadowQuality>(i));
        }
    }
}

void SettingsPanel::DrawResolutionConfirmation(const Rect& panel, VaultTheme& theme) {
    const float x = panel.x;
    const float y = panel.y;
    MenuNavigation::Begin("video-confirm", true);
    theme.Panel(panel, 78.0f);
    LocalizedGUI::Label(Rect{x + 40.0f, y + 150.0f, panel.width - 80.0f, 60.0f}, "Keep this resolution?",
                        theme.Title());
    const engine::Vector2Int size = PresentationSettings::DisplayResolution();
    const std::string text =
        engine::Invariant::Format(GameLocalization::Text("{0} × {1}\nReverting in {2} seconds."), size.x, size.y,
                                  std::max(0, PresentationSettings::DisplayChangeSeconds()));
    LocalizedGUI::Label(Rect{x + 48.0f, y + 230.0f, 504.0f, 80.0f}, engine::gui::GUIContent(text), theme.Center());
    if (VaultUI::ActionButton(Rect{x + 48.0f, y + 350.0f, 244.0f, 48.0f}, "Revert  [Esc]", theme.Compact())) {
        PresentationSettings::RevertResolution();
        _resolutions.reset();
    }
    if (VaultUI::ActionButton(Rect{x + 308.0f, y + 350.0f, 244.0f, 48.0f}, "Keep", theme.CompactPrimary())) {
        PresentationSettings::KeepResolution();
        _resolutions.reset();
    }
    MenuNavigation::End();
}

void SettingsPanel::DrawMobileVideo(const Rect& panel, VaultTheme& theme) {
    const float x = panel.x;
    const float y = panel.y;
    static constexpr const char* qualities[] = {"性能", "均衡", "画质"};
    LocalizedGUI::Label(Rect{x + 48.0f, y + 150.0f, 480.0f, 40.0f}, "画质", theme.Body());
    const int quality = engine::PlayerPrefs::GetInt(MobileQualityKey, 0);
    for (int q = 0; q < 3; ++q) {
        if (VaultUI::ActionButton(Rect{x + 48.0f + 170.0f * static_cast<float>(q), y + 205.0f, 160.0f, 55.0f},
                                  qualities[q], q == quality ? theme.CompactPrimary() : theme.Compact())) {
            MobileVideoSettings::SetQuality(q, true);
        }
    }
    LocalizedGUI::Label(Rect{x + 48.0f, y + 292.0f, 480.0f, 40.0f}, "帧率上限", theme.Body());
    if (VaultUI::ActionButton(Rect{x + 48.0f, y + 350.0f, 230.0f, 55.0f}, "30 FPS", theme.Compact())) {
        MobileVideoSettings::SetFPS(30, true);
    }
    if (VaultUI::ActionButton(Rect{x + 300.0f, y + 350.0f, 230.0f, 55.0f}, "60 FPS", theme.Compact())) {
        MobileVideoSettings::SetFPS(60, true);
    }
    LocalizedGUI::Label(Rect{x + 48.0f, y + 445.0f, 490.0f, 85.0f},
                        "当前上限：" + std::to_string(engine::PlayerPrefs::GetInt(MobileFrameRateKey, 30)) +
                            " FPS\n渲染精度：" + std::to_string(PresentationSettings::RenderScalePercent()) + "%",
                        theme.Body());
}

} // namespace velmora
