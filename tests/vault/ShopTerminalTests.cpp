/*
 * Checks what a shop board and its display item tell the player, when a board counts as exposed,
 * and that purchase attempts leave everything as it was. MakeBoard() builds a board with one
 * shovel offer and a stand linked to it, and Bank() supplies the money. The display item passes on
 * the board's answer, so hints are mostly read through the item and depend on discovery, exposure
 * and banked coins.
 */
#include "VaultSceneFixture.h"

#include "vault/ShopDisplayItem.h"
#include "vault/ShopTerminal.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora::test {

namespace {

class ShopTerminalTest : public VaultScene {
protected:
    /// A board at `position` offering a shovel for `price`, with one display item for it.
    ShopTerminal& MakeBoard(std::int32_t price, const engine::Vector3& position = {20.0f, 0.0f, 20.0f}) {
        engine::GameObject& object = engine::GameObject::Create("Shop board");
        object.GetTransform().SetPosition(position);
        board = &object.AddComponent<ShopTerminal>();
        const std::vector<ShopOffer> offers{ShopOffer(ItemId::Shovel, "SHOVEL", "Digs", price)};
        board->Configure(offers);
        engine::GameObject& stand = object.CreateChild("Shovel stand");
        visual = &stand.CreateChild("Shovel model");
        collider = &stand.AddComponent<engine::BoxCollider>();
        display = &stand.AddComponent<ShopDisplayItem>();
        display->Configure(board, ItemId::Shovel, visual, collider);
        // Comes last, once the offer and the display item are in place.
        board->Initialize(&run(), field);
        return *board;
    }
    void Bank(std::int32_t coins) {
        // The bigger bag makes room for the thousands of coins the tests carry in one go before
        // depositing them.
        Learn({VaultSkills::HugeBag});
        Carry(coins);
        run().DepositCoins(coins, true);
    }

    ShopTerminal* board = nullptr;
    ShopDisplayItem* display = nullptr;
    engine::GameObject* visual = nullptr;
    engine::BoxCollider* collider = nullptr;
};

TEST_F(ShopTerminalTest, TheHintSaysWhatStandsBetweenThePlayerAndTheItemFirstMatchFirst) {
    struct Case {
        bool discovered;
        bool alwaysAvailable;
        std::int32_t banked;
        const char* hint;
    };
    // The first case has money enough for the price of 1000, yet the undiscovered board decides
    // the hint. The second is undiscovered too, but being always available skips that step,
    // leaving 1000 - 600 = 400 to bank. Exactly 1000 is enough to buy.
    const Case cases[] = {
        {false, false, 2000, "Clear the coins around this board"},
        {false, true, 600, "Bank 400 more coins"},
        {true, false, 600, "Bank 400 more coins"},
        {true, false, 1000, "[E]  Buy equipment"},
    };
    for (const Case& c : cases) {
        // Without a new scene, discovery and banked coins would carry over from one case to the
        // next and change its hint.
        FreshScene();
        if (c.discovered) {
            run().DiscoverShop();
        }
        Bank(c.banked);
        MakeBoard(1000).SetAlwaysAvailable(c.alwaysAvailable);
        EXPECT_EQ(display->PurchaseHint(), c.hint) << c.banked;
        EXPECT_EQ(display->HoverPrompt(), std::string("SHOVEL  \u2022  1,000 COINS\nDigs\n") + c.hint);
    }
}

TEST_F(ShopTerminalTest, WithoutABoardOrOfferTheItemIsUnavailable) {
    // This item is never configured, so it has no board to ask and gives its own answer. The hover
    // prompt is empty rather than a text.
    ShopDisplayItem& loose = engine::GameObject::Create("Loose item").AddComponent<ShopDisplayItem>();
    EXPECT_EQ(loose.PurchaseHint(), "Unavailable");
    EXPECT_FALSE(loose.IsAvailable());
    EXPECT_FALSE(loose.HoverPrompt());
    MakeBoard(100);
    // The board sells only the shovel, so looking up the magnet finds no offer. The board's own
    // wording is in capitals, unlike the item's.
    EXPECT_EQ(board->PurchaseHint(board->FindOffer(ItemId::Magnet)), "UNAVAILABLE");
}

TEST_F(ShopTerminalTest, ABoardAboveTheFirstFloorSellsOnlyOnceItAndTheSpotBehindItAreDugFree) {
    MakeStock(8);
    // An undiscovered shop would give its own hint first and hide the one about uncovering the
    // board.
    run().DiscoverShop();
    const engine::Vector3 top = field->GetColumnSurfacePosition(4, 4);
    struct Case {
        int floor;
        engine::Vector3 position;
        bool exposed;
    };
    // The one-metre limit is inclusive: 0.99 m above the coins is still covered, 1.0 m is free.
    const Case cases[] = {
        {0, top, true},                                       // the ground floor is always exposed
        {2, top, false},                                      // coins up to the board
        {2, top + engine::Vector3{0.0f, 0.99f, 0.0f}, false}, // less than a metre below
        {2, top + engine::Vector3{0.0f, 1.0f, 0.0f}, true},   // a metre below
        {2, engine::Vector3{20.0f, 0.0f, 20.0f}, true},       // off the coins
    };
    for (const Case& c : cases) {
        MakeBoard(100, c.position).ConfigureFloor(c.floor);
        EXPECT_EQ(board->IsExposed(), c.exposed) << c.floor << " at " << c.position.y;
        if (!c.exposed) {
            // No coins are banked through Bank() here, yet the hint speaks of digging: exposure is
            // judged before the price.
            EXPECT_EQ(display->PurchaseHint(), "Uncover the board and its landing");
        }
    }
}

TEST_F(ShopTerminalTest, EveryPurchaseIsRefusedAndChangesNothing) {
    run().DiscoverShop();
    Bank(5000);
    MakeBoard(1000);
    // With 5000 banked against a price of 1000 the hint already invites buying, so neither money
    // nor discovery explains the refusals below.
    ASSERT_EQ(display->PurchaseHint(), "[E]  Buy equipment");
    const std::int32_t money = run().Money();
    const bool owned = run().OwnsItem(ItemId::Shovel);
    EXPECT_FALSE(display->TryPurchase());
    EXPECT_FALSE(board->TryPurchase(board->FindOffer(ItemId::Shovel)));
    // An offer made up on the spot for a single coin is refused as well, so the answer does not
    // hang on the listed price.
    EXPECT_FALSE(board->CanPurchase(ShopOffer(ItemId::Shovel, "SHOVEL", "Digs", 1)));
    EXPECT_EQ(run().Money(), money);
    EXPECT_EQ(run().OwnsItem(ItemId::Shovel), owned);
    // The item must also stay on show, with its model visible and its collider still able to be
    // hit.
    EXPECT_TRUE(display->IsAvailable());
    EXPECT_TRUE(visual->ActiveSelf());
    EXPECT_TRUE(collider->Enabled());
}

} // namespace
} // namespace velmora::test
