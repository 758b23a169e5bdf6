#pragma once

#include "progression/ToolDefinition.h"

#include "engine/core/Weak.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
} // namespace engine

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// The pressure vacuum: a pressure kept inside a moving target zone scales each cone use; missing it builds overload
/// until the vessel bursts and spills the bag. Spilled coins come back when the player stands near them, and their
/// markers follow the run's spill list.
class PressureVacuum {
public:
    /// The burst limit of the overload, seconds.
    static constexpr float OverloadLimit = 1.4f;
    /// Seconds the vessel repairs after a burst.
    static constexpr float RepairSeconds = 8.0f;

    explicit PressureVacuum(ToolContext& context) : _context(context) {}

    /// The pressure step of one frame of `dt` seconds with "Primary" `held`, in sub-steps of at most 0.025 s.
    void StepSuction(float dt, bool held);
    /// The pressure vessel bursts: the bag spills where the player stands and the vacuum repairs for 8 s.
    void BurstSuction();
    /// Spilled coins within 2.2 m of the eye in clear view come back into the bag (after 2.5 s), and their markers
    /// follow the run's spill list.
    void TickSpilledGold(float dt);
    /// The vacuum's gate and scaling of a use: false while repairing or with the trigger off.
    bool ScaleVacuumUse(ToolDefinition& tool) const;
    /// After a load: the vessel is cold and whole, and the spill markers go (the next tick makes the run's anew).
    void ResetSuction();
    /// Destroys the spill markers.
    void ClearSpillVisuals();
    /// The vacuum's part of the readout.
    void Readout(ToolReadoutState& state) const;

    float SuctionPressure() const { return _suctionPressure; }
    float SuctionThrottle() const { return _suctionThrottle; }
    /// The overload as a fraction of the burst limit.
    float SuctionOverload() const { return _overloadTime / OverloadLimit; }
    float SuctionRepairRemaining() const { return _pressureRepair; }
    /// The vacuum may fire this frame: suction runs and the bag is not full.
    bool PressureTriggerHeld() const { return _pressureTriggerHeld; }
    void SetPressureTriggerHeld(bool held) { _pressureTriggerHeld = held; }
    /// Centre of the moving target zone, 0.175..0.825.
    float SuctionTarget() const;
    /// Full width of the target zone, narrowing from 0.18 to 0.13 over 25 s of suction.
    float SuctionTargetWidth() const;
    bool SuctionTracking() const;
    /// Strength multiplier of a use: 1.8 on target, 0.035 off.
    float SuctionEfficiency() const { return SuctionTracking() ? 1.8f : 0.035f; }

private:
    void StepSuctionOnce(float dt, bool held);
    void PressureBurstEffect();
    engine::GameObject& MakeSpillMarker();

    ToolContext& _context;
    float _suctionPressure = 0.0f;
    float _suctionThrottle = 0.45f;
    float _overloadTime = 0.0f;
    float _pressureRepair = 0.0f;
    float _spillPickupDelay = 2.5f;
    float _suctionClock = 0.0f;
    float _trackingMissTime = 0.0f;
    bool _pressureEngaged = false;
    bool _pressureTriggerHeld = false;
    std::vector<engine::Weak<engine::GameObject>> _spillVisuals;
    std::shared_ptr<engine::Material> _spillMaterial;
    std::shared_ptr<engine::Material> _pressureFxMaterial;
};

} // namespace velmora
