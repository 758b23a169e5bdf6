/*
 * Retunes a finished list of skills in place for one of the vault versions. Each node goes through
 * `Balanced`, which applies its numeric overrides, builds its description from the result and
 * makes a new definition; after that the grip lane is linked into one chain. The order matters,
 * since text generated from bonuses must see their final values. The pass should run once per
 * list: it scales and adds to bonuses, so a second run would change them again.
 */
#include "progression/BalancePass.h"

#include "progression/DevelopmentText.h"
#include "progression/PlainTooltip.h"
#include "progression/TextRewrite.h"

#include "engine/io/InvariantFormat.h"
#include "engine/io/Regex.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velmora {

namespace {

// One node's retuning: what the override table sets before the wording passes.
struct Retune {
    // Discard the description and write a new one from the final bonuses.
    bool regenerate = false;
    // Replaces the description; when empty, the current one stays unless `regenerate` is set.
    std::optional<std::string> text{};
};

// Changes bonuses and cost directly but only reports what should happen to the text, because later
// steps still alter the bonuses. An empty result keeps the node's own description, even where
// numbers were changed.
Retune ApplyOverride(std::int32_t id, SkillBonuses& b, std::int32_t& cost, const std::string& description,
                     VaultVersion version) {
    const bool v11 = version == VaultVersion::V11;
    switch (id) {
    case 1004:
    case 1303:
    case 1306:
        // Growth values are natural logarithms of a factor: ln 1.05 is about 0.0488, which is the
        // +5% in the text below.
        b.HandlingGrowth = 0.04879012f;
        // `EffectChance` is a fraction, so 0.04 is shown as 4, without decimals.
        return {.text = "All tools: speed +5%. Learned Heavy Strike and lightning: chance +" +
                        engine::Invariant::ToString(b.EffectChance * 100.0f, "0") + " percentage points."};
    case 1007:
        b.HandSpeedGrowth = 0.08204071f;
        return {.regenerate = true};
    case 1401:
    case 1501:
        b.HandlingGrowth = 0.08204071f;
        return {.regenerate = true};
    case 1017:
        b.HandSpeedGrowth = 0.05097822f;
        b.HandCoinGrowth = 0.10481034f;
        return {.regenerate = true};
    case 1027:
        cost = 1;
        return {};
    case 1028:
        cost = 1;
        b.TwoHandedBagFraction = 0.075f;
        return {};
    case 1117:
    case 1118:
        b.CarryGrowth = 0.16729257f;
        b.DepositGrowth = 0.07232071f;
        return {.regenerate = true};
    case 1127:
        b.CarryGrowth = 0.08910915f;
        b.Intake = 0.1125f;
        return {.regenerate = true};
    case 1128:
        b.CarryGrowth = 0.0f;
        return {.regenerate = true};
    case 1218:
        b.DepositGrowth = 0.06812584f;
        b.Intake = 0.375f;
        return {.regenerate = true};
    case 1222:
        // The fixed text is for V11 only; in V12 the node keeps its own description at this point,
        // and `Balanced` may replace it later.
        if (v11) {
            return {.text = "[4] equips; hold left mouse to place on green. [F] packs up. Banks 30 coins/s +3 per "
                            "1,000 bag capacity (base cap 150/s). Radius: 12 m. Bag +10%; deposit speed +15%."};
        }
        return {};
    case 1224:
        if (v11) {
            return {.text = ReplaceOrdinal(description, "Pocket Bank range:", "Pocket Bank radius:")};
        }
        return {};
    case 1227:
    case 1228:
        b.CarryGrowth = 0.06071875f;
        b.DepositGrowth = 0.06812584f;
        return {.regenerate = true};
    case 1308:
    case 1328:
        cost = 2;
        return {};
    case 1317:
        b.HandRadiusGrowth = 0.10481034f;
        b.Reach = 0.06f;
        return {.regenerate = true};
    case 1318:
        b.HandRadiusGrowth = 0.13976193f;
        b.Reach = 0.08f;
        return {.regenerate = true};
    case 1417:
        b.ShovelCoinGrowth = 0.12680887f;
        return {.regenerate = true};
    case 1422:
    case 1428:
        b.ShovelRadiusCap = 0.05f;
        return {};
    case 1424:
    case 14215:
    case 14219:
    case 30421:
        b.ShovelRadiusCap = 0.1f;
        return {};
    case 1621:
        // ln 1.125, the +12.5% named in the text. The bonus applies to both versions, the wording
        // only to V11.
        b.ChuteGrowth = 0.11778303f;
        if (v11) {
            return {.text = "Permanent chute drainage +12.5%. Press [R] to triple drainage for 8 seconds. Cooldown: "
                            "45 seconds."};
        }
        return {};
    case 15019:
        return {.regenerate = true};
    case 30022:
        b.TwoHandedWindow = -0.005f;
        if (v11) {
            return {.text = "Master grip: max streak 3 → 6 (+60% → +120% coins). Sweet spot starts 0.15s sooner and "
                            "is 0.005s shorter."};
        }
        return {};
    case 30023:
        b.TwoHandedCombo = 0.2f;
        if (v11) {
            return {.text = "Each perfect grip gives later grips +20% coins and a 0.01s shorter sweet spot (max 3 "
                            "levels). Missing resets both. Can overfill to 1.5 bags; start below capacity."};
        }
        return {};
    case 30521:
        return {.text = "Magnetic Pulse radius +25%. Its final radius cap rises from 4.5 m to 5.625 m."};
    case 30602:
        // ln 2, which doubles the rate.
        b.ChuteGrowth = 0.6931472f;
        return {.regenerate = true};
    default:
        return {};
    }
}

bool IsGripHarvestRank(std::int32_t id) {
    return id == 1027 || id == 1028 || id == 10215 || id == 10219 || id == 30021;
}

std::string ChanceWording(const std::string& text) {
    // Captures the word and the number but drops the percent sign, so "chance increases by 5%"
    // becomes "chance +5 percentage points (when learned)". Text that already says "percentage
    // points" has no percent sign after the number and is not matched.
    static const engine::Regex Chance(R"((chance)(?: increases by | \+)([0-9.]+)%)");
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> Wording{{
        {"trigger chance +", "base chance +"},
        {" chance +", " base chance +"},
        {"base base chance", "base chance"},
        {"Tool speed (all tools)", "Tool speed"},
        {"All-tool speed", "Tool speed"},
        {"All tools: tool speed", "Tool speed"},
        {"All tools: speed", "Tool speed"},
    }};
    std::string result = Chance.Replace(text, "$1 +$2 percentage points (when learned)");
    // The rows depend on their order. "trigger chance +5" first becomes "base chance +5"; the
    // second row also matches that and makes "base base chance +5", which the third row repairs.
    for (const auto& [from, to] : Wording) {
        ReplaceInPlace(result, from, to);
    }
    return result;
}

bool KeepsCoinGate(std::int32_t id, VaultVersion version) {
    return id == 1400 || id == 1500 || (id == 1621 && version == VaultVersion::V12);
}

SkillDefinition Balanced(const SkillDefinition& node, VaultVersion version) {
    const std::int32_t id = ToInt(node.Id());
    SkillBonuses b = node.Bonuses();
    std::int32_t cost = node.Cost();
    std::string text = node.Description();
    const Retune retune = ApplyOverride(id, b, cost, text, version);
    if (retune.text) {
        text = *retune.text;
    }
    // Applies to every node and must follow the override: node 1028 is set to 0.075 there and ends
    // at 0.0075.
    b.TwoHandedBagFraction *= 0.1f;
    if (version == VaultVersion::V12 && IsGripHarvestRank(id)) {
        // Added to the node's own value, not put in its place.
        b.TwoHandedRadiusGrowth += 0.07696108f;
    }
    if (retune.regenerate) {
        // Comes after the last bonus change, so the generated text states the final numbers.
        text = PlainTooltip(DescribeDevelopment(b, version));
    }
    if (b.ShovelRadiusCap > 0.0f) {
        text += "\nShovel radius cap +" + FormatNumber(b.ShovelRadiusCap) + " m.";
    }
    text = ChanceWording(text);
    // A V12 tooltip, where there is one, replaces all the text built so far. Otherwise the text
    // goes through `ReadableV11Tooltip`, in V12 as well.
    std::optional<std::string> clear = version == VaultVersion::V12 ? ClearV12Tooltip(node.Id()) : std::nullopt;

    // Starts from the node's own draft, so whatever is not assigned below, such as id, branch and
    // lane, carries over.
    SkillDraft draft = node.ToDraft();
    draft.description = clear ? std::move(*clear) : ReadableV11Tooltip(node.Id(), b, text, version);
    draft.bonuses = b;
    // Caps the price at 3 points: a cost of 5 becomes 3, a cost of 2 stays.
    draft.cost = std::min(cost, 3);
    // Drops the coin requirement from all nodes but the few that `KeepsCoinGate` names.
    draft.minimumCoins = KeepsCoinGate(id, version) ? node.MinimumCoins() : 0;
    draft.mechanic = false;
    // Marks the wording as final, unlike authored nodes, which leave this false so their
    // description is still rewritten.
    draft.plainDescription = true;
    return SkillDefinition(std::move(draft));
}

void RechainGripLane(std::vector<SkillDefinition>& skills) {
    // Listed in learning order, not by id; the position sets both the tier and the parent.
    static constexpr std::array<std::int32_t, 12> GripLane{1021,  1022, 1023,  1024, 30023, 1025,
                                                           10215, 1027, 10219, 1028, 30021, 30022};
    for (std::size_t rank = 0; rank < GripLane.size(); ++rank) {
        const auto node = std::find_if(skills.begin(), skills.end(), [&](const SkillDefinition& candidate) {
            return ToInt(candidate.Id()) == GripLane[rank];
        });
        // All twelve ranks must be in the list, whichever version is balanced. When one is
        // missing, the ranks before it have already been relinked.
        if (node == skills.end()) {
            throw std::logic_error("The grip lane is missing one of its ranks.");
        }
        SkillDraft draft = node->ToDraft();
        // Tiers count from 1 and each rank hangs on the one before: 30023 at index 4 gets tier 5
        // and parent 1024, and 1025 then gets tier 6 and parent 30023. The first rank hangs on
        // node 1000.
        draft.tier = static_cast<std::int32_t>(rank) + 1;
        draft.parent = ToSkillId(rank == 0 ? 1000 : GripLane[rank - 1]);
        *node = SkillDefinition(std::move(draft));
    }
}

} // namespace

void BalanceV11(std::vector<SkillDefinition>& skills, VaultVersion version) {
    for (SkillDefinition& node : skills) {
        node = Balanced(node, version);
    }
    // Runs last and changes only tier and parent, so the balanced costs, bonuses and texts stay as
    // they are.
    RechainGripLane(skills);
}

} // namespace velmora
