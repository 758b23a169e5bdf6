/*
 * Forwards each call of the save manager's run interface to the same-named method of the progress
 * manager. The adapter keeps no state of its own, so a value read here is whatever the manager
 * reports at that moment, and changes made through it act on the live run.
 */
#include "run/GameProgressSavedRun.h"

#include "run/GameProgressManager.h"

namespace velmora {

const LevelDefinition* GameProgressSavedRun::Level() const {
    return _progress.Level();
}

const SkillTreeDefinition& GameProgressSavedRun::SkillTree() const {
    return _progress.SkillTree();
}

// The reference is passed straight through from the manager, so its lifetime is the manager's
// concern; copy the string if it must be kept.
const std::string& GameProgressSavedRun::VaultRulesetId() const {
    return _progress.VaultRulesetId();
}

void GameProgressSavedRun::ConfigureVaultRuleset(const std::string& ruleset) {
    _progress.ConfigureVaultRuleset(ruleset);
}

std::string GameProgressSavedRun::ExpectedLeaderboardName() const {
    return _progress.ExpectedLeaderboardName();
}

bool GameProgressSavedRun::TestingLoadoutActive() const {
    return _progress.TestingLoadoutActive();
}

std::int32_t GameProgressSavedRun::CollectedCoins() const {
    return _progress.CollectedCoins();
}

std::int32_t GameProgressSavedRun::SpentSkillPoints() const {
    return _progress.SpentSkillPoints();
}

std::int32_t GameProgressSavedRun::CompletedVaults() const {
    return _progress.CompletedVaults();
}

std::int32_t GameProgressSavedRun::TotalDepositedCoins() const {
    return _progress.TotalDepositedCoins();
}

bool GameProgressSavedRun::IsComplete() const {
    return _progress.IsComplete();
}

GameSaveData GameProgressSavedRun::Capture(const std::string& fieldData) {
    return _progress.Capture(fieldData);
}

void GameProgressSavedRun::Restore(const GameSaveData& data) {
    _progress.Restore(data);
}

} // namespace velmora
