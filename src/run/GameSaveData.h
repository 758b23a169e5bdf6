#pragma once

#include "run/FinalCoinStage.h"
#include "run/SpilledGold.h"
#include "run/Vector3Json.h"

#include "progression/ItemId.h"
#include "progression/SkillId.h"
#include "progression/ToolId.h"

#include "engine/io/Json.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The run save record: one level's run, written as compact JSON with exactly these 46 fields in this order
/// (version 41). Enumerations are written as their integers, positions as objects with x, y, z. Reading is
/// tolerant: a field missing from the text (or of the wrong kind) takes the zero value of its type and unknown names
/// are ignored, so an older save is told apart by its `version` alone. The mine embeds this record in its own save
/// and run records for the boards carry it.
struct GameSaveData {
    /// The version every save is written with.
    static constexpr std::int32_t CurrentVersion = 41;
    /// The oldest version that can be read.
    static constexpr std::int32_t OldestVersion = 2;

    /// The run used the editor's testing loadout; never eligible, kept in a separate ".test" file.
    bool testingLoadout = false;
    /// Run identity for the lifetime ledger: 32 lowercase hexadecimal digits; empty in saves older than the ledger.
    std::string statisticsRunId{};
    /// Ledger owner the banking fields were sealed for: a SteamID64 in decimal, empty for the guest.
    std::string statisticsOwnerId{};
    /// SHA-256 seal over the banking fields (see BankingReceipt); empty when not sealed.
    std::string statisticsReceipt{};
    /// Level id; empty reads as "vault".
    std::string levelId{};
    std::string skillTreeId{};
    /// Ruleset of a vault run; empty for other levels and for saves older than rulesets.
    std::string vaultRulesetId{};
    /// The speedrun board this run counts for.
    std::string runLeaderboardName{};
    /// Vaults completed in this run before the current one.
    std::int32_t completedVaults = 0;
    /// Play time in seconds at which the first vault was completed; 0 until then.
    double firstCompletionSeconds = 0.0;
    std::int32_t version = CurrentVersion;
    /// Learned nodes in the order of the tree's node list.
    std::vector<SkillId> learnedSkills{};
    /// Skill points credited beyond those earned from coins.
    std::int32_t legacySkillPointCredit = 0;
    /// The pinned quick-buy skill, -1 for none.
    std::int32_t pinnedSkillId = -1;
    /// Written but not read back: owned items follow from the learned skills.
    std::vector<ItemId> ownedItems{};
    ToolId equippedTool = ToolId::Hands;
    /// Coins taken out of the stock in this vault (banked, in the bag, in the trap or spilled), 0..1,000,000.
    std::int32_t collectedCoins = 0;
    /// Coins banked in this vault.
    std::int32_t money = 0;
    /// Coins in the bag.
    std::int32_t carriedCoins = 0;
    /// Persistent master-grip level.
    std::int32_t masterGripSuccesses = 0;
    /// Fractional chute credit not yet banked, 0..999,999.
    double pendingChuteCoins = 0.0;
    velmora::FinalCoinStage finalCoinStage = velmora::FinalCoinStage::Locked;
    bool endingCurseSeen = false;
    /// Coins held by a deployed trap.
    std::int32_t trapCoins = 0;
    std::vector<SpilledGold> spilledGold{};
    bool trapDeployed = false;
    /// World position of the trap, metres.
    engine::Vector3 trapPosition{};
    ToolId trapTool = ToolId::Hands;
    /// The pocket bank is placed.
    bool stationDeployed = false;
    /// World position of the pocket bank, metres.
    engine::Vector3 stationPosition{};
    /// Ranks of the retired upgrade shop; read back only for the refund of old saves.
    std::vector<std::int32_t> upgradeLevels{};
    /// Ranks of the retired infrastructure shop; not used on load.
    std::vector<std::int32_t> infrastructureLevels{};
    /// Written but not read back.
    bool shovelUnlocked = false;
    /// Written but not read back.
    bool magnetUnlocked = false;
    /// Written but not read back.
    bool vacuumUnlocked = false;
    bool shopDiscovered = false;
    bool powerRoomDiscovered = false;
    /// Play time in seconds, single precision (the only play time below version 8).
    float playTimeSeconds = 0.0f;
    /// Play time in seconds.
    double exactPlayTimeSeconds = 0.0;
    /// Uses of the unstuck command, 60 s of play time each.
    std::int32_t unstuckUses = 0;
    bool rankingEligible = true;
    bool achievementsEligible = true;
    /// Achievements earned in this run, one bit each in achievement-list order.
    std::int32_t earnedAchievementMask = 0;
    /// The heightfield density string; empty when the vault runs the granular pile.
    std::string coinDensityBase64{};
    /// The granular pile string.
    std::string granularPileBase64{};
    /// 1 when `granularPileBase64` holds the current pile profile; 0 in older saves.
    std::int32_t pileProfileVersion = 0;

    /// Coins banked: collected minus the coins in the bag, the trap and every spill (64-bit sum), at least 0.
    std::int64_t BankedCoins() const;
    /// The level id, with empty read as "vault".
    std::string_view LevelIdOrVault() const;

    /// The compact JSON text, fields in declaration order.
    std::string ToJson() const;
    /// The record read from `text`; empty (and a warning) when the text is not a JSON object. Never throws.
    static std::optional<GameSaveData> FromJson(std::string_view text);
};

VELMORA_JSON_RECORD(SpilledGold, position, coins)

VELMORA_JSON_RECORD(GameSaveData, testingLoadout, statisticsRunId, statisticsOwnerId, statisticsReceipt, levelId,
                    skillTreeId, vaultRulesetId, runLeaderboardName, completedVaults, firstCompletionSeconds, version,
                    learnedSkills, legacySkillPointCredit, pinnedSkillId, ownedItems, equippedTool, collectedCoins,
                    money, carriedCoins, masterGripSuccesses, pendingChuteCoins, finalCoinStage, endingCurseSeen,
                    trapCoins, spilledGold, trapDeployed, trapPosition, trapTool, stationDeployed, stationPosition,
                    upgradeLevels, infrastructureLevels, shovelUnlocked, magnetUnlocked, vacuumUnlocked, shopDiscovered,
                    powerRoomDiscovered, playTimeSeconds, exactPlayTimeSeconds, unstuckUses, rankingEligible,
                    achievementsEligible, earnedAchievementMask, coinDensityBase64, granularPileBase64,
                    pileProfileVersion)

} // namespace velmora
