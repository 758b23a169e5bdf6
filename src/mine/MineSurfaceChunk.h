#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"
#include "engine/physics/PreparedTriangleMesh.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Material;
class Mesh;
class MeshCollider;
class MeshRenderer;
} // namespace engine

namespace velmora {

class MineCoinField;
class MinePileModel;

/// The surface of one block of up to 8 x 8 mine cells, built from their stack heights: drawn with the field's
/// surface material and used as its collider, so the player walks on the heaps and the aim can hit them. Stacks of
/// 1 to 3 coins (loose cells) get no surface. The chunk's object carries the mesh filter, renderer and collider it
/// adds in `Configure`.
class MineSurfaceChunk : public engine::Component {
public:
    /// Called once by the field's build: sets `Field` and `Cells` (ascending model indices), adds and sets up the
    /// mesh, renderer (no shadows) and collider, then builds them with `Refresh`. `field` may be null for a chunk
    /// that reads `model` on its own; both must outlive the chunk.
    void Configure(MineCoinField* field, const MinePileModel& model, std::vector<int> cells,
                   std::shared_ptr<engine::Material> material);
    /// Rebuilds mesh, collider and `WorldBounds` from the current stacks and counts the rebuild in `Revision`:
    /// `Build`, then `Apply`.
    void Refresh();
    /// Makes the surface from the current stacks: the mesh, its `WorldBounds` and the collider's prepared triangles
    /// with their query tree. It touches nothing but this chunk and its own mesh, so chunks may build on worker
    /// threads at once while the model and transforms stay unchanged and nothing draws.
    void Build();
    /// Main thread, after `Build`: hands the prepared triangles to the collider, switches renderer and collider on
    /// or off with the surface, and counts the rebuild in `Revision`.
    void Apply();
    /// Tells the surface shader ("_CoinCoverage" 1 or 0) whether coin instances are drawn over this chunk; an
    /// unchanged value touches nothing.
    void SetCoinCoverage(bool covered);

    MineCoinField* Field() const { return _field; }
    const std::vector<int>& Cells() const { return _cells; }
    /// Rebuilds so far.
    int Revision() const { return _revision; }
    /// World box of every cell of the chunk, floor to top, with a margin.
    const engine::Bounds& WorldBounds() const { return _worldBounds; }
    bool HasCoinCoverage() const { return _hasCoinCoverage; }
    const std::shared_ptr<engine::Mesh>& SurfaceMesh() const { return _mesh; }

private:
    /// The surface height at corner 0 .. 3 of `cell` (-x -z, -x +z, +x +z, +x -z): the mean of the stack tops around
    /// it on the same floor as `floor`.
    float Corner(int cell, int corner, float floor) const;
    void AddCell(int cell, const engine::Matrix4x4& worldToLocal);

    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vector3> _vertices;
    std::vector<std::uint32_t> _indices;
    /// The collider's triangles from the last `Build`, until `Apply` hands them over.
    std::optional<engine::PreparedTriangleMesh> _collision;
    bool _hasSurface = false;
    engine::MaterialPropertyBlock _coverage;
    engine::MeshRenderer* _renderer = nullptr;
    engine::MeshCollider* _collider = nullptr;
    const MinePileModel* _model = nullptr;
    MineCoinField* _field = nullptr;
    std::vector<int> _cells;
    int _revision = 0;
    engine::Bounds _worldBounds;
    // Read by every coin selection, beside the revision and bounds.
    bool _hasCoinCoverage = false;
    bool _hasCoverageBlock = false;
};

} // namespace velmora
