#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// The layout of the pile's square grid of hexagonal columns in the pile's local frame: column index
/// x + z * size, odd rows shifted half a pitch towards +x, the grid centred on the local origin in x and z.
/// Every pass and the collision mesh place columns through these, so all of them agree to the last bit.
class PileGrid {
public:
    PileGrid() = delete;

    /// Distance between rows as a fraction of the pitch (sin 60 degrees).
    static constexpr float RowPitchFactor = 0.8660254f;
    /// Tangent of the 32-degree angle of repose: the steepest step, per unit of pitch, that coins rest on.
    static constexpr float ReposeSlope = 0.62486935f;

    /// Distance between rows, local units, for a column pitch of `pitch`.
    static float RowPitch(float pitch) { return pitch * RowPitchFactor; }
    /// True for rows shifted half a pitch towards +x (negative rows follow the same alternation).
    static bool IsShiftedRow(int z) { return (z & 1) != 0; }
    /// Column of row z +- 1 that neighbours column x of row z besides column x itself.
    static int DiagonalX(int x, int z) { return IsShiftedRow(z) ? x + 1 : x - 1; }

    /// Local x of the centre of column (x, z); also defined for positions just outside the grid.
    static float CenterX(int x, int z, int size, float pitch) {
        const float shift = IsShiftedRow(z) ? 0.5f : 0.0f;
        return pitch * (static_cast<float>(x) + 0.5f + shift) - (static_cast<float>(size) + 0.5f) * pitch * 0.5f;
    }
    /// Local z of the centre of row z.
    static float CenterZ(int z, int size, float rowPitch) {
        return (static_cast<float>(z) + 0.5f) * rowPitch - rowPitch * static_cast<float>(size) * 0.5f;
    }
    /// Centre of column (x, z) at local height 0.
    static engine::Vector3 Center(int x, int z, int size, float pitch) {
        return {CenterX(x, z, size, pitch), 0.0f, CenterZ(z, size, RowPitch(pitch))};
    }
};

} // namespace velmora
