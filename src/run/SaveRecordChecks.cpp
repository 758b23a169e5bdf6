/*
 * Decides whether a save record's numbers are consistent enough to use, without changing any of
 * them. Passes joins the separate checks into one verdict, starting with the plain ranges because
 * the sums that follow rely on counters that are not negative. Several checks are keyed to the
 * record's version, so fields an older save lacks do not make it fail.
 */
#include "run/SaveRecordChecks.h"

#include "progression/ItemCatalog.h"

#include <cmath>

namespace velmora {

namespace {

constexpr std::int32_t TotalCoins = 1000000;
constexpr std::int32_t OrdinaryCoins = 999999;
constexpr double LargestChuteCredit = 999999.0;

bool Finite(const engine::Vector3& position) {
    return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z);
}

// Position and tool are looked at only while the trap is deployed; otherwise stale values in those
// fields are accepted.
bool ValidTrap(const GameSaveData& data) {
    if (!data.trapDeployed) {
        return true;
    }
    const ItemDefinition* item = ItemCatalog::Get(data.trapTool);
    // The gravity anchor is accepted whatever its catalog entry says. Any other tool needs an
    // entry with the grenade pattern, so an unknown tool fails.
    const bool throwable =
        data.trapTool == ToolId::GravityAnchor || (item != nullptr && item->Pattern() == CollectorPattern::Grenade);
    return throwable && Finite(data.trapPosition);
}

bool ValidPlayTime(const GameSaveData& data) {
    if (!std::isfinite(data.playTimeSeconds) || data.playTimeSeconds < 0.0f) {
        return false;
    }
    // Before version 8 only the single-precision time is judged; later records need both times
    // finite and not negative.
    return data.version < 8 || (std::isfinite(data.exactPlayTimeSeconds) && data.exactPlayTimeSeconds >= 0.0);
}

bool EmptyRecord(const GameSaveData& data) {
    return data.collectedCoins == 0 && data.money == 0 && data.carriedCoins == 0 && data.trapCoins == 0 &&
           data.completedVaults == 0 && data.spilledGold.empty();
}

} // namespace

bool SaveRecordChecks::ValidSpills(const GameSaveData& data) {
    // Summing in 64 bits keeps large counters from overflowing into a small total. With 1000
    // collected and 750 in money, bag and trap, spills of 200 and 50 just pass, and one more coin
    // fails. A negative counter would lower the sum, which is why Passes runs ValidCounts first.
    std::int64_t sum = std::int64_t{data.money} + data.carriedCoins + data.trapCoins;
    for (const SpilledGold& spill : data.spilledGold) {
        if (spill.coins < 1 || !Finite(spill.position)) {
            return false;
        }
        sum += spill.coins;
    }
    return data.collectedCoins >= sum;
}

bool SaveRecordChecks::ValidFinalCoin(const GameSaveData& data) {
    if (data.version < 20) {
        return true;
    }
    switch (data.finalCoinStage) {
    case FinalCoinStage::Locked:
        return data.collectedCoins < TotalCoins;
    case FinalCoinStage::Presented:
    case FinalCoinStage::Open:
        return data.collectedCoins == OrdinaryCoins;
    case FinalCoinStage::Carried:
        return data.collectedCoins == TotalCoins && data.carriedCoins > 0;
    case FinalCoinStage::Delivered:
        return data.collectedCoins == TotalCoins;
    }
    // Reached when the saved number matches no stage of the enum.
    return false;
}

bool SaveRecordChecks::ValidUnstuckPenalty(const GameSaveData& data) {
    if (data.version < 37) {
        return true;
    }
    // Three uses need at least 180 seconds. A play time of NaN fails too, since the comparison is
    // then false.
    return data.unstuckUses >= 0 && data.exactPlayTimeSeconds >= 60.0 * data.unstuckUses;
}

std::int32_t SaveRecordChecks::PodiumCoinsInSave(const GameSaveData& data) {
    const bool onPodium =
        data.finalCoinStage == FinalCoinStage::Presented || data.finalCoinStage == FinalCoinStage::Open;
    return data.version >= 20 && onPodium ? 1 : 0;
}

bool SaveRecordChecks::ValidCounts(const GameSaveData& data) {
    return data.version >= GameSaveData::OldestVersion && data.completedVaults >= 0 && data.collectedCoins >= 0 &&
           data.collectedCoins <= TotalCoins && data.money >= 0 && data.carriedCoins >= 0 && data.trapCoins >= 0;
}

bool SaveRecordChecks::Passes(const GameSaveData& data, const LevelDefinition& level) {
    const bool chuteCredit = std::isfinite(data.pendingChuteCoins) && data.pendingChuteCoins >= 0.0 &&
                             data.pendingChuteCoins <= LargestChuteCredit;
    const bool completion = std::isfinite(data.firstCompletionSeconds) && data.firstCompletionSeconds >= 0.0;
    const bool station = !data.stationDeployed || Finite(data.stationPosition);
    // The && chain stops at the first failure, so ValidCounts guards the checks written after it.
    const bool checks = ValidCounts(data) && chuteCredit && completion && ValidSpills(data) && ValidFinalCoin(data) &&
                        ValidUnstuckPenalty(data) && station && ValidTrap(data) && ValidPlayTime(data);
    return checks && (!level.prototype || EmptyRecord(data));
}

} // namespace velmora
