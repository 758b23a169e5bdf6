#pragma once

#include "coins/GranularCoinPose.h"
#include "progression/ToolDefinition.h"

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <array>
#include <optional>
#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace velmora {

class CosmeticCoinPool;
struct ToolContext;

/// The cosmetic flights of a use, the intakes coins fly into, and the loose and burst coins a use picks up on the
/// way: the poses of the last extraction fly from the pile into the tool or the eye, at most a use's feedback limit,
/// while loose and burst coins are credited when their own flights land. Main thread only.
class ToolFlights {
public:
    explicit ToolFlights(ToolContext& context);

    /// Wiring by the composition root: the flying coins that show scooped coins entering the tool (null: none).
    void SetCoinPool(CosmeticCoinPool* pool);
    /// The flying coins, or null.
    CosmeticCoinPool* CoinPool() const { return _coinPool.Get(); }
    /// Cosmetic flights from the poses of the last extraction into `target`, at most the use's feedback limit (24
    /// with an excavation centre) in total over the use; nothing without a coin pool.
    void FlySpecialFeedback(const ToolDefinition& tool, engine::GameObject* target,
                            const std::optional<engine::Vector3>& excavationCenter = std::nullopt);
    /// Starts the pickup of the loose and burst coins within `radius` metres of `center` that the eye sees, at most
    /// `maximumCoins`; they are credited when their flights land. Returns how many started.
    int CollectLooseCoins(const engine::Vector3& center, float radius, const ToolDefinition& tool, int maximumCoins);
    /// Nothing but coins and fixtures lies between the two points.
    bool ClearPath(const engine::Vector3& from, const engine::Vector3& to);
    /// Where collected coins fly: the held model's intake when tool `id` is held and shows one, else the camera.
    engine::GameObject* ToolIntake(ToolId id) const;
    /// Where loose and burst coins fly: the tool's intake for the magnets, the camera (the eye) otherwise.
    engine::GameObject* PickupIntake(ToolId id) const;
    /// Cosmetic coins one use may launch: for the magnets ceil(max(interval, 0.02) x 48) within 1..8, else 24.
    static int PickupFeedbackLimit(const ToolDefinition& tool);
    /// The row's flight time raised to 0.75 s for the shovel and 0.9 s for the magnets, seconds.
    static float PickupFlightDuration(const ToolDefinition& tool);
    /// The magnet and the tiny magnet.
    static bool IsMagnetic(ToolId id);
    /// Starts the cosmetic flight count of a new use: the next `FlySpecialFeedback` may launch the whole limit again.
    void StartUseFeedback() { _specialVisuals = 0; }
    /// Poses of the coins the last extraction removed, which `FlySpecialFeedback` launches; every extraction
    /// refills it.
    std::vector<GranularCoinPose>& GranularFeedback() { return _granularFeedback; }

private:
    ToolContext& _context;
    /// Poses of the coins the last extraction removed.
    std::vector<GranularCoinPose> _granularFeedback;
    /// Cosmetic coins launched by the current use.
    int _specialVisuals = 0;
    /// Colliders of one loose-coin overlap.
    std::array<engine::Collider*, 128> _nearbyColliders{};
    engine::Weak<CosmeticCoinPool> _coinPool;
};

} // namespace velmora
