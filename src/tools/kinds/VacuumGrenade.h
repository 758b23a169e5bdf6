#pragma once

#include "progression/ToolDefinition.h"

#include "engine/core/Weak.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

#include <string>
#include <utility>

namespace engine {
class GameObject;
} // namespace engine

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// The vacuum grenade: thrown with any tool held, it flies to the aimed point and pulls gold into its own storage,
/// straight from the coin stock, until the player walks up to it or calls it back into the bag. The run state holds
/// the trap and its coins; this holds its flight, its return and its model.
class VacuumGrenade {
public:
    explicit VacuumGrenade(ToolContext& context) : _context(context) {}

    /// Scene authoring: the template path of the thrown grenade's model (empty or unknown: a sphere stands in).
    void ConfigureGrenadeVisual(std::string templatePath) { _grenadeTemplate = std::move(templatePath); }
    /// Throws the grenade whatever tool is held; true when a trap is out afterwards.
    bool TryThrowGrenade();
    /// The grenade's use: it lands off the aimed surface (or the floor under the reach) after its arc.
    void ThrowGrenade(const ToolDefinition& tool, const engine::Ray& aim);
    /// The grenade is owned, none is out and its cooldown has passed.
    bool CanThrowGrenade() const;
    bool GrenadeDeployed() const;
    bool GrenadeReturning() const { return _trapReturning; }
    /// The grenade's point in the camera's viewport (for the display's marker); false behind the camera, off screen,
    /// while it returns or with none out.
    bool TryGetGrenadeViewport(engine::Vector3& viewport) const;
    /// Calls the grenade back to the hand; false when none is out, it already returns, the bag has no room for its
    /// coins, or the path is blocked without the Wormhole Coil.
    bool TryRecallGrenade();
    /// Each frame: the flight, the pulls of gold, the walk-up and the "Secondary" recall (with `allowInput`).
    void TickTrap(bool allowInput);
    /// After a load: no flight or return runs, the next pull comes at `now`, and the model shows when a trap is out.
    void ResetTrap(float now);
    /// Destroys the model.
    void ClearTrapVisual();
    /// The grenade's part of the readout.
    void Readout(ToolReadoutState& state) const;

private:
    void TickTrapReturn(float dt);
    void EnsureTrapVisual();
    engine::Vector3 TrapArcPoint() const;

    ToolContext& _context;
    std::string _grenadeTemplate;
    engine::Weak<engine::GameObject> _trapVisual;
    engine::Vector3 _trapLaunch{0.0f};
    float _trapFlightUntil = 0.0f;
    float _nextTrapPulse = 0.0f;
    bool _trapReturning = false;
};

} // namespace velmora
