#pragma once

#include "progression/ToolDefinition.h"

#include "engine/math/Ray.h"

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// The blunderbuss and the drillvac: the blunderbuss fires three beams 17 degrees apart that kick the body back, and
/// the drillvac bores straight down under the player and overheats after 2 s of continuous drilling, locked for 3 s
/// while its gauge drains. The railgun's beam is the shared ray collection's.
class BlunderbussAndDrill {
public:
    /// Seconds of drilling that overheat the drill, and seconds it stays locked.
    static constexpr float DrillHeatLimit = 2.0f;
    static constexpr float DrillLockSeconds = 3.0f;

    explicit BlunderbussAndDrill(ToolContext& context) : _context(context) {}

    /// The blunderbuss's three beams along `aim`, the strength shared among them: the coins taken.
    int FireSpread(const ToolDefinition& tool, const engine::Ray& aim);
    /// One bore of the drillvac down from 0.3 m above the player's feet: the coins taken.
    int DrillDown(const ToolDefinition& tool);
    /// The heat of one frame of `dt` seconds: it rises while the held drill bores with "Primary" and room in the bag.
    void TickDrillHeat(float dt, bool allowInput);
    /// Cools the drill and lifts its lock.
    void ResetDrill();
    /// The drill's part of the readout.
    void Readout(ToolReadoutState& state) const;

    /// Seconds of continuous drilling, 0..2.
    float DrillHeat() const { return _drillHeat; }
    bool DrillOverheated() const;
    /// Whether the drillvac holds the body in place while it bores; the body asks before it walks. It never does:
    /// the player can walk while drilling.
    bool DrillMovementLocked() const { return false; }

private:
    ToolContext& _context;
    float _drillHeat = 0.0f;
    /// Game time the overheated drill unlocks, seconds.
    float _drillLockedUntil = 0.0f;
};

} // namespace velmora
