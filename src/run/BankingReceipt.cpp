/*
 * Joins a save's banking fields into one text and stores its hash as the receipt; a later check
 * rebuilds the hash and compares. Seal and Valid share one Signature, so a signed field changed
 * after sealing needs a new Seal.
 */
#include "run/BankingReceipt.h"

#include "engine/io/Sha256.h"

namespace velmora {

std::string BankingReceipt::Hash(std::string_view text) {
    return engine::Sha256::Hex(text);
}

std::int64_t BankingReceipt::Banked(const GameSaveData& data) {
    return data.BankedCoins();
}

std::string BankingReceipt::Signature(const GameSaveData& data) {
    // The separators keep neighbouring values apart: 1 and 23 give "1|23|", while 12 and 3 give
    // "12|3|".
    std::string joined;
    for (const std::string* text : {&data.statisticsOwnerId, &data.statisticsRunId, &data.levelId}) {
        joined += *text;
        joined += '|';
    }
    for (const std::int64_t value :
         {std::int64_t{data.completedVaults}, std::int64_t{data.collectedCoins}, std::int64_t{data.money},
          std::int64_t{data.carriedCoins}, std::int64_t{data.trapCoins},
          std::int64_t{static_cast<std::int32_t>(data.finalCoinStage)}}) {
        joined += std::to_string(value);
        joined += '|';
    }
    joined += std::to_string(Banked(data));
    return Hash(joined);
}

bool BankingReceipt::Valid(const GameSaveData* data) {
    if (data == nullptr) {
        return false;
    }
    if (data->version < RequiredFromVersion) {
        return true;
    }
    return !data->statisticsRunId.empty() && data->statisticsReceipt == Signature(*data);
}

void BankingReceipt::Seal(GameSaveData& data, std::string_view runId, std::string_view ownerId) {
    // Both ids go in before hashing, because Signature reads them back from the record.
    data.statisticsRunId = runId;
    data.statisticsOwnerId = ownerId;
    data.statisticsReceipt = Signature(data);
}

} // namespace velmora
