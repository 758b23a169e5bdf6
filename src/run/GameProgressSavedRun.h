/*
 * Declares the adapter that lets a progress manager be used through the saved-run interface
 * without deriving from it.
 */
#pragma once

#include "run/ISavedRun.h"

namespace velmora {

// A forward declaration is enough because only a reference is held here; the forwarding bodies
// need the full type.
class GameProgressManager;

/// The level scene's run state as the save manager reaches it. Does not own the run state.
class GameProgressSavedRun final : public ISavedRun {
public:
    explicit GameProgressSavedRun(GameProgressManager& progress) : _progress(progress) {}

    const LevelDefinition* Level() const override;
    const SkillTreeDefinition& SkillTree() const override;
    const std::string& VaultRulesetId() const override;
    void ConfigureVaultRuleset(const std::string& ruleset) override;
    std::string ExpectedLeaderboardName() const override;
    bool TestingLoadoutActive() const override;
    std::int32_t CollectedCoins() const override;
    std::int32_t SpentSkillPoints() const override;
    std::int32_t CompletedVaults() const override;
    std::int32_t TotalDepositedCoins() const override;
    bool IsComplete() const override;
    GameSaveData Capture(const std::string& fieldData) override;
    void Restore(const GameSaveData& data) override;

private:
    // Bound at construction and cannot be rebound, so the manager must outlive this adapter.
    GameProgressManager& _progress;
};

} // namespace velmora
