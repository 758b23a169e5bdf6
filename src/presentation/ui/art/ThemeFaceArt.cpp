/*
 * Paints the interface theme's faces by name. `Painters` maps each name to a function that draws
 * one face, most of them through a few shared shapes fed with different colours, so the states of
 * a control differ in shade but not in outline. `Names` lists the map's keys, and `Paint` looks a
 * name up and runs its painter. Nothing is cached here: each `Paint` call draws again, so a caller
 * that needs a face repeatedly should keep the result.
 */
#include "presentation/ui/art/ThemeFaceArt.h"

#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/art/ComicArt.h"

#include "engine/render/Texture2D.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <optional>

namespace velmora {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::gui::RasterPaint;
using engine::gui::RasterShape;

constexpr Color Gold = VaultTheme::Gold;
constexpr Color GoldLight = VaultTheme::GoldLight;
constexpr Color GoldShadow = VaultTheme::GoldShadow;

// A face's flat fill, the darker lip along its bottom and an optional inner rim.
struct FaceColors {
    Color fill;
    // Equal to `fill` on pressed faces, which makes the raised bottom edge disappear.
    Color lip;
    // Strength of the light streak near the top; 0 leaves it out.
    float highlight = 0.35f;
    std::optional<Color> rim = std::nullopt;
};

// A 64 × 64 nine-slice face: the fill inset by 4 with corners of `radius`, so with the 3-texel outline a corner
// reaches at most radius + 4 texels in from each side, and the middle rows and columns are uniform (the lip and
// the highlight lie in the borders).
std::shared_ptr<engine::Texture2D> Face(const FaceColors& colors, float radius) {
    constexpr float Inset = 4.0f;
    // The body ends at y 60 and the fill at 57, which leaves a strip of 3 texels along the bottom.
    constexpr float Bottom = 57.0f;
    ComicArt art(64, 64, 3.0f);
    const Rect body{Inset, Inset, 64.0f - 2.0f * Inset, 64.0f - 2.0f * Inset};
    // Painted over the whole body first; the fill then covers all but the bottom strip.
    art.Shape(RasterShape::RoundedRect(body, radius), colors.lip);
    float inset = 0.0f;
    if (colors.rim) {
        art.Flat(RasterShape::RoundedRect(body, radius), *colors.rim);
        // Moves the fill in on the left, right and top so 2 texels of rim stay visible there; the
        // bottom already shows 3.
        inset = 2.0f;
    }
    // Subtracting the inset from the height keeps the lower edge at 57: without a rim the fill
    // spans y 4 to 57, with one 6 to 57.
    const Rect top{body.x + inset, body.y + inset, body.width - 2.0f * inset, Bottom - body.y - inset};
    // The corner tightens as the fill moves in, so it follows the outer one: radius 8 becomes 7,
    // or 5 with a rim. `radius` must therefore stay above 3 on a rimmed face.
    art.Flat(RasterShape::RoundedRect(top, radius - 1.0f - inset), colors.fill);
    if (colors.highlight > 0.0f) {
        // Covers x 10 to 54 and y 7 to 11. It crosses all the middle columns evenly, so stretching
        // them does not distort it, and it ends above even the 12-texel border of "Panel".
        art.Highlight(RasterShape::RoundedRect(Rect{body.x + 6.0f, body.y + 3.0f, body.width - 12.0f, 4.0f}, 2.0f),
                      colors.highlight);
    }
    return art.Texture();
}

std::shared_ptr<engine::Texture2D> Inset() {
    ComicArt art(64, 64, 3.0f);
    const Rect body{4.0f, 4.0f, 56.0f, 56.0f};
    art.Shape(RasterShape::RoundedRect(body, 8.0f), Color{0.07f, 0.085f, 0.078f, 0.92f});
    // A dark strip at the top and a faint light one at the bottom reverse the shading of `Face`,
    // so the field looks sunken.
    art.Flat(RasterShape::RoundedRect(Rect{body.x, body.y, body.width, 5.0f}, 3.0f), Color{0.02f, 0.025f, 0.02f, 0.8f});
    art.Highlight(
        RasterShape::RoundedRect(Rect{body.x + 6.0f, body.y + body.height - 4.0f, body.width - 12.0f, 2.0f}, 1.0f),
        0.12f);
    return art.Texture();
}

std::shared_ptr<engine::Texture2D> Knob(const Color& fill, const Color& lip) {
    ComicArt art(56, 56, 4.0f);
    const Vector2 centre{28.0f, 28.0f};
    art.Shape(RasterShape::Circle(centre, 21.0f), lip);
    // Smaller and 2.5 higher than the disc below: both tops meet at y 7, while the bottoms lie at
    // 44 and 49, leaving a crescent of lip underneath.
    art.Flat(RasterShape::Circle(centre - Vector2{0.0f, 2.5f}, 18.5f), fill);
    art.Highlight(RasterShape::Ellipse(Vector2{21.0f, 18.0f}, Vector2{7.0f, 4.5f}), 0.5f);
    return art.Texture();
}

std::shared_ptr<engine::Texture2D> ScrollPart(const Color& fill) {
    ComicArt art(14, 32, 1.5f);
    // The 2-texel margin leaves room for the 1.5-texel outline inside the canvas.
    art.Shape(RasterShape::RoundedRect(Rect{2.0f, 2.0f, 10.0f, 28.0f}, 4.0f), fill);
    return art.Texture();
}

// A scalloped gold badge with a keyhole: the stamp of the vault.
std::shared_ptr<engine::Texture2D> Seal() {
    ComicArt art(256, 256, 6.0f);
    const Vector2 centre{128.0f, 128.0f};
    std::vector<Vector2> scallops;
    constexpr int Points = 48;
    for (int i = 0; i < Points; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / Points;
        // Alternating radii over 48 points give 24 teeth, one every 15 degrees.
        const float radius = i % 2 == 0 ? 116.0f : 106.0f;
        scallops.push_back(centre + radius * Vector2{std::cos(angle), std::sin(angle)});
    }
    art.Shape(RasterShape::Polygon(scallops), Gold);
    art.Shape(RasterShape::Circle(centre, 84.0f), GoldShadow);
    // Leaves a dark ring 10 texels wide between the radii 74 and 84.
    art.Flat(RasterShape::Circle(centre, 74.0f), Gold);
    art.Flat(RasterShape::Circle(centre - Vector2{0.0f, 20.0f}, 20.0f), ComicArt::Ink);
    // Starts at the centre of the keyhole's round part, y 108, so the two overlap, and widens from
    // 24 to 44 texels at y 170.
    art.Flat(RasterShape::Polygon({{116.0f, 108.0f}, {140.0f, 108.0f}, {150.0f, 170.0f}, {106.0f, 170.0f}}),
             ComicArt::Ink);
    art.Highlight(RasterShape::Ellipse(Vector2{92.0f, 70.0f}, Vector2{30.0f, 14.0f}), 0.4f);
    return art.Texture();
}

// The gold coin with a rim and a star.
std::shared_ptr<engine::Texture2D> Currency() {
    ComicArt art(128, 128, 5.0f);
    const Vector2 centre{64.0f, 64.0f};
    art.Shape(RasterShape::Circle(centre, 55.0f), GoldShadow);
    // Raising the face by 3 makes the edge look thick from below: 1 texel of shadow shows at the
    // top (y 9 to 10) and 7 at the bottom (y 112 to 119). The later discs and the star use the
    // same offset to stay centred on the face.
    art.Flat(RasterShape::Circle(centre - Vector2{0.0f, 3.0f}, 51.0f), Gold);
    art.Flat(RasterShape::Circle(centre - Vector2{0.0f, 3.0f}, 38.0f), GoldShadow);
    art.Flat(RasterShape::Circle(centre - Vector2{0.0f, 3.0f}, 34.0f), Gold);
    std::vector<Vector2> star;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and advances 36 degrees a step; radii 24 and 10 take turns, giving
        // five points with the first at (64, 37).
        const float angle = -std::numbers::pi_v<float> * 0.5f + std::numbers::pi_v<float> * static_cast<float>(i) / 5;
        const float radius = i % 2 == 0 ? 24.0f : 10.0f;
        star.push_back(centre - Vector2{0.0f, 3.0f} + radius * Vector2{std::cos(angle), std::sin(angle)});
    }
    art.Flat(RasterShape::Polygon(star), GoldLight);
    art.Highlight(RasterShape::Ellipse(Vector2{44.0f, 32.0f}, Vector2{16.0f, 8.0f}), 0.45f);
    return art.Texture();
}

using Painter = std::function<std::shared_ptr<engine::Texture2D>()>;

const std::map<std::string, Painter>& Painters() {
    // Filled once, on first use. The painters run after this function has returned, so they
    // capture the local colours by copy; capturing by reference would leave them dangling.
    static const std::map<std::string, Painter> painters = [] {
        const Color steel{0.33f, 0.37f, 0.34f, 1.0f};
        const Color steelLip{0.2f, 0.23f, 0.21f, 1.0f};
        const Color steelHover{0.42f, 0.47f, 0.43f, 1.0f};
        const Color steelPressed{0.24f, 0.27f, 0.25f, 1.0f};
        const Color goldHover{1.0f, 0.85f, 0.4f, 1.0f};
        const Color goldPressed{0.85f, 0.6f, 0.15f, 1.0f};
        const Color selected{0.2f, 0.36f, 0.3f, 1.0f};
        const Color selectedLip{0.12f, 0.22f, 0.18f, 1.0f};
        const Color hud{0.065f, 0.076f, 0.068f, 0.82f};
        const Color hudLip{0.03f, 0.036f, 0.032f, 0.86f};
        std::map<std::string, Painter> table;
        table["Steel"] = [=] { return Face({steel, steelLip}, 8.0f); };
        table["SteelHover"] = [=] { return Face({steelHover, steelLip, 0.45f}, 8.0f); };
        // The same colour for fill and lip flattens the button, and the weaker highlight adds to
        // the pushed-in look.
        table["SteelPressed"] = [=] { return Face({steelPressed, steelPressed, 0.15f}, 8.0f); };
        table["Gold"] = [=] { return Face({Gold, GoldShadow, 0.45f}, 8.0f); };
        table["GoldHover"] = [=] { return Face({goldHover, GoldShadow, 0.55f}, 8.0f); };
        table["GoldPressed"] = [=] { return Face({goldPressed, goldPressed, 0.2f}, 8.0f); };
        table["Selected"] = [=] { return Face({selected, selectedLip, 0.3f, Gold}, 8.0f); };
        table["SelectedHover"] = [=] {
            return Face({Color{0.25f, 0.43f, 0.36f, 1.0f}, selectedLip, 0.4f, GoldLight}, 8.0f);
        };
        table["SelectedPressed"] = [=] { return Face({selectedLip, selectedLip, 0.15f, Gold}, 8.0f); };
        table["Disabled"] = [] {
            return Face({Color{0.21f, 0.23f, 0.215f, 1.0f}, Color{0.16f, 0.17f, 0.16f, 1.0f}, 0.0f}, 8.0f);
        };
        table["Inset"] = Inset;
        table["Panel"] = [] {
            // Radius 5 keeps the corners within 9 texels, inside the panel's narrower 12-texel
            // border.
            return Face({Color{0.185f, 0.21f, 0.195f, 1.0f}, Color{0.12f, 0.14f, 0.13f, 1.0f}, 0.18f}, 5.0f);
        };
        table["Hud"] = [=] { return Face({hud, hudLip, 0.12f}, 8.0f); };
        table["HudSelected"] = [=] { return Face({hud, hudLip, 0.12f, Gold}, 8.0f); };
        table["Knob"] = [] { return Knob(Gold, GoldShadow); };
        table["KnobHover"] = [] { return Knob(Color{1.0f, 0.86f, 0.45f, 1.0f}, GoldShadow); };
        table["KnobPressed"] = [] { return Knob(Color{0.86f, 0.6f, 0.15f, 1.0f}, GoldShadow); };
        table["ScrollTrack"] = [] { return ScrollPart(Color{0.06f, 0.07f, 0.065f, 1.0f}); };
        table["ScrollThumb"] = [=] { return ScrollPart(steelHover); };
        table["ScrollActive"] = [] { return ScrollPart(Gold); };
        table["Seal"] = Seal;
        table["Currency"] = Currency;
        return table;
    }();
    return painters;
}

} // namespace

const std::vector<std::string>& ThemeFaceArt::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        // The map is sorted, so the names come out in string order, not in the order they were
        // added.
        for (const auto& [name, painter] : Painters()) {
            all.push_back(name);
        }
        return all;
    }();
    return names;
}

std::shared_ptr<engine::Texture2D> ThemeFaceArt::Paint(const std::string& name) {
    // The match is exact, including upper and lower case.
    const auto found = Painters().find(name);
    return found != Painters().end() ? found->second() : nullptr;
}

} // namespace velmora
