#include "run/CoinFieldSaveStock.h"

#include "coins/CoinFieldManager.h"
#include "coins/PileSceneFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// A small flat pile of 8 x 8 columns of 20 coins behind the facade. The facade counts a save's collected coins
// against the vault's million, so this pile is a vault with 998,720 coins already gone.
class CoinFieldSaveStockTests : public test::PileScene {
protected:
    static constexpr int PileCoins = 8 * 8 * 20;
    static constexpr int Gone = 1'000'000 - PileCoins;

    CoinFieldManager& Field() {
        pile = &MakePile(8, 20);
        Level(*pile, 20);
        engine::GameObject& object = engine::GameObject::Create("Coin field");
        engine::BuildScope build;
        CoinFieldManager& field = object.AddComponent<CoinFieldManager>();
        field.ConfigureGranular(*pile);
        return field;
    }

    GranularCoinPile* pile = nullptr;
};

TEST_F(CoinFieldSaveStockTests, PileStringRoundTripsThroughTheFacade) {
    CoinFieldManager& field = Field();
    CoinFieldSaveStock stock(field);
    ASSERT_TRUE(stock.UsesGranularPile());
    field.RemoveSphere(pile->Model()->Center(27), 0.4f, 30, 30);
    const std::string saved = stock.PileString();
    EXPECT_FALSE(stock.RestorePile(saved, Gone + 31));
    EXPECT_TRUE(stock.RestorePile(saved, Gone + 30));
    EXPECT_EQ(stock.PileString(), saved);
}

TEST_F(CoinFieldSaveStockTests, APileSavedWhileItStillFlowsComesBackFromTheLoadAsItWasSaved) {
    CoinFieldManager& field = Field();
    CoinFieldSaveStock stock(field);
    field.RemoveSphere(pile->Model()->Center(27), 0.4f, 30, 30);
    const std::string saved = stock.PileString();
    ASSERT_TRUE(stock.RestorePile(saved, Gone + 30));
    stock.RefreshLoadedPile();
    EXPECT_TRUE(stock.PileString() == saved) << "the load moved coins";
    // The pit's walls were still sliding when it was saved, and go on sliding in play.
    pile->Model()->TickInventory();
    EXPECT_GT(pile->Model()->LastMoved(), 0);
}

TEST_F(CoinFieldSaveStockTests, APileLaidAfreshFromAnOlderSaveIsSettledByTheLoad) {
    CoinFieldManager& field = Field();
    CoinFieldSaveStock stock(field);
    std::vector<int> counts(64, 19);
    counts[27] += 64;
    pile->Model()->ImportCounts(counts, PileCoins);
    stock.RefreshLoadedPile();
    EXPECT_FALSE(pile->Model()->LaidAfresh());
    EXPECT_LT(pile->Model()->Counts()[27], 19 + 64);
    pile->Model()->TickInventory();
    EXPECT_EQ(pile->Model()->LastMoved(), 0);
}

TEST_F(CoinFieldSaveStockTests, NewFullPileHasThePilesShapeAndEveryCoin) {
    CoinFieldManager& field = Field();
    CoinFieldSaveStock stock(field);
    field.RemoveSphere(pile->Model()->Center(27), 0.4f, 30, 30);
    const std::string fresh = stock.NewFullPileString();
    ASSERT_TRUE(stock.RestorePile(fresh, Gone));
    EXPECT_EQ(field.TotalRemaining(), PileCoins);
    stock.RefreshLoadedPile();
    EXPECT_EQ(field.TotalRemaining(), PileCoins);
}

TEST_F(CoinFieldSaveStockTests, PileFromBeforeTheCarpetIsReLaidWithItsCount) {
    CoinFieldManager& field = Field();
    CoinFieldSaveStock stock(field);
    field.RemoveSphere(pile->Model()->Center(27), 0.4f, 30, 30);
    stock.MigrateToCarpet(30);
    EXPECT_EQ(field.TotalRemaining(), PileCoins - 30);
}

} // namespace
} // namespace velmora
