// Draws fitted German, Russian and Chinese labels through the OpenGL back end in a real window (under Xvfb in CI)
// and checks the screenshot: glyphs in every row, and the shrunk German label inside its rectangle.
#include "presentation/text/LocalizationTestSupport.h"

#include "presentation/text/LocalizedGUI.h"

#include "engine/core/GameObject.h"
#include "engine/gui/GUI.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUIContent;
using engine::gui::GuiSystem;

constexpr float Background = 0.05f;
const Color Cream{0.99f, 0.94f, 0.8f, 1.0f};

// The fitted German label's rectangle: far narrower than the text at 30 points.
const Rect FittedRect{60.0f, 60.0f, 260.0f, 44.0f};
const Rect Rows[] = {
    FittedRect, {60.0f, 140.0f, 600.0f, 44.0f}, {60.0f, 220.0f, 600.0f, 44.0f}, {60.0f, 300.0f, 600.0f, 44.0f}};

class LabelScreen : public engine::Component {
public:
    LabelScreen() {
        _style.font = engine::Resources::Load<engine::gui::Font>("UI/Fonts/Rajdhani-SemiBold");
        _style.fontSize = 30;
        _style.normal.textColor = Cream;
        _style.alignment = engine::gui::TextAnchor::MiddleLeft;
    }

    void OnGUI() override {
        LocalizedGUI::Label(Rows[0], "Royal Satchel", _style);
        LocalizedGUI::Label(Rows[1], "Learned", _style);
        LocalizedGUI::Label(Rows[2], GUIContent("Королевская сума"), _style);
        LocalizedGUI::Label(Rows[3], GUIContent("皇家挎包 · 已学会"), _style);
    }

    engine::gui::GUIStyle _style;
};

class LocalizedTextScreenshotTest : public LocalizationTest {
protected:
    void TearDown() override {
        engine::SceneManager::Reset();
        GuiSystem::Reset();
        engine::Window::Close();
        LocalizationTest::TearDown();
    }
};

// Pixels of `area` (top-down screen rectangle) near the cream text colour.
int GlyphPixels(const engine::Texture2D& shot, const Rect& area) {
    int count = 0;
    for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y) {
        for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
            const Color pixel = shot.GetPixel(x, shot.Height() - 1 - y);
            count += pixel.r + pixel.g + pixel.b > 1.2f ? 1 : 0;
        }
    }
    return count;
}

TEST_F(LocalizedTextScreenshotTest, AGermanLabelShrinksIntoItsRectangleAndEveryScriptDrawsItsGlyphs) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display; CTest runs it under Xvfb (cmake/run-under-xvfb)";
    }
    ASSERT_TRUE(engine::Window::Open("Velmora text test", 1280, 800));
    ASSERT_TRUE(GuiSystem::Start());
    engine::SceneManager::Reset();
    GameLocalization::SetLanguage("de");
    LabelScreen& screen = engine::GameObject::Create("Labels").AddComponent<LabelScreen>();

    Paint([&] { screen.OnGUI(); });
    const auto texts = Painted(engine::gui::GuiDrawnKind::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "Königliche Umhängetasche");
    EXPECT_LT(texts[0].fontSize, 30.0f) << "shrunk to fit";
    EXPECT_GE(texts[0].fontSize, 12.0f);
    EXPECT_EQ(texts[1].text, "Erlernt");
    EXPECT_EQ(texts[1].fontSize, 30.0f) << "a label that fits keeps its size";
    EXPECT_EQ(texts[2].font, "Oswald-Bold") << "a semi-bold face takes the bold substitute";
    EXPECT_EQ(texts[3].font, "NotoSansSC-Bold");

    engine::Window::Clear(Background, Background, Background);
    GuiSystem::RunGuiPhase();
    const char* artifacts = std::getenv("VELMORA_TEST_ARTIFACTS");
    const std::filesystem::path folder = artifacts != nullptr ? artifacts : std::filesystem::current_path().string();
    const std::filesystem::path file = folder / "localized-text-screen.png";
    ASSERT_TRUE(engine::Window::CaptureScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(bytes));

    for (std::size_t row = 0; row < std::size(Rows); ++row) {
        const Rect& glyphs = texts[row].rect;
        const int lit = GlyphPixels(shot, glyphs);
        EXPECT_GT(lit, static_cast<int>(glyphs.width * glyphs.height * 0.08f)) << texts[row].text;
        EXPECT_LT(lit, static_cast<int>(glyphs.width * glyphs.height * 0.8f)) << texts[row].text << " is a block";
    }
    // The fitted text lies inside its rectangle: its glyphs start inside and nothing is drawn past its right edge.
    EXPECT_GE(texts[0].rect.XMin(), FittedRect.XMin() - 1.0f);
    EXPECT_LE(texts[0].rect.XMax(), FittedRect.XMax() + 1.0f);
    EXPECT_GT(GlyphPixels(shot, FittedRect), 400);
    EXPECT_EQ(GlyphPixels(shot, Rect{FittedRect.XMax() + 2.0f, FittedRect.y, 400.0f, FittedRect.height}), 0);
}

} // namespace
} // namespace velmora::test
