/*
 * Derives the run's bank total, bag space and completion state from a few stored counters, and
 * decides which level, ruleset, items and boards apply. The bank total is not stored for these
 * checks but worked out from the collected coins minus those still in the bag, the trap and the
 * spills, so moving coins between those places changes it without a second update. Level and
 * ruleset can be set only while nothing is collected or learned, and they select the skill tree
 * and balance. Per-frame work is limited to adding play time.
 */
#include "run/GameProgressManager.h"

#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SkillDescriptions.h"
#include "run/ToolSkills.h"
#include "run/VaultRulesets.h"

#include "progression/ItemCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/UpgradeCatalog.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace velmora {

namespace {

constexpr std::string_view VaultLevelId = "vault";

const SkillTreeDefinition& EmptyTree() {
    static const SkillTreeDefinition tree;
    return tree;
}

} // namespace

// The two parts are declared last in the class, so the other members are already initialised when
// the parts receive a reference to this object, and are still alive when the parts are destroyed.
GameProgressManager::GameProgressManager()
    : _vaultRuleset(VaultRulesets::Default), _nextSkillPointCost(SkillCatalog::CoinsForNextPoint(0)),
      _upgradeLevels(UpgradeCatalog::Defaults().size(), 0), _tools(std::make_unique<ToolSkills>(*this)),
      _descriptions(std::make_unique<SkillDescriptions>(*this)) {}

GameProgressManager::~GameProgressManager() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

GameProgressManager* GameProgressManager::Instance() {
    return _instance;
}

void GameProgressManager::Awake() {
    // The first live run state keeps the slot. A later one destroys its own game object and
    // returns before registering, and the identity checks on teardown stop it from clearing the
    // slot of the first.
    if (_instance != nullptr && _instance != this) {
        engine::Object::Destroy(GetGameObject());
        return;
    }
    _instance = this;
    RefreshSkillProgress(false);
}

void GameProgressManager::OnDestroy() {
    if (_instance == this) {
        _instance = nullptr;
    }
}

void GameProgressManager::SetGameClock(GameClock clock) {
    _clock = std::move(clock);
}

float GameProgressManager::Now() const {
    // Without a set clock the engine's scaled time is used, so timers stored as instants are only
    // comparable while the same clock stays in place.
    return _clock ? _clock() : static_cast<float>(engine::Time::time());
}

void GameProgressManager::RaiseProgress() {
    _progressChanged.Raise();
    if (TotalDepositedCoins() >= TotalCoinGoal && !_completionRaised) {
        // Set before raising, so a listener that causes another progress change does not raise
        // completion again.
        _completionRaised = true;
        _gameCompleted.Raise();
    }
}

// ----- Derived counts --------------------------------------------------------------------------------------------

std::int32_t GameProgressManager::SpilledCoins() const {
    // Summed in 64 bits and clamped afterwards, so that many large heaps cannot overflow the
    // 32-bit result.
    std::int64_t total = 0;
    for (const SpilledGold& spill : _spills) {
        total += spill.coins;
    }
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, 0, TotalCoinGoal));
}

std::int32_t GameProgressManager::TotalDepositedCoins() const {
    // With 500 collected, 40 spilled, 25 in the bag and 10 in the trap, 425 count as banked. The
    // floor of 0 covers counters that do not add up.
    return std::max(0, _collectedCoins - SpilledCoins() - _carriedCoins - _trapCoins);
}

std::int32_t GameProgressManager::CarryCapacity() const {
    const float legacyRank = static_cast<float>(GetUpgradeLevel(UpgradeId::CarryCapacity));
    // Each legacy rank adds 20% to the base plus item bonus: rank 1 with a bonus of 25 gives 1.2 x
    // 50 = 60. Skill growth is an exponent, so separate growth amounts multiply; a growth of 0
    // leaves 60.
    const float bag = (1.0f + 0.2f * legacyRank) * static_cast<float>(BaseCarryCapacity + StorageBonus());
    return engine::Mathf::RoundToInt(std::exp(_skillBonuses.CarryGrowth) * bag);
}

std::int32_t GameProgressManager::AvailableCarrySpace() const {
    // Reserved coins count against both limits, since they will fill the bag and leave the vault.
    // A bag of 25 with 20 carried and 3 reserved has room for 2, but with 999,998 collected and
    // nothing reserved at most 1 can be promised.
    const std::int32_t space = std::min(CarryCapacity() - _carriedCoins - _reservedCarryCoins,
                                        OrdinaryCoinGoal - _collectedCoins - _reservedCarryCoins);
    return std::max(0, space);
}

std::int32_t GameProgressManager::UnclaimedWorldCoins() const {
    return std::max(0, OrdinaryCoinGoal - _collectedCoins - _reservedCarryCoins);
}

bool GameProgressManager::IsCarryFull() const {
    return std::min(CarryCapacity() - _carriedCoins - _reservedCarryCoins,
                    OrdinaryCoinGoal - _collectedCoins - _reservedCarryCoins) <= 0;
}

bool GameProgressManager::IsBagFull() const {
    // Looks at the bag alone, unlike IsCarryFull, which is also true when the vault has no
    // ordinary coins left to promise.
    return _carriedCoins + _reservedCarryCoins >= CarryCapacity();
}

bool GameProgressManager::IsComplete() const {
    // Passing 999,999 takes the final coin too, so this is one coin stricter than FinalCoinReady.
    return TotalDepositedCoins() > OrdinaryCoinGoal;
}

bool GameProgressManager::FinalCoinReady() const {
    return TotalDepositedCoins() >= OrdinaryCoinGoal;
}

std::int32_t GameProgressManager::ProtectedFinalCoinCount() const {
    return _finalCoinStage == velmora::FinalCoinStage::Carried ? 1 : 0;
}

std::int32_t GameProgressManager::PodiumCoinCount() const {
    return _finalCoinStage == velmora::FinalCoinStage::Presented || _finalCoinStage == velmora::FinalCoinStage::Open
               ? 1
               : 0;
}

bool GameProgressManager::FinalDeliveryWaitingForGold() const {
    // Bag plus bank falls short of 1,000,000 exactly by what still lies in spills or the trap once
    // everything is collected.
    return _finalCoinStage == velmora::FinalCoinStage::Carried && _carriedCoins + TotalDepositedCoins() < TotalCoinGoal;
}

std::int64_t GameProgressManager::LifetimeCollectedCoins() const {
    // Widened before multiplying, because 2,148 completed vaults already exceed the 32-bit range.
    return static_cast<std::int64_t>(_completedVaults) * TotalCoinGoal + _collectedCoins;
}

// ----- Play time, unstuck, eligibility ---------------------------------------------------------------------------

void GameProgressManager::Update() {
    // The clock stops for good once the vault is complete, so the recorded time stays at the
    // finish.
    if (TotalDepositedCoins() > OrdinaryCoinGoal) {
        return;
    }
    const ISimulationFocus& focus = RunServices::SimulationFocus();
    if (!focus.SimulationHasFocus() || focus.IsSceneLoading() || RunServices::SteamOverlayOpen()) {
        return;
    }
    _exactPlayTimeSeconds += engine::Time::deltaTime();
}

std::int32_t GameProgressManager::UnstuckPenaltySeconds() const {
    // Multiplied in 64 bits and then capped: 35,791,395 uses give 2,147,483,700 seconds, just past
    // the 32-bit maximum.
    const std::int64_t penalty = static_cast<std::int64_t>(_unstuckUses) * UnstuckPenaltyPerUse;
    return static_cast<std::int32_t>(std::min<std::int64_t>(penalty, std::numeric_limits<std::int32_t>::max()));
}

double GameProgressManager::ActivePlayTimeSeconds() const {
    // The penalties are part of the stored play time, so they are taken off here: 300 s with 2
    // uses leaves 180 s.
    return std::max(0.0, _exactPlayTimeSeconds - static_cast<double>(UnstuckPenaltyPerUse) * _unstuckUses);
}

bool GameProgressManager::CanUseUnstuck() const {
    return TotalDepositedCoins() <= OrdinaryCoinGoal && _unstuckUses < std::numeric_limits<std::int32_t>::max() &&
           std::isfinite(_exactPlayTimeSeconds);
}

bool GameProgressManager::RecordUnstuck() {
    if (!CanUseUnstuck()) {
        return false;
    }
    ++_unstuckUses;
    // The counter and the time must change together, since ActivePlayTimeSeconds subtracts 60 s
    // for each counted use.
    _exactPlayTimeSeconds += UnstuckPenaltyPerUse;
    _progressChanged.Raise();
    return true;
}

void GameProgressManager::RecordAchievements(std::int32_t mask) {
    const LevelDefinition* level = Level();
    // An unresolved level does not block achievements; only a level marked as a prototype does.
    if (!_achievementsEligible || _testingLoadoutActive || (level != nullptr && level->prototype)) {
        return;
    }
    _earnedAchievementMask |= mask & 0xFFFF;
}

std::string GameProgressManager::RunLeaderboardName() const {
    // A board name already fixed for the run wins, which lets CurrentLeaderboardEligible notice
    // when it no longer matches the level and ruleset.
    return _runLeaderboardName.empty() ? ExpectedLeaderboardName() : _runLeaderboardName;
}

std::string GameProgressManager::ExpectedLeaderboardName() const {
    const LevelDefinition* level = Level();
    if (level == nullptr) {
        return {};
    }
    return level->id == VaultLevelId ? VaultRulesets::Board(_vaultRuleset) : level->leaderboardName;
}

bool GameProgressManager::CurrentLeaderboardEligible() const {
    const LevelDefinition* level = Level();
    // Only the first vault of a save can rank; after one completion the run is freeplay.
    return _rankingEligible && _completedVaults <= 0 && !_testingLoadoutActive &&
           (level == nullptr || !level->prototype) && RunLeaderboardName() == ExpectedLeaderboardName();
}

// ----- Level and ruleset -----------------------------------------------------------------------------------------

const LevelDefinition* GameProgressManager::Level() const {
    // A level set explicitly skips the scene lookup and its cache.
    if (_level) {
        return _level.get();
    }
    const engine::Scene& scene = GetGameObject().GetScene();
    // The result is cached per scene handle, including a failed lookup, so the catalog is searched
    // and the warning logged once per scene rather than on each call.
    if (!_resolvedLevelScene || *_resolvedLevelScene != scene.Handle()) {
        _resolvedLevel = LevelCatalog::ForScene(scene.Path());
        if (!_resolvedLevel) {
            _resolvedLevel = LevelCatalog::Vault();
        }
        if (!_resolvedLevel) {
            engine::Log::Warning("No level asset matches the scene \"" + scene.Path() +
                                 "\" and none is the vault; the run has no skill tree.");
        }
        _resolvedLevelScene = scene.Handle();
    }
    return _resolvedLevel.get();
}

const SkillTreeDefinition& GameProgressManager::SkillTree() const {
    // Older rulesets replace the level's own tree, but only in the vault, as both checks also
    // require the vault's level id.
    if (UsesLegacySkillTree()) {
        return SkillTreeDefinition::LegacyVault();
    }
    if (UsesV11SkillTree()) {
        return SkillTreeDefinition::V11Vault();
    }
    const LevelDefinition* level = Level();
    return level != nullptr && level->skillTree ? *level->skillTree : EmptyTree();
}

bool GameProgressManager::UsesLegacySkillTree() const {
    const LevelDefinition* level = Level();
    return level != nullptr && level->id == VaultLevelId && _vaultRuleset == VaultRulesets::V10;
}

bool GameProgressManager::UsesV11SkillTree() const {
    const LevelDefinition* level = Level();
    return level != nullptr && level->id == VaultLevelId && _vaultRuleset == VaultRulesets::V11;
}

bool GameProgressManager::UsesV11Balance() const {
    const LevelDefinition* level = Level();
    // Covers every vault ruleset except V10, so it also holds under the default one;
    // UsesV12Balance is the narrower test.
    return level != nullptr && level->id == VaultLevelId && _vaultRuleset != VaultRulesets::V10;
}

bool GameProgressManager::UsesV12Balance() const {
    const LevelDefinition* level = Level();
    return level != nullptr && level->id == VaultLevelId && _vaultRuleset == VaultRulesets::Default;
}

void GameProgressManager::ConfigureLevel(std::shared_ptr<const LevelDefinition> definition) {
    if (!definition || !definition->skillTree) {
        throw std::invalid_argument("A level requires a skill tree.");
    }
    // Collected coins and learned skills were gained under the current tree, so either one locks
    // the level.
    if (_collectedCoins != 0 || !_learnedSkills.empty()) {
        throw std::logic_error("Cannot change the level of an active run.");
    }
    _level = std::move(definition);
    RefreshSkillProgress(false);
}

void GameProgressManager::ConfigureVaultRuleset(const std::string& ruleset) {
    if (!VaultRulesets::IsKnown(ruleset)) {
        throw std::invalid_argument("Unknown Vault ruleset.");
    }
    if (_collectedCoins != 0 || !_learnedSkills.empty()) {
        throw std::logic_error("Cannot change an active run's ruleset.");
    }
    _vaultRuleset = ruleset;
    RefreshSkillProgress(false);
}

// ----- Items and tools -------------------------------------------------------------------------------------------

bool GameProgressManager::OwnsItem(ItemId id) const {
    if (id == ItemId::Hands) {
        return true;
    }
    // Ownership of these three tools is also kept in flags; either the flag or an entry in the
    // owned set is enough.
    if ((id == ItemId::Shovel && _shovelUnlocked) || (id == ItemId::Magnet && _magnetUnlocked) ||
        (id == ItemId::Vacuum && _vacuumUnlocked)) {
        return true;
    }
    return _ownedItems.contains(id);
}

bool GameProgressManager::IsToolUnlocked(ToolId tool) const {
    const ItemDefinition* item = ItemCatalog::Get(tool);
    return item != nullptr && !item->IsPassive() && OwnsItem(item->Id());
}

bool GameProgressManager::TryEquipTool(ToolId tool) {
    // The placed pocket bank is this tool standing in the world, so it cannot be in the hands at
    // the same time.
    if (!IsToolUnlocked(tool) || (tool == ToolId::Cyclone && _stationDeployed)) {
        return false;
    }
    _equippedTool = tool;
    return true;
}

std::int32_t GameProgressManager::StorageBonus() const {
    std::int32_t bonus = 0;
    for (const ItemDefinition& item : ItemCatalog::All()) {
        if (OwnsItem(item.Id())) {
            bonus += item.CarryBonus();
        }
    }
    return bonus;
}

float GameProgressManager::ItemDepositMultiplier() const {
    float multiplier = 1.0f;
    for (const ItemDefinition& item : ItemCatalog::All()) {
        if (OwnsItem(item.Id())) {
            // Multipliers do not stack: owning items of 1.5 and 2 gives 2, not 3, whereas carry
            // bonuses add up.
            multiplier = std::max(multiplier, item.DepositMultiplier());
        }
    }
    return multiplier;
}

std::int32_t GameProgressManager::GetUpgradeLevel(UpgradeId id) const {
    const auto index = static_cast<std::int32_t>(id);
    // The id is used as an index, so a value outside the table reads as rank 0 instead of out of
    // bounds.
    if (index < 0 || static_cast<std::size_t>(index) >= _upgradeLevels.size()) {
        return 0;
    }
    return _upgradeLevels[static_cast<std::size_t>(index)];
}

std::int32_t GameProgressManager::GetInfrastructureLevel(InfrastructureUpgradeId id) const {
    switch (id) {
    case InfrastructureUpgradeId::DepositStation:
        // Tiers count from 1 and ranks from 0, so tiers 1 to 3 become ranks 0 to 2.
        return DepositStationTier() - 1;
    case InfrastructureUpgradeId::AdditionalDepositStations:
        return AdditionalDepositStationCount();
    case InfrastructureUpgradeId::CoinChutes:
        return CoinChuteRank();
    case InfrastructureUpgradeId::CargoElevator:
        return 5;
    case InfrastructureUpgradeId::ConveyorBelts:
        break;
    }
    return 0;
}

void GameProgressManager::DiscoverShop() {
    if (_shopDiscovered) {
        return;
    }
    _shopDiscovered = true;
    _progressChanged.Raise();
}

} // namespace velmora
