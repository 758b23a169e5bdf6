#pragma once

#include "engine/math/Vector.h"

#include <array>
#include <string>
#include <vector>

namespace velmora {

/// The vault's measures, world metres. The coin field lies on the hall floor at `PileOrigin`, scaled by `PileScale`;
/// the walls enclose its footprint. Floors are numbered as the lift names them: "05" the hall floor at the bottom,
/// "00" the top gallery. Every gallery is a ledge along the north wall (+z) that reaches farther into the pit the
/// lower it lies, so each station at a ledge's edge stands under no higher ledge. The lift shaft stands inside the
/// footprint at the north wall, its landings on its south (−z) side.
struct VaultLayout {
    VaultLayout() = delete;

    static constexpr engine::Vector3 PileOrigin{0.0f, 0.4f, 0.0f};
    static constexpr float PileScale = 2.3f;
    /// Half the inner width (x) and depth (z) of the hall: the pile's footprint, 31.8 by 27.3 m, and a little room.
    static constexpr float HalfWidth = 16.0f;
    static constexpr float HalfDepth = 13.8f;
    static constexpr float WallThickness = 0.5f;
    static constexpr float WallHeight = 47.0f;
    static constexpr float SlabThickness = 0.4f;
    static constexpr int FloorCount = 6;
    /// How far each floor's gallery reaches from the north wall, bottom floor first; the hall floor spans the hall.
    static constexpr std::array<float, FloorCount> GalleryDepths{2.0f * HalfDepth, 12.0f, 10.5f, 9.0f, 7.5f, 6.0f};

    /// The lift shaft's centre (x, z) and the side of its square well: the lift's coin test round the car must lie
    /// inside the pile's footprint.
    static constexpr float ShaftX = 12.0f;
    static constexpr float ShaftZ = 11.7f;
    static constexpr float ShaftSide = 2.8f;
    /// The landings lie this far along the shaft's −z side.
    static constexpr float LandingOffset = 2.6f;

    /// The stair lanes along the west wall (−x): up from a floor in the outer lane, back in the inner one.
    static constexpr float StairLaneWidth = 1.5f;
    /// Where each flight turns, at the south end of the lanes.
    static constexpr float StairTurnZ = -12.0f;

    /// The floor heights, bottom floor ("05") first, from the run's layer layout.
    static std::vector<float> FloorHeights();
    /// The floor's number as the lift shows it: "05" for the bottom floor (index 0) to "00" for the top.
    static std::string FloorName(int bottomIndex);
    /// The station rank of a floor: its number ("05" has rank 5).
    static int FloorRank(int bottomIndex) { return FloorCount - 1 - bottomIndex; }
    /// The z of a gallery's pit edge.
    static float GalleryEdgeZ(int bottomIndex) { return HalfDepth - GalleryDepths[bottomIndex]; }
    /// The player's feet at the start: on the top gallery, east of the rank-0 station and near the north wall.
    static engine::Vector3 SpawnPoint();
    /// At the start the player looks south-west, over the pit and at the rank-0 station's counter.
    static constexpr float SpawnYawDegrees = 225.0f;
    /// The stations stand west of the middle, clear of the lift's landings, and face the pit south-east (degrees
    /// about the vertical; their counters face their local −z).
    static constexpr float StationX = -2.5f;
    static constexpr float StationYawDegrees = -45.0f;
    /// The top gallery's rail leaves this gap (x) in front of the rank-0 station, to step down onto the pile and to
    /// bank from it.
    static constexpr float RailGapWest = StationX - 1.0f;
    static constexpr float RailGapEast = StationX + 3.6f;
    /// The upgrade and infrastructure terminals stand against the north wall of the top gallery, west of the spawn.
    static constexpr float UpgradeTerminalX = -8.0f;
    static constexpr float InfrastructureTerminalX = -6.0f;
    /// Where a floor's station stands: on its gallery's pit edge (the hall floor's under the lowest ledge's edge).
    static engine::Vector3 StationPoint(int bottomIndex);
};

} // namespace velmora
