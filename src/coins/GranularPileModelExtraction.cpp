/*
 * Takes coins out of the pile and pushes them from one column to another. Removal lowers the
 * layer, column and pile counts together with the stored coins; a transfer leaves the pile total
 * alone. Requests by column are first resolved to a layer, and the layer methods do the work. A
 * successful change advances the revision, which lets the next flow pass run again and marks the
 * poses as out of date.
 */
#include "coins/GranularPileModel.h"

#include <algorithm>

namespace velmora {

bool GranularPileModel::ExtractTop(int cell, GranularCoinPose& coin) {
    coin = GranularCoinPose{};
    if (cell < 0 || cell >= static_cast<int>(_counts.size())) {
        return false;
    }
    // The layer method rejects a negative or empty layer, so the result of the lookup needs no
    // test here.
    return ExtractLayerTop(TopLayer(cell), coin);
}

bool GranularPileModel::ExtractLayerTop(int layer, GranularCoinPose& coin) {
    coin = GranularCoinPose{};
    if (layer < 0 || layer >= LayerCount() || _layerCounts[static_cast<std::size_t>(layer)] == 0) {
        return false;
    }
    const int column = LayerColumn(layer);
    // Layers of a column share one buffer, bottom coin first. With an offset of 4 and 3 coins in
    // the layer, its top coin is at index 6.
    const int top = BufferOffset(layer) + _layerCounts[static_cast<std::size_t>(layer)] - 1;
    const int id = _world.Column(column)[static_cast<std::size_t>(top)].Id;
    const auto index = static_cast<std::size_t>(id - _firstId);
    coin.Id = id;
    // Poses are indexed by id minus the first id. A coin that has no valid pose yet is reported at
    // the layer's center instead.
    coin.Position = _poseValid[index] != 0 ? _positions[index] : LayerCenter(layer);
    coin.Rotation = GranularFlowSystem::Rotation(id);
    RemoveLayerCoins(layer, 1);
    return true;
}

// Returns how many coins really left: asking for 10 from a layer of 3 gives 3, and an empty layer
// gives 0 without a new revision.
int GranularPileModel::ExtractLayerTopRange(int layer, int maximum) {
    if (layer < 0 || layer >= LayerCount() || maximum <= 0) {
        return 0;
    }
    const int taken = std::min(maximum, _layerCounts[static_cast<std::size_t>(layer)]);
    if (taken > 0) {
        RemoveLayerCoins(layer, taken);
    }
    return taken;
}

bool GranularPileModel::ExtractExposedCoin(int layer, int id, GranularCoinPose& coin) {
    coin = GranularCoinPose{};
    if (layer < 0 || layer >= LayerCount() || _layerCounts[static_cast<std::size_t>(layer)] == 0) {
        return false;
    }
    // The search below reads the pose lists, which may still show coins that have since left or
    // moved. A zero step rebuilds them and snaps easing coins to rest.
    if (_posedRevision != _revision) {
        UpdatePoses(0.0f);
    }
    const auto layerIndex = static_cast<std::size_t>(layer);
    const auto shell = std::span(_poses).subspan(layerIndex * ShellLayers, ShellLayers);
    // Consecutive starts bound a layer's side poses: starts of 0, 2, 5 give layer 1 the entries 2
    // to 4. The list therefore needs one start more than there are layers.
    const auto sides = std::span(_sidePoses)
                           .subspan(static_cast<std::size_t>(_sideStarts[layerIndex]),
                                    static_cast<std::size_t>(_sideStarts[layerIndex + 1] - _sideStarts[layerIndex]));
    const auto matches = [id](const GranularCoinPose& pose) { return pose.Id == id; };
    auto shown = std::find_if(shell.begin(), shell.end(), matches);
    if (shown != shell.end()) {
        coin = *shown;
    } else {
        const auto side = std::find_if(sides.begin(), sides.end(), matches);
        if (side == sides.end()) {
            return false;
        }
        coin = *side;
    }

    const int column = LayerColumn(layer);
    const int offset = BufferOffset(layer);
    const auto segment = _world.Column(column).subspan(static_cast<std::size_t>(offset),
                                                       static_cast<std::size_t>(_layerCounts[layerIndex]));
    const auto stored =
        std::find_if(segment.begin(), segment.end(), [id](const StoredPileCoin& element) { return element.Id == id; });
    if (stored == segment.end()) {
        return false;
    }
    // The coin may lie anywhere in its layer, so it is removed by index and the counts are lowered
    // here, not through the helper that takes from the top.
    _world.RemoveAt(column, offset + static_cast<int>(stored - segment.begin()));
    --_layerCounts[layerIndex];
    --_counts[static_cast<std::size_t>(column)];
    --_remaining;
    AdvanceRevision(1);
    return true;
}

// Copies what the last side pass produced without refreshing it. An invalid layer leaves the
// result empty.
void GranularPileModel::CopyExposedSidePoses(int layer, std::vector<GranularCoinPose>& result) const {
    result.clear();
    if (layer < 0 || layer >= LayerCount()) {
        return;
    }
    const auto layerIndex = static_cast<std::size_t>(layer);
    result.insert(result.end(), _sidePoses.begin() + _sideStarts[layerIndex],
                  _sidePoses.begin() + _sideStarts[layerIndex + 1]);
}

void GranularPileModel::DislodgeLayer(int sourceLayer, int to, int maximum) {
    if (sourceLayer < 0 || sourceLayer >= LayerCount() || to < 0 || to >= static_cast<int>(_counts.size()) ||
        to == LayerColumn(sourceLayer)) {
        return;
    }
    const int target = FindLayer(to, LayerCenter(sourceLayer).y);
    if (target < 0) {
        return;
    }
    // Limits the move to the free room: a target with capacity 10 that holds 8 accepts 2 of 5
    // requested coins.
    Transfer(sourceLayer, target, std::min(maximum, Capacity(target) - _layerCounts[static_cast<std::size_t>(target)]));
}

void GranularPileModel::Dislodge(int from, int to, int maximum) {
    const int columns = static_cast<int>(_counts.size());
    if (from < 0 || from >= columns || to < 0 || to >= columns || from == to) {
        return;
    }
    DislodgeLayer(TopLayer(from), to, maximum);
}

void GranularPileModel::Transfer(int fromLayer, int toLayer, int maximum) {
    const int fromColumn = LayerColumn(fromLayer);
    const int toColumn = LayerColumn(toLayer);
    VELMORA_ASSERT(fromColumn != toColumn, "Coins transfer between two different columns");
    // A negative limit becomes 0 and ends the call without a new revision.
    const int moving = std::clamp(maximum, 0, _layerCounts[static_cast<std::size_t>(fromLayer)]);
    if (moving == 0) {
        return;
    }
    const int sourceTop = BufferOffset(fromLayer) + _layerCounts[static_cast<std::size_t>(fromLayer)] - 1;
    const int targetTop = BufferOffset(toLayer) + _layerCounts[static_cast<std::size_t>(toLayer)];
    for (int k = 0; k < moving; ++k) {
        // Coins leave from the top down and land on top of the target, so their order reverses: a,
        // b, c from the bottom arrive as c, b, a. Both indices rest on the counts before the move,
        // which are therefore updated only after the loop.
        _world.Insert(toColumn, targetTop + k, _world.RemoveAt(fromColumn, sourceTop - k));
    }
    _layerCounts[static_cast<std::size_t>(fromLayer)] -= moving;
    _layerCounts[static_cast<std::size_t>(toLayer)] += moving;
    _counts[static_cast<std::size_t>(fromColumn)] -= moving;
    _counts[static_cast<std::size_t>(toColumn)] += moving;
    AdvanceRevision(1);
}

// Expects a count from 0 up to what the layer holds; the callers ensure it.
void GranularPileModel::RemoveLayerCoins(int layer, int count) {
    const int column = LayerColumn(layer);
    const auto layerIndex = static_cast<std::size_t>(layer);
    // The start is computed before the counts drop: offset 4, 3 coins and a count of 2 remove
    // indices 5 and 6.
    _world.RemoveRange(column, BufferOffset(layer) + _layerCounts[layerIndex] - count, count);
    _layerCounts[layerIndex] -= count;
    _counts[static_cast<std::size_t>(column)] -= count;
    _remaining -= count;
    AdvanceRevision(count);
}

} // namespace velmora
