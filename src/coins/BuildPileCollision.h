#pragma once

#include "engine/math/Vector.h"

#include <span>
#include <vector>

namespace velmora {

class GranularPileModel;

/// Builds the pile's walkable collision surface from its layer arrays, in the pile's local frame: one vertex per
/// layer at the middle of its coin surface (vertex i is layer i), triangles between matching layers of every three
/// mutually adjacent columns, flat corner patches where a layer has no partner, hexagonal caps over the outer ring
/// of columns and vertical walls on hex edges wherever the step to a neighbour is too high to walk. Surface
/// triangles are wound clockwise seen from above; wall quads face the neighbour. The mesh grows with the number of
/// layers and steps, not with the number of coins. Rows of faces and of walls are built in parallel and joined in
/// row order, so the mesh is the one a single pass over the grid makes, to the byte.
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
    /// Scratch, one entry per layer after the build: stamp of the last face that made a triangle with the layer.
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

    /// The job over every layer of `model`, writing into the caller's lists.
    static BuildPileCollision Over(const GranularPileModel& model, std::vector<int>& coverage,
                                   std::vector<engine::Vector3>& vertices, std::vector<int>& triangles);

    /// Clears and rebuilds `Vertices`, `Triangles` and `Coverage`; returns when the mesh is complete.
    void Execute();

private:
    /// The vertices and triangles that one row of faces or walls, or the border caps, add after the layer
    /// vertices. Indices below the layer count are layer vertices; the others count this piece's own vertices
    /// from the layer count up, as if the piece came straight after the layer vertices.
    struct Piece {
        int FirstVertex = 0;
        std::vector<engine::Vector3> Vertices;
        std::vector<int> Triangles;

        int AddVertex(float x, float y, float z);
        void Triangle(int a, int b, int c);
    };

    void BuildPiece(int piece, Piece& out);
    void Join(std::span<const Piece> pieces);
    void Face(int ca, int cb, int cc, int stamp, std::span<int> coverage, Piece& out) const;
    void CoverCorner(int column, int next, int previous, int stamp, std::span<const int> coverage, Piece& out) const;
    void BorderCaps(Piece& out) const;
    void Wall(int column, int nx, int nz, Piece& out) const;
    static void WallQuad(const engine::Vector3& middle, const engine::Vector3& tangent, float low, float high,
                         Piece& out);
    int FindLayer(int column, float height) const;
    engine::Vector3 ColumnCenter(int column) const;
};

} // namespace velmora
