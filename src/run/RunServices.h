#pragma once

#include "run/ISimulationFocus.h"
#include "run/ISteamOverlay.h"

namespace velmora {

/// The services of higher layers that the run state asks each frame, registered by those layers (the lower layer
/// declares, the upper implements). Registrations are not owned: a service registers itself when it is created and
/// registers null before it is destroyed. `Reset` is a start-up hook.
class RunServices {
public:
    /// Registers the presentation layer's focus rules; null goes back to the engine's defaults.
    static void SetSimulationFocus(const ISimulationFocus* focus);
    /// The registered focus rules, or the defaults: focus while the window has it or runs in the background, loading
    /// while the scene manager loads a scene. Never null.
    static const ISimulationFocus& SimulationFocus();

    /// Registers the Steam service's overlay; null means no Steam service exists.
    static void SetSteamOverlay(const ISteamOverlay* overlay);
    /// True while a registered Steam service shows its overlay; false without Steam.
    static bool SteamOverlayOpen();

    /// Forgets every registration (start-up hooks and tests).
    static void Reset();
};

} // namespace velmora
