#pragma once

#include "run/GameSaveData.h"
#include "run/LevelDefinition.h"

#include "progression/SkillTreeDefinition.h"

#include <cstdint>
#include <string>

namespace velmora {

/// The run state as the save manager sees it: the level and ruleset, the few counters the saves judge, and the
/// capture into and restore from a save record. `GameProgressManager` is the run state of every level scene.
class ISavedRun {
public:
    virtual ~ISavedRun() = default;

    /// The run's level, or null.
    virtual const LevelDefinition* Level() const = 0;
    /// The run's skill tree (the ruleset's for the vault).
    virtual const SkillTreeDefinition& SkillTree() const = 0;
    virtual const std::string& VaultRulesetId() const = 0;
    /// Sets the ruleset of a run that has not started; throws on an unknown id or an active run.
    virtual void ConfigureVaultRuleset(const std::string& ruleset) = 0;
    /// The speedrun board of the level and ruleset.
    virtual std::string ExpectedLeaderboardName() const = 0;
    virtual bool TestingLoadoutActive() const = 0;
    virtual std::int32_t CollectedCoins() const = 0;
    virtual std::int32_t SpentSkillPoints() const = 0;
    virtual std::int32_t CompletedVaults() const = 0;
    /// Coins banked in the current vault.
    virtual std::int32_t TotalDepositedCoins() const = 0;
    virtual bool IsComplete() const = 0;
    /// A new record of the run, with `fieldData` as its heightfield density string; the statistics fields and the
    /// pile string are left for the save manager.
    virtual GameSaveData Capture(const std::string& fieldData) = 0;
    /// Replaces the run by the record, migrating older versions; nothing for a record of another level.
    virtual void Restore(const GameSaveData& data) = 0;
};

} // namespace velmora
