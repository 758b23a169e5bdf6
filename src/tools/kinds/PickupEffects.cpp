/*
 * Rolls the bonus effects that follow a successful pickup and takes the heavy strike's coins by
 * reserving bag space, extracting from the pile and landing what came out. ResolvePickupEffects
 * drives a heavy strike with its possible aftershock, then lightning, then a label. Both rolls
 * work alike: a counter grows with each eligible pickup outside recovery and makes the effect due
 * once it reaches the guarantee. Particles and labels are created on first use, and
 * ClearPickupEffects returns counters, timers and visuals to their starting state.
 */
#include "tools/kinds/PickupEffects.h"

#include "tools/ToolController.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/ProficiencyParticles.h"
#include "tools/visuals/WorldProcLabels.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/InvariantFormat.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace velmora {

namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
/// Shortest gap between two effect labels, seconds.
constexpr float EffectLabelGap = 0.3f;
const engine::Color HeavyLabelColor{1.0f, 0.79f, 0.31f, 1.0f};

} // namespace

// Bag space is held before the pile is touched, so coins are not removed without room for them.
// The result is what Land reports, which can be less than the budget.
int PickupEffects::CollectProcPocket(const engine::Vector3& point, const ToolDefinition& tool, float radius, int budget,
                                     engine::GameObject* intake, bool excavation, bool masterGrip) {
    if (_context.run == nullptr || _context.coinField == nullptr) {
        return 0;
    }
    CarryReservation carry = masterGrip ? _context.coins.ReserveTwoHanded(budget) : _context.coins.Reserve(budget);
    if (!carry) {
        return 0;
    }
    // The pile is asked for the space actually reserved, not for the budget.
    const int removed = _context.coinField->ExtractGranular(point, radius, carry.Reserved(),
                                                            _context.tools.Flights().GranularFeedback(), false,
                                                            _jackhammerFloor, std::nullopt, Infinity);
    // An attempt that removed nothing does not count as a success.
    if (masterGrip && removed > 0) {
        _context.run->Tools().RecordMasterGripSuccess();
    }
    // Without an intake of its own the effect uses the tool's. The point is passed on only for an
    // excavation.
    _context.tools.Flights().FlySpecialFeedback(
        tool, intake != nullptr ? intake : _context.tools.Flights().ToolIntake(tool.id),
        excavation ? std::optional<engine::Vector3>(point) : std::nullopt);
    return _context.coins.Land(carry, removed, tool.id);
}

int PickupEffects::VaryPassiveBudget(int budget) {
    // Varies the budget by up to 15 percent either way, so 20 becomes 17 to 23. The result is at
    // least 1, even for a budget of zero.
    return std::max(1, engine::Mathf::RoundToInt(static_cast<float>(budget) * engine::Random::Range(0.85f, 1.15f)));
}

int PickupEffects::ResolvePickupEffects(const engine::Vector3& point, const ToolDefinition& tool, int collected,
                                        float now) {
    // Cleared before the early return, so a pickup without effects does not keep the previous
    // strike's count.
    _lastHeavyCoins = 0;
    // A pickup stopped here advances neither counter: with a full bag or a hidden point it brings
    // no effect closer.
    if (collected < 1 || _context.run == nullptr || _context.camera == nullptr || _context.coinField == nullptr ||
        _context.run->IsCarryFull() || !_context.coinField->UsesGranularPile() ||
        !_context.tools.Flights().ClearPath(_context.camera->GetTransform().Position(), point)) {
        return 0;
    }
    _context.tools.Flights().StartUseFeedback();
    const PickupEffectStats effects =
        _context.run->Tools().PickupEffectsForStats(tool, _context.run->Tools().HandRhythmStacks(), true);
    if (_context.run->Tools().HeavyStrikeUnlocked() && now >= _heavyReady) {
        RollHeavyStrike(point, tool, effects, now);
    }
    // The bag is tested again because the heavy strike may just have filled it.
    if (_context.run->Tools().StaticDischargeUnlocked() && !_context.run->IsCarryFull() && now >= _chainReady) {
        const int guarantee = ToolSkills::EffectGuarantee(_context.run->Tools().ChainGuarantee(), tool, true, false);
        // The counter stops at the guarantee. If no lightning can be scheduled it stays there, so
        // the next eligible pickup tries again whatever its roll.
        _chainPicks = std::min(guarantee, _chainPicks + 1);
        const float chance = ToolSkills::EffectRollChance(_context.run->Tools().LightningChance(), tool, true, false);
        // Scheduling is attempted only after the roll or the guarantee passes, and only a
        // scheduled bolt resets the counter and starts the recovery.
        if ((engine::Random::Value() < chance || _chainPicks >= guarantee) &&
            ScheduleLightning(point, tool, effects, false)) {
            _chainPicks = 0;
            _chainReady = now + effects.ChainRecovery;
        }
    }
    // A strike within the gap of the last label still counts its coins but shows no text.
    if (_lastHeavyCoins >= 1 && now - _lastProcWidgetAt >= EffectLabelGap) {
        ShowProcWidget(engine::Invariant::Format("HEAVY STRIKE\n+{0:N0}", _lastHeavyCoins), point, HeavyLabelColor, now,
                       0);
        _lastProcWidgetAt = now;
    }
    return _lastHeavyCoins;
}

void PickupEffects::RollHeavyStrike(const engine::Vector3& point, const ToolDefinition& tool,
                                    const PickupEffectStats& effects, float now) {
    const int guarantee = _context.run->Tools().HeavyStrikeReadyCollections(tool);
    _heavyPicks = std::min(guarantee, _heavyPicks + 1);
    // With a guarantee of 4, three misses leave the counter at 3, and the fourth pickup brings it
    // to 4 and strikes whatever the roll.
    if (engine::Random::Value() >= _context.run->Tools().HeavyStrikeRollChance(tool) && _heavyPicks < guarantee) {
        return;
    }
    // The counter and the recovery are spent here, before it is known whether the strike finds
    // coins.
    _heavyPicks = 0;
    _heavyReady = now + effects.HeavyRecovery;
    // Rolled once: the aftershock reuses the same varied budget.
    const int budget = VaryPassiveBudget(effects.HeavyCoins);
    _lastHeavyCoins = CollectProcPocket(point, tool, effects.HeavyRadius, budget, nullptr, true, false);
    if (_context.run->Tools().AftershockUnlocked() && !_context.run->IsCarryFull()) {
        engine::Vector3 ahead = _context.camera->GetTransform().Forward();
        // Flattening the view keeps the aftershock level with the strike. When the player looks
        // within about 18 degrees of straight up or down, too little horizontal direction is left,
        // and world forward is used.
        ahead.y = 0.0f;
        ahead = engine::Vec3::SqrMagnitude(ahead) < 0.1f ? engine::Vec3::Forward : engine::Vec3::Normalize(ahead);
        engine::Vector3 shock;
        // For a heavy radius of 2 this looks at the column 1.6 ahead and accepts a top within 3 of
        // the first strike.
        if (TryChainTarget(point, point + ahead * effects.HeavyRadius * 0.8f, effects.HeavyRadius * 1.5f, {}, shock,
                           0.0f)) {
            const int aftershock = CollectProcPocket(shock, tool, effects.HeavyRadius, budget, nullptr, true, false);
            if (aftershock >= 1) {
                ShowPickupArc(point, shock, true, false);
                MasteryParticles().Excavation(shock, effects.HeavyRadius, _context.run->Tools().WorldBreakerUnlocked());
            }
            _lastHeavyCoins += aftershock;
        }
    }
    // The total includes the aftershock, so its coins alone are enough to show the effects at the
    // first point.
    if (_lastHeavyCoins < 1) {
        return;
    }
    _context.tools.Effects().ShowGroundShockwave(point + engine::Vec3::Up * 0.06f, effects.HeavyRadius);
    MasteryParticles().Excavation(point, effects.HeavyRadius, _context.run->Tools().WorldBreakerUnlocked());
    if (HeldToolDisplay* display = _context.tools.Display()) {
        display->PlayScoop();
    }
}

// The candidate only selects a column; range and sight are measured from the starting point. Among
// that column's filled layers the nearest acceptable top wins, and target is left unchanged when
// there is none.
bool PickupEffects::TryChainTarget(const engine::Vector3& from, const engine::Vector3& candidate, float range,
                                   std::span<const engine::Vector3> visited, engine::Vector3& target, float spacing) {
    GranularCoinPile* pile = _context.coinField != nullptr ? _context.coinField->Granular() : nullptr;
    const GranularPileModel* model = pile != nullptr ? pile->Model() : nullptr;
    if (model == nullptr) {
        return false;
    }
    const engine::Transform& space = pile->GetTransform();
    int column = 0;
    if (!model->TryCell(space.InverseTransformPoint(candidate), column)) {
        return false;
    }
    // Zero or less asks for the default spacing, which the superconductor skill widens.
    if (spacing <= 0.0f) {
        spacing = _context.run != nullptr && _context.run->Tools().SuperconductorUnlocked() ? 1.5f : 0.65f;
    }
    const std::span<const int> counts = model->LayerCounts();
    // Starts as the squared range and shrinks with each accepted layer, so one comparison rejects
    // both layers out of range and those farther than the best so far.
    float best = range * range;
    bool found = false;
    for (int layer = model->LayerStart(column); layer < model->LayerEnd(column); ++layer) {
        if (counts[static_cast<std::size_t>(layer)] < 1) {
            continue;
        }
        const engine::Vector3 top = space.TransformPoint(model->LayerCenter(layer)) + engine::Vec3::Up * 0.04f;
        const float distance = engine::Vec3::SqrMagnitude(top - from);
        const bool crowded = std::any_of(visited.begin(), visited.end(), [&](const engine::Vector3& seen) {
            return engine::Vec3::Distance(seen, top) < spacing;
        });
        // The sight test comes last, so it runs only for layers that pass the distance and spacing
        // tests.
        if (distance > best || crowded || !_context.tools.Flights().ClearPath(from + engine::Vec3::Up * 0.08f, top)) {
            continue;
        }
        target = top;
        best = distance;
        found = true;
    }
    return found;
}

void PickupEffects::ShowProcWidget(std::string text, const engine::Vector3& position, const engine::Color& color,
                                   float now, int id) {
    // An id other than zero names a message that is refreshed in place; with zero each call adds a
    // new one.
    if (id != 0) {
        const auto same = std::find_if(_procWidgets.begin(), _procWidgets.end(),
                                       [id](const ProcWidget& widget) { return widget.Id == id; });
        if (same != _procWidgets.end()) {
            // A message still alive keeps its start time, so refreshing does not restart it. One
            // past its lifetime starts anew.
            same->Started = now - same->Updated < ProcWidgetLifetime ? same->Started : now;
            same->Updated = now;
            same->Text = std::move(text);
            same->Color = color;
            return;
        }
    }
    // New messages go to the back and refreshed ones keep their place, so the front is the one
    // added first.
    if (_procWidgets.size() >= MaximumProcWidgets) {
        _procWidgets.erase(_procWidgets.begin());
    }
    _procWidgets.push_back(ProcWidget{std::move(text), now, now, id, position, color});
    if (!_worldProcLabels) {
        _worldProcLabels = _context.Player().CreateChild("World perk messages").AddComponent<WorldProcLabels>();
        _worldProcLabels->Initialize(_context.tools, _context.camera);
    }
}

ProficiencyParticles& PickupEffects::MasteryParticles() {
    if (!_masteryParticles) {
        _masteryParticles =
            _context.Player().CreateChild("Global mastery particles").AddComponent<ProficiencyParticles>();
    }
    return *_masteryParticles;
}

// Arcs and particles are kept for reuse, while the label object is destroyed and made again by the
// next message.
void PickupEffects::ClearPickupEffects() {
    if (_masteryParticles) {
        _masteryParticles->ClearEffects();
    }
    for (auto& arc : _pickupArcs) {
        if (arc) {
            arc->SetEnabled(false);
        }
    }
    for (LightningPath& path : _lightningPaths) {
        path.Active = false;
        path.Volley.reset();
    }
    _lightningClock = 0.0f;
    _lightningCursor = 0;
    _chainPicks = 0;
    _chainReady = 0.0f;
    _arcCursor = 0;
    _heavyPicks = 0;
    _heavyReady = 0.0f;
    _lastHeavyCoins = 0;
    _procWidgets.clear();
    if (_worldProcLabels) {
        ToolController::DestroyEquipmentObject(&_worldProcLabels->GetGameObject());
        _worldProcLabels.Reset();
    }
    // Minus infinity makes the gap test pass for the first label after a reset, whatever the game
    // time.
    _lastProcWidgetAt = -Infinity;
}

} // namespace velmora
