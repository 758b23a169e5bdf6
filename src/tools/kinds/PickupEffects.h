#pragma once

#include "tools/LightningPath.h"
#include "tools/ProcWidget.h"

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace engine {
struct Color;
class GameObject;
class LineRenderer;
class Stopwatch;
} // namespace engine

namespace velmora {

class ProficiencyParticles;
class WorldProcLabels;
struct PickupEffectStats;
struct ToolContext;

/// What a pickup may set off: the pocket collection that techniques and effects share, the heavy strike with its
/// aftershock, the lightning volleys of a static discharge or the magnet's pulse, which hop from one pile patch to the
/// next and take their coins over several frames within a fixed number of work items and a few milliseconds per
/// frame, the arcs they draw, and the short pop-up labels that announce them.
class PickupEffects {
public:
    /// Labels kept at once.
    static constexpr std::size_t MaximumProcWidgets = 4;
    /// Seconds a label shows after its last change.
    static constexpr float ProcWidgetLifetime = 0.85f;

    /// Paths made once and reused; passive volleys leave the first 16 to the magnet pulse.
    static constexpr int LightningPathCount = 128;
    static constexpr int PassiveLightningFirstPath = 16;
    /// Work items per frame, coins per work item and milliseconds of lightning work per frame.
    static constexpr int LightningWorkLimit = 8;
    static constexpr int LightningCoinsPerWork = 128;
    static constexpr double LightningFrameBudgetMs = 2.5;
    static constexpr int MaximumVisibleArcs = 128;
    /// Seconds between two hops of one path.
    static constexpr float ChainHopDelay = 0.075f;

    explicit PickupEffects(ToolContext& context) : _context(context) {}

    /// Rolls the heavy strike (and its aftershock) after a pickup of `collected` coins at `point` with row `tool`:
    /// the effect coins, which went into the bag.
    int ResolvePickupEffects(const engine::Vector3& point, const ToolDefinition& tool, int collected, float now);
    /// Reserves `budget` (the master-grip limit with `masterGrip`), takes at most that many coins within `radius`
    /// of `point` above the crater floor, flies them to `intake` (the tool's intake when null) and commits.
    int CollectProcPocket(const engine::Vector3& point, const ToolDefinition& tool, float radius, int budget,
                          engine::GameObject* intake, bool excavation, bool masterGrip);
    /// max(1, `budget` x a random factor in 0.85..1.15, rounded half to even).
    static int VaryPassiveBudget(int budget);
    /// The nearest coin-holding layer top (4 cm up) of the pile column under `candidate`, within `range` of `from`,
    /// in clear view of it and not within `spacing` of the first `visitedCount` of `visited`.
    bool TryChainTarget(const engine::Vector3& from, const engine::Vector3& candidate, float range,
                        std::span<const engine::Vector3> visited, engine::Vector3& target, float spacing);
    /// Adds a label, or with a non-zero `id` already listed changes it in place (its pop-in replays only when the
    /// last change is 0.85 s old); a fifth label drops the oldest.
    void ShowProcWidget(std::string text, const engine::Vector3& position, const engine::Color& color, float now,
                        int id);
    const std::vector<ProcWidget>& ProcWidgets() const { return _procWidgets; }
    /// Heavy-strike coins of the last resolution, aftershock included.
    int LastHeavyCoins() const { return _lastHeavyCoins; }
    /// The lowest world height the pocket collection takes coins from, metres: -infinity but while a crater or a
    /// volley's work item collects, each setting it for its collection through a `CraterFloorScope`.
    float& CraterFloor() { return _jackhammerFloor; }
    /// Empties the label list, clears the particles and arcs and restarts the effects' counters.
    void ClearPickupEffects();
    /// The tools' one particle presenter, made on first use as the player's child "Global mastery particles".
    ProficiencyParticles& MasteryParticles();

    // Lightning volleys and their arcs (PickupEffectsLightning.cpp).

    /// Starts a volley at `point` with the effect numbers `effects`; false when no free path or no patch is found.
    bool ScheduleLightning(const engine::Vector3& point, const ToolDefinition& tool, const PickupEffectStats& effects,
                           bool empowered);
    /// Each frame: the arcs age and fade, then the volleys work.
    void TickPickupEffects(float dt);
    /// The volleys' work of one frame, timed on the steady clock.
    void TickLightningPaths(float dt);
    /// The same, timed by `stopwatch`: at most 8 work items and none after 2.5 ms but the first.
    void TickLightningPaths(float dt, engine::Stopwatch& stopwatch);
    /// The next patch of a path from `from`: up to 24 candidates on a spiral within the range.
    bool FindChainPatch(const engine::Vector3& from, float radius, float range, int jump, engine::Vector3& target,
                        float phase, std::span<const engine::Vector3> visited, float spacing);
    /// One arc of nine points from `from` to `to`, gold, empowered violet or plain blue.
    void ShowPickupArc(const engine::Vector3& from, const engine::Vector3& to, bool gold, bool empowered);
    /// A hop's arc and bounce sound.
    void PlayChainArc(const engine::Vector3& from, const engine::Vector3& to, bool empowered);
    const std::array<LightningPath, LightningPathCount>& LightningPaths() const { return _lightningPaths; }
    int LastLightningWorkItems() const { return _lastLightningWorkItems; }
    double LastLightningStepMilliseconds() const { return _lastLightningStepMilliseconds; }

private:
    /// The heavy strike's roll and, on a strike, its coins and aftershock into `_lastHeavyCoins`.
    void RollHeavyStrike(const engine::Vector3& point, const ToolDefinition& tool, const PickupEffectStats& effects,
                         float now);

    ToolContext& _context;
    std::array<LightningPath, LightningPathCount> _lightningPaths{};
    /// Lightning time, seconds; it runs only while the volleys work.
    float _lightningClock = 0.0f;
    int _lightningCursor = 0;
    int _heavyPicks = 0;
    int _chainPicks = 0;
    int _arcCursor = 0;
    float _heavyReady = 0.0f;
    float _chainReady = 0.0f;
    std::array<engine::Weak<engine::LineRenderer>, MaximumVisibleArcs> _pickupArcs{};
    std::array<float, MaximumVisibleArcs> _pickupArcAges{};
    std::array<float, MaximumVisibleArcs> _pickupArcLifetimes{};
    std::array<float, MaximumVisibleArcs> _pickupArcWidths{};
    engine::Weak<WorldProcLabels> _worldProcLabels;
    std::vector<ProcWidget> _procWidgets;
    float _lastProcWidgetAt = -std::numeric_limits<float>::infinity();
    int _nextProcWidgetId = 0;
    int _lastHeavyCoins = 0;
    int _lastLightningWorkItems = 0;
    double _lastLightningStepMilliseconds = 0.0;
    engine::Weak<ProficiencyParticles> _masteryParticles;
    /// Lowest world height the current pocket collection may take coins from; -infinity but during a collection
    /// that sets it.
    float _jackhammerFloor = -std::numeric_limits<float>::infinity();
};

} // namespace velmora
