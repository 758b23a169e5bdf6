/*
 * Appends the wall-chute nodes to a skill list in one of two shapes. V10 gets a root with three
 * parallel tracks whose texts are fixed, while the other versions get a single chain whose
 * drainage texts are generated from the growth just stored. Both shapes start each node with
 * ChuteDraft, fill in position and links, and append it after its parent, so a reader of the list
 * meets a parent before its children.
 */
#include "progression/ChuteNodes.h"

#include "progression/BonusRecord.h"
#include "progression/DevelopmentText.h"
#include "progression/SkillCatalog.h"

#include <array>
#include <string>

namespace velmora {

namespace {

constexpr std::int32_t Branch = 6;
constexpr std::int32_t RootId = 1600;
// Also the id that AddReleaseTracks computes for the first rank of its third track, so the
// overdrive node has the same id in both shapes.
constexpr std::int32_t OverdriveId = 1621;
constexpr std::int32_t OverdriveBoostId = 16015;

// Sets only what all chute nodes share; cost, tier, parent and flags keep the SkillDraft defaults
// until the caller fills them in.
SkillDraft ChuteDraft(std::int32_t id, std::string name, std::string description) {
    return SkillDraft{.id = ToSkillId(id),
                      .name = std::move(name),
                      .description = std::move(description),
                      .branch = Branch,
                      .icon = ItemId::QuickDump};
}

// Multipliers are whole factors, so 1.2 means 20% more drainage.
struct ChainLink {
    std::int32_t id;
    const char* name;
    std::int32_t cost;
    float v12Multiplier; // 0 where the link carries no drainage growth
    float v11Multiplier;
    // Read for V11 only; in the other chain version just the overdrive node gets a coin gate, from
    // SkillCatalog.
    std::int32_t v11CoinGate;
};

// The chain after the root; a link's position is its tier.
constexpr std::array<ChainLink, 12> Chain{{
    {1601, "Flow channels", 1, 1.2f, 1.25f, 1500},
    {1602, "Wider intakes", 2, 1.5f, 1.6f, 3000},
    {1603, "Smooth lining", 1, 1.25f, 1.3f, 6000},
    {1604, "Reinforced ducts", 3, 1.8f, 2.0f, 10000},
    {OverdriveId, "Chute overdrive", 2, 0.0f, 0.0f, 15000},
    {1605, "Pressure valves", 2, 1.4f, 1.5f, 25000},
    {1606, "Powered pumps", 3, 1.8f, 1.9f, 40000},
    {1607, "Flow regulator", 1, 1.25f, 1.35f, 60000},
    {1608, "Suction turbines", 3, 2.0f, 2.1f, 90000},
    {OverdriveBoostId, "Overdrive boost", 1, 0.0f, 0.0f, 150000},
    {30601, "Heavy flow", 2, 1.6f, 1.75f, 180000},
    {30602, "Gold river", 3, 2.0f, 2.25f, 300000},
}};

void AddChain(std::vector<SkillDefinition>& skills, VaultVersion version) {
    SkillDraft root = ChuteDraft(
        RootId, "Wall chutes", "Automatically drain 1 coin per second into your bank, shared across all wall chutes.");
    skills.emplace_back(std::move(root));

    std::int32_t parent = RootId;
    for (std::size_t position = 0; position < Chain.size(); ++position) {
        const ChainLink& link = Chain[position];
        SkillDraft node = ChuteDraft(link.id, link.name, {});
        // The two overdrive links are picked out by id before the growth branch, because their
        // multiplier is 0 and its logarithm would be minus infinity.
        if (link.id == OverdriveBoostId) {
            // Counts in units of the normal rate and adds to the tripled drain: 3 + 2 gives the
            // five times in the text.
            node.bonuses.OverdrivePower = 2.0f;
            node.description = "Chute overdrive drains five times the normal rate.";
        } else if (link.id == OverdriveId) {
            // Written by hand because the node carries no bonus for DescribeDevelopment to
            // describe; it is marked as a mechanic below.
            node.description = "Press [R] to triple chute drainage for 8 seconds.\nCooldown: 45 seconds.";
        } else {
            // Stored as a logarithm, so adding growths multiplies the factors. For 1601 in v1.2,
            // ln(1.2) is about 0.182, which DescribeDevelopment turns back into "Automatic chute
            // drainage increases by 20%.".
            node.bonuses.ChuteGrowth = Ln(version == VaultVersion::V11 ? link.v11Multiplier : link.v12Multiplier);
            node.description = DescribeDevelopment(node.bonuses, version);
        }
        node.cost = link.cost;
        node.tier = static_cast<std::int32_t>(position) + 1;
        node.parent = ToSkillId(parent);
        // True for the last link only, so appending a link to the table moves the keystone to it.
        node.keystone = position + 1 == Chain.size();
        node.mechanic = link.id == OverdriveId;
        if (version == VaultVersion::V11) {
            node.minimumCoins = link.v11CoinGate;
        } else if (link.id == OverdriveId) {
            node.minimumCoins = SkillCatalog::ChuteOverdriveUnlockCoins;
        }
        skills.emplace_back(std::move(node));
        // Taken from the table entry because `node` has just been moved from.
        parent = link.id;
    }
}

struct ReleaseRank {
    const char* name;
    const char* description;
};

// Indexed by rank - 1. Taken in order, the interval runs 15, 12, 9 and then 6 seconds, and the
// coins per flush 20, 40, 80, 160 and 640.
constexpr std::array<ReleaseRank, 8> FlushTrack{{
    {"Automatic flush", "Automatically bank 20 extra coins every 15 seconds."},
    {"Large flush", "Coins per flush x2."},
    {"Quick flush", "Flush interval -20%."},
    {"Bulk flush", "Coins per flush x2."},
    {"Rapid flush", "Flush interval -25%."},
    {"Heavy flush", "Coins per flush x2."},
    {"Continuous flushing", "Flush interval: 6 seconds."},
    {"Industrial flush", "Coins per flush x4."},
}};

// Each text names the value of the rank before it, so 8, 10, 12 and 14 seconds and 200, 250, 300
// and 400% have to stay in step.
constexpr std::array<ReleaseRank, 8> OverdriveTrack{{
    {"Chute overdrive", "Press [R] when a chute's red lamp is blinking to activate overdrive. Chute drain rate "
                        "increases by 200% for 8 seconds. Cooldown: 45 seconds."},
    {"Long overdrive", "Chute overdrive lasts 10 seconds instead of 8."},
    {"Boosted motors", "During overdrive, chute drain rate is now 250% above normal, up from 200%."},
    {"Extended overdrive", "Chute overdrive lasts 12 seconds instead of 10."},
    {"Powerful motors", "During overdrive, chute drain rate is now 300% above normal, up from 250%."},
    {"Sustained overdrive", "Chute overdrive lasts 14 seconds instead of 12."},
    {"Turbo motors", "During overdrive, chute drain rate is now 400% above normal, up from 300%."},
    {"Overflow pipes", "Time between automatic flushes decreases by 50% during chute overdrive."},
}};

void AddReleaseTracks(std::vector<SkillDefinition>& skills) {
    // The literal is split after the dash because a hex escape takes in every hex digit that
    // follows; joined, "\x93" would swallow the "05".
    skills.emplace_back(ChuteDraft(RootId, "Wall chutes",
                                   "Install wall chutes on floors 01\xE2\x80\x93"
                                   "05.\nAutomatically bank 2 coins/sec."));
    for (std::int32_t track = 0; track < 3; ++track) {
        for (std::int32_t rank = 1; rank <= 8; ++rank) {
            // Tracks are ten ids apart, giving 1601 to 1608, 1611 to 1618 and 1621 to 1628; a
            // track of ten or more ranks would run into the next one.
            const std::int32_t id = RootId + 10 * track + rank;
            SkillDraft node = track == 0 ? ChuteDraft(id, "Chute throughput " + std::to_string(rank),
                                                      "Total chute drain rate increases by 65%. Shared across all wall "
                                                      "chutes; coins go directly to the bank.")
                                         : ChuteDraft(id, (track == 1 ? FlushTrack : OverdriveTrack)[rank - 1].name,
                                                      (track == 1 ? FlushTrack : OverdriveTrack)[rank - 1].description);
            node.tier = rank;
            node.lane = track - 1;
            // The first rank of each track hangs from the root, and later ranks from the id just
            // before their own.
            node.parent = ToSkillId(rank == 1 ? RootId : id - 1);
            // Node 1628 shortens the time between automatic flushes, so it also requires 1611, the
            // node that introduces them.
            if (track == 2 && rank == 8) {
                node.keystone = true;
                node.requiredSkills = {ToSkillId(1611)};
            }
            skills.emplace_back(std::move(node));
        }
    }
}

} // namespace

void AddChutes(std::vector<SkillDefinition>& skills, VaultVersion version) {
    if (version == VaultVersion::V10) {
        AddReleaseTracks(skills);
    } else {
        AddChain(skills, version);
    }
}

} // namespace velmora
