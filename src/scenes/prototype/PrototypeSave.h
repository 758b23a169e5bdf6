#pragma once

#include "run/GameSaveData.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

/// The pile prototype's save file "granular-prototype-v1.json" in the persistent data folder: compact JSON of these
/// fields in this order: `version` (1), `progress` (the run record), `coins` (the pile string), `discovered` (one
/// flag per landing floor 0..5).
struct PrototypeSave {
    static constexpr std::int32_t CurrentVersion = 1;
    static constexpr std::string_view FileName = "granular-prototype-v1.json";
    static constexpr std::int32_t VaultCoins = 1000000;

    std::int32_t version = CurrentVersion;
    std::optional<GameSaveData> progress;
    std::string coins;
    std::array<bool, 6> discovered{};

    /// The record's coin counts fit a prototype run: version 1, a run record with collected coins 0..1,000,000,
    /// carried and banked coins at least 0, collected at least carried plus banked, and a valid final coin. The pile
    /// string is checked when the pile restores it.
    bool IsAcceptable() const;
    /// Coins the pile must hold for this record: 1,000,000 less the podium's coin and the collected coins.
    std::int32_t ExpectedPileCoins() const;

    /// The compact JSON text, fields in the order above.
    std::string ToJson() const;
    /// The record read from `text`; empty when the text is no JSON object. A missing or null `progress` reads as
    /// none, missing flags as false.
    static std::optional<PrototypeSave> Parse(std::string_view text);
    /// Writes the record to `TemporaryPath(path)` (its folder made when missing) and swaps it in, keeping the old
    /// file as ".bak". Throws std::runtime_error when a step fails; the old file is then left as it was and the
    /// temporary file is gone.
    void Write(const std::filesystem::path& path) const;
    /// `path` + ".tmp", the file a save is written to before it is swapped in.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

} // namespace velmora
