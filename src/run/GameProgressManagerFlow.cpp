/*
 * Moves coins between the world, a limited bag and the money total while keeping the collected
 * count within OrdinaryCoinGoal. A pick-up first reserves bag space, then commits or cancels it;
 * committing raises both the collected count and the bag, and a later transfer turns bag coins
 * into money without counting them again. World and chute coins skip the bag and raise collected
 * and money together, leaving room for outstanding reservations. Emptying the bag at a station can
 * start timed bonuses, which are stored as end times and compared with Now().
 */
#include "run/GameProgressManager.h"

#include "run/RunSkillNodes.h"
#include "run/ToolSkills.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

// Bag reservations, banking from the bag and from the stock, the wall chutes and the one active deposit.

namespace velmora {

namespace Node = RunSkillNodes;

// Grants what fits in both the bag and the unclaimed part of the goal, possibly 0. Open
// reservations count against both, so two pick-ups in flight cannot claim the same space: capacity
// 50 with 30 carried and 5 reserved leaves 15, and a request for 20 gets 15.
std::int32_t GameProgressManager::ReserveCarrySpace(std::int32_t requested) {
    const std::int32_t space = std::max(0, std::min(CarryCapacity() - _carriedCoins - _reservedCarryCoins,
                                                    OrdinaryCoinGoal - _collectedCoins - _reservedCarryCoins));
    const std::int32_t reserved = requested < 0 ? 0 : std::min(requested, space);
    _reservedCarryCoins += reserved;
    return reserved;
}

std::int32_t GameProgressManager::ReserveTwoHandedCarrySpace(std::int32_t requested) {
    if (!_tools->PersistentMasterGrip()) {
        return ReserveCarrySpace(requested);
    }
    const std::int32_t unclaimed = OrdinaryCoinGoal - _collectedCoins - _reservedCarryCoins;
    // The larger grip limit applies only while the normal bag still has a free place. With
    // capacity 50 and grip limit 60, 49 carried coins allow up to 11 more, but 50 allow none.
    if (std::min(CarryCapacity() - _carriedCoins - _reservedCarryCoins, unclaimed) <= 0) {
        return 0;
    }
    const std::int32_t space =
        std::max(0, std::min(_tools->MasterGripCarryLimit() - _carriedCoins - _reservedCarryCoins, unclaimed));
    const std::int32_t reserved = requested < 0 ? 0 : std::min(requested, space);
    _reservedCarryCoins += reserved;
    return reserved;
}

std::int32_t GameProgressManager::CommitCarryReservation(std::int32_t reserved, std::int32_t collected) {
    // The whole reservation is released even when fewer coins arrive: 10 reserved and 7 collected
    // adds 7 and frees the other 3. Clamping to the outstanding total keeps it from going
    // negative.
    const std::int32_t released = std::clamp(reserved, 0, _reservedCarryCoins);
    _reservedCarryCoins -= released;
    const std::int32_t limit = std::max(0, std::min(released, OrdinaryCoinGoal - _collectedCoins));
    const std::int32_t taken = collected < 0 ? 0 : std::min(collected, limit);
    if (taken < 1) {
        return 0;
    }
    _collectedCoins += taken;
    _carriedCoins += taken;
    RefreshSkillProgress(true);
    RaiseProgress();
    return taken;
}

void GameProgressManager::CancelCarryReservation(std::int32_t reserved) {
    _reservedCarryCoins = std::max(0, _reservedCarryCoins - std::max(0, reserved));
}

std::int32_t GameProgressManager::CollectCoinsImmediately(std::int32_t amount) {
    // An amount above the free space is cut to the grant, because the commit takes no more than
    // was reserved.
    const std::int32_t reserved = ReserveCarrySpace(amount);
    return CommitCarryReservation(reserved, amount);
}

// Keeps one coin back in the bag while the final coin is carried. Automatic transfers always leave
// it; a manual delivery leaves it only while FinalDeliveryWaitingForGold() is true.
std::int32_t GameProgressManager::FinalCoinHold(bool manual) const {
    const bool carried = _finalCoinStage == velmora::FinalCoinStage::Carried;
    return carried && (!manual || FinalDeliveryWaitingForGold()) ? 1 : 0;
}

std::int32_t GameProgressManager::BankableCarriedCoins(bool manual) const {
    return std::max(0, _carriedCoins - FinalCoinHold(manual));
}

std::int32_t GameProgressManager::DepositCoins(std::int32_t amount, bool manualDelivery) {
    return TransferCarriedCoins(amount, true, manualDelivery);
}

std::int32_t GameProgressManager::PumpCarriedCoins(std::int32_t amount) {
    return TransferCarriedCoins(amount, false, false);
}

std::int32_t GameProgressManager::TransferCarriedCoins(std::int32_t amount, bool stationBonuses, bool manualDelivery) {
    const std::int32_t banked = amount < 0 ? 0 : std::min(amount, BankableCarriedCoins(manualDelivery));
    if (banked < 1) {
        return 0;
    }
    const std::int32_t before = _carriedCoins;
    _carriedCoins -= banked;
    _money += banked;
    const bool emptied = banked == before;
    // The final coin counts as delivered only when a manual delivery takes the last coin out of
    // the bag.
    if (manualDelivery && emptied && _finalCoinStage == velmora::FinalCoinStage::Carried) {
        _finalCoinStage = velmora::FinalCoinStage::Delivered;
    }
    if (stationBonuses) {
        ApplyStationBonuses(banked);
    } else if (emptied) {
        // Emptying the bag without station bonuses discards the running total, so earlier station
        // deposits don't count towards the next bonus.
        _bankedSinceEmpty = 0;
    }
    RaiseProgress();
    return banked;
}

void GameProgressManager::ApplyStationBonuses(std::int32_t banked) {
    // Partial deposits add up until the bag is empty, and only then are bonuses judged. The total
    // must reach a tenth of capacity, rounded up: capacity 45 needs 5 coins.
    _bankedSinceEmpty += banked;
    if (_carriedCoins > 0) {
        return;
    }
    const std::int32_t threshold = engine::Mathf::CeilToInt(static_cast<float>(CarryCapacity()) * 0.1f);
    const float now = Now();
    const bool earnedBonus = _bankedSinceEmpty >= threshold;
    const bool rush = Has(Node::GoldRush) && now >= _rushReady && earnedBonus;
    if (rush) {
        _rushUntil = now + 20.0f + _skillBonuses.RushDuration;
        // The wait runs from the start of the rush, not its end. With no added duration, a rush at
        // 100 s ends at 120 s and another can start from 140 s.
        _rushReady = now + 40.0f;
    }
    if (Has(Node::BankedCharge) && earnedBonus) {
        _bankedChargeUntil = now + 8.0f;
    }
    _bankedSinceEmpty = 0;
    // Raised once the state is settled, since a listener may deposit again.
    if (rush) {
        _goldRushStarted.Raise();
    }
}

std::int32_t GameProgressManager::BankWorldCoins(std::int32_t amount) {
    const std::int32_t banked =
        std::clamp(amount, 0, std::max(0, OrdinaryCoinGoal - _reservedCarryCoins - _collectedCoins));
    _collectedCoins += banked;
    _money += banked;
    if (banked > 0) {
        RefreshSkillProgress(true);
        RaiseProgress();
    }
    return banked;
}

void GameProgressManager::AccrueChuteDrain(float seconds) {
    // Writing the test as !(seconds > 0.0f) also rejects NaN. A NaN or infinite step would
    // otherwise come out of the std::min below as the full cap.
    if (CoinChuteRank() <= 0 || IsComplete() || _collectedCoins + _reservedCarryCoins >= OrdinaryCoinGoal ||
        !(seconds > 0.0f) || !std::isfinite(seconds)) {
        return;
    }
    const double accrued = static_cast<double>(seconds) * static_cast<double>(CurrentChuteRate());
    // Fractions stay in the double between calls, so slow rates still add up to whole coins.
    _pendingChuteCoins = std::min(static_cast<double>(OrdinaryCoinGoal), _pendingChuteCoins + accrued);
}

std::int32_t GameProgressManager::EarnedChuteCoins() const {
    // The small nudge keeps 2.9999999 accrued coins from reading as 2.
    const double whole = std::floor(_pendingChuteCoins + 0.0000001);
    return static_cast<std::int32_t>(std::min(static_cast<double>(OrdinaryCoinGoal), whole));
}

std::int32_t GameProgressManager::BankChuteCoins(std::int32_t coins) {
    const std::int32_t room = std::max(0, OrdinaryCoinGoal - _collectedCoins - _reservedCarryCoins);
    // Uses the same room limit as BankWorldCoins, so coins deducted from the pending amount are
    // all banked.
    const std::int32_t banked = std::clamp(coins, 0, std::min(EarnedChuteCoins(), room));
    // Only whole coins are deducted and the fraction stays. The max covers the rounding nudge:
    // 2.99999995 pending pays 3 and would otherwise go just below zero.
    _pendingChuteCoins = std::max(0.0, _pendingChuteCoins - banked);
    return BankWorldCoins(banked);
}

bool GameProgressManager::TryActivateChuteOverdrive() {
    if (!ChuteOverdriveReady() || CoinChuteRank() <= 0 || IsComplete()) {
        return false;
    }
    const float now = Now();
    // Both times count from activation: without bonus seconds, a start at 10 s runs to 18 s and
    // sets the ready time to 55 s.
    _chuteOverdriveUntil = now + 8.0f + _skillBonuses.OverdriveSeconds;
    _chuteOverdriveReady = now + 45.0f;
    _progressChanged.Raise();
    return true;
}

bool GameProgressManager::GoldRushActive() const {
    return Has(Node::GoldRush) && Now() < _rushUntil;
}

bool GameProgressManager::BankedChargeActive() const {
    return Has(Node::BankedCharge) && Now() < _bankedChargeUntil;
}

// Claims the single deposit slot. The machine already holding it may call again and still gets
// true; another is refused until the slot is empty.
bool GameProgressManager::TryBeginDeposit(DepositStation* machine) {
    if (machine == nullptr) {
        return false;
    }
    const DepositStation* active = _activeDeposit.Get();
    if (active != nullptr && active != machine) {
        return false;
    }
    _activeDeposit = machine;
    return true;
}

void GameProgressManager::EndDeposit(const DepositStation* machine) {
    // Only the current holder can free the slot, so a late call from another machine leaves the
    // active deposit alone.
    if (machine != nullptr && _activeDeposit.Get() == machine) {
        _activeDeposit.Reset();
    }
}

bool GameProgressManager::IsDepositStationUnlocked(std::int32_t rank) const {
    if (rank == 0) {
        return true;
    }
    if (rank == 1) {
        return Has(Node::FirstStationRank);
    }
    // Ranks 2 to 5 use their own number as the offset, so rank 2 reads FirstStationRank + 2, while
    // rank 1 reads FirstStationRank itself. Negative ranks and those above 5 stay locked.
    return rank >= 2 && rank <= 5 && Has(Node::FirstStationRank + rank);
}

} // namespace velmora
