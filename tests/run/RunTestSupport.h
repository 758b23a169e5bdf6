#pragma once

#include "run/GameProgressManager.h"
#include "run/LevelDefinition.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace velmora::test {

/// The vault level on the real vault catalogs ("vault-1.2" tree), as every ruleset plays it.
std::shared_ptr<const LevelDefinition> CatalogVaultLevel();

/// A level "vault" with a small authored tree of vault-numbered nodes whose bonuses the tests choose; under
/// "vault-1.2" the run plays it, so the v1.2 rules apply to known numbers. Nodes (branch: id name, bonus):
///  0: 1000 root; 1002 flow state; 1006 keep rolling; 1008 flow batch; 1012 ghost hands; 1016 ghost search;
///     1026 half-full speed; 1441 "Quick hands" HandSpeedGrowth ln 2; 1442 "Heavy hands" ToolCoinGrowth ln 3;
///     1443 "Wide hands" ShovelRadius 1; 1444 "Long arms" Reach 1; 1445 "Blur" HandSpeedGrowth 10;
///     1021 two-handed technique, TwoHandedPower 2; 30023 master grip, TwoHandedCombo 0.5.
///  1: 1100 root; 1101 "Big bag" CarryGrowth ln 4 (capacity 100).
///  2: 1200 root; 1208 gold rush, RushDuration 5; 1211 station rank 1; 1222 "Pocket bank" (item).
///  5: 1500 root; 1526 banked charge; 1528 short focus (magnet reach x 0.65).
///  6: 1600 chute root; 1601 "Chute rank"; 1621 overdrive, OverdriveSeconds 2 and OverdrivePower 1.
std::shared_ptr<const LevelDefinition> FixtureVaultLevel();

/// A non-vault level "mine-test" with an authored two-branch tree for the lock rules and the quick buy, thresholds
/// 10, 20, ..., 100 coins. Branch 0 "DIGGING": 1000000 "Dig basics" (root); 1000001 "Sharp spade" (tier 1, lane 0);
/// 1000002 "Deep cut" (tier 2, lane 0, cost 2); 1000003 "Side tunnel" (tier 2, lane 1, parent 1000001);
/// 1000004 "Gold fever" (tier 1, lane 1, 1,500 coins); 1000005 "Junction" (tier 3, parent 1000002, connected to
/// 1000003); 1000006 "Steady hands" (tier 1, lane -1, excludes 1000001); 1000007 "Expert" (tier 1, requires
/// 1000008, listed before it); 1000008 "Deeper cut" (tier 3, lane 0, parent 1000002); 1000009 "Steadier hands"
/// (tier 2, lane -1, parent 1000006). Branch 1 "HAULING": 1000100 "Haul basics"
/// (root); 1000101 "Big sack" (tier 1, grants the pouch:
/// +500 bag and 3x deposit speed); 1000102 "Grenade kit" (tier 1, grants the vacuum grenade).
std::shared_ptr<const LevelDefinition> DiggingLevel();

/// Each case starts from a clean engine with one run state in the start-up scene and a game clock it controls.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the case over on a fresh engine and run, for tables of cases.
    void FreshRun() {
        TearDown();
        SetUp();
    }
    /// The run on `level` under `ruleset`.
    void StartRun(std::shared_ptr<const LevelDefinition> level, const std::string& ruleset = "vault-1.2");
    /// Learns `targets` and every skill on their way, ignoring points and coin thresholds.
    void LearnWithPrerequisites(std::initializer_list<std::int32_t> targets);
    /// Fills the bag with `coins` taken from the vault.
    void Carry(std::int32_t coins);

    GameProgressManager& run() { return *_run; }

    /// The game clock the run reads, seconds.
    float now = 100.0f;

private:
    GameProgressManager* _run = nullptr;
};

} // namespace velmora::test
