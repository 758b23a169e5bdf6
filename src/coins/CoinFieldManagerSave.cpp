/*
 * Turns the coin field's counts into a save string and back, and converts older saves into the
 * granular pile. Each operation initializes the field first and then works on the active store.
 * Loads and migrations that succeed follow one order: change the counts, refresh what is shown,
 * then raise the change event, so listeners find the new state; a refused string raises nothing.
 */
#include "coins/CoinFieldManager.h"

#include "coins/PileMigrations.h"

#include "engine/core/Log.h"

#include <cstdint>

namespace velmora {

namespace {

constexpr int VaultCoins = 1'000'000;

} // namespace

std::string CoinFieldManager::EncodeDensity() {
    Initialize();
    if (GranularCoinPile* pile = Granular()) {
        return pile->Model() != nullptr ? pile->Model()->Capture() : std::string();
    }
    return _heightfield.EncodeDensity();
}

bool CoinFieldManager::TryDecodeDensity(std::string_view encoded, int expectedCollected) {
    Initialize();
    if (GranularCoinPile* pile = Granular()) {
        // Computed in 64 bits so that an extreme negative argument cannot overflow. With 250,000
        // collected the pile must hold 750,000; a negative number exceeds the vault and is refused
        // here, while the heightfield takes it as no check on the sum.
        const std::int64_t expectedRemaining = static_cast<std::int64_t>(VaultCoins) - expectedCollected;
        if (pile->Model() == nullptr || expectedRemaining < 0 || expectedRemaining > VaultCoins ||
            !pile->Model()->Restore(encoded, static_cast<int>(expectedRemaining))) {
            return false;
        }
        RefreshPile(*pile);
        _fieldChanged.Raise();
        return true;
    }
    if (!_heightfield.TryDecodeDensity(encoded, expectedCollected)) {
        return false;
    }
    UploadSurface(true);
    _fieldChanged.Raise();
    return true;
}

bool CoinFieldManager::MigrateLegacyDensity(std::string_view encoded, int collected) {
    Initialize();
    GranularCoinPile* pile = Granular();
    if (pile == nullptr || pile->Model() == nullptr) {
        engine::Log::Warning("A legacy coin density string can only be migrated into a granular pile.");
        return false;
    }
    // The heightfield's settings are handed over although the pile receives the coins, so they
    // must stay in place in granular mode.
    if (!PileMigrations::MigrateLegacyDensity(*pile->Model(), _heightfield.Settings(), encoded, collected)) {
        return false;
    }
    RefreshPile(*pile);
    _fieldChanged.Raise();
    return true;
}

void CoinFieldManager::MigrateToCarpet(int collected) {
    Initialize();
    GranularCoinPile* pile = Granular();
    if (pile == nullptr || pile->Model() == nullptr) {
        engine::Log::Warning("Only a granular pile is migrated to the carpet profile.");
        return;
    }
    PileMigrations::MigrateToCarpet(*pile->Model(), _heightfield.Settings(), collected);
    RefreshPile(*pile);
    _fieldChanged.Raise();
}

} // namespace velmora
