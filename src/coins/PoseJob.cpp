#include "coins/PoseJob.h"

#include "coins/GranularFlowSystem.h"
#include "coins/GranularPileModel.h"
#include "coins/PileGrid.h"

#include "engine/core/Assert.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>

#include <glm/geometric.hpp>

namespace velmora {

namespace {

// Farthest a coin may have travelled, in local units, and still ease its height instead of snapping.
constexpr float EaseReach = 2.0f;
// Easing rate of a coin's height towards rest, per second.
constexpr float EaseRate = 18.0f;

} // namespace

void PoseJob::Execute() {
    // A column writes only its own layers' slots and its own coins' eased positions, so columns run in any order
    // and on any thread with the same result.
    tbb::parallel_for(tbb::blocked_range<int>(0, Size * Size), [&](const tbb::blocked_range<int>& range) {
        for (int c = range.begin(); c != range.end(); ++c) {
            const engine::Vector3 center = PileGrid::Center(c % Size, c / Size, Size, Pitch);
            const std::span<const StoredPileCoin> coins = Buffers.Column(c);
            int offset = 0;
            for (int layer = Starts[c]; layer < Starts[c + 1]; ++layer) {
                PoseLayer(layer, offset, center, coins);
                offset += LayerCounts[layer];
            }
        }
    });
}

void PoseJob::PoseLayer(int layer, int offset, const engine::Vector3& center, std::span<const StoredPileCoin> coins) {
    const int count = LayerCounts[layer];
    const float base = Bases[layer];
    const float ceiling = Ceilings[layer];
    const float blend = std::min(Dt * EaseRate, 1.0f);
    for (int k = 0; k < GranularPileModel::ShellLayers; ++k) {
        GranularCoinPose& slot = Poses[static_cast<std::size_t>(layer * GranularPileModel::ShellLayers + k)];
        if (k >= count) {
            slot = GranularCoinPose::Empty();
            continue;
        }
        const int id = coins[static_cast<std::size_t>(offset + count - 1 - k)].Id;
        const engine::Vector3 rest = GranularFlowSystem::RestPositionAt(id, center, count - k, Rise, base);
        const int index = id - FirstId;
        VELMORA_ASSERT(index >= 0 && index < static_cast<int>(Positions.size()), "Coin id outside the pile's range");
        engine::Vector3& eased = Positions[static_cast<std::size_t>(index)];
        float y = rest.y;
        if (Valid[static_cast<std::size_t>(index)] != 0 && glm::length(eased - rest) <= EaseReach && eased.y >= base &&
            eased.y <= ceiling) {
            y = eased.y + (rest.y - eased.y) * blend;
        }
        y = std::clamp(y, rest.y - 0.25f * Rise, rest.y + 0.25f * Rise);
        y = std::max(y, base + 0.1f * Rise);
        eased = {rest.x, y, rest.z};
        Valid[static_cast<std::size_t>(index)] = 1;
        // The orientation depends on the id alone, so a slot that keeps its coin keeps its rotation.
        if (slot.Id != id) {
            slot.Id = id;
            slot.Rotation = GranularFlowSystem::Rotation(id);
        }
        slot.Position = eased;
    }
}

} // namespace velmora
