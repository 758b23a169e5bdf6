/*
 * Covers the coin field with a carpet of overlapping discs, split into square patches with one
 * mesh each. The constructor scatters the disc centres, builds the meshes once and then calls
 * `Refresh`, which copies the field's corner heights and coverage into a texture and resizes the
 * patch bounds. Vertex data is not rebuilt when the surface changes; the texture carries the new
 * heights to the material. `Draw` calls `Refresh` first, and the field's revision number keeps
 * that cheap while nothing has changed.
 */
#include "coins/CoinCoverageMesh.h"

#include "coins/CoinFieldManager.h"

#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmora {

namespace {

constexpr float TwoPi = 6.2831853f;
constexpr float Sqrt3 = 1.7320508f;
/// Lattice spacing along a row, as a multiple of the coin radius.
constexpr float Spacing = 1.5f;
/// Largest shift of a disc from its lattice point, as a fraction of the coin radius.
constexpr float Jitter = 0.14f;
constexpr int Rings = 3;
// From the inside out, the rings sit level with the disc's base, slightly above it, then below it,
// which gives a raised lip and a dropped edge.
constexpr float RingRadius[Rings] = {0.87f, 0.96f, 1.0f};
constexpr float RingHeight[Rings] = {0.0f, 0.006f, -0.008f};
/// Height of a disc's centre above the surface: the least, plus up to the spread by its hash, metres.
constexpr float CentreHeight = 0.022f;
constexpr float CentreHeightSpread = 0.025f;
/// Rim radius grows by up to this fraction of the coin radius with the disc's hash.
constexpr float RimSpread = 0.12f;
/// The lifted discs reach this far below the lowest and above the highest corner, metres.
constexpr float BoundsBelow = 0.035f;
constexpr float BoundsAbove = 0.105f;

// Rounding down also for negatives keeps the result positive: -0.25 gives 0.75. A tiny negative
// can round to exactly 1.
float Fract(float v) {
    return v - std::floor(v);
}

/// A value in 0..1 from a point's coordinates; the carpet is the same in every run.
float PointHash(float x, float z, float a, float b, float scale) {
    return std::clamp(Fract(std::sin(x * a + z * b) * scale), 0.0f, 1.0f);
}

} // namespace

CoinCoverageMesh::CoinCoverageMesh(CoinFieldManager& field, float radius,
                                   const std::shared_ptr<engine::Material>& material)
    : _field(field) {
    // Heights belong to cell corners, so a side of 10 cells needs 11 samples.
    const int cornersX = field.GridSizeX() + 1;
    const int cornersZ = field.GridSizeZ() + 1;
    // The texture and grid values below are set on this copy, not on the caller's material.
    // Without a material the meshes are still built, but `Draw` does nothing.
    if (material) {
        _material = std::make_shared<engine::Material>(*material);
    }
    _heightfield = std::make_shared<engine::Texture2D>(cornersX, cornersZ, engine::TextureFormat::RGBAFloat, false);
    _heightfield->SetName("Coin coverage heights");
    _heightfield->SetFilterMode(engine::FilterMode::Point);
    _heightfield->SetWrapMode(engine::TextureWrapMode::Clamp);
    _heightSamples.assign(static_cast<std::size_t>(cornersX) * static_cast<std::size_t>(cornersZ), engine::Color{});
    if (_material) {
        _material->SetTexture("_CoinHeightfield", _heightfield);
        _material->SetVector("_PileGrid", {static_cast<float>(field.GridSizeX()), static_cast<float>(field.GridSizeZ()),
                                           field.CellSize(), 0.0f});
        _material->SetFloat("_UseHeightfield", 1.0f);
    }
    const float halfX = field.CellSize() * static_cast<float>(field.GridSizeX()) * 0.5f;
    const float halfZ = field.CellSize() * static_cast<float>(field.GridSizeZ()) * 0.5f;
    // The order matters: `BuildPatch` reads the centres laid here, and `Refresh` sets bounds on
    // the meshes that `BuildPatch` makes.
    LayDiscs(radius, halfX, halfZ);
    for (Patch& patch : _patches) {
        BuildPatch(patch, radius, halfX, halfZ);
    }
    Refresh();
}

CoinCoverageMesh::~CoinCoverageMesh() = default;

void CoinCoverageMesh::LayDiscs(float radius, float halfX, float halfZ) {
    const CoinFieldManager& field = *_field;
    const float side = field.CellSize() * static_cast<float>(CellsPerPatch);
    // Rounded up so that a partly filled patch closes the far edge: a field 2.5 patches wide gets
    // 3 columns.
    const int columns = static_cast<int>(std::ceil(2.0f * halfX / side));
    const int rows = static_cast<int>(std::ceil(2.0f * halfZ / side));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            Patch patch;
            patch.bounds =
                engine::Rect{side * static_cast<float>(j) - halfX - radius,
                             side * static_cast<float>(i) - halfZ - radius, 2.0f * radius + side, 2.0f * radius + side};
            _patches.push_back(std::move(patch));
        }
    }
    // Rows lie half the square root of 3 spacings apart and odd rows shift by half a spacing, so
    // neighbours form equal triangles. With radius 1 the spacing is 1.5, less than a disc's width
    // of 2, so the discs overlap.
    const float spacing = Spacing * radius;
    const float rowPitch = spacing * Sqrt3 * 0.5f;
    for (int k = 0; - halfZ + rowPitch * static_cast<float>(k) <= halfZ + rowPitch; ++k) {
        const float z = -halfZ + rowPitch * static_cast<float>(k);
        const float shift = static_cast<float>(k % 2) * spacing * 0.5f;
        for (int c = 0; - halfX - spacing + spacing * static_cast<float>(c) <= halfX + spacing; ++c) {
            const float x = -halfX - spacing + spacing * static_cast<float>(c) + shift;
            // Hashed from the lattice point before it is shifted; the second value is drawn from
            // the first. Each axis then moves by at most 0.07 of the radius either way.
            const float h1 = PointHash(x, z, 127.1f, 311.7f, 43758.5f);
            const float h2 = std::clamp(Fract(h1 * 17.0f), 0.0f, 1.0f);
            const engine::Vector2 centre{x + Jitter * radius * (h1 - 0.5f), z + Jitter * radius * (h2 - 0.5f)};
            // The near z side needs no test: the first row starts at `-halfZ`, and the small shift
            // cannot carry it a whole radius further out.
            if (centre.x < -halfX - radius || centre.x > halfX + radius || centre.y > halfZ + radius) {
                continue;
            }
            // Centres may lie up to a radius outside the field, so the index is clamped to put
            // them in the border patch. Patches are stored row by row, as they were added above.
            const int column = std::min(std::max(0, static_cast<int>((centre.x + halfX) / side)), columns - 1);
            const int row = std::min(std::max(0, static_cast<int>((centre.y + halfZ) / side)), rows - 1);
            _patches[static_cast<std::size_t>(row * columns + column)].centers.push_back(centre);
            ++_coinCount;
        }
    }
}

// Each disc is one centre vertex followed by its rings. Every side takes five triangles: one from
// the centre to the first ring and two across each of the two gaps between rings.
void CoinCoverageMesh::BuildPatch(Patch& patch, float radius, float halfX, float halfZ) const {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    vertices.reserve(patch.centers.size() * VerticesPerCoin);
    uvs.reserve(patch.centers.size() * VerticesPerCoin);
    indices.reserve(patch.centers.size() * TrianglesPerCoin * 3);
    for (const engine::Vector2& centre : patch.centers) {
        // This one hash sets the disc's height, rim size and turn, so equal centres give equal
        // discs. The base height runs from 0.022 at 0 to 0.047 at 1.
        const float q = PointHash(centre.x, centre.y, 91.3f, 173.9f, 15731.0f);
        const auto first = static_cast<std::uint32_t>(vertices.size());
        const float base = q * CentreHeightSpread + CentreHeight;
        vertices.push_back({std::clamp(centre.x, -halfX, halfX), base, std::clamp(centre.y, -halfZ, halfZ)});
        uvs.push_back({0.5f, 0.5f});
        const float rim = (q * RimSpread + 1.0f) * radius;
        for (int k = 0; k < Rings; ++k) {
            const float ring = rim * RingRadius[k];
            for (int s = 0; s < Sides; ++s) {
                const float a = TwoPi * (q + static_cast<float>(s) / static_cast<float>(Sides));
                // Positions are clamped to the field's border, which flattens overhanging discs
                // against it. The cosine adds one rise and one dip around each ring, with its
                // phase set by the hash.
                vertices.push_back({std::clamp(centre.x + std::cos(a) * ring, -halfX, halfX),
                                    base + RingHeight[k] + std::cos(17.0f * q + a) * radius * Relief,
                                    std::clamp(centre.y + std::sin(a) * ring, -halfZ, halfZ)});
                // Scaled so that a ring of exactly one coin radius lies 0.5 from the texture's
                // middle.
                uvs.push_back(engine::Vector2{std::cos(a), std::sin(a)} * (ring / (2.0f * radius)) +
                              engine::Vector2{0.5f, 0.5f});
            }
        }
        // The added 1 skips the centre vertex: side 2 of ring 1 is `first + 1 + Sides + 2`.
        const auto ringVertex = [first](int k, int s) {
            return first + 1u + static_cast<std::uint32_t>(Sides * k + s);
        };
        for (int s = 0; s < Sides; ++s) {
            // Wraps the last side back to side 0 to close the ring.
            const int t = (s + 1) % Sides;
            // Wound clockwise seen from above, so the discs face up.
            indices.insert(indices.end(),
                           {first, ringVertex(0, t), ringVertex(0, s), ringVertex(0, s), ringVertex(0, t),
                            ringVertex(1, t), ringVertex(0, s), ringVertex(1, t), ringVertex(1, s), ringVertex(1, s),
                            ringVertex(1, t), ringVertex(2, t), ringVertex(1, s), ringVertex(2, t), ringVertex(2, s)});
        }
    }
    // Copied before `vertices` is moved into the mesh below.
    patch.templateVertices = vertices;
    patch.mesh = std::make_shared<engine::Mesh>("Buried coin coverage patch");
    patch.mesh->MarkDynamic();
    patch.mesh->SetVertices(std::move(vertices));
    patch.mesh->SetUVs(std::move(uvs));
    patch.mesh->SetTriangles(indices);
    // Normals are derived from the triangles, so the indices must be set by now.
    patch.mesh->RecalculateNormals();
}

// Returns early when the field is gone, after `Dispose`, or when this surface revision has already
// been uploaded.
void CoinCoverageMesh::Refresh() {
    const CoinFieldManager* field = _field.Get();
    if (field == nullptr || !_heightfield || _revision == field->SurfaceRevision()) {
        return;
    }
    const int cornersX = field->GridSizeX() + 1;
    const int cornersZ = field->GridSizeZ() + 1;
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    for (int cz = 0; cz < cornersZ; ++cz) {
        for (int cx = 0; cx < cornersX; ++cx) {
            const float height = field->GetCornerSurfaceHeight(cx, cz);
            low = std::min(low, height);
            high = std::max(high, height);
            // Red holds the height and green the coverage, stored row by row along x.
            _heightSamples[static_cast<std::size_t>(cx + cz * cornersX)] =
                engine::Color{height, field->GetLocalCoverage(cx, cz), 0.0f, 0.0f};
        }
    }
    _heightfield->SetPixels(_heightSamples);
    _heightfield->Apply(false);
    // The margins differ above and below, so the middle shifts too. For heights 0 to 1 the middle
    // is 0.535 and the reach 0.57, which spans -0.035 to 1.105. Every patch takes this range of
    // the whole field, not its own.
    const float middle = (high + low + BoundsAbove - BoundsBelow) * 0.5f;
    const float reach = (high - low + BoundsAbove + BoundsBelow) * 0.5f;
    for (Patch& patch : _patches) {
        const engine::Rect& area = patch.bounds;
        patch.mesh->SetBounds(engine::Bounds{{area.x + area.width * 0.5f, middle, area.y + area.height * 0.5f},
                                             {area.width * 0.5f, reach, area.height * 0.5f}});
    }
    _revision = field->SurfaceRevision();
}

// The field is fetched again after `Refresh` and may be null. An empty pile draws no carpet, and
// patches without discs are skipped.
void CoinCoverageMesh::Draw(engine::Camera* camera, int layer) {
    Refresh();
    CoinFieldManager* field = _field.Get();
    if (field == nullptr || field->TotalRemaining() == 0 || !_material) {
        return;
    }
    const engine::Matrix4x4 localToWorld = field->GetTransform().LocalToWorldMatrix();
    for (const Patch& patch : _patches) {
        if (!patch.centers.empty()) {
            engine::Graphics::DrawMesh(patch.mesh, localToWorld, _material, layer, camera, 0, nullptr, false, true);
        }
    }
}

// Dropping the texture and material also makes later `Refresh` and `Draw` calls return early.
void CoinCoverageMesh::Dispose() {
    _patches.clear();
    _material.reset();
    _heightfield.reset();
    _heightSamples.clear();
}

} // namespace velmora
