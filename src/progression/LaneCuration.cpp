/*
 * Reshapes a list of skill cards in place through three passes: extending and renumbering lanes,
 * chaining the opening hand cards, and rescaling bonuses while rewriting text, names and costs.
 * The passes share state through each card's tier and parent. Tier decides where a filler attaches
 * and whether carry and deposit growth are reduced, so tiers must be settled before CurateBranches
 * runs. The fillers must also exist by then, because the cost table names their ids.
 * CurateBranches may run once per list, since a second run would scale the bonuses again.
 */
#include "progression/LaneCuration.h"

#include "progression/BonusRecord.h"
#include "progression/DevelopmentText.h"
#include "progression/SignatureCardText.h"
#include "progression/TextRewrite.h"

#include "engine/io/InvariantFormat.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velmora {

namespace {

using F = SkillBonuses;

// The root of the hands branch. It is the parent of both opening routes, and its hand coin growth
// is exempt from scaling.
constexpr std::int32_t HandsRoot = 1000;
// The position in a lane, counted without optional synergies, at which a card becomes a keystone.
constexpr std::int32_t LaneLength = 12;

// One extra card for the end of a lane. Track runs from 0 to 2 and maps to lane -1 to 1. Step is
// the last digit of the generated id and must be unique within the lane.
struct LaneFiller {
    std::int32_t branch;
    std::int32_t track;
    std::int32_t step;
    const char* name;
    const char* text;
    SkillBonuses bonuses;
};

// Rows of one lane must stand in step order, because each is attached to the card that is last
// when its turn comes. Growth values are natural logarithms: Ln(1.4f) reads back as +40% through
// (e^growth - 1) x 100. Rows with an empty bonus record depend on their written text, since no
// effect line can be generated for them.
std::vector<LaneFiller> LaneFillers(VaultVersion version) {
    std::vector<LaneFiller> fillers{
        {0, 1, 1, "Helping crew", "Ghost hands collect 25% more coins. All tools.",
         Bonus({{&F::GhostPowerGrowth, Ln(1.25f)}})},
        {0, 1, 2, "Golden helpers", "Ghost hands collect 40% more coins. All tools.",
         Bonus({{&F::GhostPowerGrowth, Ln(1.4f)}})},
        {0, 2, 1, "Goldbreaker",
         "A perfect Two-handed pull tears out 90% of your bag capacity instead of 80%, or at least 18 normal grabs.",
         Bonus({{&F::TwoHandedPower, 4.0f}, {&F::TwoHandedBagFraction, 0.1f}})},
        {0, 2, 2, "Perfect form", "The sweet spot begins 0.15 seconds sooner and remains open another 0.01 seconds.",
         Bonus({{&F::TwoHandedWindow, 0.01f}, {&F::TwoHandedChargeSpeed, 0.15f}})},
        {0, 2, 3, "Master grip",
         "Second consecutive perfect Two-handed pull within 7s gains +70% strength; each further pull adds +70%, up "
         "to +210%. A mistimed release breaks the streak.",
         Bonus({{&F::TwoHandedCombo, 0.7f}})},
        {1, 0, 1, "Vault liner", "Bag capacity +40%.", Bonus({{&F::CarryGrowth, Ln(1.4f)}})},
        {1, 0, 2, "Bottomless hold", "Bag capacity +60%.", Bonus({{&F::CarryGrowth, Ln(1.6f)}})},
        {1, 1, 1, "Perfect packing", "Bag capacity +60%. Deposit speed +25%.",
         Bonus({{&F::CarryGrowth, Ln(1.6f)}, {&F::DepositGrowth, Ln(1.25f)}})},
        {1, 1, 2, "Every inch counts", "Bag capacity +100%. Deposit speed +25%.",
         Bonus({{&F::CarryGrowth, Ln(2.0f)}, {&F::DepositGrowth, Ln(1.25f)}})},
        {1, 2, 1, "Quick release", "Deposit speed +40%. Bag capacity +25%.",
         Bonus({{&F::CarryGrowth, Ln(1.25f)}, {&F::DepositGrowth, Ln(1.4f)}})},
        {1, 2, 2, "Rapid unloading", "Deposit speed +60%.", Bonus({{&F::DepositGrowth, Ln(1.6f)}})},
        {2, 0, 1, "Longer rush", "Gold Rush lasts 5s longer. Deposit speed +25%.",
         Bonus({{&F::DepositGrowth, Ln(1.25f)}, {&F::RushDuration, 5.0f}})},
        {2, 0, 2, "Lasting rush", "Gold Rush lasts another 5s. Deposit speed +50%.",
         Bonus({{&F::DepositGrowth, Ln(1.5f)}, {&F::RushDuration, 5.0f}})},
        {2, 1, 1, "Fast hoppers", "Deposit speed +40%. Unload from 1 m farther away.",
         Bonus({{&F::DepositGrowth, Ln(1.4f)}, {&F::Intake, 1.0f}})},
        {2, 1, 2, "Hopper express", "Deposit speed +60%. Unload from 1 m farther away.",
         Bonus({{&F::DepositGrowth, Ln(1.6f)}, {&F::Intake, 1.0f}})},
        {2, 2, 1, "Double returns", "Pocket Bank automatically collects twice as many coins per second.",
         Bonus({{&F::PocketBankGrowth, Ln(2.0f)}})},
        {2, 2, 2, "Branch manager",
         "Pocket Bank automatically collects twice as many coins per second again. Bag capacity +40%.",
         Bonus({{&F::CarryGrowth, Ln(1.4f)}, {&F::PocketBankGrowth, Ln(2.0f)}})},
        {3, 0, 1, "Expert gloves", "Tool speed +25%. All tools.", Bonus({{&F::HandlingGrowth, Ln(1.25f)}})},
        {3, 0, 2, "Masterwork gloves", "Tool speed +40%. All tools.", Bonus({{&F::HandlingGrowth, Ln(1.4f)}})},
        {3, 1, 1, "Spacious grip", "Gathering radius +20%. Reach +20% of base. All tools.",
         Bonus({{&F::HandRadiusGrowth, Ln(1.2f)}, {&F::Reach, 0.2f}})},
        {3, 1, 2, "Full coverage", "Gathering radius +35%. Reach +30% of base. All tools.",
         Bonus({{&F::HandRadiusGrowth, Ln(1.35f)}, {&F::Reach, 0.3f}})},
        {3, 2, 1, "Deep pump", "Each pump cycle banks an extra 5% of your bag capacity.",
         Bonus({{&F::PumpFraction, 0.05f}})},
        {3, 2, 2, "Rapid pump", "Time between bag pump cycles -3s.", Bonus({{&F::PumpIntervalReduction, 3.0f}})},
        {4,
         1,
         1,
         "Pile driver",
         "Jackhammer power doubles from 40 to 80 times your scoop or learned Heavy Strike strength. Excavates 2.25 m "
         "deep.",
         {}},
        {4,
         1,
         2,
         "Seismic slam",
         "Jackhammer power rises from 80 to 120 times your scoop or learned Heavy Strike strength. Excavates 3 m "
         "deep. Cooldown: 9s instead of 11s.",
         {}},
        {4, 2, 1, "Wider swing", "Gathering radius +20%. All tools.", Bonus({{&F::HandRadiusGrowth, Ln(1.2f)}})},
        {4, 2, 2, "Crushing sweep", "Heavy-strike chance +4%. Heavy strikes collect 25% more coins. All tools.",
         Bonus({{&F::HeavyChance, 0.04f}, {&F::HeavyPowerGrowth, Ln(1.25f)}})},
        {4, 2, 3, "Rolling thunder", "Gathering radius +25%. Heavy strikes collect 40% more coins. All tools.",
         Bonus({{&F::HandRadiusGrowth, Ln(1.25f)}, {&F::HeavyPowerGrowth, Ln(1.4f)}})},
        {5, 1, 1, "Live wire", "Lightning collects 50% more coins at each hit. All tools.",
         Bonus({{&F::ChainBatchGrowth, Ln(1.5f)}})},
        {5, 1, 2, "Overcharged chain", "Lightning collects 75% more coins at each hit. All tools.",
         Bonus({{&F::ChainBatchGrowth, Ln(1.75f)}})},
        {5, 2, 1, "Pulse spread", "Magnetic Pulse radius +25%.", {}},
        {5,
         2,
         2,
         "Pulse overload",
         "Magnetic Pulse: minimum shared budget rises to 14 normal pickups per bounce; lightning scaling also "
         "improves.",
         {}},
        {5,
         2,
         3,
         "Magnetic surge",
         "Magnetic Pulse: minimum shared budget rises to 20 normal pickups per bounce; lightning scaling also "
         "improves. Cooldown: 3s instead of 4s.",
         {}},
    };
    // Branch 6 gets fillers in this version only. In the other case its lanes keep the cards they
    // came with and are merely renumbered.
    if (version == VaultVersion::V10) {
        const std::vector<LaneFiller> chutes{
            {6, 0, 1, "Heavy flow", "Automatic chute drain rate +50%.", Bonus({{&F::ChuteGrowth, Ln(1.5f)}})},
            {6, 0, 2, "Gold river", "Automatic chute drain rate +100%.", Bonus({{&F::ChuteGrowth, Ln(2.0f)}})},
            {6, 1, 1, "Deep flush", "Coins per automatic flush +50%.", Bonus({{&F::FlushGrowth, Ln(1.5f)}})},
            {6, 1, 2, "Flash flood", "Coins per automatic flush +100%.", Bonus({{&F::FlushGrowth, Ln(2.0f)}})},
            {6, 2, 1, "Sustained power", "Active chute overdrive lasts 4s longer.",
             Bonus({{&F::OverdriveSeconds, 4.0f}})},
            {6, 2, 2, "Overloaded motors", "During active overdrive, add another 200% of the normal chute drain rate.",
             Bonus({{&F::OverdrivePower, 2.0f}})},
        };
        fillers.insert(fillers.end(), chutes.begin(), chutes.end());
    }
    return fillers;
}

// The cards of one lane above its root, tiers rising, cards of one tier in list order.
std::vector<std::size_t> LaneCards(const std::vector<SkillDefinition>& cards, std::int32_t branch, std::int32_t lane,
                                   bool withSynergies) {
    // Indices are returned instead of pointers because the caller appends to the same vector, and
    // growth could move the cards. An index keeps naming the same card after an append.
    std::vector<std::size_t> members;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const SkillDefinition& card = cards[i];
        if (card.Branch() == branch && card.Lane() == lane && card.Tier() > 0 &&
            (withSynergies || !IsOptionalSynergy(card))) {
            members.push_back(i);
        }
    }
    // Stability matters for cards that share a tier: their list order decides which is numbered
    // first and which one counts as last.
    std::stable_sort(members.begin(), members.end(),
                     [&](std::size_t a, std::size_t b) { return cards[a].Tier() < cards[b].Tier(); });
    return members;
}

SkillDefinition Filler(const LaneFiller& filler, const SkillDefinition& last, std::size_t laneSize) {
    // The lane size is the count before this card is added. A lane of 9 that gets three fillers is
    // priced 2, 3 and 4 points, with coin minimums of 150,000, 180,000 and 300,000. Sizes other
    // than 9 and 10 take the last value. The point cost is provisional, as EffectBasedCost can
    // replace it during curation.
    const std::int32_t cost = laneSize == 9 ? 2 : laneSize == 10 ? 3 : 4;
    const std::int32_t coins = laneSize == 9 ? 150000 : laneSize == 10 ? 180000 : 300000;
    // The id encodes the position: branch 4, track 2, step 3 gives 30423. The icon comes from the
    // card being extended, which also becomes the parent. A lane of 11 makes this the twelfth card
    // and thus a keystone.
    return SkillDefinition(SkillDraft{.id = ToSkillId(30000 + 100 * filler.branch + 10 * filler.track + filler.step),
                                      .name = filler.name,
                                      .description = filler.text,
                                      .cost = cost,
                                      .branch = filler.branch,
                                      .tier = last.Tier() + 1,
                                      .lane = filler.track - 1,
                                      .icon = last.Icon(),
                                      .parent = last.Id(),
                                      .bonuses = filler.bonuses,
                                      .minimumCoins = coins,
                                      .keystone = laneSize == 11});
}

// Copies the card through a draft and replaces just these three fields, so id, texts, cost and
// bonuses carry over. Passing card.Parent() keeps the existing link.
SkillDefinition WithTier(const SkillDefinition& card, std::int32_t tier, std::optional<SkillId> parent, bool keystone) {
    SkillDraft draft = card.ToDraft();
    draft.tier = tier;
    draft.parent = parent;
    draft.keystone = keystone;
    return SkillDefinition(std::move(draft));
}

// Returns a weakened copy of the bonuses. The factors act on logarithmic growth, not on
// percentages: a handling growth of Ln(1.25), or +25%, becomes 0.2231 x 0.6 = 0.1339, which is
// about +14.3%. Any field scaled here needs a matching test in IsCurated, or the card would keep
// text with the old number.
SkillBonuses Scaled(const SkillDefinition& card) {
    SkillBonuses b = card.Bonuses();
    // Uses the tier the card has now, so renumbering lanes beforehand changes which cards lose
    // carry and deposit growth.
    const bool deep = card.Tier() >= 4;
    // Penalties shrink more than gains: 0.2 becomes 0.09, while -0.2 becomes -0.07. Zero stays
    // zero.
    b.HandSpeedGrowth *= b.HandSpeedGrowth > 0.0f ? 0.45f : 0.35f;
    if (ToInt(card.Id()) != HandsRoot) {
        b.HandCoinGrowth *= 0.8f;
    }
    b.ShovelSpeedGrowth *= 0.45f;
    b.MagnetSpeedGrowth *= 0.45f;
    b.HandlingGrowth *= 0.6f;
    b.ToolCoinGrowth *= 0.85f;
    b.ShovelCoinGrowth *= 0.85f;
    b.MagnetCoinGrowth *= 0.85f;
    b.HeavyPowerGrowth *= 0.4f;
    // Negative carry growth is left alone, as is negative deposit growth below, so those penalties
    // keep their full size.
    if (b.CarryGrowth > 0.0f && deep) {
        b.CarryGrowth *= 0.85f;
    }
    if (b.DepositGrowth > 0.0f && deep) {
        b.DepositGrowth *= 0.65f;
    }
    return b;
}

// Tells whether Scaled changes the card, and so whether its description must be generated anew. It
// has to be asked about the unscaled card and repeats the same exceptions: the hands root for hand
// coins, and tier 4 or higher with a positive value for carry and deposit.
bool IsCurated(const SkillDefinition& card) {
    const SkillBonuses& b = card.Bonuses();
    const bool toolGrowth = b.HandSpeedGrowth != 0.0f || b.ShovelSpeedGrowth != 0.0f || b.MagnetSpeedGrowth != 0.0f ||
                            b.HandlingGrowth != 0.0f || b.ToolCoinGrowth != 0.0f || b.ShovelCoinGrowth != 0.0f ||
                            b.MagnetCoinGrowth != 0.0f || b.HeavyPowerGrowth != 0.0f;
    if (toolGrowth) {
        return true;
    }
    if (b.HandCoinGrowth != 0.0f && ToInt(card.Id()) != HandsRoot) {
        return true;
    }
    return card.Tier() >= 4 && (b.CarryGrowth > 0.0f || b.DepositGrowth > 0.0f);
}

// Removes the first occurrence together with one newline directly after it, so no blank line is
// left: "A.\nB" without "A." becomes "B". Text that lacks the sentence is returned unchanged.
std::string WithoutSentence(const std::string& text, std::string_view sentence) {
    const std::size_t found = text.find(sentence);
    if (found == std::string::npos) {
        return text;
    }
    std::size_t end = found + sentence.size();
    if (end < text.size() && text[end] == '\n') {
        ++end;
    }
    return text.substr(0, found) + text.substr(end);
}

// The fixed texts of the curation, applied after the curated rewrite.
void ApplyFixedTexts(std::int32_t id, bool curated, const std::string& development, VaultVersion version,
                     std::string& name, std::string& text) {
    // This card and 1006 are replaced whether curated or not. Their generated effect lines are
    // added back below the fixed text, so the scaled numbers still appear.
    if (id == 1002) {
        name = "Find your rhythm";
        text = "Collections build Flow: Hands gain up to +60% speed; other tools, +20%. Switching tools or opening "
               "menus resets Flow.\n" +
               development;
    }
    if (id == 1006) {
        name = "Keep rolling";
        text = "Keep Flow through misses and short pauses: collect within 1.5s of your tool being ready. Switching "
               "tools or opening a menu still resets Flow.\n" +
               development;
    }
    // The floor follows from the id: 1213 gives 02 and 1216 gives 05. Without curation these cards
    // keep their authored description.
    if (curated && id >= 1213 && id <= 1216) {
        text =
            engine::Invariant::Format("Unlock the deposit station on floor {0:00}, usable once uncovered.", id - 1211) +
            "\n" + development;
    }
    if (curated && id == 1208) {
        text = (version == VaultVersion::V10
                    ? std::string("Fully empty a bag after depositing at least 10% capacity at a station: uncovered, "
                                  "unlocked stations collect nearby gold for 20s; learned chutes work twice as fast. "
                                  "Cooldown: 40s.")
                    : std::string("Fully empty a bag after depositing at least 10% capacity at a station: uncovered, "
                                  "unlocked stations collect nearby gold for 20s. Cooldown: 40s. Chute drainage "
                                  "doubles during Gold Rush.")) +
               "\n" + development;
    }
    // These cases edit the text built so far, so they must come after the blocks that replace it.
    // They apply to uncurated cards too.
    switch (id) {
    case 1026:
        text = WithoutSentence(text, "Grip recharge is unchanged.");
        break;
    case 1012:
        text += "\nShovel/magnet helpers collect 30% less.";
        break;
    case 20001:
    case 20002:
        text += "\nGhost hands inherit this bonus while using Hands.";
        break;
    case 20501:
        text += "\nLearned lightning also benefits through your tool's coin strength.";
        break;
    case 1402:
        text += "\nHands/magnet strikes collect 30% less.";
        break;
    case 1502:
        text += "\nHands/shovel lightning collects 30% less.";
        break;
    default:
        break;
    }
}

// Builds the replacement card in a fixed order: scale, describe, rewrite, then apply the fixed
// texts. The description is generated from the scaled bonuses, so the numbers shown match the ones
// stored. A card that IsCurated rejects starts from its authored text, which still fits because
// its bonuses did not change.
SkillDefinition Curated(const SkillDefinition& card, VaultVersion version) {
    const bool curated = IsCurated(card);
    const SkillBonuses scaled = Scaled(card);
    const std::string development = DescribeDevelopment(scaled, version);
    std::string name = card.Name();
    std::string text = card.Description();
    if (curated) {
        text = development;
        RefineFeedbackCard(card.Id(), card.SourceId(), scaled, name, text, version);
    }
    ApplyFixedTexts(ToInt(card.Id()), curated, development, version, name, text);

    SkillDraft draft = card.ToDraft();
    // Runs last, so a name listed in CoherentCardName wins over one set earlier. Cards 1002 and
    // 1006 are not listed there and keep their fixed names.
    draft.name = CoherentCardName(card.Id(), name);
    draft.description = Trimmed(text);
    // The opening-hand cost is passed on as the authored value, so an entry in the effect table
    // would override it. At present no id is in both: 1003 costs 1 through the first, 1006 costs 4
    // through the second.
    draft.cost = EffectBasedCost(card.Id(), OpeningHandCost(card.Id(), card.Cost()));
    draft.bonuses = scaled;
    draft.plainDescription = false;
    return SkillDefinition(std::move(draft));
}

} // namespace

// Adds the fillers first and renumbers afterwards, so the new cards take part in the numbering. If
// a filler has no lane to extend it throws, and fillers added before that point remain in the
// list. A second call would append the same ids again.
void EqualizeLaneLengths(std::vector<SkillDefinition>& cards, VaultVersion version) {
    for (const LaneFiller& filler : LaneFillers(version)) {
        // Recomputed for each filler, so the second filler of a lane sees the first one as the
        // last card and a size larger by one. Optional synergies are left out so that they neither
        // become a parent nor affect the price.
        const std::vector<std::size_t> lane = LaneCards(cards, filler.branch, filler.track - 1, false);
        if (lane.empty()) {
            throw std::logic_error("A lane filler has no lane to extend.");
        }
        // The card is complete before the append, so the reference into the vector is no longer in
        // use when the storage may move.
        SkillDefinition added = Filler(filler, cards[lane.back()], lane.size());
        cards.push_back(std::move(added));
    }
    for (std::int32_t branch = 0; branch <= 6; ++branch) {
        for (std::int32_t track = 0; track < 3; ++track) {
            std::int32_t counter = 0;
            // The index list is made once per lane, so changing tiers inside the loop does not
            // disturb the order. An optional synergy does not advance the counter and shares the
            // tier of the ordinary card before it: ordinary, ordinary, synergy, ordinary become 1,
            // 2, 2, 3.
            for (const std::size_t index : LaneCards(cards, branch, track - 1, true)) {
                const SkillDefinition& card = cards[index];
                if (!IsOptionalSynergy(card)) {
                    ++counter;
                }
                // Parents are kept, so renumbering does not relink cards. Existing keystones stay
                // keystones.
                cards[index] = WithTier(card, counter, card.Parent(), card.IsKeystone() || counter == LaneLength);
            }
        }
    }
}

// Turns each route into a single chain below the hands root, setting tier and parent but not
// branch or lane. A missing id throws, and cards handled earlier keep their new links.
void ReorderOpeningHands(std::vector<SkillDefinition>& cards) {
    static constexpr std::array<std::array<std::int32_t, 10>, 2> Routes{{
        {1001, 1003, 1005, 1002, 1007, 1004, 1006, 10015, 10019, 1008},
        {1011, 1013, 1015, 1017, 1012, 10115, 1014, 10119, 1016, 1018},
    }};
    for (const auto& route : Routes) {
        for (std::size_t position = 0; position < route.size(); ++position) {
            const auto card = std::find_if(cards.begin(), cards.end(), [&](const SkillDefinition& candidate) {
                return ToInt(candidate.Id()) == route[position];
            });
            if (card == cards.end()) {
                throw std::logic_error("An opening-hand route names a missing card.");
            }
            // In the first route, 1002 is at position 3, so it gets tier 4 and parent 1005. The
            // first card of a route hangs from the root.
            const SkillId parent = ToSkillId(position == 0 ? HandsRoot : route[position - 1]);
            *card = WithTier(*card, static_cast<std::int32_t>(position) + 1, parent, card->IsKeystone());
        }
    }
}

// Handles the cards independently and replaces them in place, so list order and length stay as
// they were.
void CurateBranches(std::vector<SkillDefinition>& cards, VaultVersion version) {
    for (SkillDefinition& card : cards) {
        card = Curated(card, version);
    }
}

// Gives six early hand cards a cost of 1 and returns the cost passed in for the rest.
std::int32_t OpeningHandCost(SkillId id, std::int32_t authored) {
    switch (ToInt(id)) {
    case 1002:
    case 1003:
    case 1005:
    case 1012:
    case 1013:
    case 1015:
        return 1;
    default:
        return authored;
    }
}

// Overrides the cost by id and returns the passed value for ids not in the table. The groups are
// searched from cost 1 upwards and the first match wins, so an id entered twice would take the
// lower price. For filler 30011 this replaces the cost derived from lane size with 2.
std::int32_t EffectBasedCost(SkillId id, std::int32_t authored) {
    struct Price {
        std::int32_t cost;
        std::initializer_list<std::int32_t> ids;
    };
    static const std::array<Price, 4> Prices{{
        {1, {1004,  1026,  1123,  1124,  1125,  1126,  1223,  1303,  1306,  1314,  1316,  1324,  1326,  1426,
             1514,  1516,  1628,  10015, 10019, 10115, 10119, 10219, 11115, 11119, 11215, 11219, 12115, 12119,
             12215, 12219, 13019, 13115, 13219, 14019, 14115, 14119, 15115, 15119, 15215, 15219, 30321, 30422}},
        {2, {1018,  1025,  1027,  1028,  1106,  1115,  1116,  1128,  1215,  1216,  1305,  1315,  1325,  1415,
             1425,  1515,  1525,  1526,  1605,  1606,  1615,  1616,  1625,  1626,  10215, 11019, 13119, 13215,
             14215, 14219, 15019, 16015, 16019, 16115, 16215, 16219, 20001, 20401, 30011, 30022, 30101, 30102,
             30121, 30122, 30201, 30202, 30211, 30212, 30301, 30302, 30311, 30322, 30423, 30601, 30611, 30621}},
        {3, {1304, 20002, 20402, 30012, 30112, 30222, 30312, 30512, 30602, 30612}},
        {4, {1006, 1014, 1016}},
    }};
    for (const Price& price : Prices) {
        if (std::find(price.ids.begin(), price.ids.end(), ToInt(id)) != price.ids.end()) {
            return price.cost;
        }
    }
    return authored;
}

// Numbers related cards so the numerals rise along a lane: 1003, 1005 and 1007 stand second, third
// and fifth in their opening route and become Quick fingers 1 to 3. Changing a route's order means
// checking these numerals. Other ids keep the name passed in.
std::string CoherentCardName(SkillId id, const std::string& authored) {
    switch (ToInt(id)) {
    case 1003:
        return "Quick fingers 1";
    case 1005:
        return "Quick fingers 2";
    case 1007:
        return "Quick fingers 3";
    case 1011:
        return "Flurry 1";
    case 1013:
        return "Flurry 2";
    case 1015:
        return "Flurry 3";
    case 1017:
        return "Flurry 4";
    case 1204:
        return "Fast unloading 3";
    case 1205:
        return "Fast unloading 4";
    case 1207:
        return "Fast unloading 5";
    case 1223:
        return "Efficient delivery 2";
    case 1227:
        return "Efficient delivery 3";
    case 1228:
        return "Efficient delivery 4";
    case 1413:
        return "Heaped blade 1";
    case 1415:
        return "Heaped blade 2";
    case 1417:
        return "Heaped blade 3";
    case 1427:
        return "Broad shovel 6";
    case 1428:
        return "Broad shovel 7";
    case 1523:
        return "Wider field 2";
    case 1525:
        return "Wider field 3";
    default:
        return authored;
    }
}

} // namespace velmora
