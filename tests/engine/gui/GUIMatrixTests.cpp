/*
 * Checks that a GUI matrix set inside a pass changes both drawing and pointer input. UseCanvas
 * scales a fixed 1120 x 800 layout to the screen, and the tests compare the painted rectangles,
 * which are in screen units, with the canvas numbers times that scale. Pointer events go the other
 * way: they are sent in screen units and read back in canvas units. The screen size is set before
 * the pass, and the matrix is set in the callback ahead of the controls it should affect.
 */
#include "GuiTestSupport.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GUIUtility.h"
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::Rect;
using engine::Vector2;
using engine::gui::Event;
using engine::gui::GUI;
using engine::gui::GuiDrawnKind;

// The heads-up display's virtual canvas: 1120 x 800 scaled uniformly by the smaller ratio.
float CanvasScale(float width, float height) {
    // The smaller ratio keeps the whole canvas visible: 1920 x 1080 gives 1.714 and 1.35, so 1.35
    // is used. The floor of 0.01 keeps the scale above zero for an empty screen, as a zero scale
    // could not be inverted to map the pointer back.
    return std::max(0.01f, std::min(width / 1120.0f, height / 800.0f));
}

void UseCanvas(float width, float height) {
    const float scale = CanvasScale(width, height);
    // Depth stays at 1. There is no translation, so the canvas sits at the top left and any spare
    // room is on the right or at the bottom.
    GUI::setMatrix(glm::scale(engine::Matrix4x4{1.0f}, engine::Vector3{scale, scale, 1.0f}));
}

// A screen size with the scale and the canvas rectangle expected for it.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    float scale;
    Rect canvas; // the whole 1120 x 800 canvas on screen
};

class CanvasMatrix : public velmora::test::GuiTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CanvasMatrix, MapsTheLayoutOntoTheScreen) {
    const ScreenCase& screen = GetParam();
    SetScreen(screen.width, screen.height);
    EXPECT_FLOAT_EQ(CanvasScale(static_cast<float>(screen.width), static_cast<float>(screen.height)), screen.scale);
    Paint([&] {
        UseCanvas(static_cast<float>(screen.width), static_cast<float>(screen.height));
        GUI::DrawTexture(Rect{0.0f, 0.0f, 1120.0f, 800.0f}, engine::Texture2D::White());
        // Starts at the canvas centre, which shows that positions are scaled as well as sizes: at
        // 1.35 it lands at (756, 540) and measures 135 x 67.5.
        GUI::DrawTexture(Rect{560.0f, 400.0f, 100.0f, 50.0f}, engine::Texture2D::White());
    });
    const auto marks = Painted(GuiDrawnKind::Texture);
    ASSERT_EQ(marks.size(), 2u);
    velmora::test::ExpectRectNear(marks[0].rect, screen.canvas, 1e-2f);
    velmora::test::ExpectRectNear(
        marks[1].rect, Rect{560.0f * screen.scale, 400.0f * screen.scale, 100.0f * screen.scale, 50.0f * screen.scale},
        1e-2f);
}

// FullHd is limited by its height and leaves 1920 - 1512 = 408 units free on the right. Svga is
// limited by its width (0.714 against 0.75) and leaves about 29 free at the bottom. DoubleDensity
// has the canvas's own proportions and fills the screen.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasMatrix,
                         ::testing::Values(ScreenCase{"FullHd", 1920, 1080, 1.35f, Rect{0.0f, 0.0f, 1512.0f, 1080.0f}},
                                           ScreenCase{"Svga", 800, 600, 800.0f / 1120.0f,
                                                      Rect{0.0f, 0.0f, 800.0f, 800.0f * 800.0f / 1120.0f}},
                                           ScreenCase{"DoubleDensity", 2240, 1600, 2.0f,
                                                      Rect{0.0f, 0.0f, 2240.0f, 1600.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on the parameterised fixture has no ScreenCase, so GetParam() must not be called
// here or in the tests below; they give the screen size themselves.
TEST_F(CanvasMatrix, TheWiderScreenWidensTheCanvasTo1422UnitsAcross) {
    SetScreen(1920, 1080);
    const float scale = CanvasScale(1920.0f, 1080.0f);
    // Dividing the screen width by the scale gives the canvas units that reach the right edge:
    // 1920 / 1.35 = 1422.2, against a height of 1080 / 1.35 = 800.
    const float uiWidth = 1920.0f / scale;
    EXPECT_NEAR(uiWidth, 1422.2f, 0.05f);
    Paint([&] {
        UseCanvas(1920.0f, 1080.0f);
        GUI::DrawTexture(Rect{0.0f, 0.0f, uiWidth, 800.0f}, engine::Texture2D::White());
    });
    velmora::test::ExpectRectNear(Painted(GuiDrawnKind::Texture).front().rect, Rect{0.0f, 0.0f, 1920.0f, 1080.0f},
                                  1e-2f);
}

TEST_F(CanvasMatrix, PointerPositionsReadInCanvasUnits) {
    SetScreen(1920, 1080);
    Vector2 seen{0.0f};
    bool clicked = false;
    auto draw = [&] {
        UseCanvas(1920.0f, 1080.0f);
        // Must be read after UseCanvas, because the position is converted with the matrix in
        // force: 756 / 1.35 = 560 and 540 / 1.35 = 400. The raw x of 756 would miss the button,
        // which ends at 620.
        seen = Event::Current()->MousePosition();
        clicked = GUI::Button(Rect{500.0f, 350.0f, 120.0f, 100.0f}, "Centre") || clicked;
    };
    Pass(Event::MouseDown({756.0f, 540.0f}, 0), draw);
    EXPECT_NEAR(seen.x, 560.0f, 1e-3f);
    EXPECT_NEAR(seen.y, 400.0f, 1e-3f);
    Pass(Event::MouseUp({756.0f, 540.0f}, 0), draw);
    EXPECT_TRUE(clicked);
}

TEST_F(CanvasMatrix, TextIsLaidOutInCanvasUnitsAndDrawnAtScreenSize) {
    SetScreen(1920, 1080);
    engine::gui::GUIStyle style;
    style.font = LoadFont("UI/Fonts/Rajdhani-SemiBold");
    style.fontSize = 19;
    // Measured outside any pass, where no canvas matrix applies, so this size is in canvas units.
    const engine::Vector2 size = style.CalcSize(engine::gui::GUIContent("Banked"));
    Paint([&] {
        UseCanvas(1920.0f, 1080.0f);
        GUI::Label(Rect{100.0f, 100.0f, 300.0f, 40.0f}, engine::gui::GUIContent("Banked"), style);
    });
    const auto text = Painted(GuiDrawnKind::Text).at(0);
    EXPECT_NEAR(text.rect.width, size.x * 1.35f, 1e-2f);
    EXPECT_NEAR(text.rect.height, size.y * 1.35f, 1e-2f);
    // The recorded size stays the style's 19 and the scale shows in the rectangle alone, so
    // wrapping and measuring do not change with the screen.
    EXPECT_FLOAT_EQ(text.fontSize, 19.0f);
}

TEST_F(CanvasMatrix, RotatingAboutAPivotTurnsWhatFollows) {
    Paint([] {
        engine::gui::GUIUtility::RotateAroundPivot(90.0f, Vector2{100.0f, 100.0f});
        // The bar is centred on the pivot's height (98 to 102), so after a quarter turn it is
        // centred on the pivot's x instead.
        GUI::DrawTexture(Rect{100.0f, 98.0f, 50.0f, 4.0f}, engine::Texture2D::White());
    });
    // A bar running right from the pivot now runs down from it (clockwise on screen).
    velmora::test::ExpectRectNear(Painted(GuiDrawnKind::Texture).front().rect, Rect{98.0f, 100.0f, 4.0f, 50.0f}, 1e-3f);
}

} // namespace
