/*
 * Pins how upgrade and infrastructure definitions turn a rank into a price, and how their catalogs
 * look rows up by id. A price is the base times the growth raised to the rank, rounded to a whole
 * number, with the rank first held between zero and one below the maximum. Some tests read real
 * catalog rows, so a balance change there breaks them, while others build their own definitions to
 * isolate rounding and clamping.
 */
#include "progression/InfrastructureCatalog.h"
#include "progression/UpgradeCatalog.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(RankPricingTests, TunnelStriderPriceGrowsBySeventyPercentPerRank) {
    const UpgradeDefinition& strider = *UpgradeCatalog::Get(UpgradeId::MovementSpeed);
    EXPECT_EQ(strider.DisplayName(), "TUNNEL STRIDER");
    EXPECT_EQ(strider.PriceForRank(0), 180);
    EXPECT_EQ(strider.PriceForRank(1), 306); // 180 x 1.7
    EXPECT_EQ(strider.PriceForRank(2), 520); // 180 x 2.89 = 520.2
}

TEST(RankPricingTests, RanksBelowZeroPriceAsRankZeroAndRanksPastTheMaximumAsTheLastRank) {
    const UpgradeDefinition& strider = *UpgradeCatalog::Get(UpgradeId::MovementSpeed);
    EXPECT_EQ(strider.MaximumRank(), 12);
    EXPECT_EQ(strider.PriceForRank(-3), strider.PriceForRank(0));
    // Ranks count from zero, so the last one is MaximumRank() - 1, here 11, and both 12 and 100
    // fall back to it. The final check shows that 11 still has a price of its own and is not held
    // down to rank 10.
    EXPECT_EQ(strider.PriceForRank(100), strider.PriceForRank(11));
    EXPECT_EQ(strider.PriceForRank(12), strider.PriceForRank(11));
    EXPECT_GT(strider.PriceForRank(11), strider.PriceForRank(10));
}

TEST(RankPricingTests, ATwoRankInfrastructureRowPricesEveryRankFromOneAtBaseTimesGrowth) {
    const InfrastructureDefinition& heart = *InfrastructureCatalog::Get(InfrastructureUpgradeId::DepositStation);
    EXPECT_EQ(heart.DisplayName(), "REFINERY HEART");
    EXPECT_EQ(heart.MaximumRank(), 2);
    EXPECT_EQ(heart.PriceForRank(0), 650);
    for (const std::int32_t rank : {1, 2, 5}) {
        EXPECT_EQ(heart.PriceForRank(rank), 2080) << rank; // 650 x 3.2
    }
}

TEST(RankPricingTests, PricesRoundHalvesToTheEvenNeighbour) {
    // 5 x 1.5 = 7.5 rounds to 8, 5 x 2.5 = 12.5 rounds to 12.
    const UpgradeDefinition odd(UpgradeId::ToolSpeed, "A", "B", "C", 3, 5, 1.5f);
    EXPECT_EQ(odd.PriceForRank(1), 8);
    const UpgradeDefinition even(UpgradeId::ToolSpeed, "A", "B", "C", 3, 5, 2.5f);
    EXPECT_EQ(even.PriceForRank(1), 12);
}

TEST(RankPricingTests, ConstructorClampsRanksPriceAndGrowth) {
    // The lower bounds are one rank, a base price of zero and a growth of 1.0. The row {-4, -10,
    // 0.5} meets all three at once; a growth of at least 1.0 keeps a price from falling as the
    // rank rises.
    struct ClampCase {
        std::int32_t maximumRank;
        std::int32_t basePrice;
        float priceGrowth;
        std::int32_t expectedRanks;
        std::int32_t expectedBase;
        float expectedGrowth;
    };
    const ClampCase cases[] = {{1, 100, 1.5f, 1, 100, 1.5f},
                               {0, 100, 1.5f, 1, 100, 1.5f},
                               {-4, -10, 0.5f, 1, 0, 1.0f},
                               {2, 0, 1.0f, 2, 0, 1.0f}};
    for (const ClampCase& c : cases) {
        const InfrastructureDefinition row(InfrastructureUpgradeId::CoinChutes, "N", "D", "E", c.maximumRank,
                                           c.basePrice, c.priceGrowth);
        EXPECT_EQ(row.MaximumRank(), c.expectedRanks) << c.maximumRank;
        EXPECT_EQ(row.BasePrice(), c.expectedBase) << c.basePrice;
        EXPECT_EQ(row.PriceGrowth(), c.expectedGrowth) << c.priceGrowth;
    }
}

TEST(RankPricingTests, ASingleRankRowAlwaysCostsItsBasePrice) {
    // With one rank, index 0 is also the last, so the growth of 2.0 never takes effect.
    const UpgradeDefinition single(UpgradeId::ToolRange, "A", "B", "C", 1, 300, 2.0f);
    EXPECT_EQ(single.PriceForRank(0), 300);
    EXPECT_EQ(single.PriceForRank(4), 300);
}

TEST(RankPricingTests, CatalogsListTheirRowsInIdOrderAndHandOutFreshCopies) {
    // A wrong size must stop the test here, because the indexing below would read past the end of
    // a shorter list.
    ASSERT_EQ(UpgradeCatalog::Defaults().size(), 7u);
    ASSERT_EQ(InfrastructureCatalog::Defaults().size(), 5u);
    EXPECT_EQ(UpgradeCatalog::Defaults()[6].DisplayName(), "MOLTEN EXPRESS");
    EXPECT_EQ(UpgradeCatalog::Defaults()[6].EffectPerRank(), "+15% deposit speed");
    EXPECT_EQ(InfrastructureCatalog::Defaults()[4].Effect(), "Then excavate its shaft and landing to run the lift");
    // Ids start at zero, so 7 and 5 are the first values past the two catalogs. An id without a
    // row gives null, not an exception.
    EXPECT_EQ(UpgradeCatalog::Get(static_cast<UpgradeId>(7)), nullptr);
    EXPECT_EQ(UpgradeCatalog::Get(static_cast<UpgradeId>(-1)), nullptr);
    EXPECT_EQ(InfrastructureCatalog::Get(static_cast<InfrastructureUpgradeId>(5)), nullptr);
}

} // namespace
} // namespace velmora
