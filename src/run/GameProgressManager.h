#pragma once

#include "run/DepositStation.h"
#include "run/FinalCoinStage.h"
#include "run/GameSaveData.h"
#include "run/LevelDefinition.h"
#include "run/RestoredRun.h"
#include "run/SkillAvailability.h"
#include "run/SpilledGold.h"

#include "progression/InfrastructureUpgradeId.h"
#include "progression/ItemId.h"
#include "progression/SkillBonuses.h"
#include "progression/SkillDefinition.h"
#include "progression/SkillId.h"
#include "progression/SkillTreeDefinition.h"
#include "progression/ToolId.h"
#include "progression/UpgradeId.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

namespace velmora {

class SkillDescriptions;
class ToolSkills;

/// The run state of one level scene and the single authority over every coin of the run: the bag and its
/// reservations, the bank, the trap, the spills, the pocket bank, the final coin, play time, eligibility, the level
/// and ruleset, the learned skills with their points, and the values the learned skills give the bag, the stations,
/// the chutes and the pocket bank. What they give the tools is its part `Tools`, the
/// skill texts its part `Descriptions`.
///
/// Coin counts are ints in 0..1,000,000. The ordinary operations never let `CollectedCoins` plus the reserved bag
/// space pass 999,999; only `CollectFinalCoin` adds the 1,000,000th coin. Every change is announced synchronously
/// on the main thread, in a fixed order: `SkillPointsEarned` before `ProgressChanged` before the one-time
/// `GameCompleted`; `GoldRushStarted` before `ProgressChanged`; `SkillLearned` before `ProgressChanged`. Listeners
/// may call back into the run state while an event is raised. Timers are instants of the scaled game clock
/// (`SetGameClock`); skill-derived values are computed on every read.
class GameProgressManager : public engine::Component {
public:
    /// Reads the scaled game clock, seconds.
    using GameClock = std::function<float()>;

    static constexpr std::int32_t TotalCoinGoal = 1000000;
    static constexpr std::int32_t OrdinaryCoinGoal = 999999;
    static constexpr std::int32_t BaseCarryCapacity = 25;
    /// Seconds added to the play time per unstuck use.
    static constexpr std::int32_t UnstuckPenaltyPerUse = 60;
    /// Extra skill points while the editor's testing loadout is active.
    static constexpr std::int32_t TestingSkillPoints = 1000;
    /// Seconds of cash flow after a qualifying pocket-bank deposit.
    static constexpr float CashFlowDuration = 8.0f;
    static constexpr float CashFlowBagFraction = 0.25f;
    static constexpr std::int32_t CashFlowDepositCap = 10000;
    static constexpr float CashFlowMultiplier = 1.5f;

    static constexpr float BagPumpCycleSeconds = 1.0f;
    static constexpr float OverflowPumpCooldown = 60.0f;
    /// Coins per second of one chute rank.
    static constexpr float BaseChuteRate = 1.0f;
    /// Coins per second.
    static constexpr float V12PocketBankBaseRate = 8.0f;
    /// Coins per second.
    static constexpr float V12PocketBankBaseRateCap = 60.0f;
    /// Coins per second per coin of bag capacity.
    static constexpr float V12PocketBankRatePerCapacity = 0.001f;
    /// Metres.
    static constexpr float V12PocketBankRadius = 6.0f;
    /// Metres.
    static constexpr float V12PocketBankLocalRadius = 9.0f;
    /// Metres.
    static constexpr float V12PocketBankFinalRadius = 12.0f;
    static constexpr std::int32_t ToolTrialPointBudget = 12;

    /// A fresh run: ruleset "vault-1.2", eligible for rankings and achievements, everything else zero or empty.
    GameProgressManager();
    ~GameProgressManager() override;

    /// The live run state of the loaded scene, or null.
    static GameProgressManager* Instance();

    /// Replaces the game clock that the timers read (scene composition and tests); null restores the engine's
    /// scaled time.
    void SetGameClock(GameClock clock);

    // ----- Events -------------------------------------------------------------------------------------------------

    /// Any counter changed.
    engine::Event<>& ProgressChanged() { return _progressChanged; }
    /// A saved run was restored (raised after `ProgressChanged`).
    engine::Event<>& RunRestored() { return _runRestored; }
    /// The banked total reached 1,000,000; once per vault.
    engine::Event<>& GameCompleted() { return _gameCompleted; }
    /// Skill points were earned; the argument is the increase.
    engine::Event<std::int32_t>& SkillPointsEarned() { return _skillPointsEarned; }
    /// A skill was learned.
    engine::Event<SkillId>& SkillLearned() { return _skillLearned; }
    /// A station deposit started a gold rush.
    engine::Event<>& GoldRushStarted() { return _goldRushStarted; }

    // ----- Counters -----------------------------------------------------------------------------------------------

    /// Coins taken from the vault in this vault run, wherever they are now (bag, trap, spills, bank).
    std::int32_t CollectedCoins() const { return _collectedCoins; }
    /// Coins banked in this vault run.
    std::int32_t Money() const { return _money; }
    /// Coins in the bag.
    std::int32_t CarriedCoins() const { return _carriedCoins; }
    /// Bag space promised to coins in flight.
    std::int32_t ReservedCarryCoins() const { return _reservedCarryCoins; }
    /// Coins held by the deployed trap.
    std::int32_t TrapCoins() const { return _trapCoins; }
    bool TrapDeployed() const { return _trapDeployed; }
    /// World position of the trap, metres.
    const engine::Vector3& TrapPosition() const { return _trapPosition; }
    /// The tool that was thrown as the trap.
    ToolId TrapTool() const { return _trapTool; }
    /// The pocket bank is placed.
    bool StationDeployed() const { return _stationDeployed; }
    /// World position of the placed pocket bank, metres.
    const engine::Vector3& StationPosition() const { return _stationPosition; }
    /// Heaps of spilled coins in the order they were made.
    std::span<const SpilledGold> Spills() const { return _spills; }
    /// Coins over all spills.
    std::int32_t SpilledCoins() const;
    velmora::FinalCoinStage FinalCoinStage() const { return _finalCoinStage; }
    /// The curse ending has been watched in this completed vault.
    bool EndingCurseSeen() const { return _endingCurseSeen; }

    /// The banked total that decides completion: collected coins minus those in the bag, the trap and the spills.
    std::int32_t TotalDepositedCoins() const;
    /// Bag capacity in coins: skills, owned bags and the legacy rank.
    std::int32_t CarryCapacity() const;
    /// Bag space a reservation can get now, within the vault's remaining ordinary coins.
    std::int32_t AvailableCarrySpace() const;
    /// Vault coins not yet collected or promised, at most 999,999.
    std::int32_t UnclaimedWorldCoins() const;
    /// No coin can be reserved: the bag or the vault's ordinary coins are used up.
    bool IsCarryFull() const;
    /// Carried plus reserved coins fill the capacity.
    bool IsBagFull() const;
    /// The banked total passed 999,999.
    bool IsComplete() const;
    /// Enough is banked for the podium to present the final coin.
    bool FinalCoinReady() const;
    /// 1 while the final coin is carried.
    std::int32_t ProtectedFinalCoinCount() const;
    /// 1 while the final coin lies on the podium.
    std::int32_t PodiumCoinCount() const;
    /// The final coin is carried but gold still lies in spills or the trap.
    bool FinalDeliveryWaitingForGold() const;
    /// Coins of every completed vault of this save plus the current one.
    std::int64_t LifetimeCollectedCoins() const;
    /// At least one vault of this save was completed.
    bool IsFreeplay() const { return _completedVaults > 0; }
    /// Vaults completed in this save.
    std::int32_t CompletedVaults() const { return _completedVaults; }
    /// Play time in seconds at which the first vault of this save was completed; 0 until then.
    double FirstCompletionSeconds() const { return _firstCompletionSeconds; }

    // ----- Reservations and banking -------------------------------------------------------------------------------

    /// Reserves bag space for coins about to be taken from the stock; returns the coins reserved (0 for a negative
    /// request or no space).
    std::int32_t ReserveCarrySpace(std::int32_t requested);
    /// `ReserveCarrySpace` for the two-handed grab: with persistent master grip the bag may fill to
    /// `ToolSkills::MasterGripCarryLimit`, as long as it had ordinary room.
    std::int32_t ReserveTwoHandedCarrySpace(std::int32_t requested);
    /// Ends a reservation with the coins actually taken; returns the coins added to the bag. The rest of the
    /// reservation is freed; a negative `collected` adds nothing.
    std::int32_t CommitCarryReservation(std::int32_t reserved, std::int32_t collected);
    /// Frees reserved bag space.
    void CancelCarryReservation(std::int32_t reserved);
    /// Reserves and commits in one step; returns the coins added to the bag.
    std::int32_t CollectCoinsImmediately(std::int32_t amount);

    /// A deposit station or mine cart banks up to `amount` coins from the bag, with station bonuses; returns the
    /// coins banked. `manualDelivery`: the player holds the interaction at a station he started himself; only such a
    /// deposit of the whole bag delivers a carried final coin.
    std::int32_t DepositCoins(std::int32_t amount, bool manualDelivery);
    /// The bag pump or the pocket bank banks up to `amount` coins from the bag, without station bonuses; never the
    /// carried final coin. Returns the coins banked.
    std::int32_t PumpCarriedCoins(std::int32_t amount);
    /// Coins a station may take from the bag now.
    std::int32_t BankableCarriedCoins(bool manual) const;
    /// Coins taken from the stock straight into the bank; returns the coins banked.
    std::int32_t BankWorldCoins(std::int32_t amount);

    /// Accrues the wall chutes' drain over `seconds` of game time at `CurrentChuteRate`.
    void AccrueChuteDrain(float seconds);
    /// Fractional chute coins accrued and not yet banked, 0..999,999.
    double PendingChuteCoins() const { return _pendingChuteCoins; }
    /// Whole chute coins ready to bank.
    std::int32_t EarnedChuteCoins() const;
    /// Banks up to `coins` of the earned chute coins; returns the coins banked.
    std::int32_t BankChuteCoins(std::int32_t coins);
    /// Starts chute overdrive when it is learned, ready, the chutes work and the run is incomplete.
    bool TryActivateChuteOverdrive();

    /// Makes `machine` the one active deposit; false for null or while another station is depositing.
    bool TryBeginDeposit(DepositStation* machine);
    /// Clears the active deposit when it is `machine`.
    void EndDeposit(const DepositStation* machine);
    /// The station currently banking, or null.
    DepositStation* ActiveDeposit() const { return _activeDeposit.Get(); }
    /// Rank 0 always; ranks 1 to 5 by their station skills; any other rank is locked.
    bool IsDepositStationUnlocked(std::int32_t rank) const;

    // ----- Final coin ---------------------------------------------------------------------------------------------

    /// `Locked` to `Presented` once 999,999 coins are banked.
    bool PresentFinalCoin();
    /// `Presented` to `Open`.
    bool OpenFinalCoinLid();
    /// Takes the final coin into the bag (`Open` to `Carried`): needs exactly 999,999 collected and bag room.
    bool CollectFinalCoin();
    /// Marks the curse ending as watched once the vault is complete.
    void MarkEndingCurseSeen();

    // ----- Trap, spills, pocket bank ------------------------------------------------------------------------------

    /// Throws the trap of an unlocked grenade-pattern tool; false while a trap is out.
    bool DeployTrap(ToolId tool, const engine::Vector3& position);
    /// Coins the deployed trap sucks from the stock; returns the coins stored.
    std::int32_t StoreTrapCoins(std::int32_t amount);
    /// Moves the trap's coins into the bag as far as it has room; returns the coins moved.
    std::int32_t RetrieveTrapCoins();
    /// Moves a deployed trap.
    void MoveReturningTrap(const engine::Vector3& position);

    /// Drops the bag (the carried final coin stays) at a finite world `position`; returns the coins spilled.
    std::int32_t SpillCarriedCoins(const engine::Vector3& position);
    /// Picks up to `maximum` coins of spill `index` into the bag; returns the coins recovered.
    std::int32_t RecoverSpilledCoins(std::int32_t index, std::int32_t maximum);

    /// Places the pocket bank when it is owned and not yet placed.
    bool PlacePocketBank(const engine::Vector3& position);
    /// Packs the pocket bank up; cash flow ends.
    void PackPocketBank();
    /// Coins a pocket-bank deposit must bank to start cash flow: min(10,000, ceil(0.25 x capacity)).
    static std::int32_t CashFlowRequiredDeposit(std::int32_t capacity);
    /// Starts cash flow after a pocket-bank deposit of `deposited` coins that emptied a bag of `openingCapacity`.
    void CompletePocketBankDeposit(std::int32_t deposited, std::int32_t openingCapacity);

    // ----- Play time, unstuck, eligibility ------------------------------------------------------------------------

    /// Adds the frame's scaled time to the play time while the run is incomplete and the simulation runs.
    void Update() override;
    /// Play time of this vault run in seconds, unstuck penalties included.
    double ExactPlayTimeSeconds() const { return _exactPlayTimeSeconds; }
    float PlayTimeSeconds() const { return static_cast<float>(_exactPlayTimeSeconds); }
    std::int32_t UnstuckUses() const { return _unstuckUses; }
    /// Seconds of penalty over all unstuck uses.
    std::int32_t UnstuckPenaltySeconds() const;
    /// Play time without the unstuck penalties, seconds.
    double ActivePlayTimeSeconds() const;
    bool CanUseUnstuck() const;
    /// Counts an unstuck use and adds its 60-second penalty to the play time.
    bool RecordUnstuck();

    /// The run may post to a speedrun board.
    bool RankingEligible() const { return _rankingEligible; }
    /// The run may earn achievements.
    bool AchievementsEligible() const { return _achievementsEligible; }
    /// Achievements earned in this run (low 16 bits).
    std::int32_t EarnedAchievementMask() const { return _earnedAchievementMask; }
    /// Adds the low 16 bits of `mask` while achievements may be earned.
    void RecordAchievements(std::int32_t mask);
    /// The speedrun board fixed for this run, else the expected one.
    std::string RunLeaderboardName() const;
    /// The board of the run's ruleset for the vault, else the level's board.
    std::string ExpectedLeaderboardName() const;
    bool CurrentLeaderboardEligible() const;

    // ----- Level and ruleset --------------------------------------------------------------------------------------

    /// The level set in the scene, else the catalog's level for this scene, else the vault; null when the catalog
    /// has none.
    const LevelDefinition* Level() const;
    const std::string& VaultRulesetId() const { return _vaultRuleset; }
    /// The run's skill tree: a vault catalog for the older rulesets, else the level's own tree (an empty tree
    /// without a level).
    const SkillTreeDefinition& SkillTree() const;
    bool UsesLegacySkillTree() const;
    bool UsesV11SkillTree() const;
    bool UsesV11Balance() const;
    bool UsesV12Balance() const;
    /// Scene authoring: sets the level. Throws std::invalid_argument "A level requires a skill tree." and
    /// std::logic_error "Cannot change the level of an active run.".
    void ConfigureLevel(std::shared_ptr<const LevelDefinition> definition);
    /// Sets the ruleset of a fresh run. Throws std::invalid_argument "Unknown Vault ruleset." and
    /// std::logic_error "Cannot change an active run's ruleset.".
    void ConfigureVaultRuleset(const std::string& ruleset);

    // ----- Items and tools ----------------------------------------------------------------------------------------

    /// The hands always; other items when a learned skill granted them.
    bool OwnsItem(ItemId id) const;
    /// The tool's item exists, is not passive and is owned.
    bool IsToolUnlocked(ToolId tool) const;
    /// Equips an unlocked tool (not the pocket bank while it is placed); no event.
    bool TryEquipTool(ToolId tool);
    ToolId EquippedTool() const { return _equippedTool; }
    bool ShovelUnlocked() const { return _shovelUnlocked; }
    bool MagnetUnlocked() const { return _magnetUnlocked; }
    bool VacuumUnlocked() const { return _vacuumUnlocked; }
    bool TinyMagnetUnlocked() const { return OwnsItem(ItemId::TinyMagnet); }
    /// Carry bonus of the owned items, coins.
    std::int32_t StorageBonus() const;
    /// The largest deposit multiplier of the owned items, at least 1.
    float ItemDepositMultiplier() const;
    /// Legacy shop rank; 0 for an id outside the table, and 0 in play.
    std::int32_t GetUpgradeLevel(UpgradeId id) const;
    /// The infrastructure rank the learned skills give.
    std::int32_t GetInfrastructureLevel(InfrastructureUpgradeId id) const;
    bool ShopDiscovered() const { return _shopDiscovered; }
    /// The buried workshop was found; raises `ProgressChanged` the first time.
    void DiscoverShop();
    bool PowerRoomDiscovered() const { return _powerRoomDiscovered; }

    // The shop is retired: every purchase is refused and changes nothing.
    bool CanPurchaseUpgrade(UpgradeId) const { return false; }
    bool TryPurchaseUpgrade(UpgradeId) { return false; }
    bool CanPurchaseInfrastructure(InfrastructureUpgradeId) const { return false; }
    bool TryPurchaseInfrastructure(InfrastructureUpgradeId) { return false; }
    bool CanPurchaseItem(ItemId) const { return false; }
    bool TryPurchaseItem(ItemId) { return false; }
    bool CanPurchaseTool(ToolId) const { return false; }
    bool TryPurchaseTool(ToolId) { return false; }
    bool TryPurchaseShovel() { return false; }
    bool TryPurchaseMagnet() { return false; }
    bool TryPurchaseVacuum() { return false; }

    // ----- Skill points and learning ------------------------------------------------------------------------------

    /// `id` is learned.
    bool HasSkill(SkillId id) const;
    /// Points earned so far, carried-over credit included.
    std::int32_t EarnedSkillPoints() const { return _earnedSkillPoints; }
    /// Summed cost of the learned skills.
    std::int32_t SpentSkillPoints() const { return _spentSkillPoints; }
    /// Earned minus spent, plus 1000 while the testing loadout is active.
    std::int32_t AvailableSkillPoints() const;
    /// Coins gathered towards the next point.
    std::int32_t SkillProgressCoins() const { return _skillProgressCoins; }
    /// Coins the next point costs.
    std::int32_t NextSkillPointCost() const { return _nextSkillPointCost; }
    /// No further point can be earned.
    bool SkillPointsMaxed() const;
    /// Progress towards the next point, 0..1.
    float SkillPointProgress() const;
    /// Why `id` cannot be learned now (point cost included), or empty when it can.
    std::optional<std::string> SkillLockReason(SkillId id) const;
    SkillAvailability GetSkillAvailability(SkillId id) const;
    /// Whether the tree view shows the node.
    bool IsSkillDiscovered(SkillId id) const;
    /// Learns `id` when it has no lock reason; raises `SkillLearned`, then `ProgressChanged`.
    bool TryLearnSkill(SkillId id);

    /// The quick-buy destination, if any.
    std::optional<SkillId> PinnedSkill() const { return _pinnedSkill; }
    /// The player pins `id` as his quick-buy destination; refused outside the tree, for a learned skill and for a
    /// skill whose exclusion is learned.
    bool SelectQuickBuy(SkillId id);
    /// The unlearned skills on the way to the pinned skill, prerequisites first, the pinned skill last.
    std::vector<SkillId> QuickBuyQueue() const;
    /// The unlearned skills on the way to `target`, prerequisites first, `target` last.
    std::vector<SkillId> SkillLearningQueue(SkillId target) const;
    /// Learns the first skill of the quick-buy queue.
    bool TryLearnPinnedSkill();
    /// The first node that blocks `id`: an unlearned requirement, the unlearned branch root, or the parent when
    /// neither it nor a connection is learned; none for a learned node or an id outside the tree.
    std::optional<SkillId> MissingPrerequisite(SkillId id) const;

    /// The learned skills in the order of the run's tree.
    std::vector<SkillId> CaptureSkills() const;
    /// Replaces the learned skills by those of `ids` that the lock rules admit, with the skill-tied timers cleared;
    /// `preserveToolUnlocks` skips the coin thresholds, `preserveOwnedAllocation` ignores the point cost and credits
    /// the points the coins do not cover. Raises no event.
    void RestoreSkills(std::span<const SkillId> ids, bool preserveToolUnlocks, bool preserveOwnedAllocation);
    /// The editor-only testing loadout: 1000 extra points, no coin thresholds, no rankings or achievements.
    /// Switching it off re-learns only what the real points pay for. Refused (false, warning) outside the editor.
    bool SetTestingLoadout(bool active);
    bool TestingLoadoutActive() const { return _testingLoadoutActive; }

    // ----- Movement, bag and stations -----------------------------------------------------------------------------

    float SkillCarryMultiplier() const;
    float MovementSpeedMultiplier() const;
    float JumpHeightMultiplier() const;
    float PickupRadiusMultiplier() const;
    float ToolRangeMultiplier() const;
    float DepositSpeedMultiplier() const;
    float DepositInfrastructureMultiplier() const { return 1.0f; }
    float InfrastructureThroughputMultiplier() const { return 1.0f; }
    /// 1 to 3.
    std::int32_t DepositStationTier() const;
    /// Metres.
    float DepositIntakeRadius() const;
    bool AutoDepositEnabled() const;
    std::int32_t AdditionalDepositStationCount() const;
    std::int32_t ConveyorRank() const { return 0; }
    bool CargoElevatorUnlocked() const { return true; }

    // ----- Magnetic shoes and bag pump ----------------------------------------------------------------------------

    bool MagneticShoesUnlocked() const;
    /// Seconds between shoe pickups.
    float ShoeInterval() const;
    /// Metres.
    float ShoeRadius() const { return 1.2f; }
    bool ShoesWhileStationary() const { return false; }
    /// Coins per shoe pickup, from the equipped tool's rate.
    std::int32_t ShoeBatch() const;
    bool BagPumpUnlocked() const;
    /// Coins per pump cycle.
    std::int32_t BagPumpBatch() const;
    /// Seconds between pump cycles.
    float BagPumpInterval() const;
    bool OverflowPumpUnlocked() const;

    // ----- Wall chutes --------------------------------------------------------------------------------------------

    std::int32_t CoinChuteRank() const;
    /// Coins per second without overdrive or gold rush.
    float PassiveChuteRate() const;
    /// Coins per second now.
    float CurrentChuteRate() const;
    bool ChuteOverdriveUnlocked() const;
    bool ChuteOverdriveActive() const;
    bool ChuteOverdriveReady() const;
    /// Seconds.
    float ChuteOverdriveCooldownRemaining() const;
    bool ChuteFlushUnlocked() const;
    /// Coins per flush.
    std::int32_t ChuteFlushBatch() const;
    /// Seconds between flushes.
    float ChuteFlushInterval() const;
    bool GoldRushActive() const;

    // ----- Pocket bank and cash flow ------------------------------------------------------------------------------

    bool PocketBankDeposits() const;
    /// Metres.
    float PocketBankRange() const;
    /// Coins per second without cash flow.
    std::int32_t PocketBankBaseCollectionRate() const;
    /// Coins per second now.
    std::int32_t PocketBankRate() const;
    bool CashFlowUnlocked() const;
    bool CashFlowActive() const;
    /// Seconds of cash flow left.
    float CashFlowSeconds() const;
    bool WorkingDepositUnlocked() const;
    bool ExpressCounterUnlocked() const;
    float PocketDepositSpeedFraction() const;
    bool GhostDelivery() const;
    /// A station deposit's banked charge is live.
    bool BankedChargeActive() const;

    // ----- Parts --------------------------------------------------------------------------------------------------

    /// What the learned skills make of the tools, with the live hand rhythm and master grip.
    ToolSkills& Tools() { return *_tools; }
    const ToolSkills& Tools() const { return *_tools; }
    /// The texts the proficiency screens show for the skill nodes.
    const SkillDescriptions& Descriptions() const { return *_descriptions; }

    // ----- Saves --------------------------------------------------------------------------------------------------

    /// A new save record of the run, with `fieldData` as its heightfield density string. The ledger fields and the
    /// pile string are left for the save manager.
    GameSaveData Capture(const std::string& fieldData);
    /// Replaces the run by `data`, migrating older versions; nothing for a record of another level. Raises
    /// `ProgressChanged`, then `RunRestored`. Never fails: out-of-range values are clamped or dropped.
    void Restore(const GameSaveData& data);
    /// Every spill of the record holds at least 1 coin at a finite position, and no more coins are out than
    /// collected.
    static bool ValidSpills(const GameSaveData& data);
    /// The record's final-coin stage fits its coins (saves from version 20).
    static bool ValidFinalCoin(const GameSaveData& data);
    /// The record's play time holds 60 s per unstuck use (saves from version 37).
    static bool ValidUnstuckPenalty(const GameSaveData& data);
    /// 1 when the record's final coin stands on its podium, out of the stock but not collected; else 0.
    static std::int32_t PodiumCoinsInSave(const GameSaveData& data);

    void Awake() override;
    void OnDestroy() override;

private:
    // The parts of the run state read its learned skills, bonuses and clock.
    friend class SkillDescriptions;
    friend class ToolSkills;

    void RestoreSpills(const RestoredRun& run);
    void RestoreLearnedState(const RestoredRun& run);

    bool Has(std::int32_t id) const { return HasSkill(ToSkillId(id)); }
    float Now() const;
    void RaiseProgress();
    void RefreshSkillProgress(bool notify);
    std::int32_t TransferCarriedCoins(std::int32_t amount, bool stationBonuses, bool manualDelivery);
    std::int32_t FinalCoinHold(bool manual) const;
    void ApplyStationBonuses(std::int32_t banked);

    std::optional<std::string> SkillLockReason(SkillId id, bool includePointCost, bool preserveToolUnlock,
                                               bool allowFormerHandParent) const;
    bool HasFormerHandParent(SkillId id) const;
    std::string SkillName(SkillId id) const;
    bool IsExcludedByLearned(const SkillDefinition& skill) const;
    bool ParentOrConnectionLearned(const SkillDefinition& skill) const;
    void ApplyLearnedReward(const SkillDefinition& skill);
    void TrackNextUpgrade(const SkillDefinition& learned);
    void VisitLearningQueue(SkillId id, std::unordered_set<SkillId>& visited, std::vector<SkillId>& queue) const;
    void ClearSkillTimers();

    static inline GameProgressManager* _instance = nullptr;

    engine::Event<> _progressChanged;
    engine::Event<> _runRestored;
    engine::Event<> _gameCompleted;
    engine::Event<std::int32_t> _skillPointsEarned;
    engine::Event<SkillId> _skillLearned;
    engine::Event<> _goldRushStarted;

    GameClock _clock;

    std::shared_ptr<const LevelDefinition> _level;
    mutable std::shared_ptr<const LevelDefinition> _resolvedLevel;
    mutable std::optional<int> _resolvedLevelScene;
    std::string _vaultRuleset;

    std::int32_t _collectedCoins = 0;
    std::int32_t _money = 0;
    std::int32_t _carriedCoins = 0;
    std::int32_t _reservedCarryCoins = 0;
    std::int32_t _trapCoins = 0;
    bool _trapDeployed = false;
    engine::Vector3 _trapPosition{};
    ToolId _trapTool = ToolId::Hands;
    bool _stationDeployed = false;
    engine::Vector3 _stationPosition{};
    std::vector<SpilledGold> _spills;
    velmora::FinalCoinStage _finalCoinStage = velmora::FinalCoinStage::Locked;
    bool _endingCurseSeen = false;
    bool _completionRaised = false;

    double _pendingChuteCoins = 0.0;
    float _chuteOverdriveUntil = 0.0f;
    float _chuteOverdriveReady = 0.0f;
    float _cashFlowUntil = 0.0f;
    float _rushUntil = 0.0f;
    float _rushReady = 0.0f;
    float _bankedChargeUntil = 0.0f;
    std::int32_t _bankedSinceEmpty = 0;

    std::unordered_set<SkillId> _learnedSkills;
    SkillBonuses _skillBonuses{};
    std::int32_t _legacySkillPointCredit = 0;
    std::optional<SkillId> _pinnedSkill;
    bool _explicitQuickBuyDestination = false;
    std::int32_t _earnedSkillPoints = 0;
    std::int32_t _spentSkillPoints = 0;
    std::int32_t _skillProgressCoins = 0;
    std::int32_t _nextSkillPointCost = 0;

    std::set<ItemId> _ownedItems;
    bool _shovelUnlocked = false;
    bool _magnetUnlocked = false;
    bool _vacuumUnlocked = false;
    ToolId _equippedTool = ToolId::Hands;
    std::vector<std::int32_t> _upgradeLevels;

    double _exactPlayTimeSeconds = 0.0;
    std::int32_t _unstuckUses = 0;
    bool _rankingEligible = true;
    bool _achievementsEligible = true;
    std::string _runLeaderboardName;
    std::int32_t _earnedAchievementMask = 0;
    std::int32_t _completedVaults = 0;
    double _firstCompletionSeconds = 0.0;
    bool _testingLoadoutActive = false;
    bool _shopDiscovered = false;
    bool _powerRoomDiscovered = false;
    engine::Weak<DepositStation> _activeDeposit;
    // Held by pointer so that a file needing only the ledger does not see the parts.
    std::unique_ptr<ToolSkills> _tools;
    std::unique_ptr<SkillDescriptions> _descriptions;
};

} // namespace velmora
