/*
 * Turns the content rows into the 150 base nodes by combining each row with what its position
 * implies: id, parent, lane, icon and, in one version, an exclusion. Ids are computed from branch,
 * track and rank, and the loops produce them in ascending order, which lets one cursor run through
 * the rows without searching. Roots have no row; their content is written out in `RootDraft`. A
 * rank that no row covers stops the build with an exception.
 */
#include "progression/VaultBaseNodes.h"

#include "progression/BonusRecord.h"
#include "progression/ItemCatalog.h"
#include "progression/VaultBaseNodeRows.h"
#include "progression/VaultCatalogConstants.h"

#include "engine/io/InvariantFormat.h"

#include <array>
#include <stdexcept>

namespace velmora {

namespace {

using F = SkillBonuses;

// Indexed by branch and shared by the root and its 24 ranks. Branches 0 and 3 both show the hands.
constexpr std::array<ItemId, 6> BranchIcons{ItemId::Hands, ItemId::Backpack, ItemId::QuickDump,
                                            ItemId::Hands, ItemId::Shovel,   ItemId::Magnet};

constexpr std::int32_t RootId(std::int32_t branch) {
    return 1000 + 100 * branch;
}
// Branch 4, track 2, rank 6 gives 1400 + 20 + 6 = 1426. Ids stay distinct as long as ranks stay
// below 10 and tracks below 10.
constexpr std::int32_t RankId(std::int32_t branch, std::int32_t track, std::int32_t rank) {
    return RootId(branch) + 10 * track + rank;
}

// Fields not set here, such as the parent, tier and lane, keep the defaults of `SkillDraft`.
// `branch` must be 0 to 5: it indexes the icons unchecked, and the last case takes whatever the
// others leave.
SkillDraft RootDraft(std::int32_t branch) {
    SkillDraft root{.id = ToSkillId(RootId(branch)), .branch = branch, .icon = BranchIcons[branch]};
    switch (branch) {
    case 0:
        root.name = "Two at a time";
        root.bonuses = Bonus({{&F::HandCoinGrowth, Ln(2.0f)}});
        root.description =
            "All tools: your coin limit per pickup increases by 100%. Hold collect to build momentum: each stack adds "
            "5% pickup speed, up to 20 stacks. Releasing, missing or switching tools resets the streak. Keep rolling "
            "later lets you recover from misses and short pauses.\n\nWhen using hands, full momentum also increases "
            "heavy-strike and lightning coin limits by 150% and reduces their recovery time by 35%. Learn those "
            "effects in Excavation and Attraction. All purchased upgrades in the three tool branches work with every "
            "tool.";
        break;
    case 1:
        root.name = "Your first bag";
        root.bonuses = Bonus({{&F::CarryGrowth, Ln(2.0f)}});
        root.description = "Bag capacity x2.";
        break;
    case 2:
        root.name = "Quick deposit";
        root.bonuses = Bonus({{&F::DepositGrowth, Ln(2.0f)}});
        root.description = "Deposit speed x2.";
        break;
    case 3:
        root.name = "Work gloves";
        root.bonuses = Bonus({{&F::HandlingGrowth, Ln(1.1f)}});
        root.description = "Walking collects up to 4 coins every 0.75 seconds within 0.9 m of your feet.\nCoins go "
                           "into your bag; stops when full.";
        break;
    case 4:
        root.name = "Unlock shovel";
        // The two unlock roots give an item and a coin minimum in place of bonuses.
        root.reward = ItemId::Shovel;
        root.minimumCoins = VaultCatalogConstants::ShovelUnlockCoins;
        // The arguments fill {0} to {3} in order. The charge time, percentages and cooldown are
        // typed into the text, so they do not follow a change of the constants.
        root.description = engine::Invariant::Format(
            "Available at {0:N0} collected coins. Base shovel: up to {1} coins per scoop, one scoop every {2:0.##} "
            "seconds, {3:0.#} m reach. Your learned bonuses also apply. Equip with 2.\n\nHold right mouse for 0.65 "
            "seconds, then release: the charged scoop's coin limit increases by 200% and its width by 50% compared "
            "with a normal scoop. Cooldown: 6 seconds. Normal scooping pauses while charging and for one pickup "
            "interval after release. Excavation upgrades work with every tool.",
            VaultCatalogConstants::ShovelUnlockCoins, ItemCatalog::InitialShovelStrength,
            ItemCatalog::InitialShovelInterval, ItemCatalog::InitialShovelReach);
        break;
    default:
        root.name = "Unlock magnet";
        root.reward = ItemId::Magnet;
        root.minimumCoins = VaultCatalogConstants::MagnetUnlockCoins;
        // Only the coin minimum is filled in; the magnet's coins, interval and reach are literal
        // text.
        root.description = engine::Invariant::Format(
            "Available at {0:N0} collected coins. Base magnet: up to 4 surface coins per pull, one pull every 0.45 "
            "seconds, 5.5 m reach. Your learned bonuses also apply. Equip with 3; no shovel required.\n\nRight mouse "
            "releases a pulse: the coin limit and pickup radius each increase by 100% compared with a normal pull. "
            "Cooldown: 6 seconds. Aim at a visible surface within reach. Attraction upgrades work with every tool.",
            VaultCatalogConstants::MagnetUnlockCoins);
        break;
    }
    return root;
}

// The tool branches route track 2 around a side node: rank 6 hangs under rank 3 and rank 7 under rank 5.
std::optional<SkillId> RankParent(std::int32_t branch, std::int32_t track, std::int32_t rank) {
    // All three tracks start at the root. The general rule below would give 1011 the parent 1010,
    // an id that no node has.
    if (rank == 1) {
        return ToSkillId(RootId(branch));
    }
    const bool toolBranch = branch == 0 || branch == 4 || branch == 5;
    // 1426 hangs under 1423, which thus has two children, 1424 and 1426.
    if (toolBranch && track == 2 && rank == 6) {
        return ToSkillId(RankId(branch, track, 3));
    }
    // 1427 hangs under 1425, so the track continues past rank 6 without it.
    if (toolBranch && track == 2 && rank == 7) {
        return ToSkillId(RankId(branch, track, 5));
    }
    return ToSkillId(RankId(branch, track, rank) - 1);
}

// In the release tree two pairs of keystones shut each other out.
std::optional<SkillId> RankExcludes(VaultVersion version, std::int32_t id) {
    if (version != VaultVersion::V10) {
        return std::nullopt;
    }
    // Each pair is listed from both sides, so either node names the other; a new pair needs two
    // cases.
    switch (id) {
    case 1108:
        return ToSkillId(1128);
    case 1128:
        return ToSkillId(1108);
    case 1518:
        return ToSkillId(1528);
    case 1528:
        return ToSkillId(1518);
    default:
        return std::nullopt;
    }
}

std::string RankName(const BaseRankRow& row, std::int32_t id) {
    if (row.firstNumber < 0) {
        return row.name;
    }
    // Id 1425 in the row 1423 to 1425 with first number 3 gets 3 + 2 = 5.
    const std::int32_t number = row.firstNumber + (id - row.firstId);
    return row.name + engine::Invariant::ToString(number, row.twoDigits ? "00" : "0");
}

} // namespace

std::vector<SkillDefinition> BuildBaseNodes(VaultVersion version) {
    // Kept in a local because `row` points into it throughout the loops.
    const std::vector<BaseRankRow> rows = BaseRankRows();
    std::vector<SkillDefinition> nodes;
    nodes.reserve(150);
    // One cursor serves all branches and is not reset between them.
    auto row = rows.begin();
    for (std::int32_t branch = 0; branch < 6; ++branch) {
        nodes.emplace_back(RootDraft(branch));
        for (std::int32_t track = 0; track < 3; ++track) {
            for (std::int32_t rank = 1; rank <= 8; ++rank) {
                const std::int32_t id = RankId(branch, track, rank);
                // Passes rows that end before this id and stays on a row while its range lasts, so
                // 1013 to 1017 share one. A row whose ids no rank uses, such as 1009, would be
                // passed over silently.
                while (row != rows.end() && row->lastId < id) {
                    ++row;
                }
                // If the row for 1106 were absent, the cursor would already stand on 1107, and
                // this check catches the gap.
                if (row == rows.end() || row->firstId > id) {
                    throw std::logic_error("A vault base rank has no content row.");
                }
                std::vector<SkillId> required;
                for (const std::int32_t requiredId : row->requiredIds) {
                    required.push_back(ToSkillId(requiredId));
                }
                // Name, text and bonuses are copied, not moved, since the next id may read the
                // same row. Tracks 0, 1 and 2 become lanes -1, 0 and 1.
                nodes.emplace_back(SkillDraft{.id = ToSkillId(id),
                                              .name = RankName(*row, id),
                                              .description = row->description,
                                              .branch = branch,
                                              .tier = rank,
                                              .lane = track - 1,
                                              .icon = BranchIcons[branch],
                                              .parent = RankParent(branch, track, rank),
                                              .excludes = RankExcludes(version, id),
                                              .bonuses = row->bonuses,
                                              .keystone = row->keystone,
                                              .requiredSkills = std::move(required)});
            }
        }
    }
    return nodes;
}

} // namespace velmora
