#pragma once

#include "engine/core/Weak.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <vector>

namespace engine {
class Camera;
}

namespace velmora {

class CoinFieldManager;

/// The heightfield's coverage carpet: a fixed blanket of flat coin discs on a jittered hexagonal lattice over the
/// whole grid, in patches of 4 x 4 cells. The discs are built once, flat, in the facade's local space; the carpet's
/// material lifts every vertex onto the current surface from a small float texture of corner heights (R) and
/// coverage (G) that is uploaded again only when the facade's surface revision moves, so digging never rebuilds
/// geometry. Owned by the surface coin renderer; main thread only.
class CoinCoverageMesh {
public:
    /// Segments of a disc's rings.
    static constexpr int Sides = 24;
    /// A centre and three rings of `Sides`.
    static constexpr int VerticesPerCoin = 73;
    static constexpr int TrianglesPerCoin = 120;
    /// Heightfield cells per patch side.
    static constexpr int CellsPerPatch = 4;
    /// Vertical wobble of a disc's rim, as a fraction of the coin radius.
    static constexpr float Relief = 0.07f;
    /// Height (metres) by which the surface coins sit higher while a carpet lies under them.
    static constexpr float SeatingHeight = 0.028f;

    /// One square of 4 x 4 heightfield cells: its mesh, its area in the facade's local X-Z plane (y is local z,
    /// metres, grown by a coin radius on every side), its disc centres (local x, z) and its flat vertex positions.
    struct Patch {
        std::shared_ptr<engine::Mesh> mesh;
        engine::Rect bounds;
        std::vector<engine::Vector2> centers;
        std::vector<engine::Vector3> templateVertices;
    };

    /// Lays the discs of coin radius `radius` (metres) over `field`'s grid, builds the patch meshes and fills the
    /// height texture. The carpet draws with its own copy of `material`, which receives "_CoinHeightfield" (the
    /// texture), "_PileGrid" (grid size x, grid size z, cell size, 0) and "_UseHeightfield" (1).
    CoinCoverageMesh(CoinFieldManager& field, float radius, const std::shared_ptr<engine::Material>& material);
    ~CoinCoverageMesh();
    CoinCoverageMesh(const CoinCoverageMesh&) = delete;
    CoinCoverageMesh& operator=(const CoinCoverageMesh&) = delete;

    /// Refreshes the texture, then draws every patch that holds a disc with the facade's local-to-world matrix, on
    /// `layer`, for `camera` (every camera when null), casting no shadows. Nothing once the stock is empty, the
    /// facade is gone or the carpet was disposed.
    void Draw(engine::Camera* camera, int layer);
    /// Uploads the facade's corner heights and coverage and resizes the patch bounds to hold the lifted discs, when
    /// the facade's surface revision moved since the last refresh.
    void Refresh();
    /// Releases the meshes, the material copy and the texture; the carpet draws nothing afterwards.
    void Dispose();

    /// Discs laid.
    int CoinCount() const { return _coinCount; }
    int TriangleCount() const { return _coinCount * TrianglesPerCoin; }
    int PatchCount() const { return static_cast<int>(_patches.size()); }
    /// The patches in patch order (row by row).
    const std::vector<Patch>& Patches() const { return _patches; }
    /// The height texture ("Coin coverage heights") and the material copy; null once disposed.
    const std::shared_ptr<engine::Texture2D>& HeightTexture() const { return _heightfield; }
    const std::shared_ptr<engine::Material>& CarpetMaterial() const { return _material; }

private:
    void LayDiscs(float radius, float halfX, float halfZ);
    void BuildPatch(Patch& patch, float radius, float halfX, float halfZ) const;

    engine::Weak<CoinFieldManager> _field;
    std::shared_ptr<engine::Material> _material;
    std::vector<Patch> _patches;
    std::shared_ptr<engine::Texture2D> _heightfield;
    std::vector<engine::Color> _heightSamples;
    int _revision = -1;
    int _coinCount = 0;
};

} // namespace velmora
