#pragma once

#include "coins/GranularCoinPileSettings.h"
#include "coins/GranularPileDrawingSlots.h"
#include "coins/PilePatchInstances.h"
#include "coins/PileRenderBatch.h"
#include "coins/PileRenderInstance.h"

#include "engine/math/Frustum.h"
#include "engine/math/Matrix.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Camera;
}

namespace velmora {

class GranularPileModel;

/// What the granular pile draws: the instance and batch lists built from the model's poses by
/// `BuildPileInstances`, the record of what they were built for (so they are rebuilt only when the poses, the pile's
/// placement, the coin scale, the mesh angles or the mesh changed), and the instanced draw of the batches with the
/// phones' quality levels. Owned by the pile component; main thread only.
class GranularPileDrawing {
public:
    /// The preference that holds the phone quality level (0 lowest .. 2 highest), read on phones only.
    static constexpr const char* QualityPreference = "mobile.quality";

    /// Makes room for 256 batches; the column marks are sized by the first refresh.
    void Allocate();
    /// Empties the lists and forgets what they were built for (the pile's shutdown).
    void Release();

    /// Brings the lists up to date with `model` placed by `localToWorld` (the pile's local-to-world matrix) and
    /// `worldRotation`, drawn with the coin mesh, scale and mesh angles of `settings`: snaps stale poses first, then
    /// rebuilds unless nothing the lists depend on changed, writing to device memory only the patches whose drawn
    /// coins changed. Returns whether it rebuilt.
    bool Refresh(GranularPileModel& model, const engine::Matrix4x4& localToWorld,
                 const engine::Quaternion& worldRotation, const GranularCoinPileSettings& settings);

    /// Draws the current batches for `camera` (for every camera when null) on object layer `layer`, one instanced
    /// draw per batch with `settings`' coin material, casting no shadows, from the matrices the last rebuild left in
    /// device memory (nothing is copied per frame). With a viewing camera (`camera`, else the main camera) each
    /// batch takes the coarsest coin mesh its distance allows (`CoinDetail`); on phones the stored quality level
    /// picks the lower-detail meshes instead (`MobileCoinGeometry`) and, at level 0 with a single viewing camera,
    /// skips batches outside its view.
    /// Draws nothing without a coin mesh or material. Sets `RenderedInstances` and `RenderedBatches`.
    void Draw(engine::Camera* camera, int layer, const GranularCoinPileSettings& settings);

    /// The drawn coins, sorted by group, and the batches over them. The coins are kept per patch and joined into
    /// one list only when asked for, once per build.
    std::span<const PileRenderInstance> Instances() const;
    std::span<const PileRenderBatch> Batches() const { return _batches; }
    /// Coins and batches submitted by the last `Draw`.
    int RenderedInstances() const { return _renderedInstances; }
    int RenderedBatches() const { return _renderedBatches; }

private:
    bool IsCurrent(const GranularPileModel& model, const engine::Matrix4x4& localToWorld,
                   const GranularCoinPileSettings& settings) const;

    // The patches' coins as one list, joined on demand; only tests and figures read it.
    mutable std::vector<PileRenderInstance> _joined;
    mutable bool _joinedCurrent = false;
    std::vector<PileRenderBatch> _batches;
    std::vector<PilePatchInstances> _patches;
    // Per column, whether the model posed it again since the last build.
    std::vector<std::uint8_t> _changedColumns;
    GranularPileDrawingSlots _slots;
    const GranularPileModel* _renderModel = nullptr;
    int _renderRevision = -1;
    engine::Matrix4x4 _renderTransform{1.0f};
    engine::Quaternion _renderRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vector3 _renderScale{0.0f};
    engine::Vector3 _renderEuler{0.0f};
    std::shared_ptr<engine::Mesh> _renderMesh;
    engine::FrustumPlanes _frustum{};
    int _renderedInstances = 0;
    int _renderedBatches = 0;
};

} // namespace velmora
