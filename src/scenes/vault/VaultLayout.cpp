#include "scenes/vault/VaultLayout.h"

#include "run/VaultLayerLayout.h"

namespace velmora {

namespace {

/// Metres between a station and its gallery's pit edge.
constexpr float StationSetBack = 0.9f;

} // namespace

std::vector<float> VaultLayout::FloorHeights() {
    return VaultLayerLayout::CreateHeights();
}

std::string VaultLayout::FloorName(int bottomIndex) {
    return "0" + std::to_string(FloorRank(bottomIndex));
}

engine::Vector3 VaultLayout::SpawnPoint() {
    return {StationX + 6.0f, FloorHeights().back(), HalfDepth - 1.5f};
}

engine::Vector3 VaultLayout::StationPoint(int bottomIndex) {
    const float edge = bottomIndex == 0 ? GalleryEdgeZ(1) - 2.0f : GalleryEdgeZ(bottomIndex);
    return {StationX, FloorHeights()[static_cast<std::size_t>(bottomIndex)], edge + StationSetBack};
}

} // namespace velmora
