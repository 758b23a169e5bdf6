/*
 * Packs the pile's arrays into job records and runs them, and derives each coin's rest pose from
 * its id. Flow moves coins between columns, while the pose and side passes turn stacks into coin
 * poses; the three share the caller's column store and layer spans. Only the side pass keeps state
 * between calls, its lists per column. The rest pose functions are pure, so a coin's look need not
 * be stored and is the same whenever it is asked for again.
 */
#include "coins/GranularFlowSystem.h"

#include "coins/FlowJob.h"
#include "coins/PileGrid.h"
#include "coins/PoseJob.h"

#include "engine/core/Profiler.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// Both hashes multiply the id by the same odd constant; the additive constants differ so that orientation and
// jitter are uncorrelated. Unsigned arithmetic wraps, which is the point.
constexpr std::uint32_t HashMultiplier = 1148435377u;
constexpr std::uint32_t RotationOffset = 1373221792u;
constexpr std::uint32_t PositionOffset = 0xB2960AA8u;

// Maps the lowest byte to 0..1 with both ends included (0 gives 0, 255 gives 1). Higher bits are
// ignored, so callers shift the byte they want into place.
float UnitByte(std::uint32_t value) {
    return static_cast<float>(value & 0xFFu) / 255.0f;
}

} // namespace

void GranularFlowSystem::Flow(CoinColumnStore& cells, std::span<int> counts, std::span<const int> starts,
                              std::span<int> layerCounts, std::span<const float> bases, std::span<const float> ceilings,
                              int& moved, int size, float pitch, float rise, int phase, std::uint64_t unchangedSince) {
    VELMORA_PROFILE("Velmora.Pile.Flow");
    // The record holds views, not copies, so the job's writes land in the caller's arrays. The
    // allowed step grows with the pitch because the slope is fixed: at a pitch of 0.245 and 32
    // degrees it is about 0.153 m, just under three coins of 0.055.
    FlowJob job{.Starts = starts,
                .Bases = bases,
                .Ceilings = ceilings,
                .Counts = counts,
                .LayerCounts = layerCounts,
                .Moved = moved,
                .Buffers = cells,
                .Size = size,
                .Phase = phase,
                .Rise = rise,
                .AllowedDifference = pitch * PileGrid::ReposeSlope,
                .UnchangedSince = unchangedSince};
    job.Execute();
}

void GranularFlowSystem::Pose(const CoinColumnStore& cells, std::span<const int> starts,
                              std::span<const int> layerCounts, std::span<const float> bases,
                              std::span<const float> ceilings, std::span<GranularCoinPose> poses,
                              std::span<engine::Vector3> positions, std::span<std::uint8_t> valid,
                              std::span<const int> visit, std::span<std::uint8_t> easing, int size, float pitch,
                              float rise, float dt, int firstId) {
    VELMORA_PROFILE("Velmora.Pile.Pose");
    // The inventory goes in as read-only views; poses, positions, validity and easing marks are
    // the writable ones. This pass can therefore change how coins lie but not how many there are.
    PoseJob job{.Starts = starts,
                .LayerCounts = layerCounts,
                .Bases = bases,
                .Ceilings = ceilings,
                .Buffers = cells,
                .Poses = poses,
                .Positions = positions,
                .Valid = valid,
                .Visit = visit,
                .Easing = easing,
                .Size = size,
                .FirstId = firstId,
                .Pitch = pitch,
                .Rise = rise,
                .Dt = dt};
    job.Execute();
}

// Works from lists kept per column, so that a small change does not list the whole pile again.
// Because those lists outlive the call, one object should serve one model.
void GranularFlowSystem::Sides(const CoinColumnStore& cells, std::span<const int> starts,
                               std::span<const int> layerCounts, std::span<const float> bases,
                               std::span<const float> ceilings, std::vector<GranularCoinPose>& sides,
                               std::span<int> sideStarts, std::span<const int> changed, int size, float pitch,
                               float rise) {
    VELMORA_PROFILE("Velmora.Pile.Sides");
    // `sideStarts` has one entry more than there are layers, so 3137 entries mean 3136 layers, and
    // it must not be empty or the subtraction wraps. A different layer count makes the kept lists
    // meaningless, so both are dropped together.
    if (_sideColumnStarts.size() + 1 != sideStarts.size()) {
        _sideColumnStarts.assign(sideStarts.size() - 1, 0);
        _sideColumns.clear();
    }
    SideJob job{.Starts = starts,
                .LayerCounts = layerCounts,
                .Bases = bases,
                .Ceilings = ceilings,
                .Buffers = cells,
                .Sides = sides,
                .SideStarts = sideStarts,
                .ColumnSides = _sideColumns,
                .ColumnSideStarts = _sideColumnStarts,
                .Changed = changed,
                .Size = size,
                .Pitch = pitch,
                .Rise = rise};
    job.Execute();
}

engine::Quaternion GranularFlowSystem::Rotation(int id) {
    // The cast makes a negative id wrap in a defined way rather than overflow.
    const std::uint32_t h = static_cast<std::uint32_t>(id) * HashMultiplier + RotationOffset;
    // Yaw takes the low 16 bits and the two tilts take one of the upper bytes each, so no bit is
    // used twice. Yaw covers a full turn.
    const float yaw = static_cast<float>(h & 0xFFFFu) / 65535.0f * (2.0f * engine::Mathf::PI);
    // Byte 0 gives -0.14 and byte 255 gives +0.14 radians, about 8 degrees either way, so coins
    // lie nearly flat.
    const float tiltX = UnitByte(h >> 16) * 0.28f - 0.14f;
    const float tiltZ = UnitByte(h >> 24) * 0.28f - 0.14f;
    // Tilt about x, then about z, then the yaw about y, written out with half angles.
    const float sx = std::sin(tiltX * 0.5f);
    const float cx = std::cos(tiltX * 0.5f);
    const float sz = std::sin(tiltZ * 0.5f);
    const float cz = std::cos(tiltZ * 0.5f);
    const float sy = std::sin(yaw * 0.5f);
    const float cy = std::cos(yaw * 0.5f);
    const float tx = sx * cz;
    const float ty = sx * sz;
    const float tz = cx * sz;
    const float tw = cx * cz;
    // The arguments are in the order w, x, y, z. A product of unit quaternions has unit length, so
    // no normalizing is needed.
    return engine::Quaternion(cy * tw - sy * ty, cy * tx + sy * tz, cy * ty + sy * tw, cy * tz - sy * tx);
}

engine::Vector3 GranularFlowSystem::RestPosition(int id, int column, int level, int size, float pitch, float rise,
                                                 float support) {
    // Columns are numbered row by row: in a grid of 56, column 59 is x index 3 in row 1.
    return RestPositionAt(id, PileGrid::Center(column % size, column / size, size, pitch), level, rise, support);
}

// Uses only x and z of `columnCenter`; the height comes from `support` and `level`. Each axis
// takes its own byte of the hash.
engine::Vector3 GranularFlowSystem::RestPositionAt(int id, const engine::Vector3& columnCenter, int level, float rise,
                                                   float support) {
    const std::uint32_t h = static_cast<std::uint32_t>(id) * HashMultiplier + PositionOffset;
    const float x = columnCenter.x + UnitByte(h) * (2.0f * RestJitter) - RestJitter;
    const float z = columnCenter.z + UnitByte(h >> 8) * (2.0f * RestJitter) - RestJitter;
    // With a rise of 0.055, the bottom coin's middle lies 0.030 above the support, give or take
    // 0.009. Neighbours in a stack stay at least 0.037 apart, so the jitter cannot swap them. The
    // floor matters at level 1 only for rises under 0.02, where the jitter could otherwise bring
    // the coin down to the support.
    const float y = std::max(support + (static_cast<float>(level) - 0.45f) * rise + UnitByte(h >> 16) * 0.018f - 0.009f,
                             support + 0.1f * rise);
    return {x, y, z};
}

} // namespace velmora
