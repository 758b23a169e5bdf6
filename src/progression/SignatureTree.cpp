/*
 * Builds the signature skill tree from a flat list of development steps. Steps of the same source
 * are first packed into cards of up to three points, with a map from each step to the card that
 * took it in. Each card then gets its row, name, text, bonuses and links, where the map turns step
 * links into card links. Fixed late cards are hung below existing ones, and the lane and branch
 * passes work on the resulting list. AuthorSignatureTree runs these stages in an order the later
 * ones depend on, and keeps the steps themselves in the tree.
 */
#include "progression/SignatureTree.h"

#include "progression/BonusRecord.h"
#include "progression/DevelopmentText.h"
#include "progression/ItemCatalog.h"
#include "progression/LaneCuration.h"
#include "progression/SignatureCardText.h"

#include "engine/io/InvariantFormat.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

namespace velmora {

namespace {

using F = SkillBonuses;
using StepToCard = std::unordered_map<SkillId, SkillId>;

constexpr std::int32_t MostCardPoints = 3;

// The text of a merged card's last step beyond its own generated lines.
std::string RemainingText(const SkillDefinition& last, VaultVersion version) {
    // Cuts away the step's own generated lines, because MergeCard writes new ones for the summed
    // bonuses and the old numbers would appear as well. Text that does not begin with them comes
    // back whole.
    const std::string generated = DescribeDevelopment(last.Bonuses(), version);
    const std::string& text = last.Description();
    if (!generated.empty() && text.starts_with(generated)) {
        return Trimmed(text.substr(generated.size()));
    }
    return text;
}

// Folds consecutive steps into one card; `merged` must not be empty. The card takes the last
// step's id, name, requirements and reward, but the first step's parent, so it connects to
// whatever came before the whole run.
SkillDefinition MergeCard(std::span<const SkillDefinition* const> merged, VaultVersion version) {
    const SkillDefinition& first = *merged.front();
    const SkillDefinition& last = *merged.back();
    SkillBonuses bonuses;
    std::int32_t cost = 0;
    for (const SkillDefinition* step : merged) {
        bonuses.Add(step->Bonuses());
        cost += step->Cost();
    }
    std::string description = last.Description();
    // A single step keeps its text as it is; a merged card gets generated lines for the total,
    // then what the last step says beyond its own.
    if (merged.size() > 1) {
        const std::string remaining = RemainingText(last, version);
        description = DescribeDevelopment(bonuses, version);
        if (!remaining.empty()) {
            description += "\n" + remaining;
        }
    }
    const std::span<const SkillId> required = last.Requires();
    return SkillDefinition(SkillDraft{.id = last.Id(),
                                      .name = last.Name(),
                                      .description = description,
                                      .cost = cost,
                                      .branch = last.Branch(),
                                      .tier = last.Tier(),
                                      .lane = last.Lane(),
                                      .icon = last.Icon(),
                                      .parent = first.Parent(),
                                      .excludes = last.Excludes(),
                                      .bonuses = bonuses,
                                      .reward = last.Reward(),
                                      .minimumCoins = last.MinimumCoins(),
                                      .keystone = last.IsKeystone(),
                                      .requiredSkills = {required.begin(), required.end()},
                                      .sourceId = last.SourceId()});
}

void MergeSteps(const std::vector<SkillDefinition>& steps, VaultVersion version, SignatureTree& tree,
                StepToCard& stepToCard) {
    // Steps grouped by source, groups in the order of their first step.
    std::vector<SkillId> sourceOrder;
    // The groups point into `steps`, so that vector must stay unchanged while they are in use. The
    // separate order list is needed because an unordered_map has no dependable iteration order.
    std::unordered_map<SkillId, std::vector<const SkillDefinition*>> groups;
    for (const SkillDefinition& step : steps) {
        auto [group, added] = groups.try_emplace(step.SourceId());
        if (added) {
            sourceOrder.push_back(step.SourceId());
        }
        group->second.push_back(&step);
    }
    for (const SkillId source : sourceOrder) {
        const std::vector<const SkillDefinition*>& group = groups.at(source);
        for (std::size_t start = 0; start < group.size();) {
            std::size_t end = start;
            std::int32_t points = 0;
            // Fills a card greedily without reordering: costs 2, 2, 1 give one card of 2 and one
            // of 2 + 1 = 3. A card never spans two sources.
            while (end < group.size() && points + group[end]->Cost() <= MostCardPoints) {
                points += group[end]->Cost();
                ++end;
            }
            // A step costing more than three points fits no card; without the throw, `start` would
            // never advance and the loop would not end.
            if (end == start) {
                throw std::logic_error("A development step costs more than a signature card can hold.");
            }
            const std::span<const SkillDefinition* const> merged(group.data() + start, end - start);
            SkillDefinition card = MergeCard(merged, version);
            SignatureSource sources{.card = card.Id()};
            for (const SkillDefinition* step : merged) {
                // The last step maps to itself, as the card carries its id, so links to a card id
                // resolve as well.
                stepToCard[step->Id()] = card.Id();
                sources.steps.push_back(step->Id());
            }
            tree.signatureSources.push_back(std::move(sources));
            tree.cards.push_back(std::move(card));
            start = end;
        }
    }
}

// The fixed names, texts and extras of the card rewrite; only the fields a card changes are set.
struct CardRewrite {
    // Null, like an empty description or optional below, means the card keeps its own value.
    const char* name = nullptr;
    std::string description{};
    std::optional<ItemId> reward{};
    std::optional<std::int32_t> minimumCoins{};
};

// Matches the card id, which is that of the last merged step. The result is not final:
// RefineFeedbackCard can still replace a name or description set here.
CardRewrite RewriteOf(std::int32_t id, VaultVersion version) {
    switch (id) {
    case 1000:
        return {.description = "Hands collect 2 coins per grab instead of 1."};
    case 1008:
        return {.name = "In the zone"};
    case 1012:
        return {.name = "Helping hand"};
    case 1014:
        return {.name = "Extra pair"};
    case 1016:
        return {.name = "Busy hands"};
    case 1018:
        return {.name = "All hands on deck"};
    case 1208:
        return {.name = "Gold Rush"};
    case 1211:
        return {.name = "Lower hopper 01",
                .description = "Unlock the deposit station on floor 01. Use it once you uncover the area."};
    case 1212:
        return {.name = "Hopper access"};
    case 1222:
        return {.name = "Pocket Bank", .reward = ItemId::Cyclone, .minimumCoins = 4000};
    case 1224:
        return {.name = "Local branch"};
    case 1226:
        return {.name = version == VaultVersion::V12 ? "Express counter" : "Special delivery"};
    case 1400:
        // Takes the figures from ItemCatalog, so the text follows those constants when they
        // change.
        return {.description = engine::Invariant::Format(
                    "Equip with [2]. Scoop up to {0} coins every {1:0.#} seconds, within {2:0.#} m. Develop heavy "
                    "strikes, Jackhammer or wider scoops.",
                    ItemCatalog::InitialShovelStrength, ItemCatalog::InitialShovelInterval,
                    ItemCatalog::InitialShovelReach)};
    case 1402:
        return {.name = "Heavy strike"};
    case 1411:
        return {.name = "Power scoop"};
    case 1412:
        return {.name = "Jackhammer"};
    case 1414:
        return {.name = "Heavy piston"};
    case 1416:
        return {.name = "Hammer sweep"};
    case 1500:
        return {.description = engine::Invariant::Format(
                    "Equip with [3]. Pull up to {0} surface coins every {1:0.#} seconds, within {2:0.#} m. Develop "
                    "lightning, chain power or Magnetic Pulse.",
                    ItemCatalog::InitialMagnetStrength, ItemCatalog::InitialMagnetInterval,
                    ItemCatalog::InitialMagnetReach)};
    case 1502:
        return {.name = "Static discharge"};
    case 1522:
        return {.name = "Magnetic Pulse"};
    case 1524:
        return {.name = "Powerful pulse"};
    case 1527:
        return {.name = "Rapid recharge"};
    default:
        return {};
    }
}

// Turns a link to a step into a link to the card that absorbed it. No link stays no link, while an
// unknown step throws, so a broken tree stops the build instead of losing a prerequisite.
std::optional<SkillId> Mapped(const std::optional<SkillId>& step, const StepToCard& stepToCard) {
    if (!step) {
        return std::nullopt;
    }
    const auto found = stepToCard.find(*step);
    if (found == stepToCard.end()) {
        throw std::logic_error("A signature card links to a step that no card absorbed.");
    }
    return found->second;
}

// Cards that must also wait for the mechanic they build on.
std::optional<SkillId> ExtraRequirement(std::int32_t id) {
    // These targets do not go through Mapped, so 1502, 1402 and 1002 must each be the last step of
    // a card.
    switch (id) {
    case 1511:
        return ToSkillId(1502);
    case 1421:
        return ToSkillId(1402);
    case 1018:
        return ToSkillId(1002);
    default:
        return std::nullopt;
    }
}

// Builds a new card and only reads the old one. Order matters: rewrites and bonus changes come
// first, then RefineFeedbackCard, which describes the changed bonuses, and finally
// PreparatoryName, whose names win over the others.
SkillDefinition RewriteCard(const SkillDefinition& card, std::int32_t row, const StepToCard& stepToCard,
                            VaultVersion version) {
    const std::int32_t id = ToInt(card.Id());
    const std::int32_t source = ToInt(card.SourceId());
    std::string name = card.Name();
    std::string description = card.Description();
    SkillBonuses bonuses = card.Bonuses();
    std::optional<ItemId> reward = card.Reward();
    std::int32_t minimumCoins = card.MinimumCoins();

    CardRewrite rewrite = RewriteOf(id, version);
    if (rewrite.name != nullptr) {
        name = rewrite.name;
    }
    if (!rewrite.description.empty()) {
        description = std::move(rewrite.description);
    }
    if (rewrite.reward) {
        reward = rewrite.reward;
    }
    if (rewrite.minimumCoins) {
        minimumCoins = *rewrite.minimumCoins;
    }
    // Taken off the merged sum before any text is generated, so that the development lines are
    // built from the reduced value.
    if (id == 1018) {
        bonuses.HandSpeedGrowth -= 0.6931472f;
    }

    // Limits the extra bonus to the card carrying its source's own odd number, so a source split
    // into several cards gets it once. In the ranges below that leaves 1511, 1513, 1515 and 1517,
    // and 1421, 1423, 1425 and 1427.
    const bool ownCard = id == source && source % 2 == 1;
    if (ownCard && source >= 1511 && source <= 1517) {
        bonuses.ChainChance += 0.08f;
    } else if (ownCard && source >= 1421 && source <= 1427) {
        bonuses.HeavyChance += 0.03f;
        // Written by hand because RefineFeedbackCard does not regenerate these cards' text. Cards
        // 1511 to 1517 are regenerated there from their bonuses, so they get no line here.
        description += "\nHeavy-strike trigger chance increases by 3% (for example, 12% becomes 15%).";
    }
    // Puts the numbers under a card that was just renamed. Cards with a fixed line lose this text
    // again in RefineFeedbackCard; elsewhere Trimmed removes the line break that an empty
    // development leaves.
    if (name != card.Name() && id != 1002) {
        description += "\n" + DescribeDevelopment(bonuses, version);
    }

    std::vector<SkillId> required;
    for (const SkillId step : card.Requires()) {
        required.push_back(*Mapped(step, stepToCard));
    }
    if (const std::optional<SkillId> extra = ExtraRequirement(id)) {
        required.push_back(*extra);
    }

    RefineFeedbackCard(card.Id(), card.SourceId(), bonuses, name, description, version);
    name = PreparatoryName(card.Id(), name);

    return SkillDefinition(SkillDraft{.id = card.Id(),
                                      .name = std::move(name),
                                      .description = Trimmed(description),
                                      .cost = card.Cost(),
                                      .branch = card.Branch(),
                                      .tier = row,
                                      .lane = card.Lane(),
                                      .icon = card.Icon(),
                                      .parent = Mapped(card.Parent(), stepToCard),
                                      .excludes = Mapped(card.Excludes(), stepToCard),
                                      .bonuses = bonuses,
                                      .reward = reward,
                                      .minimumCoins = minimumCoins,
                                      .keystone = card.IsKeystone(),
                                      .requiredSkills = std::move(required),
                                      .sourceId = card.SourceId()});
}

void RewriteCards(std::vector<SkillDefinition>& cards, const StepToCard& stepToCard, VaultVersion version) {
    std::unordered_map<std::int32_t, std::int32_t> laneRows;
    for (SkillDefinition& card : cards) {
        // Tier 0 cards stay in row 0; the others are numbered 1, 2, 3 per lane in list order, so a
        // lane's cards must already be in sequence. With lanes -1 to 1 the key is unique: branch 2
        // gives 6 to 8, branch 3 starts at 9.
        const std::int32_t row = card.Tier() == 0 ? 0 : ++laneRows[3 * card.Branch() + card.Lane() + 1];
        card = RewriteCard(card, row, stepToCard, version);
    }
}

struct LateSpecialty {
    std::int32_t id;
    std::int32_t parent;
    const char* name;
    const char* text;
    std::int32_t cost;
    std::int32_t minimumCoins;
    SkillBonuses bonuses;
};

// Appends fixed cards below existing ones. A parent must stand before its child in the table,
// because 20002 can find 20001 only once that card has been added.
void AddLateSpecialties(std::vector<SkillDefinition>& cards) {
    // The growth values are natural logarithms of the factor in the text: 0.22314355 is ln 1.25
    // for 25% more, 0.6931472 is ln 2 for twice as many.
    const LateSpecialty specialties[] = {
        {20001, 1008, "Golden grip",
         "Hands collect 25% more coins per grab. Ghost hands inherit the increase while using Hands.", 3, 180000,
         Bonus({{&F::HandCoinGrowth, 0.22314355f}})},
        {20002, 20001, "A handful of gold", "Hands collect 40% more coins per grab.", 4, 300000,
         Bonus({{&F::HandCoinGrowth, 0.33647221f}})},
        {20401, 1408, "Fault line", "Heavy strikes collect twice as many coins. All tools.", 3, 180000,
         Bonus({{&F::HeavyPowerGrowth, 0.6931472f}})},
        {20402, 20401, "Earth mover", "Every tool collects 50% more coins. Heavy strikes collect twice as many on top.",
         4, 300000, Bonus({{&F::HeavyPowerGrowth, 0.6931472f}, {&F::ToolCoinGrowth, 0.4054651f}})},
        {20501, 1508, "High voltage", "Every tool collects 35% more coins. Lightning inherits the increase.", 3, 180000,
         Bonus({{&F::ToolCoinGrowth, 0.30010462f}})},
        {20502, 20501, "Domino storm",
         "Each discharge launches 8 chains instead of 6. Total lightning strength +25%, shared across the chains. "
         "Chance to keep jumping: 80% instead of 65%.",
         4, 300000, Bonus({{&F::ChainBatchGrowth, 0.22314355f}})},
    };
    for (const LateSpecialty& specialty : specialties) {
        const auto parent = std::find_if(cards.begin(), cards.end(), [&](const SkillDefinition& card) {
            return ToInt(card.Id()) == specialty.parent;
        });
        if (parent == cards.end()) {
            throw std::logic_error("A late specialty's parent card is missing.");
        }
        // The child goes one row below its parent in the same lane, so rows must be assigned
        // before this runs: a parent in row 8 puts it in row 9.
        SkillDraft draft{.id = ToSkillId(specialty.id),
                         .name = specialty.name,
                         .description = specialty.text,
                         .cost = specialty.cost,
                         .branch = parent->Branch(),
                         .tier = parent->Tier() + 1,
                         .lane = parent->Lane(),
                         .icon = parent->Icon(),
                         .parent = parent->Id(),
                         .bonuses = specialty.bonuses,
                         .minimumCoins = specialty.minimumCoins};
        // May move the vector's storage, so `parent` must not be used past this point; the next
        // round looks it up afresh.
        cards.emplace_back(std::move(draft));
    }
}

} // namespace

SignatureTree AuthorSignatureTree(std::vector<SkillDefinition> steps, VaultVersion version) {
    SignatureTree tree;
    StepToCard stepToCard;
    MergeSteps(steps, version, tree, stepToCard);
    // Moved only now, because MergeSteps has to read the steps first.
    tree.legacyDevelopment = std::move(steps);
    // Needs the complete step map, as a link may lead to a card that stands later in the list.
    RewriteCards(tree.cards, stepToCard, version);
    // Comes after the rewrite, so that pass leaves these texts and rows alone, and before the lane
    // and branch passes, which then receive these cards too.
    AddLateSpecialties(tree.cards);
    EqualizeLaneLengths(tree.cards, version);
    ReorderOpeningHands(tree.cards);
    CurateBranches(tree.cards, version);
    return tree;
}

} // namespace velmora
