#include "coins/BuildPileCollision.h"

#include "coins/GranularPileModel.h"
#include "coins/PileGrid.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

namespace velmora {

BuildPileCollision BuildPileCollision::Over(const GranularPileModel& model, std::vector<int>& coverage,
                                            std::vector<engine::Vector3>& vertices, std::vector<int>& triangles) {
    return {.Starts = model.ColumnLayerStarts(),
            .Counts = model.LayerCounts(),
            .Columns = model.LayerColumns(),
            .Bases = model.LayerBases(),
            .Ceilings = model.LayerCeilings(),
            .Coverage = coverage,
            .Vertices = vertices,
            .Triangles = triangles,
            .Size = model.Size(),
            .Pitch = model.Pitch(),
            .Rise = model.PackedRise()};
}

namespace {

// Lowest height a surface vertex takes, so that an empty floor still lies just above y = 0.
constexpr float MinimumSurfaceHeight = 0.003f;
constexpr float HeightTolerance = 0.001f;
// Circumradius of a hexagon per unit of pitch (1 / sqrt 3), and half a hex side per unit of centre distance.
constexpr float HexRadiusPerPitch = 1.0f / 1.7320508f;
constexpr float HalfSidePerDistance = 1.0f / 3.4641016f;
constexpr float SixthTurn = 3.14159265358979f / 3.0f;

float Min3(float a, float b, float c) {
    return std::min({a, b, c});
}
float Max3(float a, float b, float c) {
    return std::max({a, b, c});
}

} // namespace

void BuildPileCollision::Execute() {
    const int layers = static_cast<int>(Counts.size());
    Coverage.assign(static_cast<std::size_t>(layers), 0);
    Vertices.resize(static_cast<std::size_t>(layers));
    for (int z = 0; z < Size; ++z) {
        for (int x = 0; x < Size; ++x) {
            const int column = x + z * Size;
            const engine::Vector3 center = PileGrid::Center(x, z, Size, Pitch);
            for (int layer = Starts[column]; layer < Starts[column + 1]; ++layer) {
                const auto i = static_cast<std::size_t>(layer);
                const float surface = Bases[i] + Rise * static_cast<float>(Counts[i]);
                // Written so that a not-a-number surface also lands on the minimum.
                Vertices[i] = {center.x, surface >= MinimumSurfaceHeight ? surface : MinimumSurfaceHeight, center.z};
            }
        }
    }

    // Pieces in mesh order: the rows of faces, the border caps, the rows of walls, all built at once. Neighbouring
    // rows of faces share a row of columns whose layers both stamp, so odd rows stamp a second half of `Coverage`;
    // stamps rise in grid order, so the larger of the two halves is the stamp a single pass leaves.
    Coverage.resize(static_cast<std::size_t>(layers) * 2, 0);
    const int faceRows = Size - 1;
    std::vector<Piece> pieces(static_cast<std::size_t>(faceRows + 1 + Size));
    tbb::parallel_for(tbb::blocked_range<int>(0, static_cast<int>(pieces.size())),
                      [&](const tbb::blocked_range<int>& range) {
                          for (int piece = range.begin(); piece != range.end(); ++piece) {
                              BuildPiece(piece, pieces[static_cast<std::size_t>(piece)]);
                          }
                      });
    for (std::size_t i = 0; i < static_cast<std::size_t>(layers); ++i) {
        Coverage[i] = std::max(Coverage[i], Coverage[i + static_cast<std::size_t>(layers)]);
    }
    Coverage.resize(static_cast<std::size_t>(layers));
    Join(pieces);
}

void BuildPileCollision::BuildPiece(int piece, Piece& out) {
    out.FirstVertex = static_cast<int>(Counts.size());
    const int faceRows = Size - 1;
    if (piece < faceRows) {
        const int z = piece;
        const std::size_t layers = Counts.size();
        const std::span<int> coverage = std::span(Coverage).subspan(PileGrid::IsShiftedRow(z) ? layers : 0, layers);
        // Two faces per pair of columns, stamped in the order of a single pass over the grid.
        for (int x = 0; x + 1 < Size; ++x) {
            const int c = x + Size * z;
            const int d = c + Size;
            const int stamp = 2 * (x + faceRows * z);
            if (PileGrid::IsShiftedRow(z)) {
                Face(c, d, d + 1, stamp + 1, coverage, out);
                Face(c, d + 1, c + 1, stamp + 2, coverage, out);
            } else {
                Face(c, d, c + 1, stamp + 1, coverage, out);
                Face(c + 1, d, d + 1, stamp + 2, coverage, out);
            }
        }
        return;
    }
    if (piece == faceRows) {
        BorderCaps(out);
        return;
    }
    const int z = piece - faceRows - 1;
    for (int column = z * Size; column < (z + 1) * Size; ++column) {
        const int x = column % Size;
        Wall(column, x - 1, z, out);
        Wall(column, x + 1, z, out);
        for (const int row : {z - 1, z + 1}) {
            Wall(column, x, row, out);
            Wall(column, PileGrid::DiagonalX(x, z), row, out);
        }
    }
}

// Appends the pieces after the layer vertices in order, moving each piece's own vertex indices to where its
// vertices land.
void BuildPileCollision::Join(std::span<const Piece> pieces) {
    std::vector<std::size_t> vertexStarts(pieces.size());
    std::vector<std::size_t> triangleStarts(pieces.size());
    std::size_t vertexCount = Vertices.size();
    std::size_t indexCount = 0;
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        vertexStarts[piece] = vertexCount;
        triangleStarts[piece] = indexCount;
        vertexCount += pieces[piece].Vertices.size();
        indexCount += pieces[piece].Triangles.size();
    }
    Vertices.resize(vertexCount);
    Triangles.resize(indexCount);
    for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
        const Piece& built = pieces[piece];
        std::ranges::copy(built.Vertices, Vertices.begin() + static_cast<std::ptrdiff_t>(vertexStarts[piece]));
        const int shift = static_cast<int>(vertexStarts[piece]) - built.FirstVertex;
        std::ranges::transform(built.Triangles, Triangles.begin() + static_cast<std::ptrdiff_t>(triangleStarts[piece]),
                               [&](int index) { return index >= built.FirstVertex ? index + shift : index; });
    }
}

// Joins the layers of three mutually adjacent columns that lie at matching heights in shared open air.
void BuildPileCollision::Face(int ca, int cb, int cc, int stamp, std::span<int> coverage, Piece& out) const {
    for (int i = Starts[ca]; i < Starts[ca + 1]; ++i) {
        const float h = Vertices[static_cast<std::size_t>(i)].y;
        const int a = FindLayer(cb, h);
        const int b = FindLayer(cc, h);
        if (a < 0 || b < 0 || (Counts[i] == 0 && Counts[a] == 0 && Counts[b] == 0)) {
            continue;
        }
        const float ha = Vertices[static_cast<std::size_t>(a)].y;
        const float hb = Vertices[static_cast<std::size_t>(b)].y;
        const float lowTop = Min3(h, ha, hb);
        const float highTop = Max3(h, ha, hb);
        const float highBase = Max3(Bases[i], Bases[a], Bases[b]);
        const float lowCeiling = Min3(Ceilings[i], Ceilings[a], Ceilings[b]);
        if (lowTop + Rise * 0.5f < highBase || highTop > lowCeiling + HeightTolerance) {
            continue;
        }
        out.Triangle(i, a, b);
        coverage[static_cast<std::size_t>(i)] = stamp;
        coverage[static_cast<std::size_t>(a)] = stamp;
        coverage[static_cast<std::size_t>(b)] = stamp;
    }
    CoverCorner(ca, cb, cc, stamp, coverage, out);
    CoverCorner(cb, cc, ca, stamp, coverage, out);
    CoverCorner(cc, ca, cb, stamp, coverage, out);
}

// Caps the corner of the face that belongs to a layer the face did not join, flat at the layer's own height.
void BuildPileCollision::CoverCorner(int column, int next, int previous, int stamp, std::span<const int> coverage,
                                     Piece& out) const {
    for (int i = Starts[column]; i < Starts[column + 1]; ++i) {
        if (Counts[i] == 0 || coverage[static_cast<std::size_t>(i)] == stamp) {
            continue;
        }
        const engine::Vector3 n = ColumnCenter(next);
        const engine::Vector3 p = ColumnCenter(previous);
        const engine::Vector3 v = Vertices[static_cast<std::size_t>(i)];
        const int first = out.AddVertex((v.x + n.x) * 0.5f, v.y, (v.z + n.z) * 0.5f);
        const int second = out.AddVertex((v.x + n.x + p.x) / 3.0f, v.y, (v.z + n.z + p.z) / 3.0f);
        const int third = out.AddVertex((v.x + p.x) * 0.5f, v.y, (v.z + p.z) * 0.5f);
        out.Triangle(i, first, second);
        out.Triangle(i, second, third);
    }
}

// The outer ring of columns has no faces beyond the grid: each of its layers with coins gets a full hexagon.
void BuildPileCollision::BorderCaps(Piece& out) const {
    const float radius = Pitch * HexRadiusPerPitch;
    const int layers = static_cast<int>(Counts.size());
    for (int i = 0; i < layers; ++i) {
        const int column = Columns[i];
        const int x = column % Size;
        const int z = column / Size;
        const bool outer = x == 0 || x == Size - 1 || z == 0 || z == Size - 1;
        if (Counts[i] == 0 || !outer) {
            continue;
        }
        const engine::Vector3 v = Vertices[static_cast<std::size_t>(i)];
        int corners[6];
        for (int j = 0; j < 6; ++j) {
            const float angle = (static_cast<float>(j) + 0.5f) * SixthTurn;
            corners[j] = out.AddVertex(v.x + radius * std::cos(angle), v.y, v.z + radius * std::sin(angle));
        }
        for (int j = 0; j < 6; ++j) {
            out.Triangle(i, corners[(j + 1) % 6], corners[j]);
        }
    }
}

// Walls the hex edge towards neighbour (nx, nz) wherever the column's coins stand above what can be walked from
// the neighbour's surface; towards the outside of the grid, the whole stack.
void BuildPileCollision::Wall(int column, int nx, int nz, Piece& out) const {
    if (Starts[column + 1] == Starts[column]) {
        return;
    }
    const engine::Vector3 center = ColumnCenter(column);
    const engine::Vector3 other = PileGrid::Center(nx, nz, Size, Pitch);
    const float dx = other.x - center.x;
    const float dz = other.z - center.z;
    const engine::Vector3 middle{center.x + dx * 0.5f, 0.0f, center.z + dz * 0.5f};
    const engine::Vector3 tangent{-dz * HalfSidePerDistance, 0.0f, dx * HalfSidePerDistance};
    const bool inside = nx >= 0 && nx < Size && nz >= 0 && nz < Size;
    const int neighbour = nx + nz * Size;
    const float walkableStep = Pitch * PileGrid::ReposeSlope + Rise * 0.5f;

    for (int i = Starts[column]; i < Starts[column + 1]; ++i) {
        if (Counts[i] == 0) {
            continue;
        }
        const float low = Bases[i];
        const float high = Vertices[static_cast<std::size_t>(i)].y;
        if (!inside) {
            WallQuad(middle, tangent, low, high, out);
            continue;
        }
        for (int j = Starts[neighbour]; j < Starts[neighbour + 1]; ++j) {
            const float s = Bases[j] + Rise * static_cast<float>(Counts[j]);
            const float g = Ceilings[j];
            // Written so that a not-a-number surface or ceiling keeps the stack's own bound.
            const float low2 = s > low ? s : low;
            const float high2 = g < high ? g : high;
            if (!(high2 > low2 + HeightTolerance)) {
                continue;
            }
            const bool walkable = low <= s + Rise * 0.5f && high <= g + HeightTolerance &&
                                  low2 <= Ceilings[i] + HeightTolerance && high - low2 <= walkableStep;
            if (!walkable) {
                WallQuad(middle, tangent, low2, high2, out);
            }
        }
    }
}

void BuildPileCollision::WallQuad(const engine::Vector3& middle, const engine::Vector3& tangent, float low, float high,
                                  Piece& out) {
    const int n = out.AddVertex(middle.x - tangent.x, low, middle.z - tangent.z);
    out.AddVertex(middle.x - tangent.x, high, middle.z - tangent.z);
    out.AddVertex(middle.x + tangent.x, high, middle.z + tangent.z);
    out.AddVertex(middle.x + tangent.x, low, middle.z + tangent.z);
    out.Triangle(n, n + 1, n + 2);
    out.Triangle(n, n + 2, n + 3);
}

int BuildPileCollision::FindLayer(int column, float height) const {
    for (int layer = Starts[column + 1] - 1; layer >= Starts[column]; --layer) {
        if (Bases[layer] - HeightTolerance <= height && height <= Ceilings[layer] + HeightTolerance) {
            return layer;
        }
    }
    return -1;
}

void BuildPileCollision::Piece::Triangle(int a, int b, int c) {
    Triangles.push_back(a);
    Triangles.push_back(b);
    Triangles.push_back(c);
}

// The layer vertices come first, and a column's bottom layer vertex stands on its centre, which spares the
// divisions that finding x and z from the index takes.
engine::Vector3 BuildPileCollision::ColumnCenter(int column) const {
    const int first = Starts[column];
    if (first < Starts[column + 1]) {
        const engine::Vector3& vertex = Vertices[static_cast<std::size_t>(first)];
        return {vertex.x, 0.0f, vertex.z};
    }
    return PileGrid::Center(column % Size, column / Size, Size, Pitch);
}

int BuildPileCollision::Piece::AddVertex(float x, float y, float z) {
    Vertices.emplace_back(x, y, z);
    return FirstVertex + static_cast<int>(Vertices.size()) - 1;
}

} // namespace velmora
