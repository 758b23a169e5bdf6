/*
 * Builds the tool row used for play and for stats, then derives heavy strike, lightning, magnet
 * pulse and jackhammer numbers from it. A base row goes through ApplyToolSkills first; the effect
 * methods read strength, radius and interval from the result, so a raw row would leave learned
 * bonuses out. Passing a finished row in again would shorten its flight time twice. Chances and
 * guarantees are stated for a reference cadence and converted to the row's own interval. Nothing
 * here changes the run or the live streaks.
 */
#include "run/ToolSkills.h"

#include "run/GameProgressManager.h"
#include "run/RunSkillNodes.h"

#include "progression/ItemCatalog.h"
#include "progression/SkillBonuses.h"
#include "progression/SkillDefinition.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

// The tool-skill pass over tool rows, the two pickup effects, their chance conversion and the jackhammer.

namespace velmora {

namespace Node = RunSkillNodes;

namespace {

// Seconds per use at which a per-pickup chance is also the per-use chance.
float Cadence(ToolId tool) {
    if (tool == ToolId::Shovel) {
        return 1.2f;
    }
    return tool == ToolId::Magnet ? 0.7f : 1.0f;
}

// The row's interval relative to its tool's cadence: a shovel at 0.6 s gives 0.6 / 1.2 = 0.5. The
// lower bound keeps the ratio above zero, because EffectGuarantee divides by it. The square root
// pulls the ratio towards 1, so a faster tool loses less of its chance per use.
float CadenceRatio(const ToolDefinition& tool, bool lightning, bool partialSpeed) {
    const float ratio = std::max(0.0001f, tool.interval / Cadence(tool.id));
    return lightning || partialSpeed ? std::sqrt(ratio) : ratio;
}

} // namespace

// The run's private ledger is read through its friend declaration: this class is one part of the run state.
bool ToolSkills::Has(std::int32_t id) const {
    return _run.Has(id);
}

float ToolSkills::Now() const {
    return _run.Now();
}

const SkillBonuses& ToolSkills::Bonuses() const {
    return _run._skillBonuses;
}

// Play counts everything live: current rhythm stacks, the half-full bag and the pocket bank's
// current rate. The bag counts as half full from exactly half, so 50 of 100 coins is enough.
ToolDefinition ToolSkills::ApplyToolSkills(const ToolDefinition& tool) const {
    const bool halfFull = static_cast<float>(_run.CarriedCoins()) >= 0.5f * static_cast<float>(_run.CarryCapacity());
    return ApplyToolSkills(tool, HandRhythmStacks(), halfFull, nullptr, false, true);
}

// Stats leave out the bag and bank boosts, so the shown row doesn't change with the run's
// momentary state. The streak is either full or zero.
ToolDefinition ToolSkills::ToolForStats(const ToolDefinition& tool, bool fullStreak) const {
    const std::int32_t stacks = fullStreak && FlowStateUnlocked() ? MaximumHandRhythmStacks : 0;
    return ApplyToolSkills(tool, stacks, false, nullptr, false, false);
}

ToolDefinition ToolSkills::ApplyToolSkills(const ToolDefinition& tool, std::int32_t stacks, bool halfFull,
                                           const SkillDefinition* preview, bool excludeHelperRadius,
                                           bool temporaryBankBonus) const {
    // A copy, because a preview adds its bonuses to it and the run's own sums must stay as they
    // are. A preview that is already learned is ignored, otherwise its bonuses would count twice.
    SkillBonuses b = Bonuses();
    const bool previewing = preview != nullptr && !_run.HasSkill(preview->Id());
    if (previewing) {
        b.Add(preview->Bonuses());
    }
    // Node checks below must go through this instead of Has, or a previewed node would show its
    // bonuses but not its special effect.
    const auto owned = [&](std::int32_t id) { return Has(id) || (previewing && ToInt(preview->Id()) == id); };

    ToolDefinition row = tool;
    // The pocket bank's values come from the run, so this row returns before the speed, coin and
    // size factors below can apply.
    if (row.id == ToolId::Cyclone) {
        row.radius = _run.PocketBankRange();
        row.strength = temporaryBankBonus ? _run.PocketBankRate() : _run.PocketBankBaseCollectionRate();
        row.interval = 1.0f;
        row.reach = 8.0f;
        return row;
    }
    const bool hands = row.id == ToolId::Hands;
    const bool shovel = row.id == ToolId::Shovel;
    // The incoming reach, radius, strength and interval of a shovel or magnet are discarded and
    // restarted from the catalog values. Hands keep their incoming reach, and flight duration is
    // taken from the incoming row for all three.
    if (shovel) {
        row.reach = ItemCatalog::InitialShovelReach;
        row.radius = ItemCatalog::InitialShovelRadius;
        row.strength = _run.UsesV12Balance() ? V12ShovelStrength : ItemCatalog::InitialShovelStrength;
        row.interval = ItemCatalog::InitialShovelInterval;
    } else if (row.id == ToolId::Magnet) {
        row.reach = ItemCatalog::InitialMagnetReach;
        row.radius = ItemCatalog::InitialMagnetRadius;
        row.strength = ItemCatalog::InitialMagnetStrength;
        row.interval = ItemCatalog::InitialMagnetInterval;
    } else if (hands) {
        row.strength = 1;
        row.interval = ItemCatalog::InitialHandInterval;
        row.radius = 0.22f;
        // With both ghost-hand nodes the radius is 0.22 + 0.28 + 0.3 = 0.8 before the size
        // factors.
        if (!excludeHelperRadius) {
            row.radius += owned(Node::GhostHands) ? 0.28f : 0.0f;
            row.radius += owned(Node::GhostHandsSearch) ? 0.3f : 0.0f;
        }
    }

    // Growths add inside the exponent, so they multiply as factors: two of 0.1 give exp(0.2),
    // about 1.22. Shovel and magnet growths apply to whichever tool the row is for; HandCoinGrowth
    // is the one limited to hands.
    float speed = std::exp(b.HandSpeedGrowth + b.ShovelSpeedGrowth + b.MagnetSpeedGrowth + b.HandlingGrowth);
    float coins =
        std::exp((hands ? b.HandCoinGrowth : 0.0f) + b.ToolCoinGrowth + b.ShovelCoinGrowth + b.MagnetCoinGrowth);
    float size = std::exp(b.HandRadiusGrowth) * (1.0f + b.ShovelRadius + b.PoweredRadius);
    // FlowSpeedBonus clamps the stacks and the other branch does not, so callers should pass 0 to
    // 20. The pocket bank has already returned, so the second branch needs no case for it.
    const float flow = _run.UsesV11Balance() ? FlowSpeedBonus(row.id, stacks)
                                             : CurrentHandRhythmSpeedPerStack() * static_cast<float>(stacks) *
                                                   (hands ? 1.0f : 1.0f / 3.0f);
    const float fstacks = static_cast<float>(stacks);
    // A full streak of 20 doubles the coins and widens the radius by a fifth.
    if (owned(Node::FlowBatch)) {
        coins *= 1.0f + HandFlowBatchPerStack * fstacks;
        size *= 1.0f + HandFlowRadiusPerStack * fstacks;
    }
    // Long focus trades radius for reach. With both focus nodes the reach factors combine to 1.7 *
    // 0.65 = 1.105, while the radius penalty stays.
    if (owned(Node::LongFocus)) {
        row.reach *= 1.7f;
        size *= 0.45f;
    }
    if (owned(Node::ShortFocus)) {
        row.reach *= 0.65f;
    }
    speed *= 1.0f + flow;
    if (owned(Node::HalfFullSpeed) && stacks > 0 && halfFull) {
        speed *= 1.25f;
    }
    // Flat coins are added after the multiplier, so growth doesn't scale them. The clamp comes
    // before rounding, which keeps the value well inside the integer range and gives at least one
    // coin.
    const float strength = std::clamp(b.ToolFlatCoins + coins * static_cast<float>(row.strength), 1.0f, 1000000.0f);
    row.strength = engine::Mathf::RoundToInt(strength);
    row.reach *= 1.0f + b.Reach + b.HandReach;
    row.radius = std::min(12.0f, size * row.radius);
    row.interval = std::max(ItemCatalog::MinimumCorePickupInterval, row.interval / speed);
    // Flight time shrinks with the square root of speed: four times the speed halves it, down to
    // 0.08 s.
    row.flightDuration = std::max(0.08f, row.flightDuration / std::sqrt(speed));
    // Shovel limits come last, after focus, bonuses and flow, so no combination of those can
    // exceed them. The radius rule matches ShovelScoopRadiusCap; change both together.
    if (shovel) {
        row.reach = std::min(row.reach, ItemCatalog::MaximumShovelReach);
        const float cap = _run.UsesV11Balance() ? ItemCatalog::MaximumShovelScoopRadius + b.ShovelRadiusCap
                                                : ItemCatalog::MaximumShovelScoopRadius;
        row.radius = std::min(row.radius, cap);
    }
    return row;
}

PickupEffectStats ToolSkills::PickupEffectsForStats(const ToolDefinition& tool, std::int32_t /*stacks*/,
                                                    bool temporaryBonuses) const {
    const SkillBonuses& b = Bonuses();
    const bool worldBreaker = WorldBreakerUnlocked();
    const bool deepImpact = DeepImpactUnlocked();
    // World breaker is tested first because it outranks deep impact. The tier sets both the
    // strength multiplier and the least coins a strike is worth before the tool's share.
    const float m = worldBreaker ? 6.0f : (deepImpact ? 4.5f : 3.0f);
    const float floorCoins = worldBreaker ? 96.0f : (deepImpact ? 48.0f : 12.0f);
    const bool half = temporaryBonuses && Has(Node::HalfFullHeavyStrike) &&
                      static_cast<float>(_run.CarriedCoins()) >= 0.5f * static_cast<float>(_run.CarryCapacity());
    const float halfBoost = half ? 1.5f : 1.0f;
    const float strength = static_cast<float>(tool.strength);
    const float power = std::exp(b.HeavyPowerGrowth);
    const bool shovel = tool.id == ToolId::Shovel;

    // In v1.1 and v1.2 the heavy-strike power also scales the floor; the release tree only scales the strike.
    const float base = _run.UsesV11Balance() ? power * std::max(m * strength, floorCoins) * halfBoost
                                             : std::max(m * power * halfBoost * strength, floorCoins);
    const float share = shovel ? (_run.UsesV11Balance() ? 1.5f : 1.0f) : 0.7f;

    PickupEffectStats stats;
    stats.HeavyCoins = engine::Mathf::RoundToInt(std::min(1000000.0f, base * share));
    // Deep impact widens the strike in proportion to the tool's radius, while world breaker raises
    // the minimum to 4. The bonus growth applies afterwards, and the final clamp holds the result
    // within 1 to 8.
    const float heavyReach = std::max(worldBreaker ? 4.0f : 1.0f, tool.radius * (deepImpact ? 2.4f : 1.6f));
    stats.HeavyRadius = std::clamp(std::exp(b.HeavyRadiusGrowth) * heavyReach, 1.0f, 8.0f);
    stats.HeavyRecovery = (worldBreaker ? 0.85f : 1.2f) * std::exp(-b.EffectRecoveryGrowth);
    // Strength counts as at least 4 here, so a weak tool still gets a useful chain. Tools other
    // than the magnet keep 70 percent.
    const float chain = (SuperconductorUnlocked() ? 1.5f : 1.0f) * std::max(4.0f, strength) *
                        std::exp(b.ChainBatchGrowth) * (tool.id == ToolId::Magnet ? 1.0f : 0.7f);
    stats.ChainCoins = std::min(1000000, engine::Mathf::RoundToInt(chain));
    stats.ChainJumps = ChainJumps();
    stats.ChainForks = ChainForks();
    stats.ChainRadius = std::clamp(0.65f * tool.radius, SuperconductorUnlocked() ? 1.0f : 0.45f, 2.2f);
    stats.ChainRange = (ChainStormUnlocked() ? 5.0f : 3.0f) * std::exp(b.ChainRangeGrowth);
    stats.ChainRecovery = ChainRecoveryForStats(temporaryBonuses);
    return stats;
}

PickupEffectStats ToolSkills::MagnetPulseEffects(const ToolDefinition& tool) const {
    PickupEffectStats stats = PickupEffectsForStats(tool, HandRhythmStacks(), true);
    // Starts from the ordinary lightning values with timed boosts counted. For strength 10, 4
    // batches and 10 chain coins, it takes the larger of 10 * 4 = 40 and 2.4 * 10 = 24, so 40.
    const std::int32_t batches = MagnetPulseBatches();
    const float batchScale = 2.0f + 0.1f * static_cast<float>(batches);
    stats.ChainCoins =
        std::max(tool.strength * batches, engine::Mathf::RoundToInt(batchScale * static_cast<float>(stats.ChainCoins)));
    stats.ChainJumps = std::max(8, stats.ChainJumps);
    stats.ChainForks = std::max(3, stats.ChainForks);
    const bool radiusFiller = Has(Node::PulseRadiusFiller);
    // The ordinary chain radius is at most 2.2, so both radius nodes could reach 2.2 * 2.5 * 1.25
    // = 6.875. The cap cuts that to 5.625 under v1.1 balance and to 4.5 otherwise.
    const float cap = _run.UsesV11Balance() && radiusFiller ? 5.625f : 4.5f;
    const float radius = stats.ChainRadius * (Has(Node::WidePulse) ? 2.5f : 2.0f) * (radiusFiller ? 1.25f : 1.0f);
    stats.ChainRadius = std::clamp(radius, 1.5f, cap);
    stats.ChainRange *= 1.75f;
    return stats;
}

float ToolSkills::EffectRollChance(float chance, const ToolDefinition& tool, bool lightning, bool partialSpeed) {
    return 1.0f - std::pow(1.0f - chance, CadenceRatio(tool, lightning, partialSpeed));
}

// The same conversion for a count: 8 uses at ratio 0.5 become 16, rounded up when uneven.
std::int32_t ToolSkills::EffectGuarantee(std::int32_t uses, const ToolDefinition& tool, bool lightning,
                                         bool partialSpeed) {
    const float ratio = CadenceRatio(tool, lightning, partialSpeed);
    return std::max(1, engine::Mathf::CeilToInt(static_cast<float>(uses) / ratio));
}

float ToolSkills::HeavyStrikeBaseChance(ToolId tool) const {
    const float base = tool == ToolId::Shovel && _run.UsesV11Balance() ? 0.4f : 0.22f;
    return std::clamp(base + Bonuses().HeavyChance + Bonuses().EffectChance, 0.0f, 0.75f);
}

// Under v1.1 balance a shovel uses the square-root ratio, so digging faster yields more strikes
// over time. At 0.3 s the ratio is 0.5 instead of 0.25, and a 0.4 chance becomes about 0.225 per
// use instead of 0.12.
float ToolSkills::HeavyStrikeRollChance(const ToolDefinition& tool) const {
    const bool partial = _run.UsesV11Balance() && tool.id == ToolId::Shovel;
    return EffectRollChance(HeavyStrikeBaseChance(tool.id), tool, false, partial);
}

// The partial flag must match the one in HeavyStrikeRollChance, or the guarantee and the chance
// would scale differently with speed.
std::int32_t ToolSkills::HeavyStrikeReadyCollections(const ToolDefinition& tool) const {
    const bool partial = _run.UsesV11Balance() && tool.id == ToolId::Shovel;
    const std::int32_t uses = partial ? (WorldBreakerUnlocked() ? 2 : 4) : (WorldBreakerUnlocked() ? 4 : 8);
    return EffectGuarantee(uses, tool, false, partial);
}

// Dividing by ln 3 makes each tripling of the inner term add 2: a 43 m drop gives 3 and a 163 m
// drop gives 5. There is no upper limit here, so the callers cap their own results.
float ToolSkills::JackhammerFallMultiplier(float drop) {
    constexpr float Ln3 = 1.0986123f;
    return 1.0f + 2.0f * std::log(1.0f + std::max(0.0f, drop - 3.0f) / 20.0f) / Ln3;
}

// Heavy strike can raise the coins per landing but not lower them. With strength 5, power 20 and
// no heavy strike, a short drop takes 100 coins and a 43 m drop 300.
std::int32_t ToolSkills::JackhammerCoinBudget(const ToolDefinition& tool, float drop) const {
    std::int32_t coins = tool.strength;
    if (HeavyStrikeUnlocked()) {
        coins = std::max(coins, PickupEffectsForStats(tool, HandRhythmStacks(), true).HeavyCoins);
    }
    const float budget = JackhammerFallMultiplier(drop) * JackhammerPower() * static_cast<float>(coins);
    return engine::Mathf::RoundToInt(std::min(1000000.0f, budget));
}

float ToolSkills::JackhammerRadius(const ToolDefinition& tool, float drop) const {
    const bool wide = Has(Node::WideJackhammer);
    // Only v1.2 balance together with the wide node lifts the 12 m limit and enlarges the
    // heavy-strike radius by a quarter.
    const bool capped = !(_run.UsesV12Balance() && wide);
    float radius = std::max(1.25f, tool.radius) * (wide ? 3.0f : 2.0f);
    if (HeavyStrikeUnlocked()) {
        const float heavy = 1.5f * PickupEffectsForStats(tool, HandRhythmStacks(), true).HeavyRadius;
        radius = std::max(radius, capped ? heavy : heavy * 1.25f);
    }
    const float clamped = std::clamp(radius, 2.5f, capped ? 12.0f : MaximumJackhammerRadius);
    // The fall factor comes after the first clamp, so a 12 m radius can still grow: a 43 m drop
    // multiplies it by 3^0.2, about 1.246, giving 14.95 m.
    return std::min(MaximumJackhammerRadius, std::pow(JackhammerFallMultiplier(drop), 0.2f) * clamped);
}

float ToolSkills::JackhammerDepth(float drop) const {
    // A 43 m drop multiplies the layer depth by about 1.73, so 0.8 m becomes 1.39 m, while 3 m
    // would pass the limit and stops at 4.5 m.
    return std::min(4.5f, std::sqrt(JackhammerFallMultiplier(drop)) * JackhammerLayerDepth());
}

} // namespace velmora
