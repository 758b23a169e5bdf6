/*
 * Turns each base rank into a chain of smaller skill definitions. ExpandMilestones copies tier 0
 * nodes and hands the rest to AppendSteps, which settles the rank's whole bonus, divides it with
 * Portion, adds step-specific extras and builds each step's name, text, id and tier. The last step
 * keeps the base id, so parent and requirement links to base ids mean the finished rank without
 * translation; exclusions are redirected to a first step. The counts in MilestoneSteps drive both
 * tiers and generated ids, so changing them renumbers the steps.
 */
#include "progression/MilestoneExpansion.h"

#include "progression/BonusRecord.h"
#include "progression/DevelopmentText.h"

#include "engine/io/InvariantFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <stdexcept>

namespace velmora {

namespace {

using F = SkillBonuses;

// Both constants apply only to the last step of a keystone rank; other steps cost 1 and keep the
// source's own coin minimum.
constexpr std::int32_t KeystoneStepCost = 3;
constexpr std::int32_t KeystoneCoinGate = 150000;

std::int32_t Id(const SkillDefinition& node) {
    return ToInt(node.Id());
}

// Lane -1 lands on hundreds digit 0, lane 0 on 1, and the last two digits are the expanded tier.
// Branch 2, lane 0, tier 5, step 1 gives 10100 + 2000 + 0 + 6 + 1 = 12107. FirstDevelopmentId must
// reach the same number from the base id alone, so the two formulas have to change together.
SkillId DevelopmentId(const SkillDefinition& source, std::int32_t step) {
    return ToSkillId(10100 + 1000 * source.Branch() + 100 * source.Lane() + MilestoneEnd(source.Tier() - 1) + step);
}

// The salvage tracks (and the release tree's chute tracks) carry their numbers here rather than in the base rows.
SkillBonuses AutomationBonuses(const SkillDefinition& node, VaultVersion version) {
    // The assignments below replace a base field and state the total for the whole rank, because
    // AppendSteps divides the result by the step count afterwards. Fields and tiers not listed
    // keep their base values.
    SkillBonuses b = node.Bonuses();
    const std::int32_t tier = node.Tier();
    const auto any = [tier](std::initializer_list<std::int32_t> tiers) {
        return std::find(tiers.begin(), tiers.end(), tier) != tiers.end();
    };
    if (node.Branch() == 3) {
        switch (node.Lane()) {
        case -1:
            if (tier == 1) {
                b.HandlingGrowth = Ln(1.5f);
            } else if (tier == 4) {
                b.HandlingGrowth = Ln(1.75f);
            } else if (tier == 7) {
                b.HandlingGrowth = Ln(2.0f);
            } else if (any({2, 5})) {
                b.ToolCoinGrowth = Ln(1.15f);
                b.ToolFlatCoins = 1.0f;
            } else if (any({3, 6})) {
                b.EffectChance = 0.03f;
            }
            break;
        case 0:
            if (any({1, 3, 5, 7})) {
                b.HandRadiusGrowth = Ln(1.15f);
            } else if (tier == 8) {
                b.HandRadiusGrowth = Ln(1.3f);
            }
            break;
        default:
            if (any({2, 4})) {
                b.PumpFraction = 0.05f;
            } else if (tier == 6) {
                b.PumpFraction = 0.1f;
            } else if (any({3, 5, 7})) {
                // The same total yields different shares: 1.5 per step at tier 3, 1.0 at tier 5
                // and 0.75 at tier 7.
                b.PumpIntervalReduction = 3.0f;
            }
            break;
        }
    } else if (node.Branch() == 6 && version == VaultVersion::V10) {
        // Only V10 gets here; in other versions branch 6 keeps the bonuses of its base rows.
        switch (node.Lane()) {
        case -1:
            // There is no tier check, so each rank of this lane gets the same total whether it has
            // one step or four.
            b.ChuteGrowth = Ln(1.65f);
            break;
        case 0:
            if (any({2, 4, 6})) {
                b.FlushGrowth = Ln(2.0f);
            } else if (tier == 8) {
                b.FlushGrowth = Ln(4.0f);
            } else if (tier == 3) {
                b.FlushSpeedGrowth = Ln(1.25f);
            } else if (tier == 5) {
                b.FlushSpeedGrowth = 0.28768212f;
            } else if (tier == 7) {
                b.FlushSpeedGrowth = Ln(1.5f);
            }
            break;
        default:
            if (any({2, 4, 6})) {
                b.OverdriveSeconds = 2.0f;
            } else if (any({3, 5})) {
                b.OverdrivePower = 0.5f;
            } else if (tier == 7) {
                b.OverdrivePower = 1.0f;
            } else if (tier == 8) {
                b.OverdriveFlushGrowth = Ln(2.0f);
            }
            break;
        }
    }
    return b;
}

// What the last step of a rank adds to its share, and the text it appends.
struct FinalStep {
    // Added whole after the division, on top of the last step's share.
    SkillBonuses added;
    std::string extra;
};

FinalStep FinalStepOf(const SkillDefinition& source) {
    const std::int32_t id = Id(source);
    switch (id) {
    case 1018:
        return {Bonus({{&F::HandSpeedGrowth, Ln(2.0f)}}), "Total tool reach decreases by 35%."};
    case 1108:
        return {Bonus({{&F::CarryGrowth, Ln(3.0f)}, {&F::DepositGrowth, Ln(0.8f)}}), {}};
    case 1128:
        return {Bonus({{&F::CarryGrowth, Ln(0.75f)}, {&F::DepositGrowth, Ln(1.5f)}}), {}};
    case 1418:
        return {Bonus({{&F::ShovelCoinGrowth, Ln(2.0f)}, {&F::HandlingGrowth, Ln(0.65f)}}), {}};
    case 1518:
        return {Bonus({{&F::ChainBatchGrowth, Ln(1.5f)}}),
                "Total tool reach increases by 70%; pickup radius decreases by 55%."};
    case 1528:
        return {Bonus({{&F::HandRadiusGrowth, Ln(2.0f)}}),
                "After adding reach bonuses, total tool reach decreases by 35%."};
    case 1203:
        return {{}, "Stations upgrade to tier 2. Unload from 1.5 m farther away."};
    case 1206:
        return {{}, "Stations upgrade to tier 3. Unload from another 1.5 m away."};
    case 1208:
        return {{},
                "At a station, deposit at least 10% of bag capacity and finish emptying it: pickup speed increases by "
                "80% for 20 seconds."};
    case 1212:
    case 1213:
    case 1214:
    case 1215:
    case 1216:
        // The ids run in floor order, so 1214 yields floor 3. A new station id has to continue the
        // sequence or this subtraction names the wrong floor.
        return {
            {},
            engine::Invariant::Format("Unlock the deposit station on floor {0:00}. Usable once uncovered.", id - 1211)};
    case 1217:
        return {{}, "Automatically deposit near uncovered, unlocked stations."};
    case 1308:
        return {{},
                "While walking on coins, collect an extra 20% of your equipped tool's coins per second. Stops when "
                "standing still or your bag is full."};
    case 1328:
        return {{}, "A full bag triggers an extra pump cycle. Cooldown: 60 seconds."};
    case 1006:
    case 1008:
    case 1026:
    case 1404:
    case 1406:
    case 1408:
    case 1426:
    case 1504:
    case 1506:
    case 1508:
    case 1526:
        // The authored text is appended below the generated bonus text, so the last step still
        // tells what the rank does. These ids also have an entry in EarlierStepAddition.
        return {{}, source.Description()};
    default:
        return {};
    }
}

// What each earlier step of a rank adds, so that ranks whose effect lives in their text still describe something.
SkillBonuses EarlierStepAddition(std::int32_t id) {
    // These are amounts per step, not shares of a total: 1006 has three steps, so the first two
    // add 0.2 Reach each and the last adds none of it. A rank whose share alone describes as
    // nothing needs an entry here, or AppendSteps throws on its first step.
    switch (id) {
    case 1006:
        return Bonus({{&F::Reach, 0.2f}});
    case 1008:
        return Bonus({{&F::HandSpeedGrowth, 0.04879012f}});
    case 1026:
        return Bonus({{&F::HandSpeedGrowth, 0.039220676f}});
    case 1308:
        return Bonus({{&F::HandlingGrowth, 0.04879012f}});
    case 1328:
        return Bonus({{&F::PumpIntervalReduction, 0.5f}});
    case 1404:
        return Bonus({{&F::HeavyRadiusGrowth, 0.0953102f}});
    case 1406:
    case 1408:
    case 1426:
        return Bonus({{&F::HeavyPowerGrowth, 0.0953102f}});
    case 1504:
        return Bonus({{&F::ChainRangeGrowth, 0.0953102f}});
    case 1506:
    case 1508:
        return Bonus({{&F::ChainBatchGrowth, 0.07696108f}});
    case 1526:
        return Bonus({{&F::EffectRecoveryGrowth, 0.04082207f}});
    default:
        return {};
    }
}

std::string StepName(const SkillDefinition& source, std::int32_t step, std::int32_t steps) {
    if (step == steps) {
        return source.Name();
    }
    const std::string number = std::to_string(step);
    // Rank 1006 yields "Long arm 1" and "Long arm 2" before its own name. The escaped bytes are a
    // UTF-8 middle dot; the space after them also ends the hex escape.
    return Id(source) == 1006 ? "Long arm " + number : source.Name() + " \xC2\xB7 " + number;
}

std::string StepDescription(const SkillDefinition& source, const SkillBonuses& bonuses, const std::string& extra,
                            std::int32_t steps, VaultVersion version) {
    // A rank of one step keeps its authored description, and neither the generated text nor the
    // extra is used.
    if (steps == 1) {
        return source.Description();
    }
    std::string text = DescribeDevelopment(bonuses, version);
    if (!extra.empty()) {
        text += text.empty() ? extra : "\n" + extra;
    }
    return text;
}

void AppendSteps(const SkillDefinition& source, VaultVersion version, std::vector<SkillDefinition>& result) {
    const std::int32_t steps = MilestoneSteps(source.Tier());
    const SkillBonuses automated = AutomationBonuses(source, version);
    const FinalStep finalStep = FinalStepOf(source);
    std::optional<SkillId> parent = source.Parent();
    // Pointing at the other rank's first step makes the exclusion refer to the start of that chain
    // instead of its end, which is what the base id would name.
    const std::optional<SkillId> excludes =
        source.Excludes() ? std::optional<SkillId>(FirstDevelopmentId(*source.Excludes())) : std::nullopt;
    const std::span<const SkillId> required = source.Requires();

    for (std::int32_t step = 1; step <= steps; ++step) {
        const bool last = step == steps;
        SkillBonuses bonuses = Portion(automated, steps);
        // The extras are added after Portion so that they are not divided.
        bonuses.Add(last ? finalStep.added : EarlierStepAddition(Id(source)));
        // Portion has split Relay like any other field, so it is overwritten here: the last step
        // gets the full value and earlier steps none. This has to follow the division and the
        // addition, and precede the description, which is built from these bonuses.
        bonuses.Relay = last ? automated.Relay : 0.0f;
        const std::string description =
            StepDescription(source, bonuses, last ? finalStep.extra : std::string(), steps, version);
        // Stops the whole expansion instead of emitting a blank card; it also catches a one-step
        // rank with an empty authored description.
        if (description.empty()) {
            throw std::logic_error("Development has no effect: " + source.Name());
        }
        const bool keystone = last && source.IsKeystone();
        // Only earlier steps get generated ids. Keeping the base id on the last step lets the next
        // rank's parent link attach to the end of this chain.
        const SkillId id = last ? source.Id() : DevelopmentId(source, step);
        result.emplace_back(SkillDraft{.id = id,
                                       .name = StepName(source, step, steps),
                                       .description = description,
                                       .cost = keystone ? KeystoneStepCost : 1,
                                       .branch = source.Branch(),
                                       .tier = MilestoneEnd(source.Tier() - 1) + step,
                                       .lane = source.Lane(),
                                       .icon = source.Icon(),
                                       .parent = parent,
                                       .excludes = excludes,
                                       .bonuses = bonuses,
                                       .reward = source.Reward(),
                                       .minimumCoins = keystone ? std::max(source.MinimumCoins(), KeystoneCoinGate)
                                                                : source.MinimumCoins(),
                                       .keystone = keystone,
                                       .requiredSkills = {required.begin(), required.end()},
                                       .sourceId = source.Id()});
        // Chains the steps: the first hangs from the source's parent, each later one from the step
        // before it.
        parent = id;
    }
}

} // namespace

std::int32_t MilestoneSteps(std::int32_t rank) {
    if (rank < 3) {
        return 1;
    }
    if (rank < 5) {
        return 2;
    }
    return rank < 7 ? 3 : 4;
}

std::int32_t MilestoneEnd(std::int32_t rank) {
    std::int32_t end = 0;
    // Ranks 1 to 8 end at 1, 2, 4, 6, 9, 12, 16 and 20, so rank 5 covers tiers 7 to 9. The loop
    // does not run below rank 1, which lets tier 1 start at 1.
    for (std::int32_t i = 1; i <= rank; ++i) {
        end += MilestoneSteps(i);
    }
    return end;
}

SkillId FirstDevelopmentId(SkillId id) {
    const std::int32_t value = ToInt(id);
    // The last digit of a base id is read as its rank; ranks 1 and 2 have a single step, which
    // keeps the base id.
    if (value % 10 < 3) {
        return id;
    }
    // The hundreds digit is the branch and the tens digit the shifted lane: 1215 gives 10001 +
    // 2000 + 100 + 6 = 12107, matching DevelopmentId.
    return ToSkillId(10001 + 1000 * ((value - 1000) / 100) + 100 * ((value % 100) / 10) + MilestoneEnd(value % 10 - 1));
}

SkillBonuses Portion(const SkillBonuses& bonus, std::int32_t count) {
    // The cast compiles only while SkillBonuses is trivially copyable and exactly as large as
    // FieldCount floats. A member of another type with the same size would still compile but be
    // divided as if it were a float.
    auto fields = std::bit_cast<std::array<float, SkillBonuses::FieldCount>>(bonus);
    for (float& field : fields) {
        // Growth fields hold logarithms, so equal shares multiply back to the full factor:
        // Ln(2.0f) over four steps is about 1.19 times each. The count must not be zero.
        field /= static_cast<float>(count);
    }
    return std::bit_cast<SkillBonuses>(fields);
}

std::vector<SkillDefinition> ExpandMilestones(std::span<const SkillDefinition> nodes, VaultVersion version) {
    std::vector<SkillDefinition> result;
    // Only a capacity estimate: a lane with ranks 1 to 8 becomes 20 steps, below the 24 reserved
    // for it.
    result.reserve(nodes.size() * 3);
    for (const SkillDefinition& node : nodes) {
        if (node.Tier() == 0) {
            // Tier 0 nodes have no rank to split and pass through unchanged, keeping their place
            // in the input order.
            result.push_back(node);
        } else {
            AppendSteps(node, version, result);
        }
    }
    return result;
}

} // namespace velmora
