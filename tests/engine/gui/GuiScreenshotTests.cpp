// Renders a test screen through the OpenGL back end in a real window (under Xvfb in CI) and checks the screenshot.
#include "GuiTestSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/render/Texture2D.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUI;
using engine::gui::GUIContent;
using engine::gui::GuiDrawnKind;
using engine::gui::GUIStyle;
using engine::gui::GuiSystem;

constexpr float Background = 0.05f;

// A 32 x 32 panel face: a bright 6-texel frame around a dark middle, for nine-slice drawing with border 8.
std::shared_ptr<engine::Texture2D> PanelFace() {
    auto face = std::make_shared<engine::Texture2D>(32, 32, engine::TextureFormat::RGBA32, false);
    std::vector<Color> pixels;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool frame = x < 6 || y < 6 || x >= 26 || y >= 26;
            pixels.push_back(frame ? Color{1.0f, 0.76f, 0.2f, 1.0f} : Color{0.18f, 0.21f, 0.2f, 1.0f});
        }
    }
    face->SetPixels(pixels);
    face->Apply(false);
    return face;
}

class TestScreen : public engine::Component {
public:
    TestScreen() {
        _panel.normal.background = PanelFace();
        _panel.border = engine::gui::RectOffset::All(8);
        const struct {
            const char* font;
            const char* text;
        } samples[] = {{"UI/Fonts/Bangers-Regular", "EMPTY THE VAULT"},
                       {"UI/Fonts/Rajdhani-SemiBold", "Münzen einzahlen – Größe"},
                       {"UI/Fonts/Oswald-Regular", "Опустошите хранилище"},
                       {"UI/Fonts/NotoSansSC-Bold", "清空金库，开始游戏"}};
        for (const auto& sample : samples) {
            GUIStyle style;
            style.font = engine::Resources::Load<engine::gui::Font>(sample.font);
            style.fontSize = 32;
            style.normal.textColor = Color{0.99f, 0.94f, 0.8f, 1.0f};
            _styles.push_back(style);
            _texts.emplace_back(sample.text);
        }
    }

    void OnGUI() override {
        GUI::Box(Rect{40.0f, 40.0f, 700.0f, 420.0f}, GUIContent::None(), _panel);
        for (std::size_t i = 0; i < _texts.size(); ++i) {
            GUI::Label(Rect{70.0f, 70.0f + 60.0f * static_cast<float>(i), 640.0f, 50.0f}, GUIContent(_texts[i]),
                       _styles[i]);
        }
        _volume = GUI::HorizontalSlider(Rect{70.0f, 330.0f, 400.0f, 20.0f}, _volume, 0.0f, 1.0f);
        _scroll = GUI::BeginScrollView(Rect{800.0f, 40.0f, 300.0f, 200.0f}, _scroll, Rect{0.0f, 0.0f, 280.0f, 600.0f});
        for (int row = 0; row < 20; ++row) {
            GUI::Button(Rect{0.0f, 30.0f * static_cast<float>(row), 270.0f, 26.0f},
                        GUIContent(_styles.empty() ? "" : "Row"));
        }
        GUI::EndScrollView();
    }

private:
    GUIStyle _panel;
    std::vector<GUIStyle> _styles;
    std::vector<std::string> _texts;
    float _volume = 0.6f;
    engine::Vector2 _scroll{0.0f, 45.0f};
};

class GuiScreenshotTest : public velmora::test::GuiTest {
protected:
    void TearDown() override {
        engine::SceneManager::Reset();
        GuiSystem::Reset();
        engine::Window::Close();
        GuiTest::TearDown();
    }
};

// Pixels of `area` (top-down screen rectangle) for which `test` holds.
template <class Test> int CountPixels(const engine::Texture2D& shot, const Rect& area, Test test) {
    int count = 0;
    for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y) {
        for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
            count += test(shot.GetPixel(x, shot.Height() - 1 - y)) ? 1 : 0;
        }
    }
    return count;
}

// Differs from the cleared background.
int LitPixels(const engine::Texture2D& shot, const Rect& area) {
    return CountPixels(shot, area, [](const Color& pixel) {
        return std::abs(pixel.r - Background) + std::abs(pixel.g - Background) + std::abs(pixel.b - Background) > 0.3f;
    });
}

// Near the cream text colour, far brighter than the panel behind the texts.
int GlyphPixels(const engine::Texture2D& shot, const Rect& area) {
    return CountPixels(shot, area, [](const Color& pixel) { return pixel.r + pixel.g + pixel.b > 1.8f; });
}

TEST_F(GuiScreenshotTest, ATestScreenInFourLanguagesDrawsItsGlyphsPanelSliderAndScrollView) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display; CTest runs it under Xvfb (cmake/run-under-xvfb)";
    }
    ASSERT_TRUE(engine::Window::Open("Velmora interface test", 1280, 800));
    ASSERT_TRUE(GuiSystem::Start());
    engine::SceneManager::Reset();
    TestScreen& screen = engine::GameObject::Create("Test screen").AddComponent<TestScreen>();

    // What the screen draws, recorded once through the same passes, gives the rectangles to look at.
    Paint([&] { screen.OnGUI(); });
    const auto texts = Painted(GuiDrawnKind::Text);
    ASSERT_EQ(texts.size(), 24u) << "four samples and twenty rows";

    engine::Window::Clear(Background, Background, Background);
    GuiSystem::RunGuiPhase();
    const char* artifacts = std::getenv("VELMORA_TEST_ARTIFACTS");
    const std::filesystem::path folder = artifacts != nullptr ? artifacts : std::filesystem::current_path().string();
    const std::filesystem::path file = folder / "gui-test-screen.png";
    ASSERT_TRUE(engine::Window::CaptureScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    engine::Texture2D shot(1, 1);
    ASSERT_TRUE(shot.LoadImage(bytes));
    ASSERT_EQ(shot.Width(), engine::Window::Width());

    for (std::size_t i = 0; i < 4; ++i) {
        const Rect& glyphs = texts[i].rect;
        const int lit = GlyphPixels(shot, glyphs);
        EXPECT_GT(lit, static_cast<int>(glyphs.width * glyphs.height * 0.08f)) << texts[i].text;
        EXPECT_LT(lit, static_cast<int>(glyphs.width * glyphs.height * 0.8f)) << texts[i].text << " is not a block";
    }
    // The panel's frame is gold, its middle dark; the slider and the scroll view's visible rows are drawn.
    const Color frame = shot.GetPixel(44, shot.Height() - 1 - 250);
    EXPECT_NEAR(frame.r, 1.0f, 0.05f);
    EXPECT_NEAR(frame.g, 0.76f, 0.05f);
    const Color middle = shot.GetPixel(600, shot.Height() - 1 - 420);
    EXPECT_NEAR(middle.r, 0.18f, 0.05f);
    EXPECT_GT(LitPixels(shot, Rect{70.0f, 330.0f, 400.0f, 20.0f}), 400);
    EXPECT_GT(LitPixels(shot, Rect{800.0f, 40.0f, 286.0f, 200.0f}), 2000);
    EXPECT_EQ(LitPixels(shot, Rect{800.0f, 242.0f, 300.0f, 40.0f}), 0) << "rows below the view are clipped";
}

// Xvfb has no window manager, so a full-screen request is usually not carried out by the next frame (on a busy
// machine the X server sometimes resizes the window itself in time): SDL then reports the desktop's size while the
// window keeps its 1024 x 640. The interface lays out for the window it really has, and the window reports full
// screen only once it has the screen's size, so nothing stores a full screen that never happened.
TEST_F(GuiScreenshotTest, AFullScreenRequestTheWindowSystemIgnoresLeavesTheRealWindowSize) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display; CTest runs it under Xvfb (cmake/run-under-xvfb)";
    }
    ASSERT_TRUE(engine::Window::Open("Velmora window test", 1024, 640));
    engine::Window::ToggleFullScreen();
    engine::Window::PollEvents();
    if (engine::Window::Height() == 640) {
        EXPECT_EQ(engine::Window::Width(), 1024);
        EXPECT_NE(engine::Window::Mode(), engine::FullScreenMode::FullScreenWindow);
    } else {
        EXPECT_EQ(engine::Window::Mode(), engine::FullScreenMode::FullScreenWindow)
            << "a window that took the screen's size reports full screen";
    }
    engine::Window::ToggleFullScreen();
    engine::Window::PollEvents();
    EXPECT_EQ(engine::Window::Width(), 1024);
    EXPECT_EQ(engine::Window::Mode(), engine::FullScreenMode::Windowed) << "a second toggle withdraws the request";
}

} // namespace
