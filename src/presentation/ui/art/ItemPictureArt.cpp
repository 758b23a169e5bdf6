/*
 * Paints the pictures of the carried and worn items, with one function for each. Related items
 * share a base shape, Pack, Coupler or Boot, which is drawn first and then gets its own details on
 * top. Coordinates are fixed pixels laid out around (64, 64), so they do not scale with the canvas
 * size. Book ties the functions to item ids, and both Items and Paint answer from it.
 */
#include "presentation/ui/art/ItemPictureArt.h"

#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/art/ArtBook.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace velmora {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::gui::RasterShape;

constexpr Color Gold = VaultTheme::Gold;
constexpr Color Leather{0.6f, 0.37f, 0.19f, 1.0f};
constexpr Color DarkLeather{0.4f, 0.24f, 0.12f, 1.0f};
constexpr Color Canvas{0.38f, 0.53f, 0.33f, 1.0f};
constexpr Color Steel{0.52f, 0.58f, 0.6f, 1.0f};
constexpr Color DarkSteel{0.3f, 0.34f, 0.36f, 1.0f};
constexpr Color Copper{0.84f, 0.48f, 0.25f, 1.0f};
constexpr Color Violet{0.58f, 0.4f, 0.9f, 1.0f};
constexpr Color Red{0.86f, 0.3f, 0.26f, 1.0f};
constexpr Color Sky{0.45f, 0.78f, 0.95f, 1.0f};
constexpr Color Flame{1.0f, 0.55f, 0.15f, 1.0f};
constexpr float Pi = std::numbers::pi_v<float>;

constexpr auto Box = ComicArt::Box;

void Coin(ComicArt& art, Vector2 at, float radius) {
    art.Shape(RasterShape::Circle(at, radius), Gold);
    art.Highlight(RasterShape::Circle(at - Vector2{radius * 0.3f, radius * 0.3f}, radius * 0.3f), 0.5f);
}

void Pouch(ComicArt& art) {
    art.Shape(RasterShape::Ellipse({64.0f, 80.0f}, {38.0f, 34.0f}), Leather);
    art.Shape(RasterShape::Polygon({{46.0f, 50.0f}, {82.0f, 50.0f}, {92.0f, 30.0f}, {36.0f, 30.0f}}), Leather);
    // Drawn after belly and neck to hide the seam where they meet.
    art.Line({{44.0f, 50.0f}, {84.0f, 50.0f}}, 6.0f, DarkLeather);
    Coin(art, {64.0f, 84.0f}, 14.0f);
}

// The pocket is centred on (64, 83), and callers place their own details by that point, so moving
// it means moving those too.
void Pack(ComicArt& art, const Color& body, const Color& pocket) {
    art.Shape(Box(28.0f, 20.0f, 72.0f, 94.0f, 20.0f), body);
    art.Shape(Box(38.0f, 64.0f, 52.0f, 38.0f, 10.0f), pocket);
    art.Line({{40.0f, 20.0f}, {40.0f, 10.0f}, {88.0f, 10.0f}, {88.0f, 20.0f}}, 6.0f, DarkLeather);
    art.Highlight(Box(36.0f, 28.0f, 10.0f, 30.0f, 5.0f));
}

void Backpack(ComicArt& art) {
    Pack(art, Canvas, Color{0.3f, 0.43f, 0.26f, 1.0f});
    art.Shape(Box(58.0f, 70.0f, 12.0f, 8.0f, 3.0f), Gold);
}

void QuickDump(ComicArt& art) {
    art.Shape(RasterShape::Polygon({{20.0f, 30.0f}, {88.0f, 18.0f}, {96.0f, 70.0f}, {34.0f, 82.0f}}), Red);
    art.Line({{24.0f, 32.0f}, {90.0f, 20.0f}}, 5.0f, DarkSteel);
    for (int i = 0; i < 4; ++i) {
        // The remainder shifts every second coin by 6, so the four fall in a zigzag: (92, 86),
        // (98, 97), (92, 108), (98, 119).
        Coin(art, {92.0f + 6.0f * static_cast<float>(i % 2), 86.0f + 11.0f * static_cast<float>(i)}, 7.0f);
    }
}

void HopperPack(ComicArt& art) {
    Pack(art, Steel, DarkSteel);
    // Comes after the pack so that the funnel covers most of the strap and the top edge of the
    // body.
    art.Shape(RasterShape::Polygon({{30.0f, 4.0f}, {98.0f, 4.0f}, {76.0f, 30.0f}, {52.0f, 30.0f}}), Copper);
}

// The collar is centred on (64, 64), the point that the turbine and the gravity sphere use as
// their own centre.
void Coupler(ComicArt& art, const Color& collar) {
    art.Shape(Box(8.0f, 50.0f, 112.0f, 28.0f, 8.0f), Steel);
    art.Shape(Box(44.0f, 38.0f, 40.0f, 52.0f, 10.0f), collar);
    art.Highlight(Box(14.0f, 54.0f, 100.0f, 5.0f, 2.5f));
}

void PressureCoupler(ComicArt& art) {
    Coupler(art, Copper);
    // Reaches down to y = 48 and so overlaps the collar, which begins at 38; the dial looks
    // mounted on it.
    art.Shape(RasterShape::Circle({64.0f, 28.0f}, 20.0f), Color{0.96f, 0.93f, 0.84f, 1.0f});
    art.Line({{64.0f, 30.0f}, {74.0f, 20.0f}}, 3.0f, Red);
}

void HaulFrame(ComicArt& art) {
    art.Line({{30.0f, 116.0f}, {46.0f, 12.0f}, {82.0f, 12.0f}, {98.0f, 116.0f}}, 8.0f, Steel);
    art.Shape(Box(36.0f, 44.0f, 56.0f, 46.0f, 6.0f), Leather);
    art.Line({{36.0f, 67.0f}, {92.0f, 67.0f}}, 4.0f, DarkLeather);
}

void TurbineCoupler(ComicArt& art) {
    Coupler(art, DarkSteel);
    const Vector2 hub{64.0f, 64.0f};
    // Four triangles a quarter turn apart, each from the hub to a tip at 26 and a shorter corner
    // at 22, 0.7 radians further on. The first tip, tilted by 0.4, lands near (88, 74). The hub
    // disc is drawn last to hide where they meet.
    for (int blade = 0; blade < 4; ++blade) {
        const float angle = Pi * 0.5f * static_cast<float>(blade) + 0.4f;
        const Vector2 tip = hub + 26.0f * Vector2{std::cos(angle), std::sin(angle)};
        const Vector2 side = hub + 22.0f * Vector2{std::cos(angle + 0.7f), std::sin(angle + 0.7f)};
        art.Shape(RasterShape::Polygon({hub, tip, side}), Sky);
    }
    art.Shape(RasterShape::Circle(hub, 7.0f), Gold);
}

void CargoHarness(ComicArt& art) {
    art.Line({{26.0f, 14.0f}, {102.0f, 114.0f}}, 14.0f, Leather);
    art.Line({{102.0f, 14.0f}, {26.0f, 114.0f}}, 14.0f, Leather);
    // The buckle is centred where the two straps cross and hides the crossing.
    art.Shape(Box(46.0f, 46.0f, 36.0f, 36.0f, 8.0f), Gold);
    art.Shape(Box(56.0f, 56.0f, 16.0f, 16.0f, 4.0f), DarkLeather);
}

void HydraulicCoupler(ComicArt& art) {
    art.Shape(Box(16.0f, 44.0f, 62.0f, 40.0f, 8.0f), Red);
    art.Shape(Box(76.0f, 56.0f, 40.0f, 16.0f, 6.0f), Steel);
    // The pipe starts on the top edge of the body at y = 44 and ends on the top of the rod at 56.
    art.Line({{36.0f, 44.0f}, {36.0f, 22.0f}, {100.0f, 22.0f}, {100.0f, 56.0f}}, 7.0f, DarkSteel);
    art.Highlight(Box(22.0f, 50.0f, 48.0f, 6.0f, 3.0f));
}

void VaultPack(ComicArt& art) {
    Pack(art, DarkSteel, Steel);
    // Uses the centre of the pocket from Pack, with the two bars crossing at the same point.
    art.Shape(RasterShape::Circle({64.0f, 83.0f}, 14.0f), Gold);
    art.Line({{56.0f, 83.0f}, {72.0f, 83.0f}}, 3.0f, DarkSteel);
    art.Line({{64.0f, 75.0f}, {64.0f, 91.0f}}, 3.0f, DarkSteel);
}

void GravityCoupler(ComicArt& art) {
    Coupler(art, DarkSteel);
    art.Shape(RasterShape::Circle({64.0f, 64.0f}, 20.0f), Violet);
    art.Highlight(RasterShape::Circle({58.0f, 58.0f}, 7.0f), 0.5f);
}

// The sole ends at y = 84, and whatever a caller fixes underneath starts at 90.
void Boot(ComicArt& art, const Color& color) {
    art.Shape(RasterShape::Polygon(
                  {{34.0f, 12.0f}, {66.0f, 12.0f}, {68.0f, 58.0f}, {106.0f, 66.0f}, {108.0f, 84.0f}, {30.0f, 84.0f}}),
              color);
    art.Highlight(Box(40.0f, 18.0f, 8.0f, 40.0f, 4.0f));
}

void SpringBoots(ComicArt& art) {
    Boot(art, Red);
    std::vector<Vector2> spring;
    // Seven points swing between x = 50 and 86 while y goes from 90 to 120 in steps of 5, which
    // reads as a coil.
    for (int i = 0; i <= 6; ++i) {
        spring.push_back({i % 2 == 0 ? 50.0f : 86.0f, 90.0f + 5.0f * static_cast<float>(i)});
    }
    art.Line(spring, 5.0f, Steel);
}

void MagneticBoots(ComicArt& art) {
    Boot(art, DarkSteel);
    art.Shape(Box(28.0f, 90.0f, 82.0f, 16.0f, 4.0f), Red);
    // The steel ends lie over the red bar and cover its first and last 14 pixels.
    art.Shape(Box(28.0f, 90.0f, 14.0f, 16.0f, 4.0f), Steel);
    art.Shape(Box(96.0f, 90.0f, 14.0f, 16.0f, 4.0f), Steel);
}

void SprintSoles(ComicArt& art) {
    art.Shape(RasterShape::Polygon({{34.0f, 74.0f}, {104.0f, 64.0f}, {116.0f, 84.0f}, {40.0f, 96.0f}}), Sky);
    // Shares the edge from (40, 96) to (116, 84) with the sole above, so a change to one needs the
    // same change in the other.
    art.Shape(RasterShape::Polygon({{40.0f, 96.0f}, {116.0f, 84.0f}, {116.0f, 94.0f}, {42.0f, 106.0f}}), DarkSteel);
    for (float y : {48.0f, 66.0f, 84.0f}) {
        art.Line({{6.0f, y}, {26.0f, y - 3.0f}}, 5.0f, Gold);
    }
}

void DoubleJumpJets(ComicArt& art) {
    for (float x : {24.0f, 70.0f}) {
        // The flame goes first so that the rims of casing and nozzle lie over its upper edge. The
        // two jets start at 24 and 70, mirrored about x = 64.
        art.Shape(RasterShape::Polygon({{x + 4.0f, 96.0f}, {x + 30.0f, 96.0f}, {x + 17.0f, 124.0f}}), Flame);
        art.Shape(Box(x, 22.0f, 34.0f, 74.0f, 14.0f), Steel);
        art.Shape(Box(x + 4.0f, 84.0f, 26.0f, 12.0f, 4.0f), DarkSteel);
        art.Highlight(Box(x + 6.0f, 30.0f, 7.0f, 40.0f, 3.5f));
    }
}

void HoverRig(ComicArt& art) {
    // A translucent glow without a rim, painted before the board so that it stays behind it.
    art.Flat(RasterShape::Ellipse({64.0f, 100.0f}, {48.0f, 16.0f}), Sky, 0.45f);
    art.Shape(RasterShape::Ellipse({64.0f, 70.0f}, {56.0f, 20.0f}), Steel);
    art.Shape(RasterShape::Ellipse({64.0f, 62.0f}, {30.0f, 12.0f}), Sky);
    for (float x : {26.0f, 64.0f, 102.0f}) {
        art.Shape(RasterShape::Circle({x, 80.0f}, 5.0f), Gold);
    }
}

// Built on the first call and kept for the rest of the run, so it does not depend on the order in
// which static objects start. A new picture needs a row here and nothing more to be listed and
// registered. Royal items have no row, because VaultUI draws them from VaultPack and
// GravityCoupler with a crown.
const ArtBook<ItemId>& Book() {
    static const ArtBook<ItemId> book(ItemPictureArt::Size, 5.0f,
                                      {
                                          {ItemId::Pouch, Pouch},
                                          {ItemId::Backpack, Backpack},
                                          {ItemId::QuickDump, QuickDump},
                                          {ItemId::HopperPack, HopperPack},
                                          {ItemId::PressureCoupler, PressureCoupler},
                                          {ItemId::HaulFrame, HaulFrame},
                                          {ItemId::TurbineCoupler, TurbineCoupler},
                                          {ItemId::CargoHarness, CargoHarness},
                                          {ItemId::HydraulicCoupler, HydraulicCoupler},
                                          {ItemId::VaultPack, VaultPack},
                                          {ItemId::GravityCoupler, GravityCoupler},
                                          {ItemId::SpringBoots, SpringBoots},
                                          {ItemId::MagneticBoots, MagneticBoots},
                                          {ItemId::SprintSoles, SprintSoles},
                                          {ItemId::DoubleJumpJets, DoubleJumpJets},
                                          {ItemId::HoverRig, HoverRig},
                                      });
    return book;
}

} // namespace

// The list is taken once from the fixed book, so the returned reference stays valid and follows
// the key order of the map.
const std::vector<ItemId>& ItemPictureArt::Items() {
    static const std::vector<ItemId> items = Book().Keys();
    return items;
}

// Paints a new texture on every call and keeps none, so the caller has to hold on to the result.
// An id without a row gives null.
std::shared_ptr<engine::Texture2D> ItemPictureArt::Paint(ItemId id) {
    return Book().Paint(id);
}

} // namespace velmora
