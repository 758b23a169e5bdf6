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
// A column takes well under a microsecond, so a handful of changed columns are posed on the calling thread alone.
constexpr std::size_t ColumnsPerTask = 32;

} // namespace

void PoseJob::Execute() {
    // A column writes only its own layers' slots, its own coins' eased positions and its own easing flag, so
    // columns run in any order and on any thread with the same result.
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, Visit.size(), ColumnsPerTask),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i) {
                              const int c = Visit[i];
                              const engine::Vector3 center = PileGrid::Center(c % Size, c / Size, Size, Pitch);
                              const std::span<const StoredPileCoin> coins = Buffers.Column(c);
                              int offset = 0;
                              bool atRest = true;
                              for (int layer = Starts[c]; layer < Starts[c + 1]; ++layer) {
                                  atRest = PoseLayer(layer, offset, center, coins) && atRest;
                                  offset += LayerCounts[layer];
                              }
                              Easing[static_cast<std::size_t>(c)] = atRest ? 0 : 1;
                          }
                      });
}

bool PoseJob::PoseLayer(int layer, int offset, const engine::Vector3& center, std::span<const StoredPileCoin> coins) {
    const int count = LayerCounts[layer];
    const float base = Bases[layer];
    const float ceiling = Ceilings[layer];
    const float blend = std::min(Dt * EaseRate, 1.0f);
    bool atRest = true;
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
        atRest = atRest && y == rest.y;
        Valid[static_cast<std::size_t>(index)] = 1;
        // The orientation depends on the id alone, so a slot that keeps its coin keeps its rotation.
        if (slot.Id != id) {
            slot.Id = id;
            slot.Rotation = GranularFlowSystem::Rotation(id);
        }
        slot.Position = eased;
    }
    return atRest;
}

} // namespace velmora
