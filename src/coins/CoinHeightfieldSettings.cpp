/*
 * Computes a cell's starting height as a cone over the grid's centre plus two seeded waves, one
 * along each axis, so equal settings give equal mounds.
 */
#include "coins/CoinHeightfieldSettings.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr float LowestMound = 0.25f;

} // namespace

float CoinHeightfieldSettings::MoundHeight(int x, int z) const {
    const auto seed = static_cast<float>(randomSeed);
    const float halfX = static_cast<float>(gridSizeX) * 0.5f;
    const float halfZ = static_cast<float>(gridSizeZ) * 0.5f;
    const float ripple = std::cos((static_cast<float>(z) - seed) * 0.37f) * 0.18f;
    const float dz = (static_cast<float>(z) + 0.5f - halfZ) / halfZ;
    const float dx = (static_cast<float>(x) + 0.5f - halfX) / halfX;
    // Cells in the grid's corners lie beyond distance 1; the clamp keeps them at the rim's height
    // instead of letting the cone sink below it.
    const float d = std::min(std::sqrt(dz * dz + dx * dx), 1.0f);
    const float h =
        baseHeight + (1.0f - d) * moundHeight + std::sin((seed + static_cast<float>(x)) * 0.43f) * 0.22f + ripple;
    return std::max(h, LowestMound);
}

} // namespace velmora
