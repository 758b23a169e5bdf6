#pragma once

#include "progression/ToolDefinition.h"

#include "engine/math/Ray.h"
#include "engine/math/Vector.h"

namespace velmora {

struct ToolContext;

/// The road of a scoop from the coin stock into the bag: reserve bag space first, take at most that many coins
/// through the coin field, then commit the reservation with the count actually taken; the special tools' ray, cone
/// and sphere extractions go the same road. It keeps no state of its own: the flights, the effects and the pickup
/// effects it sets off are the controller's. Main thread only.
class ToolCollection {
public:
    /// Longest reach of a shovel scoop, metres.
    static constexpr float ShovelReachCap = 5.0f;
    /// How far off the aimed surface a scoop is centred, metres along the hit normal.
    static constexpr float ScoopSurfaceOffset = 0.015f;

    explicit ToolCollection(ToolContext& context) : _context(context) {}

    /// The scoop of a scoop tool on the granular pile along `ray`, at game time `now` (s): the coins taken, which
    /// also feed the hands' rhythm.
    int CollectActiveGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool, float now);
    /// The extraction part of the scoop: reserve bag space for the row's strength, take coins around the aimed
    /// point, else one exposed coin along the ray, else one near the aimed point, and commit what was taken.
    int CollectGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool);
    /// Extraction along the aim into the bag, at most `budget` coins. The shovel scoops only when the aimed hit
    /// within its reach is a coin; every other tool extracts along the ray up to the first wall within its reach
    /// (a cone when `cone`), the railgun drawing its beam `beam` first.
    int CollectSpecialRay(const engine::Ray& ray, const ToolDefinition& tool, int budget, int beam = 0,
                          bool cone = true);
    /// Loose coins around `target` first, then a reserved sphere extraction there, committed into the bag with the
    /// pickup sound, the display's counter and cosmetic flights: the coins taken, at most `budget`.
    int CollectSpecialAt(const engine::Vector3& target, const ToolDefinition& tool, int budget, bool surfaceOnly);
    /// The bare sphere extraction of at most `maximum` coins at `target`, without reservation or commit.
    int ExtractSpecialAt(const engine::Vector3& target, const ToolDefinition& tool, int maximum, bool surfaceOnly);

private:
    ToolContext& _context;
};

} // namespace velmora
