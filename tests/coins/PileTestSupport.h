#pragma once

#include "coins/GranularPileModel.h"
#include "coins/PileSupportGeometry.h"

#include <limits>
#include <numeric>
#include <vector>

namespace velmora::test {

/// The vault's pile: 56 x 56 columns 0.245 apart, coins 0.055 high, 1,000,000 coins from id 0, flat floor.
inline GranularPileModel DefaultPile() {
    return GranularPileModel(56, 0.245f, 0.055f, 1'000'000, 0);
}

/// A small flat pile with the default pitch and rise.
inline GranularPileModel SmallPile(int size, int coinsPerColumn) {
    return GranularPileModel(size, 0.245f, 0.055f, size * size * coinsPerColumn, 0);
}

inline constexpr float Open = std::numeric_limits<float>::infinity();

/// One air space of a column: base and ceiling heights, local units.
struct AirSpace {
    float base;
    float ceiling;
};

/// Geometry whose column c has the air spaces `spaces(c)`, bottom first.
template <typename Spaces> PileSupportGeometry GeometryOf(int size, Spaces spaces) {
    std::vector<int> starts;
    std::vector<float> bases;
    std::vector<float> ceilings;
    for (int c = 0; c < size * size; ++c) {
        starts.push_back(static_cast<int>(bases.size()));
        for (const AirSpace& space : spaces(c)) {
            bases.push_back(space.base);
            ceilings.push_back(space.ceiling);
        }
    }
    starts.push_back(static_cast<int>(bases.size()));
    return PileSupportGeometry(starts, bases, ceilings);
}

/// Every column gets an air space from 0 to `lowCeiling` and an open one from `upperBase` up.
inline PileSupportGeometry TwoSpaceGeometry(int size, float lowCeiling, float upperBase) {
    return GeometryOf(size, [=](int) { return std::vector<AirSpace>{{0.0f, lowCeiling}, {upperBase, Open}}; });
}

inline long long Sum(std::span<const int> values) {
    return std::accumulate(values.begin(), values.end(), 0LL);
}

/// Column (x, z) of a grid of `size` columns per side.
inline int ColumnAt(int x, int z, int size) {
    return x + z * size;
}

} // namespace velmora::test
