#pragma once

#include "presentation/ui/LanguageDropdown.h"

#include "engine/gui/GUIStyle.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

class GameAudio;
class VaultTheme;

/// The settings dialog that the main menu and the pause screen draw: three tabs (General, Sound, Video), the
/// language selector, on desktop the way into the controls screen, and the confirmation page of a previewed
/// resolution that reverts by itself after 15 s. It stores only the four volumes and the phone's touch look
/// sensitivity itself; every other value goes through `PresentationSettings` or `MobileVideoSettings`, which clamp,
/// store and apply. On the phone the General and Video tabs are phone pages in Simplified Chinese. Static; main
/// thread only, inside the host's interface drawing and Back handling.
class SettingsPanel {
public:
    enum class Tab { General = 0, Sound = 1, Video = 2 };

    /// The tab captions, in tab order.
    static constexpr std::array<const char*, 3> TabNames{"General", "Sound", "Video"};
    /// The shadow-quality buttons: index = quality value.
    static constexpr std::array<const char*, 4> ShadowLabels{"Off", "Low", "Medium", "High"};
    /// The dialog's width, in interface units; hosts centre a dialog of Width × `Height()`.
    static constexpr float Width = 600.0f;
    /// The phone's touch look sensitivity (float, default 1).
    static constexpr const char* TouchLookKey = "mobile.lookSensitivity";
    static constexpr const char* MobileQualityKey = "mobile.quality";
    static constexpr const char* MobileFrameRateKey = "mobile.targetFPS";

    /// 700 while the controls screen is shown, else 680.
    static float Height();
    /// "video-confirm" while a preview waits, the controls screen's scope while it is open, the language popup's
    /// scope while it is open, else "settings".
    static std::string NavigationScope();
    /// The scope of the dialog's own page; a host opening the dialog opens it afresh (`MenuNavigation::Open`).
    static constexpr const char* PageScope = "settings";
    /// True when Escape went down this frame while the controls screen is open and input is not blocked.
    static bool RecoveryBackPressed();
    /// One Back step inside the dialog; false only when nothing inside took it (the host then flushes and closes).
    static bool HandleBack();
    /// Draws one pass in `panel`; true in the pass in which Back was clicked (the dialog has then flushed itself).
    /// `audio` is the level's sound player (null in the menu); `theme` null uses the kit's shared theme.
    static bool Draw(const engine::Rect& panel, GameAudio* audio, VaultTheme* theme);
    /// Closes everything the dialog has open, reverts a preview not kept, cancels a key capture, stores the
    /// presentation settings and saves the preference store; the next opening starts on General.
    static void Flush();

    static bool ControlsOpen() { return _controlsOpen; }
    static Tab CurrentTab() { return _tab; }
    /// The dialog's language selector, scope "settings-language".
    static LanguageDropdown& Language();

    /// A volume as the dialog shows it: × 100, rounded half to even, and "%".
    static std::string VolumeText(float volume);
    /// Stores a volume (clamped to 0..1) under `key` and applies it to the listener, the music and the level audio.
    static void SetVolume(const std::string& key, float value, GameAudio* audio);

private:
    static void EnsureStyles(VaultTheme& theme);
    static void ResetAll();
    static void DrawGeneral(const engine::Rect& panel, VaultTheme& theme);
    static void DrawMobileGeneral(const engine::Rect& panel, VaultTheme& theme);
    static void DrawLanguageRow(const engine::Rect& panel, VaultTheme& theme);
    static void DrawSound(const engine::Rect& panel, GameAudio* audio, VaultTheme& theme);
    static void DrawVideo(const engine::Rect& panel, VaultTheme& theme);
    static void DrawMobileVideo(const engine::Rect& panel, VaultTheme& theme);
    static void DrawResolutionConfirmation(const engine::Rect& panel, VaultTheme& theme);
    static void Volume(const engine::Rect& panel, float offset, const char* label, const char* key, float fallback,
                       GameAudio* audio, VaultTheme& theme);
    /// A check box row whose box already shows the new value in the pass of a click; true when clicked.
    static bool Checkbox(const engine::Rect& rect, const char* label, bool value);
    /// A caption `captionWidth` wide at `top`, its value read-out at the right and a continuous slider
    /// `sliderOffset` below; returns the slider's value.
    static float SliderRow(const engine::Rect& panel, float top, float captionWidth, float sliderOffset,
                           const char* label, const std::string& value, float current, float minimum, float maximum,
                           VaultTheme& theme);
    /// The language selector's place in the dialog.
    static engine::Rect LanguageRect(const engine::Rect& panel);

    static inline bool _controlsOpen = false;
    static inline Tab _tab = Tab::General;
    static inline std::optional<std::vector<engine::Vector2Int>> _resolutions;
    static inline int _resolutionMode = -1;
    static inline engine::Vector2Int _resolutionDesktop{0, 0};
    static inline int _resolutionIndex = 0;
    static inline std::unique_ptr<engine::gui::GUIStyle> _valueStyle;
    static inline std::unique_ptr<engine::gui::GUIStyle> _windowModeStyle;
    static inline std::unique_ptr<engine::gui::GUIStyle> _windowModeSelectedStyle;
    static inline std::unique_ptr<engine::gui::GUIStyle> _checkboxOption;
};

} // namespace velmora
