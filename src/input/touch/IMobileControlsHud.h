#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// What the touch layer asks of the heads-up display. The display registers itself while it is enabled; the layer
/// looks for the registration at most twice a second while it has none. Main thread only.
class IMobileControlsHud {
public:
    virtual ~IMobileControlsHud() = default;

    /// True while a screen of the display blocks play (pause, results, the proficiency screens).
    virtual bool BlocksGameplay() const = 0;
    /// True while the proficiency tree is open.
    virtual bool SkillTreeVisible() const = 0;
    /// Height of the bag readout in interface units (48 plain, taller with extra rows).
    virtual float MobileBagDockHeight() const = 0;
    /// True when a screen point (pixels, origin bottom left) lies on the display's phone menu.
    virtual bool MobileMenuContainsScreenPoint(engine::Vector2 point) const = 0;
    /// Pans the open proficiency tree by `pan` pixels and zooms it by the factor `zoom`.
    virtual void MobileTreeGesture(engine::Vector2 pan, float zoom) = 0;
    /// The application went to the background: the session pauses.
    virtual void MobilePause() = 0;
    /// Opens the equipment locker.
    virtual void OpenInventory() = 0;

    /// The registered display, or null.
    static IMobileControlsHud* Current() { return _current; }
    /// Registers `hud` (not owned) as the display.
    static void Register(IMobileControlsHud* hud) { _current = hud; }
    /// Drops the registration when it is `hud`.
    static void Unregister(const IMobileControlsHud* hud) {
        if (_current == hud) {
            _current = nullptr;
        }
    }

private:
    static inline IMobileControlsHud* _current = nullptr;
};

} // namespace velmora
