/*
 * Computes the figures that stat rows can ask for and returns them by key. Three sources feed the
 * formulas: the summed bonuses, yes-or-no tests for owned nodes, and tool rows that already have
 * the skills applied. Shared intermediate values and lambdas come first because several figures
 * build on each other, such as slam on heavy strike and pulse on lightning. Results are in display
 * units, with chances in percent. The run itself is not changed, as the preview is added to a
 * local copy of its bonuses.
 */
#include "run/SkillDescriptions.h"

#include "run/BaseToolRows.h"
#include "run/GameProgressManager.h"
#include "run/RunSkillNodes.h"
#include "run/ToolSkills.h"

#include "progression/SkillDefinition.h"
#include "progression/UpgradeId.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

// The figures of the clear skill descriptions: what the tools and the automation would do with the current skills,
// optionally with one more skill previewed. The formulas mirror the tools' own for display.

namespace velmora {

namespace Node = RunSkillNodes;

namespace {

// Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Ordinary rounding would turn
// 12.5 into 13.
float RoundEven(float x) {
    return engine::Mathf::RoundHalfEven(x);
}

float Count(std::int32_t n) {
    return static_cast<float>(n);
}

} // namespace

SkillDescriptions::TooltipBuild SkillDescriptions::CaptureTooltipBuild(const SkillDefinition* extra,
                                                                       ToolId selected) const {
    SkillBonuses b = _run._skillBonuses;
    // Guards against counting the bonuses of a learned skill twice.
    const bool previewing = extra != nullptr && !_run.HasSkill(extra->Id());
    if (previewing) {
        b.Add(extra->Bonuses());
    }
    // Treats the previewed node as owned, so the tiers below pick the values it would unlock.
    const auto own = [&](std::int32_t id) { return _run.Has(id) || (extra != nullptr && ToInt(extra->Id()) == id); };
    const auto tool = [&](ToolId id, bool excludeHelperRadius) {
        return _run.Tools().ApplyToolSkills(BaseToolRow(id), 0, false, extra, excludeHelperRadius, true);
    };
    const ToolDefinition sel = tool(selected, false);
    const ToolDefinition hands = tool(ToolId::Hands, false);
    const ToolDefinition shovel = tool(ToolId::Shovel, false);
    const ToolDefinition magnet = tool(ToolId::Magnet, false);
    // The grip starts from a Hands row without the helper radius, so that bonus does not carry
    // over into the grip radius.
    const ToolDefinition grip = tool(ToolId::Hands, true);
    const bool shovelSel = selected == ToolId::Shovel;

    const float upgrade = Count(_run.GetUpgradeLevel(UpgradeId::CarryCapacity));
    // With upgrade level 3, a storage bonus of 5 and no growth, this gives (0.6 + 1) * (5 + 25) =
    // 48 coins.
    const float bag =
        RoundEven(std::exp(b.CarryGrowth) * ((upgrade * 0.2f + 1.0f) * (Count(_run.StorageBonus()) + 25.0f)));
    // The larger of a strength share and a bag share. With no bonuses and strength 1, the bag
    // share takes over once the bag exceeds 8 / 0.025 = 320.
    const float gripLimit =
        std::max((b.TwoHandedPower + 8.0f) * Count(hands.strength), (b.TwoHandedBagFraction + 0.025f) * bag);
    // Zero levels make the gripMax figures equal to the level 0 ones.
    const std::int32_t levels = own(Node::PersistentMasterGrip) ? (own(Node::MasterGripDepth) ? 6 : 3) : 0;
    // Half the summed growth is the square root of the combined speed factor. A sum of 0.4 gives
    // exp(0.2) = 1.221, which shortens the 4.5s recharge to about 3.68s.
    const float speed =
        std::clamp(std::exp((b.HandSpeedGrowth + b.ShovelSpeedGrowth + b.MagnetSpeedGrowth + b.HandlingGrowth) * 0.5f),
                   1.0f, 1.5f);
    const float chainRangeBase = (own(Node::ChainStorm) ? 5.0f : 3.0f) * std::exp(b.ChainRangeGrowth);
    // Tiers are tested from the highest down, here and in the chains below; another order would
    // stop at a lower tier.
    const std::int32_t chains = own(Node::ChainSpecialty)   ? 8
                                : own(Node::ChainStorm)     ? 6
                                : own(Node::Superconductor) ? 3
                                                            : 1;
    const std::int32_t bounces = own(Node::ChainStorm) ? 12 : own(Node::ExtendedChain) ? 7 : 5;
    const float heavyBase = std::clamp((shovelSel ? 0.40f : 0.22f) + b.HeavyChance + b.EffectChance, 0.0f, 0.75f);
    const float chainBase = std::clamp(b.EffectChance + b.ChainChance + 0.32f, 0.0f, 0.75f);
    const float pulseScale = own(Node::PulseBatchSecond)  ? 20.0f
                             : own(Node::PulseBatchFirst) ? 14.0f
                             : own(Node::WidePulse)       ? 10.0f
                                                          : 4.0f;

    const auto heavyRadius = [&](const ToolDefinition& t) {
        const float floor = own(Node::WorldBreaker) ? 4.0f : 1.0f;
        const float scaled = t.radius * (own(Node::DeepImpact) ? 2.4f : 1.6f);
        return std::clamp(std::exp(b.HeavyRadiusGrowth) * std::max(floor, scaled), 1.0f, 8.0f);
    };
    // The share follows the row passed in, not the selected tool, which lets the slam ask for
    // shovel figures at any time. A shovel of strength 10 with none of these nodes or growth gives
    // max(12, 30) * 1.5 = 45.
    const auto heavyCoins = [&](const ToolDefinition& t) {
        const float floor = own(Node::WorldBreaker) ? 96.0f : own(Node::DeepImpact) ? 48.0f : 12.0f;
        const float factor = own(Node::WorldBreaker) ? 6.0f : own(Node::DeepImpact) ? 4.5f : 3.0f;
        const float toolShare = t.id == ToolId::Shovel ? 1.5f : 0.7f;
        return RoundEven(std::min(1000000.0f, std::exp(b.HeavyPowerGrowth) *
                                                  std::max(floor, factor * Count(t.strength)) * toolShare));
    };
    const auto chainCoins = [&](const ToolDefinition& t) {
        const float toolShare = t.id == ToolId::Magnet ? 1.0f : 0.7f;
        return std::min(1000000.0f,
                        RoundEven((own(Node::Superconductor) ? 1.5f : 1.0f) * std::max(4.0f, Count(t.strength)) *
                                  std::exp(b.ChainBatchGrowth) * toolShare));
    };
    const auto chainRadius = [&](const ToolDefinition& t) {
        return std::clamp(t.radius * 0.65f, own(Node::Superconductor) ? 1.0f : 0.45f, 2.2f);
    };
    // Levels multiply the limit, but one and a half bags is the ceiling. With a limit of 40, a
    // combo bonus of 0.2 and a bag of 48, level 3 gives 64, while level 6 would give 88 and is
    // held at 72.
    const auto gripCoins = [&](std::int32_t level) {
        float x = gripLimit;
        if (own(Node::PersistentMasterGrip)) {
            x = std::min(gripLimit * (b.TwoHandedCombo * Count(level) + 1.0f), std::min(std::floor(bag * 1.5f), 1e6f));
        }
        return std::clamp(RoundEven(x), 0.0f, 1000000.0f);
    };

    float slamRadius = std::max(shovel.radius, 1.25f) * (own(Node::WideJackhammer) ? 3.0f : 2.0f);
    float slamCoinsBase = Count(shovel.strength);
    // Heavy strike can only raise the slam, since both values take the maximum.
    if (own(Node::HeavyStrike)) {
        slamRadius = std::max(slamRadius, heavyRadius(shovel) * 1.5f * (own(Node::WideJackhammer) ? 1.25f : 1.0f));
        slamCoinsBase = std::max(slamCoinsBase, heavyCoins(shovel));
    }
    // The base runs from 8 to 60 before growth: a bag of 1000 gives 9, and 60 is reached at 52000.
    const float bankBase = RoundEven(std::clamp(bag * 0.001f + 8.0f, 8.0f, 60.0f) * std::exp(b.PocketBankGrowth));
    const float slamScale = own(Node::JackhammerPowerSecond)  ? 120.0f
                            : own(Node::JackhammerPowerFirst) ? 80.0f
                            : own(Node::JackhammerRefit)      ? 40.0f
                                                              : 20.0f;
    const std::int32_t heavyUses = own(Node::WorldBreaker) ? 4 : 8;
    const float gripRadius = grip.radius * 10.0f * std::exp(b.TwoHandedRadiusGrowth);
    const float ghostShare = selected == ToolId::Hands ? 1.0f : 0.7f;

    TooltipBuild f;
    f["toolCoins"] = Count(sel.strength);
    f["toolInterval"] = sel.interval;
    f["toolReach"] = sel.reach;
    f["handsRadius"] = hands.radius;
    // Dividing by the root of the interval gives slow tools larger grabs. Hands with strength 10,
    // interval 0.25 and no growth give 12 * 0.6 / 0.5 = 14.4, cut to 14; the floor of 1 keeps a
    // grab from being empty.
    f["helperCoins"] = std::max(1.0f, std::floor(Count(sel.strength) * 1.2f * ghostShare *
                                                 std::exp(b.GhostPowerGrowth) * 0.6f / std::sqrt(sel.interval)));
    f["helperInterval"] = 0.6f / (own(Node::GhostHandsSearch) ? 5.0f : own(Node::ThreeGhostHands) ? 3.0f : 1.0f);
    f["gripCoins"] = gripCoins(0);
    f["gripMaxCoins"] = gripCoins(levels);
    f["gripLevels"] = Count(levels);
    f["gripRadius"] = gripRadius;
    f["gripMaxRadius"] = (Count(levels) * 0.05f + 1.0f) * gripRadius;
    // Bonuses are subtracted here, so a lower bound stops the start at 0.3s, reached with a bonus
    // of 0.38.
    f["gripStart"] = std::max(0.3f, 0.68f - b.TwoHandedChargeSpeed);
    f["gripWindow"] = b.TwoHandedWindow + 0.14f;
    f["gripRecovery"] = std::max(0.15f, 0.8f - b.TwoHandedRecovery);
    f["gripCooldown"] = 4.5f / speed;
    f["gripMissCooldown"] = 1.5f / speed;
    f["powerCoins"] = RoundEven(Count(shovel.strength) * 5.0f);
    f["powerRadius"] = shovel.radius * 1.5f;
    f["slamCoins"] = RoundEven(std::min(slamCoinsBase * slamScale, 1000000.0f));
    f["slamRadius"] = std::clamp(slamRadius, 2.5f, own(Node::WideJackhammer) ? 15.0f : 12.0f);
    f["slamDepth"] = own(Node::JackhammerPowerSecond)  ? 3.0f
                     : own(Node::JackhammerPowerFirst) ? 2.25f
                     : own(Node::JackhammerRefit)      ? 1.5f
                                                       : 0.8f;
    f["slamCooldown"] = own(Node::JackhammerPowerSecond) ? 7.0f : own(Node::JackhammerRefit) ? 9.0f : 12.0f;
    f["heavyCoins"] = heavyCoins(sel);
    f["heavyRadius"] = heavyRadius(sel);
    f["heavyChance"] = ToolSkills::EffectRollChance(heavyBase, sel, false, shovelSel) * 100.0f;
    // The shovel's count is halved first, from 8 to 4 or from 4 to 2, before EffectGuarantee
    // adjusts it.
    f["heavyGuarantee"] =
        Count(ToolSkills::EffectGuarantee(shovelSel ? heavyUses / 2 : heavyUses, sel, false, shovelSel));
    // The negative exponent makes growth shorten the time: 0.2 turns 1.2s into about 0.98s.
    f["heavyCooldown"] = (own(Node::WorldBreaker) ? 0.85f : 1.2f) * std::exp(-b.EffectRecoveryGrowth);
    f["chainCoins"] = chainCoins(sel);
    f["chainRadius"] = chainRadius(sel);
    f["chainChance"] = ToolSkills::EffectRollChance(chainBase, sel, true, false) * 100.0f;
    f["chainGuarantee"] = Count(ToolSkills::EffectGuarantee(own(Node::ChainStorm) ? 3 : 6, sel, true, false));
    f["chainCooldown"] = (own(Node::ChainStorm) ? 0.4f : 0.85f) * std::exp(-b.EffectRecoveryGrowth);
    f["chainBounces"] = Count(bounces);
    f["chainRange"] = chainRangeBase;
    f["chainContinue"] = (own(Node::ChainSpecialty)  ? 0.8f
                          : own(Node::ChainStorm)    ? 0.65f
                          : own(Node::ExtendedChain) ? 0.45f
                                                     : 0.25f) *
                         100.0f;
    // Uses the magnet row whatever tool is selected. At strength 10 and scale 4 without growth, 40
    // beats (0.4 + 2) * 10 = 24; enough lightning growth lets the second term win.
    f["pulseCoins"] =
        std::max(Count(magnet.strength) * pulseScale, RoundEven((pulseScale * 0.1f + 2.0f) * chainCoins(magnet)));
    const bool wideRadius = own(Node::PulseRadiusFiller);
    // The upper limit widens by the same 1.25 as the radius: 4.5 * 1.25 = 5.625.
    f["pulseRadius"] =
        std::clamp(chainRadius(magnet) * (own(Node::WidePulse) ? 2.5f : 2.0f) * (wideRadius ? 1.25f : 1.0f), 1.5f,
                   wideRadius ? 5.625f : 4.5f);
    f["pulseCooldown"] = own(Node::PulseBatchSecond) ? 3.0f : own(Node::QuickPulse) ? 4.0f : 6.0f;
    f["pulseChains"] = Count(std::max(chains, 3));
    f["pulseBounces"] = Count(std::max(bounces, 8));
    f["pulseRange"] = chainRangeBase * 1.75f;
    f["bankRate"] = bankBase;
    f["bankCap"] = std::exp(b.PocketBankGrowth) * 60.0f;
    f["bankUnloadPercent"] = own(Node::PocketBankDelivery) ? 75.0f : 50.0f;
    f["cashFlowMinimum"] = Count(GameProgressManager::CashFlowRequiredDeposit(engine::Mathf::RoundToInt(bag)));
    // Rounded again after the boost, so a rate of 9 becomes 13.5 and shows as 14.
    f["cashFlowRate"] = RoundEven((own(Node::PocketBankBoost) ? 1.5f : 1.0f) * bankBase);
    f["bankRange"] = own(Node::PocketBankFinalRange) ? 12.0f : own(Node::PocketBankDeposits) ? 9.0f : 6.0f;
    f["rushDuration"] = b.RushDuration + 20.0f;
    return f;
}

} // namespace velmora
