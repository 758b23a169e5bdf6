#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace velmora {

/// Builds the pile's walkable collision surface from its layer arrays, in the pile's local frame: one vertex per
/// layer at the middle of its coin surface (vertex i is layer i), triangles between matching layers of every three
/// mutually adjacent columns, flat corner patches where a layer has no partner, hexagonal caps over the outer ring
/// of columns and vertical walls on hex edges wherever the step to a neighbour is too high to walk. Surface
/// triangles are wound clockwise seen from above; wall quads face the neighbour. The mesh grows with the number of
/// layers and steps, not with the number of coins.
struct BuildPileCollision {
    /// First layer of each column; the last entry is the layer count.
    std::span<const int> Starts;
    /// Coins in each layer.
    std::span<const int> Counts;
    /// Column of each layer.
    std::span<const int> Columns;
    /// Base and ceiling heights of each layer's air space, local units (+infinity for a column's topmost ceiling).
    std::span<const float> Bases;
    std::span<const float> Ceilings;
    /// Scratch, one entry per layer: stamp of the last face that made a triangle with the layer.
    std::vector<int>& Coverage;
    /// Output vertices, local units; cleared and rebuilt. The caller keeps the list between rebuilds.
    std::vector<engine::Vector3>& Vertices;
    /// Output indices into `Vertices`, three per triangle; cleared and rebuilt.
    std::vector<int>& Triangles;
    /// Columns per side.
    int Size = 0;
    /// Distance between neighbouring column centres, local units.
    float Pitch = 0.0f;
    /// Height of one coin in a layer (the model's packed rise), local units.
    float Rise = 0.0f;

    /// Clears and rebuilds `Vertices`, `Triangles` and `Coverage` on the calling thread.
    void Execute();

private:
    void Face(int ca, int cb, int cc, int stamp);
    void CoverCorner(int column, int next, int previous, int stamp);
    void BorderCaps();
    void Wall(int column, int nx, int nz);
    void WallQuad(const engine::Vector3& middle, const engine::Vector3& tangent, float low, float high);
    int FindLayer(int column, float height) const;
    void Triangle(int a, int b, int c);
    engine::Vector3 ColumnCenter(int column) const;
    int AddVertex(float x, float y, float z);
};

} // namespace velmora
