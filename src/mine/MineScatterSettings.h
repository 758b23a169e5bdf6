#pragma once

namespace velmora {

/// The loose-coin scatter over the mine's floors (scene data of the field).
struct MineScatterSettings {
    bool enabled = true;
    int seed = 92731;
    /// Chance scale of a candidate (0..1).
    float coverage = 0.72f;
    /// Chance that a placed coin brings a small cluster.
    float clusterChance = 0.38f;
    /// Most coins the scatter adds, clusters included.
    int maximumCoins = 8000;
};

} // namespace velmora
