/*
 * Draws item icons, coins and progress bars, and formats item names for display. Icon chooses the
 * source for an item: a tinted tool symbol, another item's icon under a crown, a toy built from
 * rounded fills, or the filtered picture with the name as a fallback. Textures are loaded on first
 * use and kept in the shared state. Colour and matrix belong to the GUI as a whole, so code that
 * changes them puts the old value back.
 */
#include "presentation/ui/VaultUI.h"

#include "presentation/text/LocalizedGUI.h"

#include "progression/ItemCatalog.h"

#include "engine/gui/GUI.h"
#include "engine/math/Matrix.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace velmora {

namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUI;

constexpr Color Brown{0.79f, 0.54f, 0.23f, 1.0f};

// Item ids with a proficiency icon and its number.
constexpr std::array<std::pair<ItemId, int>, 18> ToolSymbols{{
    {ItemId::Hands, 30001},
    {ItemId::Shovel, 1400},
    {ItemId::Magnet, 1500},
    {ItemId::Vacuum, 1611},
    {ItemId::TinyMagnet, 1511},
    {ItemId::Cyclone, 1222},
    {ItemId::Vortex, 1528},
    {ItemId::Singularity, 1328},
    {ItemId::CoinRake, 1402},
    {ItemId::CoinRailgun, 1518},
    {ItemId::DrillVac, 1403},
    {ItemId::VacuumGrenade, 1428},
    {ItemId::CoinShotgun, 1424},
    {ItemId::TeslaFork, 1507},
    {ItemId::SeismicThumper, 1408},
    {ItemId::RecallCoil, 1523},
    {ItemId::PrismRail, 1311},
    {ItemId::GravityAnchor, 1508},
}};

// One rounded fill of the plush toy in its 90 × 90 design square.
struct PlushShape {
    Rect rect;
    Color color;
    float radius;
};

// Painted in array order, later fills over earlier ones, so the small Ink and Cream shapes have to
// follow the large Gold one beneath them.
constexpr PlushShape PlushBeforeCoin[] = {
    {{16, 9, 22, 23}, VaultUI::Gold, 12}, {{52, 9, 22, 23}, VaultUI::Gold, 12},  {{7, 46, 23, 28}, Brown, 12},
    {{60, 46, 23, 28}, Brown, 12},        {{22, 43, 46, 42}, Brown, 19},         {{20, 73, 22, 15}, VaultUI::Gold, 8},
    {{48, 73, 22, 15}, VaultUI::Gold, 8}, {{20, 17, 50, 43}, VaultUI::Gold, 21}, {{31, 33, 5, 6}, VaultUI::Ink, 3},
    {{54, 33, 5, 6}, VaultUI::Ink, 3},    {{35, 42, 20, 12}, VaultUI::Cream, 6}, {{42, 43, 6, 4}, VaultUI::Ink, 2},
};

constexpr Rect PlushCoin{35, 61, 20, 20};

constexpr PlushShape PlushTufts[] = {
    {{25, 22, 2, 5}, VaultUI::Cream, 1},
    {{30, 22, 2, 5}, VaultUI::Cream, 1},
    {{35, 22, 2, 5}, VaultUI::Cream, 1},
};

void DrawFitted(const Rect& r, const std::shared_ptr<engine::Texture2D>& texture) {
    GUI::DrawTexture(r, texture, engine::gui::ScaleMode::ScaleToFit);
}

} // namespace

// Zero means that the item has no tool symbol, so no row of the table may use it as a number.
int VaultUI::ToolSymbol(ItemId id) {
    const auto found = std::find_if(ToolSymbols.begin(), ToolSymbols.end(),
                                    [id](const std::pair<ItemId, int>& row) { return row.first == id; });
    return found != ToolSymbols.end() ? found->second : 0;
}

// Only a space starts a new word: "TESLA FORK" becomes "Tesla Fork", and "X-RAY" becomes "X-ray".
// Bytes from 0x80 up belong to multi-byte UTF-8 characters and stay untouched, as changing one
// alone could break the character.
std::string VaultUI::Name(const ItemDefinition& item) {
    std::string name = item.Name();
    bool wordStart = true;
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            wordStart = false;
            continue;
        }
        c = static_cast<char>(wordStart ? std::toupper(byte) : std::tolower(byte));
        wordStart = c == ' ';
    }
    return name;
}

void VaultUI::Progress(const Rect& r, float value, const Color& color) {
    const float radius = r.height * 0.5f;
    Fill(r, Raised, radius);
    if (value > 0.0f) {
        Fill(Rect{r.x, r.y, r.width * std::min(value, 1.0f), r.height}, color, radius);
    }
}

void VaultUI::Coin(const Rect& r) {
    std::shared_ptr<engine::Texture2D>& currency = State().currency;
    if (!currency) {
        currency = engine::Resources::Load<engine::Texture2D>(CurrencyResource);
    }
    DrawFitted(r, currency);
}

void VaultUI::Icon(const Rect& r, ItemId id) {
    if (const int symbol = ToolSymbol(id); symbol != 0) {
        auto& icons = State().icons;
        auto cached = icons.find(id);
        if (cached == icons.end()) {
            const std::string path = "ProficiencyIcons/" + std::to_string(symbol);
            cached = icons.emplace(id, engine::Resources::Load<engine::Texture2D>(path)).first;
        }
        if (cached->second) {
            // Only the alpha of the current colour is kept, so a fading panel fades its symbols
            // too.
            const Color tint = GUI::color();
            GUI::setColor(Color{Cream.r, Cream.g, Cream.b, tint.a});
            DrawFitted(r, cached->second);
            GUI::setColor(tint);
        }
        // Leaves even when the symbol failed to load, so a tool never falls through to a picture
        // or a name.
        return;
    }
    if (id == ItemId::RoyalSatchel || id == ItemId::RoyalCoupler) {
        // Recurses once at most, since neither substitute is a royal item. The crown comes second
        // to lie on top.
        Icon(r, id == ItemId::RoyalSatchel ? ItemId::VaultPack : ItemId::GravityCoupler);
        DrawCrown(r);
        return;
    }
    if (id == ItemId::VaultPlush) {
        DrawPlush(r);
        return;
    }
    if (const std::shared_ptr<engine::Texture2D> picture = ItemPicture(id)) {
        DrawFitted(r, picture);
    } else if (const ItemDefinition* item = ItemCatalog::Get(id)) {
        LocalizedGUI::Label(r, Name(*item), Center());
    }
}

// Sizes follow the shorter side. In a 100 × 100 rect s is 32: the band is 32 wide, and the three
// points, 6.4 wide and 12.8 apart, end flush with its right edge and rise 3.2 above the rect.
void VaultUI::DrawCrown(const Rect& r) {
    const float s = 0.32f * std::min(r.width, r.height);
    const float cx = r.x + r.width * 0.5f;
    Fill(Rect{cx - s * 0.5f, r.y + 2.0f, s, 0.4f * s}, Gold, 2.0f);
    for (int i = 0; i < 3; ++i) {
        Fill(Rect{cx - s * 0.5f + 0.4f * s * static_cast<float>(i), r.y - 0.1f * s, 0.2f * s, 0.3f * s}, Cream, 1.0f);
    }
}

// Scales the 90-unit design to the shorter side and centres it. A 180 × 120 rect at the origin
// gives k = 1.33 and a shift of (30, 0). Multiplying onto the remembered matrix keeps any
// transform already in force.
void VaultUI::DrawPlush(const Rect& r) {
    const float k = std::min(r.width, r.height) / 90.0f;
    const engine::Vector2 centre = r.Center();
    const engine::Matrix4x4 remembered = GUI::matrix();
    GUI::setMatrix(remembered * engine::Mat4::TRS(engine::Vector3{centre.x - 45.0f * k, centre.y - 45.0f * k, 0.0f},
                                                  engine::Quat::Identity, engine::Vector3{k, k, 1.0f}));
    for (const PlushShape& shape : PlushBeforeCoin) {
        Fill(shape.rect, shape.color, shape.radius);
    }
    Coin(PlushCoin);
    for (const PlushShape& shape : PlushTufts) {
        Fill(shape.rect, shape.color, shape.radius);
    }
    GUI::setMatrix(remembered);
}

} // namespace velmora
