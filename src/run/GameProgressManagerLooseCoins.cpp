/*
 * Moves coins between the bag, the trap and the spills, and takes the final coin from Locked
 * through Presented and Open to Carried. A coin enters _collectedCoins once, when StoreTrapCoins
 * or CollectFinalCoin takes it up; retrieving, spilling and recovering only shift it between the
 * other counters. Free room in the bag is CarryCapacity() less both the carried and the reserved
 * coins. The pocket bank part places and packs up the station and starts the cash flow timer after
 * a large enough deposit.
 */
#include "run/GameProgressManager.h"

#include "progression/ItemCatalog.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

// The coins outside the bag and the bank: the final coin on its podium, the trap, the spills and the pocket bank.

namespace velmora {

namespace {

// A NaN or infinite coordinate would fail the distance test in SpillCarriedCoins and leave a spill
// that no later one could join.
bool IsFinite(const engine::Vector3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z);
}

} // namespace

bool GameProgressManager::PresentFinalCoin() {
    if (TotalDepositedCoins() < OrdinaryCoinGoal || _finalCoinStage != velmora::FinalCoinStage::Locked) {
        return false;
    }
    _finalCoinStage = velmora::FinalCoinStage::Presented;
    _progressChanged.Raise();
    return true;
}

bool GameProgressManager::OpenFinalCoinLid() {
    if (_finalCoinStage != velmora::FinalCoinStage::Presented) {
        return false;
    }
    _finalCoinStage = velmora::FinalCoinStage::Open;
    _progressChanged.Raise();
    return true;
}

bool GameProgressManager::CollectFinalCoin() {
    // The lid must be open, the collected count must stand exactly at the ordinary goal, and the
    // bag needs one free place after reservations.
    if (_finalCoinStage != velmora::FinalCoinStage::Open || _collectedCoins != OrdinaryCoinGoal ||
        _carriedCoins + _reservedCarryCoins >= CarryCapacity()) {
        return false;
    }
    _finalCoinStage = velmora::FinalCoinStage::Carried;
    _collectedCoins = TotalCoinGoal;
    _carriedCoins += 1;
    RefreshSkillProgress(true);
    RaiseProgress();
    return true;
}

void GameProgressManager::MarkEndingCurseSeen() {
    if (TotalDepositedCoins() < TotalCoinGoal || _endingCurseSeen) {
        return;
    }
    _endingCurseSeen = true;
    _progressChanged.Raise();
}

bool GameProgressManager::DeployTrap(ToolId tool, const engine::Vector3& position) {
    if (_trapDeployed || !IsToolUnlocked(tool)) {
        return false;
    }
    const ItemDefinition* item = ItemCatalog::Get(tool);
    if (item == nullptr || item->Pattern() != CollectorPattern::Grenade) {
        return false;
    }
    _trapTool = tool;
    _trapPosition = position;
    _trapDeployed = true;
    _trapCoins = 0;
    _progressChanged.Raise();
    return true;
}

std::int32_t GameProgressManager::StoreTrapCoins(std::int32_t amount) {
    if (!_trapDeployed) {
        return 0;
    }
    // With 5 ordinary coins still uncollected and unreserved, an amount of 8 stores 5 and an
    // amount of -3 stores 0. The inner max keeps the upper bound from falling below 0, which
    // std::clamp requires.
    const std::int32_t stored =
        std::clamp(amount, 0, std::max(0, OrdinaryCoinGoal - _collectedCoins - _reservedCarryCoins));
    _trapCoins += stored;
    _collectedCoins += stored;
    // Trap coins are not banked, so no completion check follows.
    if (stored > 0) {
        RefreshSkillProgress(true);
        _progressChanged.Raise();
    }
    return stored;
}

std::int32_t GameProgressManager::RetrieveTrapCoins() {
    if (!_trapDeployed) {
        return 0;
    }
    // With 10 coins in the trap and room for 4, 4 move and the trap stays deployed with 6. It is
    // packed up once it holds none.
    const std::int32_t moved = std::min(_trapCoins, std::max(0, CarryCapacity() - _carriedCoins - _reservedCarryCoins));
    _trapCoins -= moved;
    _carriedCoins += moved;
    if (_trapCoins == 0) {
        _trapDeployed = false;
    }
    RaiseProgress();
    return moved;
}

void GameProgressManager::MoveReturningTrap(const engine::Vector3& position) {
    if (_trapDeployed) {
        _trapPosition = position;
    }
}

std::int32_t GameProgressManager::SpillCarriedCoins(const engine::Vector3& position) {
    if (_carriedCoins <= 0 || !IsFinite(position)) {
        return 0;
    }
    // The final coin stays in the bag: 7 carried coins that include it spill 6, and the final coin
    // alone spills nothing.
    const std::int32_t spilled =
        _finalCoinStage == velmora::FinalCoinStage::Carried ? _carriedCoins - 1 : _carriedCoins;
    if (spilled <= 0) {
        return 0;
    }
    // A spill less than one unit away takes the coins and keeps its own position, so repeated
    // spills on one spot share an entry.
    const auto near = std::find_if(_spills.begin(), _spills.end(), [&](const SpilledGold& spill) {
        return engine::Vec3::SqrMagnitude(spill.position - position) < 1.0f;
    });
    if (near != _spills.end()) {
        near->coins += spilled;
    } else {
        _spills.emplace_back(position, spilled);
    }
    _carriedCoins -= spilled;
    _progressChanged.Raise();
    return spilled;
}

std::int32_t GameProgressManager::RecoverSpilledCoins(std::int32_t index, std::int32_t maximum) {
    if (index < 0 || static_cast<std::size_t>(index) >= _spills.size()) {
        return 0;
    }
    SpilledGold& spill = _spills[static_cast<std::size_t>(index)];
    const std::int32_t room = std::max(0, CarryCapacity() - _carriedCoins - _reservedCarryCoins);
    const std::int32_t recovered = std::min({spill.coins, std::max(0, maximum), room});
    if (recovered <= 0) {
        return 0;
    }
    _carriedCoins += recovered;
    spill.coins -= recovered;
    if (spill.coins <= 0) {
        // Erasing shifts the later spills down by one, so indices a caller holds beyond this one
        // are stale afterwards.
        _spills.erase(_spills.begin() + index);
    }
    RaiseProgress();
    return recovered;
}

bool GameProgressManager::PlacePocketBank(const engine::Vector3& position) {
    if (_stationDeployed || !OwnsItem(ItemId::Cyclone)) {
        return false;
    }
    _stationPosition = position;
    _stationDeployed = true;
    _progressChanged.Raise();
    return true;
}

void GameProgressManager::PackPocketBank() {
    _stationDeployed = false;
    // Without this, a station placed again before the time ran out would resume its boost, since
    // CashFlowActive compares only the clock once the station stands.
    _cashFlowUntil = 0.0f;
    _progressChanged.Raise();
}

std::int32_t GameProgressManager::CashFlowRequiredDeposit(std::int32_t capacity) {
    // The share is rounded up: a fraction of one half and a capacity of 101 would ask for 51
    // coins, unless the cap is lower.
    return std::min(CashFlowDepositCap, engine::Mathf::CeilToInt(CashFlowBagFraction * static_cast<float>(capacity)));
}

void GameProgressManager::CompletePocketBankDeposit(std::int32_t deposited, std::int32_t openingCapacity) {
    // The bag must have been emptied, and the deposit is measured against the capacity passed in,
    // not the current one.
    if (CashFlowUnlocked() && _stationDeployed && openingCapacity > 0 && _carriedCoins == 0 &&
        deposited >= CashFlowRequiredDeposit(openingCapacity)) {
        // A further qualifying deposit restarts the full duration; it does not add to the time
        // left.
        _cashFlowUntil = Now() + CashFlowDuration;
    }
}

} // namespace velmora
