#pragma once

#include "progression/ToolDefinition.h"

#include "coins/SurfaceCoinRenderer.h"

#include "engine/math/Ray.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
struct RaycastHit;
} // namespace engine

namespace velmora {

struct ToolContext;

/// The older heightfield branch: hand pickups and batches of decorative surface coins that fly into the tool before
/// the stock is charged, on landing. Main thread only.
class HeightfieldPickups {
public:
    /// One heightfield use whose surface coins are in flight.
    class SurfacePickupBatch;

    explicit HeightfieldPickups(ToolContext& context);
    ~HeightfieldPickups();
    HeightfieldPickups(const HeightfieldPickups&) = delete;
    HeightfieldPickups& operator=(const HeightfieldPickups&) = delete;

    /// The hands on the heightfield: a loose or burst coin under the aim, else one surface coin along the ray that
    /// flies to the eye and is charged on landing, else one coin straight from the aimed column.
    void UseHands(const engine::Ray& ray, const ToolDefinition& tool);
    /// Every other scoop use on the heightfield: loose coins around the aimed point, then a batch of surface coins
    /// that fly into the tool, the stock charged when the last one lands (or at once when none can fly).
    void UseSurfaceBatch(const engine::Ray& ray, const ToolDefinition& tool);

private:
    SurfacePickupBatch& TakeBatch();
    void ReleaseBatch(SurfacePickupBatch& batch);
    /// Charges the stock for a landed batch and commits or releases its surface coins.
    void ResolveBatch(SurfacePickupBatch& batch);
    SurfaceCoinRenderer* SurfaceCoins() const;
    /// Starts the pickup of the loose or burst coin `hit` found, toward `target`; false when it is neither.
    bool BeginLoosePickup(const engine::RaycastHit& hit, const ToolDefinition& tool, engine::GameObject* target);

    ToolContext& _context;
    /// Every batch made, and those waiting for a use.
    std::vector<std::shared_ptr<SurfacePickupBatch>> _batches;
    std::vector<SurfacePickupBatch*> _batchPool;
    /// Surface coins one batch reserved.
    std::vector<SurfaceCoinRenderer::CoinHit> _reservedCoins;
};

} // namespace velmora
