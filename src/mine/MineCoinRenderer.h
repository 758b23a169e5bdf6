#pragma once

#include "mine/MineCoinCandidates.h"
#include "mine/MineSelectionTrigger.h"
#include "mine/MineVisibleCoins.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Graphics.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>

namespace engine {
class Camera;
class ComputeShader;
class GraphicsBuffer;
class Material;
class Mesh;
} // namespace engine

namespace velmora {

class MineCoinField;

/// Draws the mine's coins as single 3D coins over the heap surfaces: the candidates of `MineCoinCandidates`,
/// culled each frame into close and distant coins, either by the "CullCoins" compute program and two indirect
/// draws (where compute is offered and the scene supplies the program and coin material) or on the CPU with
/// instanced draws. It draws itself after all of a frame's updates with its `view` camera once the field has
/// initialised it.
class MineCoinRenderer : public engine::Component {
public:
    /// Default number of candidates at most.
    static constexpr int DefaultBudget = 60000;
    /// Instances per CPU-path draw call.
    static constexpr int BatchSize = 1023;
    /// Slots of the frame's instance block between the starts of two CPU-path draws: the batch rounded up to the
    /// alignment a draw's first instance needs.
    static constexpr int BatchStride = (BatchSize + engine::Graphics::InstanceBufferAlignment - 1) /
                                       engine::Graphics::InstanceBufferAlignment *
                                       engine::Graphics::InstanceBufferAlignment;

    /// Scene authoring: the camera, the culling program (may be null), the GPU close-coin material (may be null),
    /// the CPU close-coin material, and the budget (clamped to 1,024 .. 200,000).
    void Configure(engine::Camera* camera, std::shared_ptr<engine::ComputeShader> compute,
                   std::shared_ptr<engine::Material> coins, std::shared_ptr<engine::Material> fallback, int budget);
    /// Scene authoring: the close and distant coin meshes and the distant-coin materials of both paths; any may be
    /// null (a built 16-sided coin and the close-coin materials stand in).
    void ConfigureArt(std::shared_ptr<engine::Mesh> close, std::shared_ptr<engine::Mesh> distant,
                      std::shared_ptr<engine::Material> lod, std::shared_ptr<engine::Material> lodFallback);

    /// Once, by the field at the end of its build: meshes, material copies and, where possible, the GPU path.
    void Initialize(MineCoinField& field);
    /// Selects when due, culls and draws for `camera`.
    void Render(engine::Camera& camera);
    /// GPU path: reads back the last culling pass's counts into `NearVisible` and `FarVisible`.
    void ReadVisibleCounts();

    /// A flat disc of diameter 1 and thickness 0.08 with `sides` rim faces, its faces perpendicular to y.
    static std::shared_ptr<engine::Mesh> CreateCoinMesh(int sides);

    int CandidateCount() const { return static_cast<int>(_candidates.Instances().size()); }
    int DetailBudget() const { return _detailBudget; }
    /// True on the GPU path.
    bool UsesIndirect() const { return _source != nullptr; }
    const std::shared_ptr<engine::Mesh>& NearMesh() const { return _nearMesh; }
    const std::shared_ptr<engine::Mesh>& FarMesh() const { return _farMesh; }
    int LooseCandidateCount() const { return _candidates.LooseCandidateCount(); }
    /// Coins drawn close and distant (on the GPU path as of the last read-back).
    int NearVisible() const { return _nearVisible; }
    int FarVisible() const { return _farVisible; }
    /// Duration of the last selection (ms).
    double SelectionMilliseconds() const { return _selectionMilliseconds; }

private:
    void Select(engine::Camera& camera, float projection);
    void DrawIndirect(engine::Camera& camera, float projection);
    void DrawInstanced(engine::Camera& camera, float projection);
    std::shared_ptr<engine::GraphicsBuffer> Arguments(const engine::Mesh& mesh) const;
    /// Slots of the instance block that `count` CPU-path instances take in batches.
    static std::size_t BatchSlots(std::size_t count);

    engine::Camera* _view = nullptr;
    std::shared_ptr<engine::ComputeShader> _culling;
    std::shared_ptr<engine::Material> _coinMaterial;
    std::shared_ptr<engine::Material> _fallbackMaterial;
    std::shared_ptr<engine::Material> _lodMaterialSource;
    std::shared_ptr<engine::Material> _lodFallbackSource;
    std::shared_ptr<engine::Mesh> _closeCoin;
    std::shared_ptr<engine::Mesh> _distantCoin;
    int _detailBudget = DefaultBudget;

    MineCoinField* _field = nullptr;
    std::shared_ptr<engine::Mesh> _nearMesh;
    std::shared_ptr<engine::Mesh> _farMesh;
    std::shared_ptr<engine::Material> _material;
    std::shared_ptr<engine::Material> _fallback;
    std::shared_ptr<engine::Material> _lodMaterial;
    std::shared_ptr<engine::Material> _lodFallback;
    std::shared_ptr<engine::ComputeShader> _compute;
    std::shared_ptr<engine::GraphicsBuffer> _source;
    std::shared_ptr<engine::GraphicsBuffer> _near;
    std::shared_ptr<engine::GraphicsBuffer> _far;
    std::shared_ptr<engine::GraphicsBuffer> _nearArgs;
    std::shared_ptr<engine::GraphicsBuffer> _farArgs;
    engine::MaterialPropertyBlock _nearProperties;
    engine::MaterialPropertyBlock _farProperties;
    MineCoinCandidates _candidates;
    MineSelectionTrigger _trigger;
    MineVisibleCoins _visible;
    int _kernel = -1;
    int _nearVisible = 0;
    int _farVisible = 0;
    double _selectionMilliseconds = 0.0;
    engine::Subscription _afterUpdates;
};

} // namespace velmora
