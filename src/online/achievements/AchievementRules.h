#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace velmora {

class GameProgressManager;

/// The 16 achievements, one bit each of a 16-bit mask, and the rules that earn them from the run state.
class AchievementRules {
public:
    AchievementRules() = delete;

    static constexpr std::int32_t All = 65535;
    /// The Steam API names in bit order.
    static constexpr std::array<std::string_view, 16> ApiNames{
        "ACH_FIRST_COIN",         "ACH_DEPOSIT_100",      "ACH_DEPOSIT_1000",      "ACH_DEPOSIT_10000",
        "ACH_DEPOSIT_100000",     "ACH_VAULT_EMPTY",      "ACH_FIRST_PROFICIENCY", "ACH_MASTERY_MOMENTUM",
        "ACH_MASTERY_BAGS",       "ACH_MASTERY_DEPOSITS", "ACH_MASTERY_SALVAGE",   "ACH_MASTERY_EXCAVATION",
        "ACH_MASTERY_ATTRACTION", "ACH_MASTERY_CHUTES",   "ACH_SPEND_100_POINTS",  "ACH_VAULT_UNDER_60"};
    /// Banked coins of bits 1 to 5.
    static constexpr std::array<std::int32_t, 5> DepositThresholds{100, 1000, 10000, 100000, 1000000};

    /// The mask the run has earned, its recorded bits included; 0 without a run, in the testing loadout, for an
    /// ineligible run or on a prototype level.
    static std::int32_t Evaluate(const GameProgressManager* progress);
};

} // namespace velmora
