#pragma once

#include "run/GameSaveData.h"
#include "run/LevelDefinition.h"

#include <cstdint>

namespace velmora {

/// The checks a run save record must pass before it is used. The loader has already refused records above the
/// current version and records of another level or testing mode; what is left here are the numbers themselves, so
/// that a damaged or edited record is refused instead of being clamped into a different run.
class SaveRecordChecks {
public:
    SaveRecordChecks() = delete;

    /// Every spill holds at least 1 coin at a finite position, and money + bag + trap + all spills (64-bit) do not
    /// exceed the collected coins.
    static bool ValidSpills(const GameSaveData& data);
    /// Saves before version 20 pass. Then `Locked` needs fewer than 1,000,000 collected coins, `Presented` and
    /// `Open` exactly 999,999, `Carried` 1,000,000 with a non-empty bag, `Delivered` 1,000,000; other stages fail.
    static bool ValidFinalCoin(const GameSaveData& data);
    /// Saves before version 37 pass; then the unstuck uses are not negative and the exact play time holds at least
    /// 60 s per use.
    static bool ValidUnstuckPenalty(const GameSaveData& data);
    /// 1 when the final coin stands on its podium (version 20 or later, stage `Presented` or `Open`): that coin is
    /// out of the stock but not yet collected. Else 0.
    static std::int32_t PodiumCoinsInSave(const GameSaveData& data);
    /// Version at least 2, completed vaults not negative, collected coins within 0..1,000,000, money, bag and trap
    /// not negative.
    static bool ValidCounts(const GameSaveData& data);
    /// Every check of a record except the decoding of its coin stock: counts, chute credit, completion time,
    /// spills, final coin, unstuck penalty, pocket bank and trap positions and tool, play times, and for a
    /// prototype level an empty record.
    static bool Passes(const GameSaveData& data, const LevelDefinition& level);
};

} // namespace velmora
