#include "presentation/ui/VaultUITestSupport.h"

#include "presentation/ui/art/ItemPictureArt.h"
#include "presentation/ui/art/PointerArt.h"
#include "presentation/ui/art/ProficiencyIconArt.h"

#include "engine/resources/Resources.h"

namespace velmora::test {
namespace {

using engine::Color;
using engine::Texture2D;

using InterfaceAssetsTest = VaultUITest;

std::shared_ptr<Texture2D> Load(const std::string& path) {
    return engine::Resources::Load<Texture2D>(path);
}

// A texel by its position from the top-left corner, as the art is drawn.
Color TopDown(const Texture2D& texture, int x, int y) {
    return texture.GetPixel(x, texture.Height() - 1 - y);
}

bool SameTexel(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

TEST_F(InterfaceAssetsTest, EveryThemeFaceLoadsUnderTheThemeFolder) {
    const std::vector<std::string>& faces = ThemeFaceArt::Names();
    EXPECT_EQ(faces.size(), 22u);
    for (const char* name : {"Steel",       "SteelHover",    "SteelPressed",
                             "Gold",        "GoldHover",     "GoldPressed",
                             "Selected",    "SelectedHover", "SelectedPressed",
                             "Disabled",    "Inset",         "Panel",
                             "Hud",         "HudSelected",   "Knob",
                             "KnobHover",   "KnobPressed",   "ScrollTrack",
                             "ScrollThumb", "ScrollActive",  "Seal",
                             "Currency"}) {
        const auto face = VaultTheme::Finish(name);
        ASSERT_NE(face, nullptr) << name;
        EXPECT_FALSE(face->HasMipmaps()) << name;
    }
    EXPECT_EQ(VaultTheme::Finish("Chrome"), nullptr);
}

TEST_F(InterfaceAssetsTest, NineSliceFacesKeepTheirCornersInsideTheirBorders) {
    // Every middle row equals the first middle row and every middle column the first middle column, so stretching
    // the middle never distorts a rounded corner.
    const struct {
        const char* name;
        int border;
    } faces[] = {{"Steel", 14},    {"SteelHover", 14},    {"SteelPressed", 14},
                 {"Gold", 14},     {"GoldHover", 14},     {"GoldPressed", 14},
                 {"Selected", 14}, {"SelectedHover", 14}, {"SelectedPressed", 14},
                 {"Disabled", 14}, {"Inset", 14},         {"Panel", 12},
                 {"Hud", 14},      {"HudSelected", 14}};
    for (const auto& face : faces) {
        const auto texture = VaultTheme::Finish(face.name);
        ASSERT_NE(texture, nullptr) << face.name;
        const int size = texture->Width();
        int mismatches = 0;
        for (int a = face.border; a < size - face.border; ++a) {
            for (int b = 0; b < size; ++b) {
                mismatches += SameTexel(TopDown(*texture, b, a), TopDown(*texture, b, face.border)) ? 0 : 1;
                mismatches += SameTexel(TopDown(*texture, a, b), TopDown(*texture, face.border, b)) ? 0 : 1;
            }
        }
        EXPECT_EQ(mismatches, 0) << face.name;
        EXPECT_LT(TopDown(*texture, 0, 0).a, 0.05f) << face.name << ": the corner is rounded";
        EXPECT_GT(TopDown(*texture, size / 2, size / 2).a, 0.8f) << face.name;
    }
}

TEST_F(InterfaceAssetsTest, ThePointerIsAGoldArrowWithItsTipAtTheHotspot) {
    const auto pointer = Load(InterfaceAssets::PointerPath);
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(pointer->Width(), 32);
    ASSERT_EQ(pointer->Height(), 32);
    EXPECT_EQ(PointerArt::HotspotX, 3);
    EXPECT_EQ(PointerArt::HotspotY, 3);
    EXPECT_GT(TopDown(*pointer, 3, 3).a, 0.9f) << "the tip";
    EXPECT_LT(TopDown(*pointer, 0, 0).a, 0.05f) << "nothing above and left of the outlined tip";
    const Color body = TopDown(*pointer, 7, 14);
    EXPECT_GT(body.r, 0.85f);
    EXPECT_GT(body.r, body.b + 0.4f) << "warm gold";
    EXPECT_LT(TopDown(*pointer, 1, 14).r, 0.2f) << "ink outline beside the shaft";
    EXPECT_LT(TopDown(*pointer, 28, 4).a, 0.05f);
}

TEST_F(InterfaceAssetsTest, TheBackdropIsAFullHdVaultWithGoldInIt) {
    const auto backdrop = Load(VaultTheme::BackdropResource);
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->Width(), 1920);
    EXPECT_EQ(backdrop->Height(), 1080);
    int gold = 0;
    for (int y = 0; y < 1080; y += 8) {
        for (int x = 0; x < 1920; x += 8) {
            const Color texel = TopDown(*backdrop, x, y);
            EXPECT_GT(texel.a, 0.99f) << "opaque everywhere";
            gold += texel.r > 0.6f && texel.g > 0.4f && texel.b < 0.3f ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 240 * 135 / 20) << "coins, bars and the door's hub";
}

TEST_F(InterfaceAssetsTest, All34IconsLoadAndDifferFromEachOther) {
    std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>> icons;
    EXPECT_EQ(ProficiencyIconArt::Symbols().size(), 18u);
    for (ItemId id : {ItemId::Hands, ItemId::Shovel, ItemId::Magnet, ItemId::Vacuum, ItemId::TinyMagnet,
                      ItemId::Cyclone, ItemId::Vortex, ItemId::Singularity, ItemId::CoinRake, ItemId::CoinRailgun,
                      ItemId::DrillVac, ItemId::VacuumGrenade, ItemId::CoinShotgun, ItemId::TeslaFork,
                      ItemId::SeismicThumper, ItemId::RecallCoil, ItemId::PrismRail, ItemId::GravityAnchor}) {
        const std::string path = "ProficiencyIcons/" + std::to_string(VaultUI::ToolSymbol(id));
        icons.emplace_back(path, Load(path));
    }
    for (const char* name : {"Pouch", "Backpack", "QuickDump", "HopperPack", "PressureCoupler", "HaulFrame",
                             "TurbineCoupler", "CargoHarness", "HydraulicCoupler", "VaultPack", "GravityCoupler",
                             "SpringBoots", "MagneticBoots", "SprintSoles", "DoubleJumpJets", "HoverRig"}) {
        const std::string path = std::string("ItemIcons/") + name;
        icons.emplace_back(path, Load(path));
    }
    ASSERT_EQ(icons.size(), 34u);
    for (const auto& [path, icon] : icons) {
        ASSERT_NE(icon, nullptr) << path;
        EXPECT_EQ(icon->Width(), 128) << path;
        int ink = 0;
        int filled = 0;
        for (const Color& texel : icon->GetPixels()) {
            ink += texel.a > 0.9f && texel.r + texel.g + texel.b < 0.2f ? 1 : 0;
            filled += texel.a > 0.9f && texel.r + texel.g + texel.b > 0.9f ? 1 : 0;
        }
        EXPECT_GT(ink, 300) << path << " has its ink outline";
        EXPECT_GT(filled, 800) << path << " has its fills";
        EXPECT_LT(ink + filled, 128 * 128 * 3 / 4) << path << " is a picture, not a block";
    }
    for (std::size_t a = 0; a < icons.size(); ++a) {
        for (std::size_t b = a + 1; b < icons.size(); ++b) {
            EXPECT_FALSE(std::ranges::equal(icons[a].second->RawData(), icons[b].second->RawData()))
                << icons[a].first << " and " << icons[b].first;
        }
    }
}

} // namespace
} // namespace velmora::test
