/*
 * Paints the menu backdrop from fixed coordinates, back to front on a single ComicArt canvas. Each
 * helper only adds to what is already there, so the order of calls in Paint is the depth order,
 * and the light and the dark edges come last to affect everything. The three coin heaps share one
 * Scatter, whose sequence runs on from heap to heap; changing the number of coins in one heap
 * therefore moves the coins of the heaps after it.
 */
#include "presentation/ui/art/BackdropArt.h"

#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/art/ComicArt.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmora {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::gui::RasterPaint;
using engine::gui::RasterShape;

constexpr float W = static_cast<float>(BackdropArt::Width);
constexpr float H = static_cast<float>(BackdropArt::Height);
// The height where wall meets floor; walls, floor and pillars all take their extent from it.
constexpr float Horizon = 760.0f;
constexpr Color Gold = VaultTheme::Gold;
constexpr Color GoldShadow = VaultTheme::GoldShadow;
constexpr Color Steel{0.3f, 0.34f, 0.31f, 1.0f};
constexpr Color DarkSteel{0.17f, 0.2f, 0.18f, 1.0f};
constexpr Color Mortar{0.06f, 0.075f, 0.068f, 1.0f};

// A small repeatable random source, so the picture is the same on every start.
class Scatter {
public:
    // Steps a linear congruential generator that wraps at 32 bits. The low 8 bits, the least
    // random ones, are dropped; the remaining 24 fit a float exactly, so the result lies in [0, 1)
    // and never reaches 1.
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t _state = 7919u;
};

// Angle 0 points right, and because y grows downward, larger angles turn clockwise on the picture.
Vector2 Around(Vector2 centre, float radius, float angle) {
    return centre + radius * Vector2{std::cos(angle), std::sin(angle)};
}

void Walls(ComicArt& art) {
    art.Flat(RasterShape::RoundedRect(Rect{0.0f, 0.0f, W, Horizon}, 0.0f),
             RasterPaint::Linear({0.0f, 0.0f}, Color{0.17f, 0.21f, 0.2f, 1.0f}, {0.0f, Horizon},
                                 Color{0.1f, 0.12f, 0.11f, 1.0f}));
    // Gives eight rows, at y = 0 to 665, as the ninth would start exactly on the horizon. Odd rows
    // shift by 110, half a stone, so the joints do not line up.
    for (int row = 0; row * 95.0f < Horizon; ++row) {
        const float y = 95.0f * static_cast<float>(row);
        art.Flat(RasterShape::Stroke({{0.0f, y}, {W, y}}, 4.0f), Mortar);
        const float offset = row % 2 == 0 ? 0.0f : 110.0f;
        for (float x = offset; x < W; x += 220.0f) {
            art.Flat(RasterShape::Stroke({{x, y}, {x, y + 95.0f}}, 4.0f), Mortar);
        }
    }
}

void Floor(ComicArt& art) {
    art.Flat(RasterShape::RoundedRect(Rect{0.0f, Horizon, W, H - Horizon}, 0.0f),
             RasterPaint::Linear({0.0f, Horizon}, Color{0.16f, 0.14f, 0.1f, 1.0f}, {0.0f, H},
                                 Color{0.07f, 0.06f, 0.05f, 1.0f}));
    // The floor joints aim at a point above the horizon but may only show below it. Here t = 200 /
    // 520, about 0.38, is the share of the way to the foot where a line crosses the horizon, and
    // drawing starts there.
    const Vector2 vanishing{W * 0.5f, 560.0f};
    for (int i = -8; i <= 8; ++i) {
        const Vector2 foot{W * 0.5f + 260.0f * static_cast<float>(i), H};
        const float t = (Horizon - vanishing.y) / (foot.y - vanishing.y);
        art.Flat(RasterShape::Stroke({vanishing + (foot - vanishing) * t, foot}, 3.0f), Mortar, 0.8f);
    }
    // Gaps of 40, 60 and 90 from the horizon down make the rows seem to come nearer.
    for (float y : {800.0f, 860.0f, 950.0f}) {
        art.Flat(RasterShape::Stroke({{0.0f, y}, {W, y}}, 3.0f), Mortar, 0.8f);
    }
    art.Flat(RasterShape::Stroke({{0.0f, Horizon}, {W, Horizon}}, 8.0f), ComicArt::Ink);
}

// Starts above the canvas so that the top rim stays out of sight, and ends at y = 800, 40 below
// the horizon, to stand on the floor.
void Pillar(ComicArt& art, float x) {
    constexpr float Width = 170.0f;
    art.Shape(RasterShape::RoundedRect(Rect{x, -20.0f, Width, Horizon + 60.0f}, 10.0f),
              RasterPaint::Linear({x, 0.0f}, Steel, {x + Width, 0.0f}, DarkSteel));
    art.Highlight(RasterShape::RoundedRect(Rect{x + 22.0f, 0.0f, 16.0f, Horizon}, 8.0f), 0.14f);
    for (float y : {90.0f, Horizon - 30.0f}) {
        art.Shape(RasterShape::RoundedRect(Rect{x - 18.0f, y, Width + 36.0f, 46.0f}, 8.0f), Gold);
        art.Flat(RasterShape::RoundedRect(Rect{x - 18.0f, y + 30.0f, Width + 36.0f, 16.0f}, 6.0f), GoldShadow);
    }
}

// Here y is the bottom edge, and the bar rises 34 above it.
void GoldBar(ComicArt& art, float x, float y) {
    art.Shape(RasterShape::Polygon({{x, y}, {x + 100.0f, y}, {x + 84.0f, y - 34.0f}, {x + 16.0f, y - 34.0f}}), Gold);
    art.Highlight(RasterShape::RoundedRect(Rect{x + 22.0f, y - 28.0f, 52.0f, 7.0f}, 3.0f), 0.4f);
}

// Here y is the top of the board. The lower bars sit 98 apart; the upper two are shifted by half
// of that, 49, to rest over the joints, with their base 6 above the lower tops.
void Shelf(ComicArt& art, float x, float y) {
    constexpr float Width = 300.0f;
    art.Shape(RasterShape::RoundedRect(Rect{x, y, Width, 26.0f}, 4.0f), Color{0.36f, 0.24f, 0.13f, 1.0f});
    for (float bar = 0.0f; bar < 3.0f; ++bar) {
        GoldBar(art, x + 4.0f + bar * 98.0f, y - 5.0f);
    }
    GoldBar(art, x + 53.0f, y - 45.0f);
    GoldBar(art, x + 151.0f, y - 45.0f);
}

void VaultDoor(ComicArt& art) {
    const Vector2 centre{W * 0.5f, 430.0f};
    art.Shape(RasterShape::Circle(centre, 330.0f), DarkSteel);
    const RasterPaint face =
        RasterPaint::Radial(centre - Vector2{80.0f, 90.0f}, 380.0f, Color{0.42f, 0.47f, 0.43f, 1.0f}, Steel);
    art.Shape(RasterShape::Circle(centre, 286.0f), face);
    // The slightly larger ink disc shows as a ring 6 wide around the face drawn over it.
    art.Flat(RasterShape::Circle(centre, 226.0f), ComicArt::Ink, 0.7f);
    art.Flat(RasterShape::Circle(centre, 220.0f), face);
    constexpr int Bolts = 16;
    for (int i = 0; i < Bolts; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / Bolts;
        // Radius 308 is the middle of the dark rim between 286 and 330; the inner bolts at 250 lie
        // outside the ink ring at 226.
        art.Shape(RasterShape::Circle(Around(centre, 308.0f, angle), 11.0f), Gold);
        art.Shape(RasterShape::Circle(Around(centre, 250.0f, angle), 8.0f), DarkSteel);
    }
    // Each pass draws a whole diameter, so three passes at 27, 87 and 147 degrees give six
    // handles. The hub follows, to cover the crossing.
    for (int spoke = 0; spoke < 3; ++spoke) {
        const float angle = std::numbers::pi_v<float> * (0.15f + static_cast<float>(spoke) / 3.0f);
        const Vector2 a = Around(centre, 175.0f, angle);
        const Vector2 b = Around(centre, 175.0f, angle + std::numbers::pi_v<float>);
        art.Line({a, b}, 26.0f, Color{0.5f, 0.54f, 0.5f, 1.0f});
        art.Shape(RasterShape::Circle(a, 24.0f), Gold);
        art.Shape(RasterShape::Circle(b, 24.0f), Gold);
    }
    art.Shape(RasterShape::Circle(centre, 74.0f), Gold);
    art.Flat(RasterShape::Circle(centre + Vector2{0.0f, 10.0f}, 58.0f), GoldShadow);
    art.Flat(RasterShape::Circle(centre, 56.0f), Gold);
    art.Highlight(RasterShape::Ellipse(centre - Vector2{110.0f, 150.0f}, Vector2{90.0f, 40.0f}), 0.12f);
}

// With radii of 330 × 110 the mound sits 60.5 higher and measures about 203 × 68, and 36 coins are
// strewn over both. Every coin takes three numbers from the scatter: across, up and colour.
void CoinHeap(ComicArt& art, Scatter& scatter, Vector2 centre, Vector2 radii) {
    // A wide base and a mound on it, shaded from a lit top down to the floor.
    for (const float rise : {0.0f, 0.55f}) {
        const Vector2 at = centre - Vector2{0.0f, radii.y * rise};
        const Vector2 size = radii * (1.0f - rise * 0.7f);
        art.Shape(RasterShape::Ellipse(at, size),
                  RasterPaint::Linear(at - Vector2{0.0f, size.y}, Gold, at + Vector2{0.0f, size.y}, GoldShadow));
    }
    const int coins = static_cast<int>(radii.x / 9.0f);
    for (int i = 0; i < coins; ++i) {
        const float u = scatter.Next() * 2.0f - 1.0f;
        const float v = scatter.Next();
        // The root follows the outline of an ellipse, so coins near the sides stay low. As u lies
        // in [-1, 1), it never gets a negative value.
        const Vector2 at{centre.x + u * radii.x * 0.85f,
                         centre.y - radii.y * std::sqrt(1.0f - u * u) * (0.2f + 0.75f * v) + radii.y * 0.3f};
        art.Shape(RasterShape::Ellipse(at, Vector2{19.0f, 8.0f}),
                  scatter.Next() < 0.5f ? Gold : Color{1.0f, 0.84f, 0.36f, 1.0f});
    }
    art.Highlight(RasterShape::Ellipse(centre - Vector2{radii.x * 0.3f, radii.y * 0.55f},
                                       Vector2{radii.x * 0.28f, radii.y * 0.14f}),
                  0.3f);
}

void LightAndShade(ComicArt& art) {
    art.Flat(
        RasterShape::Polygon(
            {{W * 0.5f - 140.0f, 0.0f}, {W * 0.5f + 140.0f, 0.0f}, {W * 0.5f + 520.0f, H}, {W * 0.5f - 520.0f, H}}),
        Color{1.0f, 0.92f, 0.65f, 1.0f}, 0.05f);
    // Darkens from a clear centre outwards. The radius of about 1190 lies just beyond the farthest
    // corners, some 1129 away, so the shade deepens right up to them.
    art.Flat(RasterShape::RoundedRect(Rect{0.0f, 0.0f, W, H}, 0.0f),
             RasterPaint::Radial({W * 0.5f, H * 0.45f}, W * 0.62f, Color{0.0f, 0.0f, 0.0f, 0.0f},
                                 Color{0.0f, 0.0f, 0.0f, 0.55f}));
}

} // namespace

// The right pillar and shelves mirror the left ones: a pillar from 150 to 320 matches one from
// 1600 to 1770. The shelves overlap the edge of the door and so must follow it, and the heaps run
// from the farthest to the nearest.
std::shared_ptr<engine::Texture2D> BackdropArt::Paint() {
    ComicArt art(Width, Height, 6.0f);
    Walls(art);
    Floor(art);
    VaultDoor(art);
    Pillar(art, 150.0f);
    Pillar(art, W - 320.0f);
    Shelf(art, 370.0f, 330.0f);
    Shelf(art, 370.0f, 560.0f);
    Shelf(art, W - 670.0f, 330.0f);
    Shelf(art, W - 670.0f, 560.0f);
    Scatter scatter;
    CoinHeap(art, scatter, {520.0f, 900.0f}, {330.0f, 110.0f});
    CoinHeap(art, scatter, {1440.0f, 930.0f}, {360.0f, 120.0f});
    CoinHeap(art, scatter, {960.0f, 1020.0f}, {240.0f, 70.0f});
    LightAndShade(art);
    return art.Texture();
}

} // namespace velmora
