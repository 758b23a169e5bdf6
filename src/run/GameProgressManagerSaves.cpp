/*
 * Copies the run into a save record and takes a migrated record back into the manager. Capture
 * reads the members as they stand, while Restore first checks that the record fits the current
 * level and then works from the RestoredRun that SaveMigrations returns. The coin counts go in
 * before RestoreLearnedState, because the skill points are worked out from them. That step in turn
 * learns the skills before it sets whatever depends on them, and the events are raised at the end.
 */
#include "run/GameProgressManager.h"

#include "run/LevelCatalog.h"
#include "run/SaveMigrations.h"
#include "run/SaveRecordChecks.h"
#include "run/ToolSkills.h"

#include "progression/InfrastructureCatalog.h"
#include "progression/UpgradeCatalog.h"

#include <algorithm>

namespace velmora {

GameSaveData GameProgressManager::Capture(const std::string& fieldData) {
    // The saved list gets one entry per catalogue upgrade: missing levels are filled with 0 and
    // surplus ones are cut off. This is why Capture changes the manager it reads.
    _upgradeLevels.resize(UpgradeCatalog::Defaults().size(), 0);
    const LevelDefinition* level = Level();
    const bool vault = level != nullptr && level->id == "vault";
    const bool prototype = level != nullptr && level->prototype;

    GameSaveData data;
    data.testingLoadout = _testingLoadoutActive;
    data.levelId = level != nullptr ? level->id : std::string();
    data.vaultRulesetId = vault ? _vaultRuleset : std::string();
    data.skillTreeId = SkillTree().Id();
    data.runLeaderboardName = RunLeaderboardName();

    data.completedVaults = _completedVaults;
    data.firstCompletionSeconds = _firstCompletionSeconds;
    data.collectedCoins = _collectedCoins;
    data.money = _money;
    data.carriedCoins = _carriedCoins;
    data.masterGripSuccesses = _tools->MasterGripBonusLevel();
    data.pendingChuteCoins = _pendingChuteCoins;
    data.finalCoinStage = _finalCoinStage;
    data.endingCurseSeen = _endingCurseSeen;
    data.spilledGold = _spills;
    data.trapCoins = _trapCoins;
    data.trapDeployed = _trapDeployed;
    data.trapPosition = _trapPosition;
    data.trapTool = _trapTool;
    data.stationDeployed = _stationDeployed;
    data.stationPosition = _stationPosition;

    data.learnedSkills = CaptureSkills();
    data.legacySkillPointCredit = _legacySkillPointCredit;
    // -1 stands for no pin. Whether the player or TrackNextUpgrade chose the pin is not written.
    data.pinnedSkillId = _pinnedSkill ? static_cast<std::int32_t>(*_pinnedSkill) : -1;

    data.upgradeLevels = _upgradeLevels;
    // The retired infrastructure shop sells nothing any more, so the run holds no rank of it.
    data.infrastructureLevels.assign(InfrastructureCatalog::Defaults().size(), 0);
    data.shovelUnlocked = _shovelUnlocked;
    data.magnetUnlocked = _magnetUnlocked;
    data.vacuumUnlocked = _vacuumUnlocked;
    data.ownedItems.assign(_ownedItems.begin(), _ownedItems.end());
    data.equippedTool = _equippedTool;
    data.shopDiscovered = _shopDiscovered;
    data.powerRoomDiscovered = _powerRoomDiscovered;

    data.exactPlayTimeSeconds = _exactPlayTimeSeconds;
    data.playTimeSeconds = static_cast<float>(_exactPlayTimeSeconds);
    data.unstuckUses = _unstuckUses;
    // A testing loadout or a prototype level clears both eligibility flags in the record, while
    // the members keep their values.
    const bool mayQualify = !_testingLoadoutActive && !prototype;
    data.rankingEligible = _rankingEligible && mayQualify;
    data.achievementsEligible = _achievementsEligible && mayQualify;
    data.earnedAchievementMask = _earnedAchievementMask;
    data.coinDensityBase64 = fieldData;
    return data;
}

void GameProgressManager::Restore(const GameSaveData& data) {
    const LevelDefinition* level = Level();
    // A record that does not match leaves the run untouched and raises no event. The dereferences
    // of level below rely on this check to turn a null level away.
    if (!LevelCatalog::MatchesSave(&data, level)) {
        return;
    }
    // Set before the migration and the relearning, because both depend on it. A record without the
    // flag leaves an active loadout active.
    if (data.testingLoadout) {
        _testingLoadoutActive = true;
    }
    _vaultRuleset = SaveMigrations::RulesetFor(data, *level);
    const RestoredRun run = SaveMigrations::Migrate(data, *level, SkillTree(), _testingLoadoutActive);

    // The migration has already refunded, retracted and packed up the retired and placed state; what is left
    // here is to take its numbers over and clear what a loaded run never holds.
    _upgradeLevels.assign(UpgradeCatalog::Defaults().size(), 0);
    _collectedCoins = run.collectedCoins;
    _completedVaults = run.completedVaults;
    _firstCompletionSeconds = run.firstCompletionSeconds;
    _money = run.money;
    _carriedCoins = run.carriedCoins;
    _reservedCarryCoins = 0;
    _trapCoins = 0;
    _trapDeployed = false;
    _trapPosition = run.trapPosition;
    _trapTool = run.trapTool;
    // The station starts packed up; RestoreLearnedState deploys it again if the record wants it
    // and the skills still grant the item.
    _stationDeployed = false;
    _stationPosition = run.stationPosition;
    RestoreSpills(run);
    _endingCurseSeen = run.endingCurseSeen;
    _finalCoinStage = run.finalCoinStage;
    _shopDiscovered = run.shopDiscovered;
    _powerRoomDiscovered = run.powerRoomDiscovered;
    _exactPlayTimeSeconds = run.playTimeSeconds;
    _unstuckUses = run.unstuckUses;
    _rankingEligible = run.rankingEligible;
    _achievementsEligible = run.achievementsEligible;
    _runLeaderboardName = run.leaderboardName;

    // RestoreSkills counts points from _collectedCoins and _completedVaults, so both must already
    // hold the loaded values here.
    RestoreLearnedState(run);
    _earnedAchievementMask = run.earnedAchievementMask;
    // A run loaded in a complete state starts with the flag already set.
    _completionRaised = IsComplete();
    // Both events come after the last field is set, so a listener reads the finished state.
    _progressChanged.Raise();
    _runRestored.Raise();
}

void GameProgressManager::RestoreSpills(const RestoredRun& run) {
    _spills = run.spills;
}

void GameProgressManager::RestoreLearnedState(const RestoredRun& run) {
    // The skills come first: the master grip, the chute credit, the pin, the tool in hand and the pocket bank are
    // kept only as far as the skills learned again allow them.
    _legacySkillPointCredit = run.legacySkillPointCredit;
    // The credit is assigned before this call because RefreshSkillProgress adds it to the earned
    // points. The true argument waives the coin minimums; the last one also waives the point
    // costs.
    RestoreSkills(run.skills, true, run.preserveOwnedAllocation);
    // This and the chute coins must follow RestoreSkills, which resets both through
    // ClearSkillTimers.
    _tools->RestoreMasterGrip(run.masterGripSuccesses);
    _pendingChuteCoins = CoinChuteRank() > 0 ? run.pendingChuteCoins : 0.0;

    _pinnedSkill.reset();
    _explicitQuickBuyDestination = false;
    // A pin survives only if the tree still has the skill and it is not learned yet. It then
    // counts as the player's own choice, so reaching it clears the pin and picks no follower.
    if (run.pinnedSkill && SkillTree().Get(*run.pinnedSkill) != nullptr && !HasSkill(*run.pinnedSkill)) {
        _pinnedSkill = run.pinnedSkill;
        _explicitQuickBuyDestination = true;
    }

    _equippedTool = IsToolUnlocked(run.equippedTool) ? run.equippedTool : ToolId::Hands;
    // The station and the tool in hand share the Cyclone, so a deployed station puts the hands
    // back in use.
    if (run.stationWanted && OwnsItem(ItemId::Cyclone)) {
        _stationDeployed = true;
        if (_equippedTool == ToolId::Cyclone) {
            _equippedTool = ToolId::Hands;
        }
    }
}

// Like the three methods after it, hands the record to SaveRecordChecks and reads no state of this
// manager.
bool GameProgressManager::ValidSpills(const GameSaveData& data) {
    return SaveRecordChecks::ValidSpills(data);
}

bool GameProgressManager::ValidFinalCoin(const GameSaveData& data) {
    return SaveRecordChecks::ValidFinalCoin(data);
}

bool GameProgressManager::ValidUnstuckPenalty(const GameSaveData& data) {
    return SaveRecordChecks::ValidUnstuckPenalty(data);
}

std::int32_t GameProgressManager::PodiumCoinsInSave(const GameSaveData& data) {
    return SaveRecordChecks::PodiumCoinsInSave(data);
}

} // namespace velmora
