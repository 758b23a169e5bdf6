/*
 * Draws each tool icon with its own small function on a 128-pixel comic canvas and finds that
 * function by icon number. The table in `Book` links numbers to functions, and both public methods
 * read only that table, so a new row there is enough to add an icon. Coordinates are canvas pixels
 * with y down. Parts are painted back to front: a later part covers the loose ends of earlier
 * ones, so the order of calls inside a function matters.
 */
#include "presentation/ui/art/ProficiencyIconArt.h"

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

// Equal red, green and blue keep the greys neutral, so a tint alone decides the hue and these
// three decide only the shade.
constexpr Color Light{0.95f, 0.95f, 0.95f, 1.0f};
constexpr Color Mid{0.68f, 0.68f, 0.68f, 1.0f};
constexpr Color Dark{0.36f, 0.36f, 0.36f, 1.0f};
constexpr float Pi = std::numbers::pi_v<float>;

// Takes x, y, width, height and corner radius; a radius of half the width gives round ends, as
// with the 13-wide fingers and their 6.5.
constexpr auto Box = ComicArt::Box;

// Points along an arc about `centre` from `from` to `to` radians (y down).
std::vector<Vector2> Arc(Vector2 centre, float radius, float from, float to, int steps = 16) {
    std::vector<Vector2> points;
    // The inclusive bound gives steps + 1 points, so both ends of the arc are hit. `steps` must be
    // above zero because it is the divisor. With y down, growing angles turn clockwise on screen:
    // 0 to Pi runs from the right through the bottom to the left.
    for (int i = 0; i <= steps; ++i) {
        const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        points.push_back(centre + radius * Vector2{std::cos(angle), std::sin(angle)});
    }
    return points;
}

void Hands(ComicArt& art) {
    // Fingers start at x 36, 51, 66 and 81, leaving 2 pixels between them; the two outer ones sit
    // 8 lower.
    for (int finger = 0; finger < 4; ++finger) {
        const float x = 36.0f + 15.0f * static_cast<float>(finger);
        art.Shape(Box(x, 22.0f + (finger == 0 || finger == 3 ? 8.0f : 0.0f), 13.0f, 50.0f, 6.5f), Light);
    }
    art.Shape(RasterShape::Polygon({{30.0f, 70.0f}, {14.0f, 52.0f}, {22.0f, 44.0f}, {42.0f, 62.0f}}), Light);
    // The palm comes after the fingers and thumb because it hides their lower ends: the fingers
    // reach down to y 72 or 80, and the palm starts at y 58.
    art.Shape(Box(32.0f, 58.0f, 64.0f, 50.0f, 18.0f), Light);
    art.Highlight(Box(42.0f, 64.0f, 30.0f, 6.0f, 3.0f));
}

void Shovel(ComicArt& art) {
    art.Line({{92.0f, 18.0f}, {56.0f, 70.0f}}, 10.0f, Mid);
    art.Shape(Box(84.0f, 12.0f, 24.0f, 10.0f, 5.0f), Dark);
    art.Shape(RasterShape::Polygon({{50.0f, 58.0f}, {72.0f, 74.0f}, {50.0f, 112.0f}, {18.0f, 104.0f}, {24.0f, 80.0f}}),
              Light);
    art.Highlight(RasterShape::Stroke({{30.0f, 84.0f}, {48.0f, 70.0f}}, 4.0f));
}

// Draws a U open at the top: a half ring through the bottom, then a straight leg and a dark tip on
// each side. Everything scales with `radius` and `width`, so both magnets share it.
void Horseshoe(ComicArt& art, Vector2 centre, float radius, float width) {
    art.Line(Arc(centre, radius, 0.0f, Pi), width, Light);
    for (float side : {-1.0f, 1.0f}) {
        // Centres the leg on the end of the half ring. For the large magnet (centre 64, radius 30,
        // width 22) the legs cover x 23 to 45 and 83 to 105.
        const float x = centre.x + side * radius - width * 0.5f;
        art.Shape(Box(x, centre.y - radius * 0.9f, width, radius * 0.9f, 2.0f), Light);
        // The tip starts 0.6 widths above the leg but is 0.7 widths tall, so it overlaps the leg
        // by a tenth of the width and no gap shows.
        art.Shape(Box(x, centre.y - radius * 0.9f - width * 0.6f, width, width * 0.7f, 2.0f), Dark);
    }
}

void Magnet(ComicArt& art) {
    Horseshoe(art, {64.0f, 64.0f}, 30.0f, 22.0f);
    // Radius 34 lies within the 19 to 41 band of the ring, and 0.3 to 0.7 Pi keeps the glint on
    // its lowest part.
    art.Highlight(RasterShape::Stroke(Arc({64.0f, 64.0f}, 34.0f, 0.3f * Pi, 0.7f * Pi, 6), 3.0f));
}

void Spark(ComicArt& art, Vector2 at, float size) {
    // Four outer points at `size` alternate with inner corners at 0.3 of it, which pulls the sides
    // inward into a four-pointed star. Size 16 puts the inner corners 4.8 pixels from the centre
    // on each axis.
    art.Shape(RasterShape::Polygon({{at.x, at.y - size},
                                    {at.x + size * 0.3f, at.y - size * 0.3f},
                                    {at.x + size, at.y},
                                    {at.x + size * 0.3f, at.y + size * 0.3f},
                                    {at.x, at.y + size},
                                    {at.x - size * 0.3f, at.y + size * 0.3f},
                                    {at.x - size, at.y},
                                    {at.x - size * 0.3f, at.y - size * 0.3f}}),
              Light);
}

void TinyMagnet(ComicArt& art) {
    Horseshoe(art, {54.0f, 74.0f}, 20.0f, 15.0f);
    Spark(art, {96.0f, 34.0f}, 16.0f);
}

void Vacuum(ComicArt& art) {
    // The hose goes first: it starts inside the body and ends inside the nozzle, and both are
    // painted over its ends.
    art.Line({{44.0f, 70.0f}, {40.0f, 96.0f}, {66.0f, 106.0f}, {96.0f, 100.0f}}, 9.0f, Mid);
    art.Shape(Box(20.0f, 22.0f, 50.0f, 56.0f, 14.0f), Light);
    art.Shape(Box(30.0f, 34.0f, 30.0f, 10.0f, 5.0f), Dark);
    art.Shape(RasterShape::Polygon({{92.0f, 92.0f}, {114.0f, 84.0f}, {118.0f, 112.0f}, {94.0f, 108.0f}}), Light);
    art.Highlight(Box(26.0f, 52.0f, 8.0f, 20.0f, 4.0f));
}

void PocketBank(ComicArt& art) {
    art.Shape(Box(22.0f, 34.0f, 84.0f, 70.0f, 12.0f), Light);
    art.Shape(Box(48.0f, 44.0f, 32.0f, 8.0f, 4.0f), Dark);
    art.Shape(RasterShape::Circle({64.0f, 76.0f}, 16.0f), Mid);
    art.Line({{64.0f, 66.0f}, {64.0f, 86.0f}}, 4.0f, Dark);
    art.Shape(RasterShape::Ellipse({64.0f, 22.0f}, {16.0f, 8.0f}), Light);
    art.Highlight(Box(30.0f, 40.0f, 10.0f, 30.0f, 5.0f));
}

void GoldWinch(ComicArt& art) {
    art.Shape(Box(24.0f, 16.0f, 80.0f, 36.0f, 12.0f), Light);
    for (float x : {40.0f, 56.0f, 72.0f, 88.0f}) {
        art.Flat(RasterShape::Stroke({{x, 20.0f}, {x, 48.0f}}, 3.0f), Mid);
    }
    art.Line({{64.0f, 52.0f}, {64.0f, 84.0f}}, 5.0f, Mid);
    // The hook starts at the top of its circle, at y 80, where the cable ending at y 84 overlaps
    // it. It then turns clockwise to just past the left side, which leaves the opening at the
    // upper left.
    art.Line(Arc({64.0f, 94.0f}, 14.0f, -0.5f * Pi, 1.1f * Pi, 14), 8.0f, Light);
    art.Highlight(Box(32.0f, 22.0f, 60.0f, 5.0f, 2.5f));
}

void Singularity(ComicArt& art) {
    const Vector2 centre{64.0f, 64.0f};
    art.Shape(RasterShape::Ellipse(centre, {54.0f, 22.0f}), Mid);
    art.Flat(RasterShape::Ellipse(centre, {40.0f, 14.0f}), Light);
    // The disc's radius equals the outer ellipse's half height, 22, so it spans the ring from top
    // to bottom and leaves the ring showing only at the left and right.
    art.Shape(RasterShape::Circle(centre, 22.0f), Dark);
    art.Flat(RasterShape::Circle(centre, 14.0f), ComicArt::Ink);
    art.Highlight(RasterShape::Ellipse({46.0f, 56.0f}, {10.0f, 3.0f}));
}

void CoinRake(ComicArt& art) {
    art.Line({{64.0f, 14.0f}, {64.0f, 70.0f}}, 9.0f, Mid);
    art.Shape(Box(18.0f, 68.0f, 92.0f, 14.0f, 5.0f), Light);
    for (int tine = 0; tine < 6; ++tine) {
        const float x = 24.0f + 16.0f * static_cast<float>(tine);
        // Tines begin at y 80, 2 pixels above the bar's lower edge at 82, so they join it without
        // a seam.
        art.Shape(Box(x, 80.0f, 8.0f, 28.0f, 3.5f), Light);
    }
    art.Highlight(Box(24.0f, 71.0f, 60.0f, 4.0f, 2.0f));
}

void Railgun(ComicArt& art) {
    art.Shape(Box(10.0f, 50.0f, 108.0f, 12.0f, 4.0f), Light);
    art.Shape(Box(10.0f, 68.0f, 108.0f, 12.0f, 4.0f), Light);
    for (float x : {34.0f, 58.0f, 82.0f}) {
        // Each coil runs from y 40 to 90 and so wraps both rails, which together cover y 50 to 80.
        art.Shape(Box(x, 40.0f, 12.0f, 50.0f, 5.0f), Mid);
    }
    art.Shape(RasterShape::Ellipse({116.0f, 65.0f}, {8.0f, 12.0f}), Light);
}

void DrillVac(ComicArt& art) {
    art.Shape(Box(14.0f, 40.0f, 46.0f, 48.0f, 12.0f), Light);
    art.Shape(RasterShape::Polygon({{58.0f, 44.0f}, {118.0f, 64.0f}, {58.0f, 84.0f}}), Mid);
    for (float x : {72.0f, 88.0f, 104.0f}) {
        // Half the cone's height at x: the cone is 20 at its base, x 58, and shrinks to 0 at its
        // point, x 118. At x 88 that is 20 * 30 / 60 = 10, so the groove runs from (83, 54) to
        // (93, 74), and the 5-pixel lean makes it look like a thread.
        const float half = 20.0f * (118.0f - x) / 60.0f;
        art.Flat(RasterShape::Stroke({{x - 5.0f, 64.0f - half}, {x + 5.0f, 64.0f + half}}, 3.0f), Dark);
    }
    art.Highlight(Box(20.0f, 46.0f, 8.0f, 26.0f, 4.0f));
}

void Grenade(ComicArt& art) {
    art.Shape(RasterShape::Ellipse({60.0f, 76.0f}, {36.0f, 40.0f}), Light);
    art.Flat(RasterShape::Stroke({{28.0f, 76.0f}, {92.0f, 76.0f}}, 3.0f), Mid);
    art.Shape(Box(46.0f, 26.0f, 28.0f, 16.0f, 4.0f), Mid);
    art.Line({{72.0f, 30.0f}, {100.0f, 40.0f}, {96.0f, 70.0f}}, 7.0f, Dark);
    // A full turn makes the first and last points meet, which closes the pin's ring.
    art.Line(Arc({44.0f, 24.0f}, 10.0f, 0.0f, 2.0f * Pi, 18), 4.0f, Light);
    art.Highlight(RasterShape::Ellipse({44.0f, 62.0f}, {9.0f, 14.0f}));
}

void Shotgun(ComicArt& art) {
    art.Shape(Box(30.0f, 40.0f, 76.0f, 12.0f, 4.0f), Light);
    art.Shape(Box(30.0f, 54.0f, 76.0f, 12.0f, 4.0f), Light);
    art.Shape(RasterShape::Polygon({{34.0f, 40.0f}, {6.0f, 62.0f}, {12.0f, 84.0f}, {40.0f, 66.0f}}), Mid);
    for (float dy : {-22.0f, 0.0f, 22.0f}) {
        // The middle pellet sits at y 53, halfway between the two barrels, with the others 22
        // above and below.
        art.Shape(RasterShape::Circle({116.0f, 53.0f + dy}, 6.0f), Light);
    }
}

void TeslaFork(ComicArt& art) {
    art.Line({{64.0f, 118.0f}, {64.0f, 64.0f}}, 10.0f, Mid);
    // One line goes down a prong, across and up the other, so the fork has no joints; its crossbar
    // covers the end of the handle.
    art.Line({{38.0f, 18.0f}, {38.0f, 60.0f}, {90.0f, 60.0f}, {90.0f, 18.0f}}, 10.0f, Light);
    art.Shape(RasterShape::Polygon(
                  {{70.0f, 10.0f}, {52.0f, 40.0f}, {64.0f, 40.0f}, {56.0f, 58.0f}, {78.0f, 30.0f}, {66.0f, 30.0f}}),
              Light);
}

void Thumper(ComicArt& art) {
    art.Shape(Box(18.0f, 96.0f, 92.0f, 16.0f, 5.0f), Mid);
    art.Shape(Box(52.0f, 14.0f, 24.0f, 46.0f, 6.0f), Light);
    art.Shape(Box(34.0f, 58.0f, 60.0f, 28.0f, 8.0f), Light);
    // Mirrors the shock marks about x 64: the lower ones run from x 16 to 6 and from 112 to 122.
    for (float side : {-1.0f, 1.0f}) {
        art.Line({{64.0f + side * 48.0f, 90.0f}, {64.0f + side * 58.0f, 80.0f}}, 5.0f, Light);
        art.Line({{64.0f + side * 46.0f, 76.0f}, {64.0f + side * 52.0f, 66.0f}}, 5.0f, Light);
    }
    art.Highlight(Box(58.0f, 18.0f, 6.0f, 36.0f, 3.0f));
}

void RecallCoil(ComicArt& art) {
    std::vector<Vector2> spring;
    for (int i = 0; i <= 8; ++i) {
        // Nine points from x 22 to 102 alternate between y 90 and 58; the even count of segments
        // makes the spring start and end low.
        spring.push_back({22.0f + 10.0f * static_cast<float>(i), i % 2 == 0 ? 90.0f : 58.0f});
    }
    art.Line(spring, 8.0f, Light);
    // Passes over the top of its circle and ends near (98, 41), inside the arrowhead drawn next.
    art.Line(Arc({70.0f, 50.0f}, 30.0f, 1.05f * Pi, 1.9f * Pi, 12), 8.0f, Mid);
    art.Shape(RasterShape::Polygon({{92.0f, 20.0f}, {112.0f, 42.0f}, {86.0f, 46.0f}}), Mid);
}

void PrismRail(ComicArt& art) {
    art.Line({{8.0f, 84.0f}, {46.0f, 70.0f}}, 6.0f, Mid);
    art.Shape(RasterShape::Polygon({{64.0f, 24.0f}, {98.0f, 96.0f}, {30.0f, 96.0f}}), Light);
    // Shares the apex and base line of the prism, so it reads as a shaded facet.
    art.Flat(RasterShape::Polygon({{64.0f, 24.0f}, {74.0f, 96.0f}, {64.0f, 96.0f}}), Mid);
    for (float dy : {-18.0f, 0.0f, 18.0f}) {
        // The rays leave from one point just inside the prism's right face and fan out to y 50, 68
        // and 86.
        art.Line({{84.0f, 68.0f}, {120.0f, 68.0f + dy}}, 5.0f, Light);
    }
}

void GravityAnchor(ComicArt& art) {
    art.Line(Arc({64.0f, 22.0f}, 10.0f, 0.0f, 2.0f * Pi, 18), 6.0f, Light);
    art.Line({{64.0f, 32.0f}, {64.0f, 106.0f}}, 10.0f, Light);
    art.Line({{44.0f, 46.0f}, {84.0f, 46.0f}}, 8.0f, Light);
    art.Line(Arc({64.0f, 70.0f}, 38.0f, 0.1f * Pi, 0.9f * Pi, 16), 9.0f, Light);
    for (float side : {-1.0f, 1.0f}) {
        // The cosine finds where the arc above ends, at x 27.9 and 100.1, so the flukes sit on its
        // tips. If the arc's radius or angles change, this line must follow.
        const float x = 64.0f + side * 38.0f * std::cos(0.1f * Pi);
        art.Shape(RasterShape::Polygon({{x - 10.0f * side, 74.0f}, {x + 8.0f * side, 68.0f}, {x + 2.0f * side, 90.0f}}),
                  Mid);
    }
}

const ArtBook<int>& Book() {
    // Built on the first call and kept for the rest of the program. The keys are the numbers in
    // the icon names, so changing one changes which icon name has a picture.
    static const ArtBook<int> book(ProficiencyIconArt::Size, 5.0f,
                                   {
                                       {30001, Hands},
                                       {1400, Shovel},
                                       {1500, Magnet},
                                       {1611, Vacuum},
                                       {1511, TinyMagnet},
                                       {1222, PocketBank},
                                       {1528, GoldWinch},
                                       {1328, Singularity},
                                       {1402, CoinRake},
                                       {1518, Railgun},
                                       {1403, DrillVac},
                                       {1428, Grenade},
                                       {1424, Shotgun},
                                       {1507, TeslaFork},
                                       {1408, Thumper},
                                       {1523, RecallCoil},
                                       {1311, PrismRail},
                                       {1508, GravityAnchor},
                                   });
    return book;
}

} // namespace

const std::vector<int>& ProficiencyIconArt::Symbols() {
    // Copied from the table once, so the returned reference stays valid between calls.
    static const std::vector<int> symbols = Book().Keys();
    return symbols;
}

std::shared_ptr<engine::Texture2D> ProficiencyIconArt::Paint(int symbol) {
    return Book().Paint(symbol);
}

} // namespace velmora
