/*
 * Converts between collected coins and earned points. Up to 125 points it reads a table; beyond
 * that the open functions charge a flat price per point up to a given total, while the capped ones
 * stop at 125. Both lookups report the coins left over toward the next point and the size of that
 * step.
 */
#include "progression/VaultPointSchedule.h"

#include "progression/VaultCatalogConstants.h"

#include <algorithm>
#include <array>

namespace velmora::VaultPointSchedule {

namespace {

// Entry p is the collected-coin count at which the p-th point is earned. The steps between neighbours grow, fall
// back and grow again: this is tuned data, not a formula.
constexpr std::array<std::int32_t, 126> Thresholds{
    0,      25,     60,     110,    180,    270,    390,    550,    750,    980,    //
    1220,   1490,   1780,   1980,   2200,   2432,   2675,   2918,   3187,   3456,   //
    3725,   4024,   4329,   4697,   5070,   5443,   5827,   6211,   6633,   7055,   //
    7477,   8001,   8533,   9065,   9606,   10147,  10688,  11253,  11818,  12383,  //
    12970,  13976,  14982,  16200,  17418,  18636,  19910,  21198,  22486,  23774,  //
    25309,  26862,  28415,  29968,  31544,  33120,  34696,  36296,  37896,  39496,  //
    41121,  42746,  44377,  46008,  47644,  49280,  50916,  52556,  54196,  55836,  //
    57480,  59124,  60768,  62665,  64562,  66459,  68356,  70253,  72150,  74327,  //
    76504,  77778,  80644,  84751,  89953,  96158,  103299, 111327, 120201, 129888, //
    140360, 151592, 163562, 176252, 189644, 203724, 218476, 233889, 249950, 266647, //
    283972, 301914, 320464, 339614, 359356, 379682, 400586, 422060, 444098, 466695, //
    489843, 513538, 537774, 562546, 587849, 613679, 640031, 666900, 694282, 722173, //
    750570, 779468, 808863, 838753, 869133, 900000};

constexpr std::int32_t Budget = VaultCatalogConstants::RunPointBudget;
constexpr std::int32_t FinalCoins = VaultCatalogConstants::FinalPointCoins;
constexpr std::int32_t StepCost = VaultCatalogConstants::MaximumPointCost;

// Ties the last table entry to the shared constants, so changing one without the other stops
// compilation.
static_assert(Thresholds[Budget] == FinalCoins);

// Points below 125 at `collected` coins (below 900,000): the smallest p with collected < threshold(p + 1).
std::int32_t TablePointsAt(std::int32_t collected, std::int32_t& remainder, std::int32_t& required) {
    // The search starts at entry 1, so the result cannot drop below 0 points. With 100 coins the
    // first larger entry is 110 at index 3, which gives 2 points, a remainder of 40 and a step of
    // 50.
    const auto next = std::upper_bound(Thresholds.begin() + 1, Thresholds.end(), collected);
    const auto points = static_cast<std::int32_t>(next - Thresholds.begin()) - 1;
    remainder = collected - Thresholds[static_cast<std::size_t>(points)];
    required = CoinsForNextPoint(points);
    return points;
}

} // namespace

std::int32_t CappedThreshold(std::int32_t points) {
    return Thresholds[static_cast<std::size_t>(std::clamp(points, 0, Budget))];
}

std::int32_t OpenThreshold(std::int32_t points, std::int32_t totalPointCost) {
    if (points <= Budget) {
        return CappedThreshold(points);
    }
    // The subtracted part is 125 x 25,704 - 900,000 = 2,313,000, which makes the line meet the
    // table at 125. Point 126 then costs 925,704. Points past `totalPointCost` get the threshold
    // of the last one.
    return std::min(points, totalPointCost) * StepCost - (Budget * StepCost - FinalCoins);
}

std::int32_t CoinsForNextPoint(std::int32_t earned) {
    // From 125 on the table has no next entry to subtract from. Negative input counts as 0 below
    // and gives 25.
    if (earned > Budget - 1) {
        return StepCost;
    }
    const auto e = static_cast<std::size_t>(std::max(earned, 0));
    return Thresholds[e + 1] - Thresholds[e];
}

std::int32_t CappedPointsAt(std::int32_t collected, std::int32_t& remainder, std::int32_t& required) {
    // The upper bound does not alter the result, as 900,000 coins already give the full budget.
    const std::int32_t coins = std::clamp(collected, 0, 1000000);
    if (coins >= FinalCoins) {
        remainder = 0;
        required = CoinsForNextPoint(Budget);
        return Budget;
    }
    return TablePointsAt(coins, remainder, required);
}

std::int32_t OpenPointsAt(std::int64_t collected, std::int32_t totalPointCost, std::int32_t& remainder,
                          std::int32_t& required) {
    const std::int64_t coins = std::max<std::int64_t>(collected, 0);
    if (coins < FinalCoins) {
        return TablePointsAt(static_cast<std::int32_t>(coins), remainder, required);
    }
    // 960,000 coins are 60,000 past the table: two full steps, so 127 points with 8,592 left over,
    // if the total allows it.
    const std::int64_t steps = (coins - FinalCoins) / StepCost;
    // The minimum is taken in 64 bits, before narrowing, so a huge coin count cannot overflow the
    // point count.
    const auto points = static_cast<std::int32_t>(std::min<std::int64_t>(totalPointCost, Budget + steps));
    // Once the total is reached no further point can be earned and the remainder is 0, though
    // `required` still reports the flat step.
    remainder = points < totalPointCost ? static_cast<std::int32_t>(coins - FinalCoins - StepCost * steps) : 0;
    required = StepCost;
    return points;
}

} // namespace velmora::VaultPointSchedule
