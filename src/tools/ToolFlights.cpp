/*
 * Sends coins flying to the player, choosing their target, flight time and number by tool. There
 * are two paths: FlySpecialFeedback launches purely cosmetic coins from the recorded poses, while
 * CollectLooseCoins finds real coins nearby and starts their pickup. Both take their flight times
 * from PickupFlightDuration, except that excavations and the cyclone have their own minimum. The
 * cosmetic path counts its launches in a member, so several calls can share one limit.
 */
#include "tools/ToolFlights.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/coins/LooseCoinPickup.h"
#include "tools/coins/PhysicsBurstCoin.h"
#include "tools/coins/PickupFlight.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace velmora {

namespace {

/// The most cosmetic coins one use launches, and the most one magnet use launches.
constexpr int FeedbackLimit = 24;
constexpr int MagnetFeedbackLimit = 8;
/// Magnet coins launched per second of the magnet's interval.
constexpr float MagnetCoinsPerSecond = 48.0f;

} // namespace

ToolFlights::ToolFlights(ToolContext& context) : _context(context) {
    // Makes room for as many poses as the largest number of coins one use launches.
    _granularFeedback.reserve(FeedbackLimit);
}

void ToolFlights::SetCoinPool(CosmeticCoinPool* pool) {
    _coinPool = pool;
}

bool ToolFlights::IsMagnetic(ToolId id) {
    return IsMagneticTool(id);
}

float ToolFlights::PickupFlightDuration(const ToolDefinition& tool) {
    if (tool.id == ToolId::Shovel) {
        return std::max(tool.flightDuration, 0.75f);
    }
    return IsMagnetic(tool.id) ? std::max(tool.flightDuration, 0.9f) : tool.flightDuration;
}

int ToolFlights::PickupFeedbackLimit(const ToolDefinition& tool) {
    if (!IsMagnetic(tool.id)) {
        return FeedbackLimit;
    }
    // Scales the number with the time between uses, so a fast magnet launches fewer coins each
    // time. An effective interval of 0.1 s gives 4.8, rounded up to 5; 0.5 s gives 24, cut to 8.
    const int coins =
        static_cast<int>(std::ceil(std::max(tool.interval, ToolController::MinimumUseInterval) * MagnetCoinsPerSecond));
    return std::clamp(coins, 1, MagnetFeedbackLimit);
}

// The model's intake counts only if this tool is the held one and the intake is active. Otherwise
// the camera's object is the target, and without a camera the result is null.
engine::GameObject* ToolFlights::ToolIntake(ToolId id) const {
    HeldToolDisplay* display = _context.tools.Display();
    if (display != nullptr && _context.tools.CurrentTool().id == id) {
        if (engine::GameObject* intake = display->ActiveIntake(); intake != nullptr && intake->ActiveInHierarchy()) {
            return intake;
        }
    }
    return _context.camera != nullptr ? &_context.camera->GetGameObject() : nullptr;
}

// Only magnetic tools draw coins to their intake; for the others the coins fly to the camera, even
// if the held model has an intake.
engine::GameObject* ToolFlights::PickupIntake(ToolId id) const {
    if (IsMagnetic(id)) {
        return ToolIntake(id);
    }
    return _context.camera != nullptr ? &_context.camera->GetGameObject() : nullptr;
}

void ToolFlights::FlySpecialFeedback(const ToolDefinition& tool, engine::GameObject* target,
                                     const std::optional<engine::Vector3>& excavationCenter) {
    CosmeticCoinPool* pool = _coinPool.Get();
    if (pool == nullptr) {
        return;
    }
    // An excavation gets the full 24 coins, even with a magnetic tool.
    const int limit = excavationCenter ? FeedbackLimit : PickupFeedbackLimit(tool);
    float duration = tool.flightDuration;
    if (excavationCenter) {
        duration = std::max(duration, 0.85f);
    } else if (tool.id == ToolId::Cyclone) {
        duration = std::max(duration, 0.65f);
    } else {
        duration = PickupFlightDuration(tool);
    }
    for (const GranularCoinPose& pose : _granularFeedback) {
        // The count is not reset here, so earlier launches use up part of the limit. A coin the
        // pool refuses is not counted, and the next pose is tried.
        if (_specialVisuals >= limit) {
            return;
        }
        if (pool->FlyCoin(pose.Position, pose.Rotation, target, tool.id, duration, {}, tool.id == ToolId::Cyclone,
                          std::nullopt, excavationCenter)) {
            ++_specialVisuals;
        }
    }
}

bool ToolFlights::ClearPath(const engine::Vector3& from, const engine::Vector3& to) {
    const float distance = engine::Vec3::Distance(from, to);
    // Points less than 1 cm apart count as clear, which also avoids casting a ray without a
    // direction.
    if (distance * distance < 1e-4f) {
        return true;
    }
    // The cast stops 2 cm short, so a surface right at the target does not block it. For distances
    // between 1 and 2 cm the length is held at 0.
    engine::RaycastHit blocker;
    return !_context.casts->CastCoinBlocker(_context.Body(), engine::Ray(from, to - from),
                                            std::max(distance - 0.02f, 0.0f), blocker);
}

// Returns how many coins began their pickup, never more than `maximumCoins`. The search writes
// into a reused buffer, whose size limits how many colliders one call can look at.
int ToolFlights::CollectLooseCoins(const engine::Vector3& center, float radius, const ToolDefinition& tool,
                                   int maximumCoins) {
    if (_context.camera == nullptr || maximumCoins <= 0) {
        return 0;
    }
    const std::size_t found =
        engine::Physics::OverlapSphere(center, radius, std::span(_nearbyColliders), engine::Physics::AllLayers,
                                       engine::QueryTriggerInteraction::Ignore);
    // Sight is tested from the camera and not from the sphere's centre, so a coin inside the
    // radius but hidden from the player stays where it is.
    const engine::Vector3 eye = _context.camera->GetTransform().Position();
    engine::GameObject* intake = PickupIntake(tool.id);
    const float duration = PickupFlightDuration(tool);
    int taken = 0;
    for (std::size_t k = 0; k < found && taken < maximumCoins; ++k) {
        engine::Collider* collider = _nearbyColliders[k];
        engine::GameObject& object = collider->GetGameObject();
        auto* loose = object.GetComponent<LooseCoinPickup>();
        auto* burst = object.GetComponent<PhysicsBurstCoin>();
        // The components are checked first, so no ray is spent on colliders that are not coins.
        if ((loose == nullptr && burst == nullptr) || !ClearPath(eye, collider->WorldBounds().center)) {
            continue;
        }
        // A coin counts only if it accepts the pickup. When the loose component refuses, a burst
        // component on the same object still gets its turn, but one collider adds at most one.
        if (loose != nullptr && loose->BeginPickup(intake, _context.coins, tool.id, duration)) {
            ++taken;
        } else if (burst != nullptr &&
                   burst->BeginPickup(intake, _context.coinField, _context.coins, tool.id, duration)) {
            ++taken;
        }
    }
    return taken;
}

} // namespace velmora
