#pragma once

#include "presentation/VideoShadowQuality.h"

#include "engine/core/Window.h"
#include "engine/math/Vector.h"

#include <array>
#include <string_view>
#include <vector>

namespace velmora {

/// The player's presentation preferences under the "presentation." keys: look sensitivity, inverted look, tool
/// motion, ambient dust, the run timer, background play, vertical sync and the frame cap, render scale and shadow
/// quality, the window mode and size. Every stored value is validated when read. It applies the frame rate and the
/// video preferences, previews a new resolution for 15 s of real time with confirmation and automatic revert,
/// restores the window mode at start-up, and answers the two focus rules the game asks every frame. Setters that
/// store a value mark the settings changed and `Flush` saves them; the window-mode setter and keeping a preview
/// save at once. Main thread only; no call reports an error.
class PresentationSettings {
public:
    PresentationSettings() = delete;

    /// Prefix of every key.
    static constexpr std::string_view Prefix = "presentation.";
    /// The offered frame caps, in frames per second.
    static constexpr std::array<int, 7> FrameRateOptions{30, 60, 90, 120, 144, 165, 240};
    /// How long a previewed resolution waits for confirmation, in seconds of real time.
    static constexpr double PreviewSeconds = 15.0;

    /// Mouse look multiplier, 0.25..2.5 (default 1); a value equal to the current one within 10⁻⁶ is ignored.
    static float LookMultiplier();
    static void SetLookMultiplier(float value);
    /// Controller look multiplier, as `LookMultiplier`.
    static float ControllerLookMultiplier();
    static void SetControllerLookMultiplier(float value);
    /// Inverted vertical look (default off).
    static bool InvertLook();
    static void SetInvertLook(bool value);
    /// Tool and camera motion (default on).
    static bool ToolMotion();
    static void SetToolMotion(bool value);
    /// Ambient dust in the workshop (default on).
    static bool AmbientDust();
    static void SetAmbientDust(bool value);
    /// The heads-up run timer (default off).
    static bool ShowRunTimer();
    static void SetShowRunTimer(bool value);
    /// Whether the simulation runs without window focus (default off).
    static bool AllowBackgroundPlay();
    static void SetAllowBackgroundPlay(bool value);
    /// Vertical sync (default off); setting it applies the frame rate.
    static bool VSync();
    static void SetVSync(bool value);
    /// Frame cap in frames per second, one of `FrameRateOptions` (anything else is 90); setting it applies the
    /// frame rate.
    static int MaxFrameRate();
    static void SetMaxFrameRate(int framesPerSecond);
    /// Render scale in percent: a multiple of 5 in 50..150 (10..150 on the phone); setting it applies the video
    /// preferences.
    static int RenderScalePercent();
    static void SetRenderScalePercent(int percent);
    /// Shadow quality (default `High`); setting it applies the video preferences.
    static VideoShadowQuality ShadowQuality();
    static void SetShadowQuality(VideoShadowQuality quality);

    /// The window mode: the stored one while a window change is pending (a preview, or a request in this frame or
    /// the previous one), else the mode the window is in now; exclusive full screen only where offered, every
    /// other value but windowed a full-screen window.
    static engine::FullScreenMode WindowMode();
    /// Ends a preview, remembers the windowed size, stores the validated mode, requests it and saves.
    static void SetWindowMode(engine::FullScreenMode mode);

    /// True while the application window has input focus.
    static bool WindowHasFocus();
    /// True with window focus, or without it while background play is allowed.
    static bool SimulationHasFocus();
    /// False on Linux: exclusive full screen is not offered.
    static bool SupportsExclusiveFullscreen();

    /// The desktop size of the window's display in pixels; without one the window's size, at least 1280 x 800.
    static engine::Vector2Int DesktopSize();
    /// The previewed size while a preview is pending, else the window's size, in pixels.
    static engine::Vector2Int DisplayResolution();
    /// The sizes offered for the current mode and desktop, by pixel count ascending.
    static std::vector<engine::Vector2Int> ResolutionOptions();

    /// True while a previewed resolution waits for confirmation.
    static bool DisplayChangePending();
    /// Whole seconds left before the preview reverts, rounded up, at least 0.
    static int DisplayChangeSeconds();
    /// Shows an offered size other than the current one (not in the full-screen-window mode) for 15 s of real time.
    static void PreviewResolution(engine::Vector2Int requested);
    /// Keeps the pending preview when the window shows it in the remembered mode before the deadline; else reverts.
    static void KeepResolution();
    /// Goes back to the size and mode shown before the pending preview.
    static void RevertResolution();
    /// Reverts a pending preview whose deadline has passed.
    static void TickVideoSettings();

    /// Every preference back to its default, the window a full-screen window; then `Flush`.
    static void Reset();
    /// Outside a window change, remembers the windowed size and stores the current mode; saves when changed.
    static void Flush();
    /// Puts back the render-pipeline settings that were installed before the private copy, and drops the copy.
    static void ReleaseVideoPipeline();

    /// Start-up: keeps the application running without window focus except on the phone, and registers the focus
    /// rules with the run state.
    static void EnableBackgroundCallbacks();
    /// Start-up: applies the video preferences and, on desktop, creates the persistent `WindowModePersistence` and
    /// restores the stored window mode.
    static void RestoreWindowMode();
    /// Start-up and on change: vertical sync and the frame cap (the phone uses "mobile.targetFPS").
    static void ApplyFrameRate();

    /// Forgets the cached values, the pending preview and the private render-pipeline copy (tests).
    static void ResetStatics();
};

} // namespace velmora
