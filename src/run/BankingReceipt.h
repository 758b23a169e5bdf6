#pragma once

#include "run/GameSaveData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

/// The seal of a run save's banking fields: only a save whose seal holds may credit a lifetime ledger, so a save
/// edited by hand cannot add coins to the banked total.
class BankingReceipt {
public:
    BankingReceipt() = delete;

    /// Saves from this version on must carry a valid seal.
    static constexpr std::int32_t RequiredFromVersion = 39;

    /// SHA-256 of the UTF-8 bytes of `text`, as 64 lowercase hexadecimal digits.
    static std::string Hash(std::string_view text);
    /// Coins the record has banked: collected minus bag, trap and spills (64-bit), at least 0.
    static std::int64_t Banked(const GameSaveData& data);
    /// `Hash` of owner id, run id, level id, completed vaults, collected, money, carried, trap coins, final-coin stage
    /// and `Banked`, joined with "|" in that order, integers in invariant decimal.
    static std::string Signature(const GameSaveData& data);
    /// False for null; true for saves older than version 39; false without a run id; else whether the receipt
    /// equals the signature.
    static bool Valid(const GameSaveData* data);
    /// Sets the run id and owner id and seals the record.
    static void Seal(GameSaveData& data, std::string_view runId, std::string_view ownerId);
};

} // namespace velmora
