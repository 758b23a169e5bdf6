// Lightning volleys: a static discharge after a pickup, or the magnet's pulse, sends paths that hop from one pile
// patch to the next and take their coins over several frames, within a fixed number of work items and a few
// milliseconds per frame; each hop draws an arc.
#include "tools/kinds/PickupEffects.h"

#include "tools/CraterFloorScope.h"
#include "tools/ToolController.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/ProficiencyParticles.h"

#include "coins/CoinFieldManager.h"
#include "presentation/audio/GameAudio.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/Stopwatch.h"
#include "engine/core/Transform.h"
#include "engine/io/InvariantFormat.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace velmora {

namespace {

// With nine points, point 4 lies exactly halfway along the arc, where both the lift and the
// sideways jitter have their full weight.
constexpr int ArcPoints = 9;
// Four rounds of the six distances that FindChainPatch steps through.
constexpr int PatchCandidates = 24;
/// Seconds between the starts of a volley's paths.
constexpr float PathStagger = 0.045f;
const engine::Color EmpoweredLabelColor{0.85f, 0.45f, 1.0f, 1.0f};
const engine::Color PassiveLabelColor{0.4f, 0.93f, 1.0f, 1.0f};

} // namespace

// All or nothing: every fork must have a free path and at least one patch must be in reach before
// any path is claimed, so a false return leaves the path table and the widget numbers untouched.
bool PickupEffects::ScheduleLightning(const engine::Vector3& point, const ToolDefinition& tool,
                                      const PickupEffectStats& effects, bool empowered) {
    const int coins = empowered ? effects.ChainCoins : VaryPassiveBudget(effects.ChainCoins);
    const int first = empowered ? 0 : PassiveLightningFirstPath;
    // Capped by the coin budget, so that a small budget is not spread over more paths than it has
    // coins.
    const int forks = std::min(effects.ChainForks, effects.ChainCoins);
    const auto free = std::count_if(_lightningPaths.begin() + first, _lightningPaths.end(),
                                    [](const LightningPath& path) { return !path.Active; });
    if (forks <= 0 || free < forks) {
        return false;
    }
    const float spacing = _context.run != nullptr && _context.run->Tools().SuperconductorUnlocked() ? 1.5f : 0.65f;
    bool found = false;
    engine::Vector3 probe;
    // Tries the same directions the paths will get and stops at the first hit. The probe's patch
    // is thrown away: each path searches again when its turn comes, as the pile may have changed
    // by then.
    for (int fork = 0; fork < forks && !found; ++fork) {
        const float phase = static_cast<float>(fork) * 2.0f * engine::Mathf::PI / static_cast<float>(forks);
        found = FindChainPatch(point, effects.ChainRadius, effects.ChainRange, 0, probe, phase, {}, spacing);
    }
    if (!found) {
        return false;
    }
    // Shared by all forks, so their coins add up under one label. The number is incremented before
    // use, which gives each volley a label of its own that later hits change in place.
    auto volley = std::make_shared<LightningVolley>();
    volley->WidgetId = ++_nextProcWidgetId;
    volley->Origin = point;
    int jumps = effects.ChainJumps;
    const float carryOn = _context.run != nullptr ? _context.run->Tools().ChainContinueChance() : 0.0f;
    // Each lucky roll adds one hop and the first miss ends the run. With a chance of 0.5, two hops
    // become at least three half of the time and at least four a quarter of the time. The cap
    // matters because the hop number indexes Visited.
    while (jumps < LightningPath::MaximumJumps && engine::Random::Value() < carryOn) {
        ++jumps;
    }
    jumps = std::min(jumps, LightningPath::MaximumJumps);
    int started = 0;
    for (int index = first; index < LightningPathCount && started < forks; ++index) {
        LightningPath& path = _lightningPaths[static_cast<std::size_t>(index)];
        if (path.Active) {
            continue;
        }
        path.Volley = volley;
        path.Empowered = empowered;
        path.Active = true;
        path.HasTarget = false;
        path.HitShown = false;
        path.From = point;
        path.Tool = tool;
        path.Radius = effects.ChainRadius;
        path.Range = effects.ChainRange;
        // When the last heavy strike took coins, the first hop reaches at least 9 m; later hops
        // fall back to the normal range.
        path.FirstRange = _lastHeavyCoins > 0 ? std::max(effects.ChainRange, 9.0f) : effects.ChainRange;
        // Spreads the forks evenly round the circle: four forks start at 0, 90, 180 and 270
        // degrees.
        path.Phase = static_cast<float>(started) * 2.0f * engine::Mathf::PI / static_cast<float>(forks);
        path.Spacing = spacing;
        // The stagger is measured on the lightning clock, so the third path becomes ready 0.09 s
        // of lightning time after the first.
        path.Ready = _lightningClock + PathStagger * static_cast<float>(started);
        // Remembers the floor in force now, because the path collects in later frames, when the
        // member may hold another value.
        path.MinimumY = _jackhammerFloor;
        path.Jump = 0;
        path.Jumps = jumps;
        // The remainder goes to the first paths, one coin each: 10 coins over 4 forks give 3, 3, 2
        // and 2. This is a budget per patch, since it is refilled at each new target.
        path.Budget = coins / forks + (started < coins % forks ? 1 : 0);
        path.Remaining = 0;
        ++started;
    }
    return true;
}

// Arcs age before the volleys work, so an arc drawn this frame starts at its full width. They keep
// fading when the volleys have nothing to do or may not run.
void PickupEffects::TickPickupEffects(float dt) {
    for (std::size_t slot = 0; slot < _pickupArcs.size(); ++slot) {
        engine::LineRenderer* arc = _pickupArcs[slot].Get();
        if (arc == nullptr || !arc->Enabled()) {
            continue;
        }
        _pickupArcAges[slot] += dt;
        const float t = engine::Mathf::Clamp01(_pickupArcAges[slot] / std::max(_pickupArcLifetimes[slot], 1e-4f));
        // Narrows in a straight line towards 0.004: a plain arc of width 0.065 is 0.0345 wide
        // halfway through its life.
        arc->SetWidthMultiplier(_pickupArcWidths[slot] + (0.004f - _pickupArcWidths[slot]) * t);
        if (_pickupArcAges[slot] >= _pickupArcLifetimes[slot]) {
            arc->SetEnabled(false);
        }
    }
    TickLightningPaths(dt);
}

void PickupEffects::TickLightningPaths(float dt) {
    engine::Stopwatch stopwatch;
    TickLightningPaths(dt, stopwatch);
}

// Visits the path table as a ring and gives each ready path at most one work item per frame. A
// path is either looking for a patch or still emptying one, and HasTarget tells which.
void PickupEffects::TickLightningPaths(float dt, engine::Stopwatch& stopwatch) {
    _lastLightningWorkItems = 0;
    _lastLightningStepMilliseconds = 0.0;
    if (dt <= 0.0f || _context.run == nullptr) {
        return;
    }
    // A full bag ends every path, the magnet's included, rather than pausing them. A zero time
    // step, by contrast, leaves them as they are.
    if (_context.run->IsCarryFull()) {
        for (LightningPath& path : _lightningPaths) {
            path.Active = false;
        }
        return;
    }
    _lightningClock += dt;
    stopwatch.Restart();
    for (int step = 0; step < LightningPathCount; ++step) {
        // The time is checked between items, so a slow item can overrun the budget. The first item
        // is exempt, which guarantees progress even on a slow machine.
        if (_lastLightningWorkItems >= LightningWorkLimit ||
            (_lastLightningWorkItems > 0 && stopwatch.ElapsedMilliseconds() >= LightningFrameBudgetMs)) {
            break;
        }
        LightningPath& path = _lightningPaths[static_cast<std::size_t>(_lightningCursor)];
        // The cursor survives the frame, so the next one resumes behind the last path looked at
        // and low indices cannot starve the others.
        _lightningCursor = (_lightningCursor + 1) % LightningPathCount;
        if (!path.Active || path.Ready > _lightningClock) {
            continue;
        }
        // Counted before the search, because looking for a patch costs time even when none is
        // found.
        ++_lastLightningWorkItems;
        if (!path.HasTarget) {
            // Jump is also the number of patches already emptied, so this covers just the filled
            // entries.
            const std::span<const engine::Vector3> visited(path.Visited.data(), static_cast<std::size_t>(path.Jump));
            if (!FindChainPatch(path.From, path.Radius, path.Jump == 0 ? path.FirstRange : path.Range, path.Jump,
                                path.Target, path.Phase, visited, path.Spacing)) {
                path.Active = false;
                continue;
            }
            path.HasTarget = true;
            path.HitShown = false;
            path.Remaining = path.Budget;
        }
        // Large budgets are split over several items: 300 coins are taken as 128, 128 and 44, with
        // the path staying on its target in between.
        const int work = std::min(path.Remaining, LightningCoinsPerWork);
        _context.tools.Flights().StartUseFeedback();
        int taken = 0;
        {
            const CraterFloorScope floor(_jackhammerFloor, path.MinimumY);
            taken = CollectProcPocket(path.Target, path.Tool, path.Radius, work, nullptr, false, false);
        }
        if (taken >= 1) {
            // The arc waits for the first coin and is drawn once per patch, not once per work
            // item.
            if (!path.HitShown) {
                path.HitShown = true;
                PlayChainArc(path.From, path.Target, path.Empowered);
            }
            path.Volley->Coins += taken;
            ShowProcWidget(engine::Invariant::Format(path.Empowered ? "MAGNET PULSE\n+{0:N0}" : "LIGHTNING\n+{0:N0}",
                                                     path.Volley->Coins),
                           path.Volley->Origin, path.Empowered ? EmpoweredLabelColor : PassiveLabelColor,
                           _context.Now(), path.Volley->WidgetId);
            path.Remaining -= taken;
        }
        // HitShown still false means that this patch gave nothing at all, which ends the path
        // instead of sending it on.
        if (!path.HitShown || _context.run->IsCarryFull()) {
            path.Active = false;
        } else if (path.Remaining < 1 || taken < work) {
            // The patch must be stored before Jump rises, since Jump is its index. With three
            // hops, entries 0, 1 and 2 are filled and the path ends as Jump reaches 3.
            path.Visited[static_cast<std::size_t>(path.Jump)] = path.Target;
            ++path.Jump;
            path.HasTarget = false;
            path.From = path.Target;
            path.Active = path.Jump < path.Jumps;
            path.Ready = _lightningClock + ChainHopDelay;
        }
        _lastLightningStepMilliseconds = stopwatch.ElapsedMilliseconds();
    }
    _lastLightningStepMilliseconds = stopwatch.ElapsedMilliseconds();
}

bool PickupEffects::FindChainPatch(const engine::Vector3& from, float radius, float range, int jump,
                                   engine::Vector3& target, float phase, std::span<const engine::Vector3> visited,
                                   float spacing) {
    const float inner = std::max(radius, 0.5f);
    for (int i = 0; i < PatchCandidates; ++i) {
        const float f = engine::Mathf::Clamp01(static_cast<float>(i % 6) / 5.0f);
        // Steps from the inner radius out to 85% of the range. Radius 1 and range 6 give 1, 1.82,
        // 2.64, 3.46, 4.28 and 5.1 m, then start over.
        const float distance = inner + (range * 0.85f - inner) * f;
        // Each candidate turns about 137.5 degrees further, so repeated distances point in new
        // directions. The hop number and the phase rotate the whole pattern, keeping hops and
        // forks apart.
        const float angle = static_cast<float>(jump) * 1.618f + static_cast<float>(i) * 2.399963f + phase;
        const engine::Vector3 candidate = from + engine::Vector3{std::cos(angle), 0.0f, std::sin(angle)} * distance;
        if (TryChainTarget(from, candidate, range, visited, target, spacing)) {
            return true;
        }
    }
    target = engine::Vec3::Zero;
    return false;
}

void PickupEffects::ShowPickupArc(const engine::Vector3& from, const engine::Vector3& to, bool gold, bool empowered) {
    // Slots are handed out in a ring: when all have been used, the oldest arc is taken over, even
    // if it is still visible.
    const int slot = _arcCursor;
    _arcCursor = (_arcCursor + 1) % MaximumVisibleArcs;
    auto& handle = _pickupArcs[static_cast<std::size_t>(slot)];
    // A line is made on the first use of its slot, and again if the old one has been destroyed,
    // which empties the weak handle.
    if (!handle) {
        engine::LineRenderer& created = _context.tools.Effects().EffectLine("Pickup lightning", ArcPoints, 0.045f);
        created.GetGameObject().SetParent(&_context.Player(), true);
        handle = engine::Weak<engine::LineRenderer>(created);
    }
    engine::LineRenderer& arc = *handle;
    const auto index = static_cast<std::size_t>(slot);
    _pickupArcAges[index] = 0.0f;
    _pickupArcLifetimes[index] = empowered ? 0.24f : (gold ? 0.32f : 0.14f);
    _pickupArcWidths[index] = empowered ? 0.2f : (gold ? 0.09f : 0.065f);
    arc.SetWidthMultiplier(_pickupArcWidths[index]);
    arc.SetEnabled(true);
    _context.tools.Effects().TintLine(
        arc, empowered ? engine::Color{1.4f, 0.35f, 2.0f, 1.0f}
                       : (gold ? engine::Color{1.0f, 0.68f, 0.12f, 1.0f} : engine::Color{0.35f, 0.95f, 1.0f, 1.0f}));
    const engine::Vector3 span = to - from;
    const engine::Vector3 cross = glm::cross(span, engine::Vec3::Up);
    // A vertical arc has no sideways direction; zero drops the jitter there instead of normalizing
    // a null vector.
    const engine::Vector3 side =
        engine::Vec3::SqrMagnitude(cross) > 1e-10f ? engine::Vec3::Normalize(cross) : engine::Vec3::Zero;
    const float length = engine::Vec3::Magnitude(span);
    // Height grows with length between two limits: over 5 m a gold arc rises 1.1 m, while a plain
    // one would rise 0.5 m and is held at 0.45 m.
    const float height = gold ? std::clamp(length * 0.22f, 0.45f, 1.5f) : std::clamp(length * 0.1f, 0.12f, 0.45f);
    for (int k = 0; k < ArcPoints; ++k) {
        const float f = static_cast<float>(k) / static_cast<float>(ArcPoints - 1);
        // Zero at both ends and one in the middle, so lift and jitter vanish at the end points,
        // which sit 0.12 above `from` and `to`. The slot number in the jitter gives neighbouring
        // arcs different shapes.
        const float g = std::sin(f * engine::Mathf::PI);
        arc.SetPosition(k, from + span * f + engine::Vec3::Up * (height * g + 0.12f) +
                               side * std::sin(static_cast<float>(k) * 7.13f + static_cast<float>(slot)) * g * 0.32f);
    }
}

void PickupEffects::PlayChainArc(const engine::Vector3& from, const engine::Vector3& to, bool empowered) {
    ShowPickupArc(from, to, false, empowered);
    MasteryParticles().LightningContact(to, empowered);
    if (_context.audio != nullptr) {
        _context.audio->PlayLightningBounce(to);
    }
}

} // namespace velmora
