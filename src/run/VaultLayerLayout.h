#pragma once

#include <vector>

namespace velmora {

/// The heights of the vault's six floors, handed to the wall chutes.
class VaultLayerLayout {
public:
    VaultLayerLayout() = delete;

    /// A new list of the floor heights in world metres, bottom floor first: 0.4, 16.5, 26.5, 33.4, 38.4, 42.6.
    static std::vector<float> CreateHeights();
};

} // namespace velmora
