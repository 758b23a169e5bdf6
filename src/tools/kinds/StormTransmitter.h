#pragma once

#include "progression/ToolDefinition.h"

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {
class LineRenderer;
} // namespace engine

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// The two long-reach tools that strike where the player looks: the tesla stormfork's chain of up to four strikes,
/// 0.065 s apart, with its target rings and lightning; and the gold transmitter's rift that pulls one row of gold into
/// the bag, with its closing ring at the gold, the receiving ring at the tool and the pulse between them. The rings
/// and arcs are effect lines of their own, destroyed with `ClearReworks`.
class StormTransmitter {
public:
    /// Seconds the transmitter's rift shows after a transmission.
    static constexpr float TransmitEffectSeconds = 0.5f;

    explicit StormTransmitter(ToolContext& context) : _context(context) {}

    /// The frame's "Primary" edges while the stormfork is held: a click on gold chooses the patches and fires.
    void HandleStormInput(const ToolDefinition& tool, bool pressed, bool held);
    /// The frame's "Primary" edges while the transmitter is held: it transmits while pressed or held.
    void HandleTransmitterInput(const ToolDefinition& tool, bool pressed, bool held);
    /// Starts the chain over the chosen patches; the coins come with the strikes, so 0.
    int FireStorm(const ToolDefinition& tool);
    /// Pulls the aimed row of gold into the bag and shows the rift: the coins taken.
    int TransmitGold(const ToolDefinition& tool);
    /// The equipment tick of `dt` seconds: the next strike when its time has come, and the rings and arcs.
    void TickStorm(float dt);
    void TickTransmitter(float dt);
    /// Ends the aiming and hides the rift and the target rings.
    void CancelReworkGestures();
    /// Ends the storm and destroys every ring and arc.
    void ClearReworks();
    /// The stormfork's and the transmitter's part of the readout.
    void Readout(ToolReadoutState& state) const;

    bool StormFiring() const { return _stormStrike >= 0; }
    bool StormAiming() const { return _stormAiming; }
    int StormTargetCount() const { return static_cast<int>(_stormTargets.size()); }
    /// The patches of the current or last storm, the aimed one first.
    const std::vector<engine::Vector3>& StormTargets() const { return _stormTargets; }
    bool TransmitterActive() const { return _transmitAge < TransmitEffectSeconds; }
    /// Draws `line` as a closed horizontal loop of 32 points of `radius` metres around `center`.
    static void DrawCircle(engine::LineRenderer& line, const engine::Vector3& center, float radius);

private:
    void DrawReworkVisuals();
    void DrawTransmitter();

    ToolContext& _context;
    std::vector<engine::Vector3> _stormTargets;
    std::vector<engine::Weak<engine::LineRenderer>> _stormMarkers;
    engine::Weak<engine::LineRenderer> _stormLightning;
    int _stormStrike = -1;
    float _stormStep = 0.0f;
    float _stormAfterglow = 0.0f;
    bool _stormAiming = false;
    engine::Weak<engine::LineRenderer> _transmitSource;
    engine::Weak<engine::LineRenderer> _transmitReceiver;
    engine::Weak<engine::LineRenderer> _transmitLink;
    engine::Vector3 _transmitPoint{0.0f};
    engine::Vector3 _transmitNormal{0.0f, 1.0f, 0.0f};
    float _transmitAge = 10.0f;
};

} // namespace velmora
