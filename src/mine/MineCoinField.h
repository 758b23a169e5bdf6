#pragma once

#include "mine/MineCoinPose.h"
#include "mine/MinePileModel.h"
#include "mine/MineScatterSettings.h"

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Material;
} // namespace engine

namespace velmora {

class MineCoinDeposit;
class MineCoinRenderer;
class MineSurfaceChunk;

/// The mine's coin world as a scene component: at start it samples the authored deposits over the static
/// geometry into support cells, adds the loose scatter, builds the coin model of exactly 1,000,000 coins and
/// settles it, and makes one surface chunk per 8 x 8 cells. Each frame it relaxes the stacks at 30 steps a second
/// of game time and rebuilds the surfaces around changed cells; it answers the crosshair's coin target and takes
/// the coins the hand extracts. Main thread only.
class MineCoinField : public engine::Component {
public:
    /// Cells per chunk side.
    static constexpr int ChunkSize = 8;
    /// Stacks of 1 to this many coins are loose: drawn as single coins, with no surface.
    static constexpr int LooseLayers = 3;
    /// Coins the mine holds.
    static constexpr int Inventory = 1000000;
    /// Relaxation step of game time (s), cells per step, and the most time owed.
    static constexpr float StepSeconds = 1.0f / 30.0f;
    static constexpr int StepBudget = 8192;
    static constexpr float MostOwedSeconds = 0.1f;
    /// Real time between surface refreshes (s).
    static constexpr float SurfaceInterval = 0.08f;
    /// Poses `Collect` and `ExtractAt` report at most.
    static constexpr int MostFeedback = 24;

    /// Scene authoring: the deposits, the root of the static geometry, the heap surface material and the optional
    /// coin renderer (initialised after the build). None is owned.
    void Configure(std::vector<MineCoinDeposit*> deposits, engine::GameObject* staticGeometry,
                   std::shared_ptr<engine::Material> surface, MineCoinRenderer* renderer);
    /// Grid spacing and coin height (m); scene data, defaults 0.2 and 0.026.
    void ConfigureGrid(float pitch, float rise);
    /// The loose-coin scatter; scene data.
    MineScatterSettings& Scatter() { return _scatter; }

    /// Builds everything once; nothing when built. Throws std::logic_error ("The Mine requires authored deposits,
    /// geometry, and its own surface material." or "Mine deposits require unique stable IDs.") or the model's
    /// std::invalid_argument, leaving the field unbuilt.
    void Initialize();
    /// Relaxes and refreshes for one frame of `scaledSeconds` game time at `unscaledTime` (s); the frame's update.
    void Tick(float scaledSeconds, double unscaledTime);
    /// Rebuilds the chunks around the model's changed cells, or every chunk with `force`.
    void RefreshSurfaces(bool force);

    /// True when the stack of `cell` holds 1 to `LooseLayers` coins.
    bool IsLooseCell(int cell) const;
    /// Whether the ray hits, within `reach` (m), a pickable surface with a non-empty stack top within `radius` (m)
    /// of the hit point.
    bool HasCoinTarget(const engine::Ray& ray, float reach, float radius) const;
    /// Aims along the ray and takes up to `maximum` coins around the hit point; `feedback` gets the poses of the
    /// first 24. Returns the number taken (0 when nothing is aimed at or reachable).
    int Collect(const engine::Ray& ray, float reach, float radius, int maximum, std::vector<MineCoinPose>& feedback);
    /// Takes up to `maximum` top coins around `point` in rings, nearest stacks first; with an `eye`, only stacks
    /// whose top is within `reach` of it and in its sight. Builds the field first when needed; a field whose build
    /// fails logs the error and takes nothing.
    int ExtractAt(const engine::Vector3& point, float radius, int maximum, std::vector<MineCoinPose>& feedback,
                  std::optional<engine::Vector3> eye = std::nullopt, float reach = 0.0f);

    /// The coin model; null until the build succeeds.
    MinePileModel* Model() const { return _model.get(); }
    const std::vector<MineSurfaceChunk*>& Chunks() const { return _chunks; }
    int DepositCount() const { return static_cast<int>(_deposits.size()); }
    /// Bounds of all surfaces, grown for the coins.
    const engine::Bounds& WorldBounds() const { return _worldBounds; }
    /// Loose coins the scatter placed (part of the million).
    int InitialScatterCoins() const { return _initialScatterCoins; }
    /// Game time owed to relaxation (s).
    float StepSecondsOwed() const { return _step; }

    void Start() override;
    void Update() override;

private:
    using ChunkKey = std::pair<int, int>;
    /// Chunks that the 3 x 3 grid points around one cell can touch (8-cell chunks: at most 2 x 2).
    static constexpr int ChunksPerCell = 4;

    static ChunkKey KeyOf(engine::Vector2Int grid);
    bool TryTarget(const engine::Ray& ray, float reach, engine::RaycastHit& hit) const;
    void RefreshSurfacesAt(bool force, double unscaledTime);
    std::vector<MineCellSeed> SampleCells(std::span<engine::Collider* const> supports);
    void BuildChunks();

    std::vector<MineCoinDeposit*> _deposits;
    engine::GameObject* _geometry = nullptr;
    std::shared_ptr<engine::Material> _surfaceMaterial;
    float _pitch = 0.2f;
    float _rise = 0.026f;
    MineCoinRenderer* _coinRenderer = nullptr;
    MineScatterSettings _scatter;
    std::unordered_set<const engine::Collider*> _supports;
    std::vector<MineSurfaceChunk*> _chunks;
    /// Per cell, the indices of the (at most four) chunks its change rebuilds, -1 for none.
    std::vector<int> _cellChunks;
    /// Per chunk, the number of the last refresh that marked it among `_dirtyChunks`.
    std::vector<unsigned> _chunkMarks;
    unsigned _refreshes = 0;
    std::vector<int> _dirtyCells;
    std::vector<MineSurfaceChunk*> _dirtyChunks;
    std::vector<std::pair<int, float>> _candidates;
    std::shared_ptr<engine::Material> _surface;
    float _step = 0.0f;
    double _nextSurface = 0.0;
    std::unique_ptr<MinePileModel> _model;
    engine::Bounds _worldBounds;
    int _initialScatterCoins = 0;
};

} // namespace velmora
