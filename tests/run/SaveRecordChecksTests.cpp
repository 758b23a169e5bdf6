#include "run/SaveRecordChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace velmora {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

GameSaveData Valid() {
    GameSaveData data;
    data.collectedCoins = 1000;
    data.money = 600;
    data.carriedCoins = 100;
    data.exactPlayTimeSeconds = 500.0;
    data.playTimeSeconds = 500.0f;
    return data;
}

LevelDefinition Level(bool prototype) {
    LevelDefinition level;
    level.id = prototype ? "level-2" : "vault";
    level.prototype = prototype;
    return level;
}

struct CheckCase {
    const char* name;
    std::function<void(GameSaveData&)> change;
    bool passes;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordCheckTests : public testing::TestWithParam<CheckCase> {};

TEST_P(RecordCheckTests, RecordPassesOnlyWhenItsNumbersHold) {
    GameSaveData data = Valid();
    GetParam().change(data);
    EXPECT_EQ(SaveRecordChecks::Passes(data, Level(false)), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordCheckTests,
    testing::Values(
        CheckCase{"Valid", [](GameSaveData&) {}, true},
        CheckCase{"VersionOne", [](GameSaveData& d) { d.version = 1; }, false},
        CheckCase{"VersionTwo", [](GameSaveData& d) { d.version = 2; }, true},
        CheckCase{"NegativeVaults", [](GameSaveData& d) { d.completedVaults = -1; }, false},
        CheckCase{"ChuteCreditNaN", [](GameSaveData& d) { d.pendingChuteCoins = std::nan(""); }, false},
        CheckCase{"ChuteCreditNegative", [](GameSaveData& d) { d.pendingChuteCoins = -0.5; }, false},
        CheckCase{"ChuteCreditTooLarge", [](GameSaveData& d) { d.pendingChuteCoins = 1000000.0; }, false},
        CheckCase{"ChuteCreditLargest", [](GameSaveData& d) { d.pendingChuteCoins = 999999.0; }, true},
        CheckCase{"FirstCompletionNegative", [](GameSaveData& d) { d.firstCompletionSeconds = -1.0; }, false},
        CheckCase{"FirstCompletionInfinite",
                  [](GameSaveData& d) { d.firstCompletionSeconds = std::numeric_limits<double>::infinity(); }, false},
        CheckCase{"CollectedAboveAMillion", [](GameSaveData& d) { d.collectedCoins = 1000001; }, false},
        CheckCase{"NegativeMoney", [](GameSaveData& d) { d.money = -1; }, false},
        CheckCase{"NegativeTrap", [](GameSaveData& d) { d.trapCoins = -1; }, false},
        CheckCase{"CountsAboveCollected", [](GameSaveData& d) { d.money = 901; }, false},
        CheckCase{"HugeCountsDoNotWrap",
                  [](GameSaveData& d) {
                      d.money = std::numeric_limits<std::int32_t>::max();
                      d.carriedCoins = std::numeric_limits<std::int32_t>::max();
                      d.trapCoins = std::numeric_limits<std::int32_t>::max();
                  },
                  false},
        CheckCase{"SpillWithinCollected",
                  [](GameSaveData& d) {
                      d.spilledGold = {SpilledGold({1, 2, 3}, 300)};
                  },
                  true},
        CheckCase{"SpillsAboveCollected",
                  [](GameSaveData& d) {
                      d.spilledGold = {SpilledGold({}, 200), SpilledGold({}, 101)};
                  },
                  false},
        CheckCase{"EmptySpill", [](GameSaveData& d) { d.spilledGold = {SpilledGold({}, 0)}; }, false},
        CheckCase{"SpillAtNaN",
                  [](GameSaveData& d) {
                      d.spilledGold = {SpilledGold({NaN, 0, 0}, 1)};
                  },
                  false},
        CheckCase{"StationAtNaN",
                  [](GameSaveData& d) {
                      d.stationDeployed = true;
                      d.stationPosition = {0, NaN, 0};
                  },
                  false},
        CheckCase{"PackedStationAtNaNIsIgnored",
                  [](GameSaveData& d) {
                      d.stationPosition = {0, NaN, 0};
                  },
                  true},
        CheckCase{"TrapOfAGrenade",
                  [](GameSaveData& d) {
                      d.trapDeployed = true;
                      d.trapTool = ToolId::VacuumGrenade;
                  },
                  true},
        CheckCase{"TrapOfTheGravityAnchor",
                  [](GameSaveData& d) {
                      d.trapDeployed = true;
                      d.trapTool = ToolId::GravityAnchor;
                  },
                  true},
        CheckCase{"TrapOfTheHands",
                  [](GameSaveData& d) {
                      d.trapDeployed = true;
                      d.trapTool = ToolId::Hands;
                  },
                  false},
        CheckCase{"TrapOfAnUnknownTool",
                  [](GameSaveData& d) {
                      d.trapDeployed = true;
                      d.trapTool = static_cast<ToolId>(9999);
                  },
                  false},
        CheckCase{"TrapAtInfinity",
                  [](GameSaveData& d) {
                      d.trapDeployed = true;
                      d.trapTool = ToolId::GravityAnchor;
                      d.trapPosition = {std::numeric_limits<float>::infinity(), 0, 0};
                  },
                  false},
        CheckCase{"NegativePlayTime", [](GameSaveData& d) { d.playTimeSeconds = -1.0f; }, false},
        CheckCase{"ExactPlayTimeNaN", [](GameSaveData& d) { d.exactPlayTimeSeconds = std::nan(""); }, false},
        CheckCase{"ExactPlayTimeIgnoredBeforeVersion8",
                  [](GameSaveData& d) {
                      d.version = 7;
                      d.exactPlayTimeSeconds = std::nan("");
                  },
                  true},
        CheckCase{"UnstuckPenaltyTooShort",
                  [](GameSaveData& d) {
                      d.unstuckUses = 9;
                      d.exactPlayTimeSeconds = 539.0;
                  },
                  false},
        CheckCase{"UnstuckPenaltyCovered",
                  [](GameSaveData& d) {
                      d.unstuckUses = 9;
                      d.exactPlayTimeSeconds = 540.0;
                  },
                  true},
        CheckCase{"UnstuckBeforeVersion37",
                  [](GameSaveData& d) {
                      d.version = 36;
                      d.unstuckUses = -4;
                  },
                  true},
        CheckCase{"NegativeUnstuck", [](GameSaveData& d) { d.unstuckUses = -1; }, false}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

struct StageCase {
    std::int32_t version;
    FinalCoinStage stage;
    std::int32_t collected;
    std::int32_t carried;
    bool valid;
    std::int32_t podium;
};

TEST(SaveRecordChecksTests, FinalCoinStageMustFitTheCoins) {
    const StageCase cases[] = {
        {20, FinalCoinStage::Locked, 999999, 0, true, 0},
        {20, FinalCoinStage::Locked, 1000000, 1, false, 0},
        {20, FinalCoinStage::Presented, 999999, 0, true, 1},
        {20, FinalCoinStage::Open, 999999, 0, true, 1},
        {20, FinalCoinStage::Open, 999998, 0, false, 1},
        {20, FinalCoinStage::Carried, 1000000, 1, true, 0},
        {20, FinalCoinStage::Carried, 1000000, 0, false, 0},
        {20, FinalCoinStage::Delivered, 1000000, 0, true, 0},
        {20, FinalCoinStage::Delivered, 999999, 0, false, 0},
        {20, static_cast<FinalCoinStage>(7), 5, 0, false, 0},
        {19, FinalCoinStage::Open, 5, 0, true, 0},
        {19, static_cast<FinalCoinStage>(7), 1000000, 0, true, 0},
    };
    for (const StageCase& c : cases) {
        GameSaveData data;
        data.version = c.version;
        data.finalCoinStage = c.stage;
        data.collectedCoins = c.collected;
        data.carriedCoins = c.carried;
        EXPECT_EQ(SaveRecordChecks::ValidFinalCoin(data), c.valid)
            << c.version << " " << static_cast<int>(c.stage) << " " << c.collected;
        EXPECT_EQ(SaveRecordChecks::PodiumCoinsInSave(data), c.podium) << c.version << " " << static_cast<int>(c.stage);
    }
}

TEST(SaveRecordChecksTests, PrototypeLevelsOnlyTakeEmptyRecords) {
    GameSaveData data;
    EXPECT_TRUE(SaveRecordChecks::Passes(data, Level(true)));
    for (const auto& change : std::vector<std::function<void(GameSaveData&)>>{
             [](GameSaveData& d) { d.collectedCoins = 1; }, [](GameSaveData& d) { d.completedVaults = 1; },
             [](GameSaveData& d) {
                 d.collectedCoins = 5;
                 d.spilledGold = {SpilledGold({}, 5)};
             }}) {
        GameSaveData changed;
        change(changed);
        EXPECT_FALSE(SaveRecordChecks::Passes(changed, Level(true)));
        EXPECT_TRUE(SaveRecordChecks::Passes(changed, Level(false)));
    }
}

} // namespace
} // namespace velmora
