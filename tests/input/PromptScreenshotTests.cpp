// Draws the controller hint row and a row of prompts through the OpenGL back end in a real window (under Xvfb in
// CI), once on keyboard and mouse and once for each pad family, and checks every screenshot.
#include "PromptDrawingTestFixture.h"

#include "presentation/PresentationServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "support/ScreenshotCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;

// The channels sum to 0.15, far below the 1.8 that CreamPixels asks for, so bare background never
// counts as cream.
constexpr float Background = 0.05f;
constexpr float GlyphSize = 48.0f;
// The hints lie well below the prompt cells, which end at y = 120 + 48 = 168, so neither row adds
// pixels to the other's counts.
constexpr float HintsY = 300.0f;

// Both rows hold 14 keys. The last cell starts at 40 + 80 * 13 = 1080 and ends at 1128, inside the
// window's width of 1280; a longer row has to keep within that.
const std::vector<std::string> KeyboardRow = {
    "e",          "q",           "space",      "shift", "esc",        "enter",         "navigate",
    "mouse_left", "mouse_right", "tools_next", "1",     "tree_focus", "detail_scroll", "f"};
const std::vector<std::string> PadRow = {
    "submit",   "esc",           "e",     "q", "mouse_left", "mouse_right", "tools_next", "tools_previous",
    "navigate", "detail_scroll", "pause", "f", "quick_buy",  "reset_tree"};

// Drawing and checking share this function, so the pixels are counted exactly where the glyph was
// placed. A step of 80 leaves 32 units between neighbours.
Rect Cell(std::size_t index) {
    return Rect{40.0f + 80.0f * static_cast<float>(index), 120.0f, GlyphSize, GlyphSize};
}

class PromptScreen : public engine::Component {
public:
    void OnGUI() override {
        // The test picks its row by whether it connected a pad. Both choices must agree, or the
        // cells would be checked against the wrong keys.
        const std::vector<std::string>& row = GameInput::UsesController() ? PadRow : KeyboardRow;
        for (std::size_t i = 0; i < row.size(); ++i) {
            InputPrompts::Draw(Cell(i), row[i]);
        }
        InputPrompts::MenuHints(40.0f, HintsY, true);
    }
};

class PromptScreenshotTest : public PromptDrawingTest {
protected:
    // This also runs when the test is skipped before the window opens, so these calls have to cope
    // with nothing having been started.
    void TearDown() override {
        engine::SceneManager::Reset();
        engine::gui::GuiSystem::Reset();
        engine::Window::Close();
        PromptDrawingTest::TearDown();
    }

    // The clear comes first to wipe the previous mode's picture, and the capture comes last, once
    // the GUI phase has drawn the prompts.
    static std::unique_ptr<engine::Texture2D> Shoot(const std::string& name) {
        engine::Window::Clear(Background, Background, Background);
        engine::gui::GuiSystem::RunGuiPhase();
        return CaptureWindow("input-prompts-" + name + ".png");
    }
};

// Pixels of `area` (top-down screen rectangle) for which `test` holds.
template <class Test> int CountPixels(const engine::Texture2D& shot, const Rect& area, Test test) {
    int count = 0;
    for (int y = static_cast<int>(area.YMin()); y < static_cast<int>(area.YMax()); ++y) {
        for (int x = static_cast<int>(area.XMin()); x < static_cast<int>(area.XMax()); ++x) {
            // The area counts rows from the top and the texture from the bottom. In a shot 800
            // high, screen row 120 is texture row 679.
            count += test(shot.GetPixel(x, shot.Height() - 1 - y)) ? 1 : 0;
        }
    }
    return count;
}

int CreamPixels(const engine::Texture2D& shot, const Rect& area) {
    // Bright means an average above 0.6 per channel, and red at least equal to blue leaves out
    // bluish tones.
    return CountPixels(shot, area, [](const Color& p) { return p.r + p.g + p.b > 1.8f && p.r >= p.b; });
}

int InkPixels(const engine::Texture2D& shot, const Rect& area) {
    return CountPixels(shot, area, [](const Color& p) { return p.r + p.g + p.b < 0.45f; });
}

struct Mode {
    const char* name;
    const char* layout; // null: keyboard and mouse
    const char* product;
};

TEST_F(PromptScreenshotTest, HintsAndPromptsDrawEveryGlyphOnKeyboardAndEveryPadFamily) {
    if (std::getenv("DISPLAY") == nullptr) {
        GTEST_SKIP() << "needs a display; CTest runs it under Xvfb (cmake/run-under-xvfb)";
    }
    ASSERT_TRUE(engine::Window::Open("Velmora prompt test", 1280, 800));
    ASSERT_TRUE(engine::gui::GuiSystem::Start());
    engine::SceneManager::Reset();
    engine::GameObject::Create("Prompts").AddComponent<PromptScreen>();

    // Keyboard comes first, before any pad has been connected.
    const Mode modes[] = {{"keyboard", nullptr, ""},
                          {"xbox", "XboxGamepad", "Xbox Wireless Controller"},
                          {"playstation", "DualSenseGamepad", "DualSense Wireless Controller"},
                          {"switch", "SwitchProController", "Pro Controller"},
                          {"generic", "Gamepad", "Arcade Stick"}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        // The pad must be connected before Shoot, because OnGUI chooses its row while the picture
        // is drawn.
        engine::InputDevice* pad = mode.layout != nullptr ? &UsePad(mode.layout, mode.product) : nullptr;
        const std::unique_ptr<engine::Texture2D> picture = Shoot(mode.name);
        const engine::Texture2D& shot = *picture;
        // The cells are given in window units and used as pixel positions, which holds only if the
        // shot is as wide as the window.
        ASSERT_EQ(shot.Width(), engine::Window::Width());
        const std::vector<std::string>& row = pad != nullptr ? PadRow : KeyboardRow;
        for (std::size_t i = 0; i < row.size(); ++i) {
            SCOPED_TRACE(row[i]);
            ASSERT_TRUE(InputPrompts::ResourcePath(row[i]).has_value());
            const int cream = CreamPixels(shot, Cell(i));
            // The limit is 48 * 48 * 0.15 = 345.6, cut to 345 pixels of a cell's 2304.
            EXPECT_GT(cream, static_cast<int>(GlyphSize * GlyphSize * 0.15f)) << "the glyph is drawn";
            EXPECT_GT(InkPixels(shot, Cell(i)), 10) << "its letters or symbols show";
        }
        // The area runs from x = 40 to 560 and so takes in all four glyph positions checked below;
        // on keyboard a single cream pixel fails it.
        const Rect hints{40.0f, HintsY, 520.0f, 30.0f};
        if (pad == nullptr) {
            EXPECT_EQ(CreamPixels(shot, hints), 0) << "no hints on keyboard and mouse";
        } else {
            // These are the offsets of the four hint glyphs from the row's start; the last, 364,
            // belongs to Scroll.
            for (float x : {0.0f, 112.0f, 224.0f, 364.0f}) {
                EXPECT_GT(CreamPixels(shot, Rect{40.0f + x, HintsY, 30.0f, 30.0f}), 100) << x;
            }
            // The first glyph's area ends at x = 70 and the second starts at 152, so 76 to 148 can
            // hold only the label between them.
            EXPECT_GT(CreamPixels(shot, Rect{76.0f, HintsY, 72.0f, 30.0f}), 20) << "the Select label";
            engine::ScriptedInput::Disconnect(*pad);
            Frame();
        }
    }
}

} // namespace
} // namespace velmora::test
