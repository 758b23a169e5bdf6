/*
 * Derives banked coins and the effective level id from a save record, and converts records to and
 * from JSON.
 */
#include "run/GameSaveData.h"

#include <algorithm>

namespace velmora {

// The cast widens the sum before adding: collected 100, carried 30, trap 20, spill 10 gives 40.
std::int64_t GameSaveData::BankedCoins() const {
    std::int64_t held = static_cast<std::int64_t>(carriedCoins) + trapCoins;
    for (const SpilledGold& spill : spilledGold) {
        held += spill.coins;
    }
    return std::max<std::int64_t>(0, collectedCoins - held);
}

std::string_view GameSaveData::LevelIdOrVault() const {
    return levelId.empty() ? std::string_view("vault") : std::string_view(levelId);
}

std::string GameSaveData::ToJson() const {
    return engine::JsonUtility::ToJson(*this);
}

std::optional<GameSaveData> GameSaveData::FromJson(std::string_view text) {
    return engine::JsonUtility::FromJson<GameSaveData>(text);
}

} // namespace velmora
