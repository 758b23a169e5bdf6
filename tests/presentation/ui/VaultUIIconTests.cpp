/*
 * Checks the item icons, the coin, the progress bar and the item names by painting them into a
 * recorded list and comparing rectangles, tints and pixels. Icon has several ways to draw: a tool
 * is a picture tinted cream, other items show the picture painted by ItemPictureArt, a crowned
 * item adds a crown to its base item, and the plush is put together from many shapes. The cases
 * use oblong rectangles to show that pictures keep their proportions and stay centred.
 */
#include "presentation/ui/VaultUITestSupport.h"

#include "presentation/ui/art/ItemPictureArt.h"

#include "progression/ItemCatalog.h"

#include "engine/gui/GUI.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUI;
using engine::gui::GuiDrawnKind;

using VaultUIIconTest = VaultUITest;

// Zero means that an item has no tool symbol. The rows with 0 cover ids between and after the
// tools, and -1 covers a negative id.
TEST(VaultUIToolSymbolTest, ToolsHaveTheirIconNumbersAndEverythingElseNone) {
    const struct {
        int id;
        int symbol;
    } rows[] = {{0, 30001}, {1, 1400},  {2, 1500},  {3, 1611},  {4, 1511},  {10, 1222}, {13, 1528}, {16, 1328},
                {24, 1402}, {26, 1518}, {27, 1403}, {29, 1428}, {30, 1424}, {32, 1507}, {33, 1408}, {34, 1523},
                {35, 1311}, {36, 1508}, {5, 0},     {17, 0},    {21, 0},    {31, 0},    {37, 0},    {-1, 0}};
    for (const auto& row : rows) {
        EXPECT_EQ(VaultUI::ToolSymbol(static_cast<ItemId>(row.id)), row.symbol) << "item " << row.id;
    }
}

TEST(VaultUINameTest, ItemNamesAreShownInTitleCase) {
    EXPECT_EQ(VaultUI::Name(*ItemCatalog::Get(ItemId::CoinRake)), "Coin Rake");
    EXPECT_EQ(VaultUI::Name(*ItemCatalog::Get(ItemId::VaultPack)), "Vault Pack");
    // With the case turned round, the name comes out right only if the first letters are raised
    // and all the others are lowered.
    const ItemDefinition mixed(ItemId::VaultPack, "vAULT pACK", "", 0, 0, std::nullopt, 0, 1.0f, false,
                               CollectorPattern{});
    EXPECT_EQ(VaultUI::Name(mixed), "Vault Pack");
}

TEST_F(VaultUIIconTest, AProgressBarFillsItsShareOverItsBackground) {
    const Rect bar{10.0f, 10.0f, 200.0f, 12.0f};
    // The value is clamped to 0 to 1 before it scales the width: 0.25 * 200 = 50, and 1.7 still
    // gives 200. At zero or below, the fill is left out and only the background remains.
    const struct {
        float value;
        float width;
    } cases[] = {{0.25f, 50.0f}, {1.0f, 200.0f}, {1.7f, 200.0f}, {0.0f, 0.0f}, {-0.5f, 0.0f}};
    for (const auto& c : cases) {
        Paint([&] { VaultUI::Progress(bar, c.value, VaultUI::Mint); });
        const auto& items = _painted.Items();
        ASSERT_FALSE(items.empty());
        EXPECT_TRUE(Near(items[0].guiRect, bar));
        EXPECT_TRUE(Near(items[0].color, VaultUI::Raised));
        ASSERT_EQ(items.size(), c.width > 0.0f ? 2u : 1u) << "value " << c.value;
        if (c.width > 0.0f) {
            EXPECT_TRUE(Near(items[1].guiRect, Rect{10.0f, 10.0f, c.width, 12.0f}));
            EXPECT_TRUE(Near(items[1].color, VaultUI::Mint));
        }
    }
}

TEST_F(VaultUIIconTest, AToolIconIsTintedCreamAndTheTintRestored) {
    Color after;
    Paint([&] {
        GUI::setColor(Color{1.0f, 1.0f, 1.0f, 0.5f});
        VaultUI::Icon(Rect{0.0f, 0.0f, 64.0f, 64.0f}, ItemId::Shovel);
        after = GUI::color();
    });
    ASSERT_EQ(_painted.Items().size(), 1u);
    const auto& icon = _painted.Items()[0];
    EXPECT_EQ(icon.texture->Width(), 128);
    // Cream replaces the colour channels but the caller's alpha of 0.5 is kept, so a faded
    // interface fades its icons too.
    EXPECT_TRUE(Near(icon.color, Color{VaultUI::Cream.r, VaultUI::Cream.g, VaultUI::Cream.b, 0.5f}));
    EXPECT_TRUE(Near(after, Color{1.0f, 1.0f, 1.0f, 0.5f}));
}

TEST_F(VaultUIIconTest, HeadlessItemPicturesStayUnfilteredAndFitTheirRectangle) {
    // The shader is loaded separately here because the picture below is drawn unfiltered and would
    // not notice a shader that fails to load.
    ASSERT_NE(engine::Resources::Load<engine::Shader>(VaultUI::IconFilterResource), nullptr)
        << "the filter shader parses";
    Paint([&] { VaultUI::Icon(Rect{0.0f, 0.0f, 200.0f, 100.0f}, ItemId::Pouch); });
    ASSERT_EQ(_painted.Items().size(), 1u);
    const auto& picture = _painted.Items()[0];
    // The largest square that fits 200 by 100 has a side of 100 and is centred at (200 - 100) / 2
    // = 50.
    EXPECT_TRUE(Near(picture.guiRect, Rect{50.0f, 0.0f, 100.0f, 100.0f}));
    const auto* drawn = dynamic_cast<const engine::Texture2D*>(picture.texture.get());
    ASSERT_NE(drawn, nullptr);
    // The bytes are compared with a freshly painted picture, so any filtering on the way would
    // show.
    EXPECT_TRUE(std::ranges::equal(drawn->RawData(), ItemPictureArt::Paint(ItemId::Pouch)->RawData()));
}

TEST_F(VaultUIIconTest, ACrownedItemDrawsItsBaseItemWithACrownCentredAbove) {
    for (const Rect r : {Rect{0.0f, 0.0f, 100.0f, 100.0f}, Rect{40.0f, 20.0f, 300.0f, 100.0f}}) {
        Paint([&] { VaultUI::Icon(r, ItemId::RoyalSatchel); });
        const auto& items = _painted.Items();
        ASSERT_EQ(items.size(), 5u) << "the pack, the band and three points";
        const auto* base = dynamic_cast<const engine::Texture2D*>(items[0].texture.get());
        ASSERT_NE(base, nullptr);
        EXPECT_TRUE(std::ranges::equal(base->RawData(), ItemPictureArt::Paint(ItemId::VaultPack)->RawData()));
        // Both rectangles are 100 high and differ in width, and the crown is 32 wide in both. For
        // the first, the centre is 50, so the band starts at 50 - 16 = 34.
        const float s = 32.0f;
        const float cx = r.x + r.width * 0.5f;
        EXPECT_TRUE(Near(items[1].guiRect, Rect{cx - s / 2.0f, r.y + 2.0f, s, 0.4f * s}));
        EXPECT_TRUE(Near(items[1].color, VaultUI::Gold));
        for (int i = 0; i < 3; ++i) {
            // The points start 0.4 * 32 = 12.8 apart and are 6.4 wide: 34, 46.8 and 59.6, the last
            // ending at 66 with the band. Their tops are 3.2 above the icon's rectangle.
            EXPECT_TRUE(Near(items[2 + i].guiRect, Rect{cx - s / 2.0f + 0.4f * s * static_cast<float>(i),
                                                        r.y - 0.1f * s, 0.2f * s, 0.3f * s}));
            EXPECT_TRUE(Near(items[2 + i].color, VaultUI::Cream));
        }
    }
}

TEST_F(VaultUIIconTest, ThePlushKeepsItsSquareCentredInAnyRectangle) {
    for (const Rect r :
         {Rect{0.0f, 0.0f, 90.0f, 90.0f}, Rect{100.0f, 40.0f, 360.0f, 180.0f}, Rect{500.0f, 100.0f, 45.0f, 300.0f}}) {
        Paint([&] { VaultUI::Icon(r, ItemId::VaultPlush); });
        // The shorter side sets the scale. For the rectangle 360 by 180 at (100, 40), k is 2, left
        // is 100 + 180 - 90 = 190 and top is 40 + 90 - 90 = 40, which puts the head at (230, 74)
        // with a size of 100 by 86.
        const float k = std::min(r.width, r.height) / 90.0f;
        const float left = r.x + r.width * 0.5f - 45.0f * k;
        const float top = r.y + r.height * 0.5f - 45.0f * k;
        const auto& items = _painted.Items();
        ASSERT_EQ(items.size(), 16u) << "twelve shapes, the belly coin and three tufts";
        // The head (20, 17, 50, 43) and the belly coin (35, 61, 20, 20) of the 90-unit design square.
        EXPECT_TRUE(Near(items[7].rect, Rect{left + 20.0f * k, top + 17.0f * k, 50.0f * k, 43.0f * k}, 1e-2f));
        EXPECT_TRUE(Near(items[7].color, VaultUI::Gold));
        EXPECT_TRUE(Near(items[12].rect, Rect{left + 35.0f * k, top + 61.0f * k, 20.0f * k, 20.0f * k}, 1e-2f));
        EXPECT_EQ(items[12].texture->Width(), 128) << "the coin picture";
        for (const auto& item : items) {
            EXPECT_GE(item.rect.x, left - 1e-3f);
            EXPECT_GE(item.rect.y, top - 1e-3f);
            EXPECT_LE(item.rect.XMax(), left + 90.0f * k + 1e-3f);
            EXPECT_LE(item.rect.YMax(), top + 90.0f * k + 1e-3f);
        }
        // The plush is drawn under a changed matrix. If it were not put back, everything drawn
        // afterwards would be moved and scaled.
        EXPECT_EQ(GUI::matrix(), engine::Mat4::Identity) << "the transform is restored";
    }
}

TEST_F(VaultUIIconTest, TheCoinFitsItsRectangle) {
    Paint([&] { VaultUI::Coin(Rect{10.0f, 10.0f, 80.0f, 40.0f}); });
    ASSERT_EQ(_painted.Items().size(), 1u);
    // The square of side 40 is centred in the width of 80: 10 + (80 - 40) / 2 = 30.
    EXPECT_TRUE(Near(_painted.Items()[0].guiRect, Rect{30.0f, 10.0f, 40.0f, 40.0f}));
    EXPECT_TRUE(IsFace(_painted.Items()[0].texture, "Currency"));
}

} // namespace
} // namespace velmora::test
