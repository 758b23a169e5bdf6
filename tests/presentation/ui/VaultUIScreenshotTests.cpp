// Draws every piece of the interface kit through the OpenGL back end in a real window (under Xvfb in CI) and
// checks the screenshot at known pixels.
#include "presentation/ui/MenuNavigationTestSupport.h"

#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizedGUI.h"
#include "presentation/ui/LanguageDropdown.h"
#include "presentation/ui/VaultUI.h"
#include "presentation/ui/art/InterfaceAssets.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIUtility.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/ScreenshotCapture.h"

#include <cstdlib>

namespace velmora::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::gui::GUI;
using engine::gui::GUIContent;
using engine::gui::GUISkin;
using engine::gui::GUIStyle;
using engine::gui::GuiSystem;

// Interface units and screenshot pixels are the same here: the tests pass interface coordinates
// straight to At, so the window has to be exactly this size.
constexpr int Width = 1600;
constexpr int Height = 1000;
constexpr Rect Illustrated{0.0f, 0.0f, 1600.0f, 1000.0f};
constexpr Rect Planning{1280.0f, 20.0f, 300.0f, 140.0f};
constexpr Rect Focused{1300.0f, 200.0f, 260.0f, 56.0f};
constexpr float SliderLeft = 40.0f;
// The track is 14 shorter at each end, half the 28-unit knob, so it runs for 400 units from x = 54
// to x = 454.
constexpr float SliderWidth = 428.0f;
constexpr float SliderTop[] = {560.0f, 610.0f, 660.0f};
// Paired with SliderTop by index: the top slider is empty, the middle one half full and the bottom
// one full.
constexpr float SliderValue[] = {0.0f, 0.5f, 1.0f};
constexpr Rect IconArea{500.0f, 540.0f, 800.0f, 420.0f};
constexpr float IconSize = 64.0f;
// Ten icons need 20 + 10 * 76 - 12 = 768 of the area's 800 units. The 37 icons fill four rows,
// which end 20 + 3 * 94 + 64 = 366 down its 420.
constexpr int IconsPerRow = 10;

// The 34 pictured items first (18 tools, 16 other items), then the crowned items and the plush.
std::vector<ItemId> IconItems() {
    // The screen and the pixel check both call this function, so an index means the same item in
    // both. A changed order stays consistent, but an item left out here is neither drawn nor
    // checked.
    std::vector<ItemId> items;
    for (int id = 0; id <= 36; ++id) {
        const auto item = static_cast<ItemId>(id);
        if (VaultUI::ToolSymbol(item) != 0) {
            items.push_back(item);
        }
    }
    // The three items appended at the end also have no tool symbol, so they are excluded here to
    // keep them from appearing twice.
    for (int id = 0; id <= 36; ++id) {
        const auto item = static_cast<ItemId>(id);
        if (VaultUI::ToolSymbol(item) == 0 && item != ItemId::RoyalSatchel && item != ItemId::RoyalCoupler &&
            item != ItemId::VaultPlush) {
            items.push_back(item);
        }
    }
    items.insert(items.end(), {ItemId::RoyalSatchel, ItemId::RoyalCoupler, ItemId::VaultPlush});
    return items;
}

Rect IconRect(std::size_t index) {
    // The division and remainder are done on integers before the conversion. Index 23 is column 3
    // of row 2, which gives x = 520 + 3 * 76 = 748 and y = 560 + 2 * 94 = 748.
    const float column = static_cast<float>(index % IconsPerRow);
    const float row = static_cast<float>(index / IconsPerRow);
    return Rect{IconArea.x + 20.0f + column * (IconSize + 12.0f), IconArea.y + 20.0f + row * (IconSize + 30.0f),
                IconSize, IconSize};
}

// Draws the whole kit as one screen, so that a single screenshot covers it. The positions are
// fixed, and the pixel checks depend on nothing else being drawn over the points they sample.
class KitScreen : public engine::Component {
public:
    void OnGUI() override {
        VaultTheme& theme = VaultUI::Theme();
        // The backdrops come first because later drawing covers earlier drawing. The small
        // planning one lies on top of the illustrated one.
        VaultTheme::DrawBackdrop(Illustrated);
        VaultTheme::DrawBackdrop(Planning, true);
        MenuNavigation::Begin("kit");
        // This is the only control meant to take the focus, so the navigation steps in the test
        // can end nowhere else. It has to be drawn between Begin and End to be registered.
        VaultUI::ActionButton(Focused, "Play  [Submit]", theme.CompactPrimary());
        LocalizedGUI::Label(Rect{40.0f, 20.0f, 600.0f, 44.0f}, "Empty the vault", VaultUI::Title());
        DrawStyles(theme);
        DrawPanels(theme);
        for (int i = 0; i < 3; ++i) {
            theme.SliderControl(Rect{SliderLeft, SliderTop[i], SliderWidth, 40.0f}, SliderValue[i], 0.0f, 1.0f);
        }
        for (int i = 0; i < 3; ++i) {
            // The values are 0.35, 0.7 and 1.05, so the last bar also shows a value beyond full.
            VaultUI::Progress(Rect{40.0f, 720.0f + 30.0f * static_cast<float>(i), 428.0f, 14.0f}, 0.35f * (i + 1),
                              i == 2 ? VaultUI::Mint : VaultUI::Gold);
        }
        DrawTexts(theme);
        DrawScrollView(theme);
        VaultUI::Coin(Rect{40.0f, 820.0f, 96.0f, 96.0f});
        VaultTheme::DrawSeal(Rect{160.0f, 810.0f, 120.0f, 120.0f});
        // A header height of 0 leaves out the header rule, which would otherwise run behind the
        // icons.
        theme.Panel(IconArea, 0.0f);
        const std::vector<ItemId> items = IconItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            VaultUI::Icon(IconRect(i), items[i]);
        }
        MenuNavigation::End();
    }

private:
    // Lays out a grid with one style in each row and one state in each column. The states are
    // forced through the arguments of Draw, so no pointer or focus is needed to show them.
    static void DrawStyles(VaultTheme& theme) {
        const GUIStyle* styles[] = {&theme.Button(), &theme.Primary(), &theme.Compact(), &theme.CompactPrimary(),
                                    &theme.ToggleOn()};
        const char* states[] = {"Normal", "Hover", "Pressed", "Focused", "Disabled"};
        for (int row = 0; row < 5; ++row) {
            for (int column = 0; column < 5; ++column) {
                const Rect rect{40.0f + 176.0f * column, 80.0f + 54.0f * row, 168.0f, 46.0f};
                const GUIContent label = LocalizedGUI::Content(states[column]);
                // Disabled is a style of its own and not a flag of Draw, so the last column goes
                // through DisabledStyle.
                if (column == 4) {
                    GUI::Label(rect, label, theme.DisabledStyle(*styles[row]));
                } else {
                    // Column 0 sets no flag, and columns 1, 2 and 3 set hover, pressed and focused
                    // in turn.
                    styles[row]->Draw(rect, label, column == 1, column == 2, false, column == 3);
                }
            }
        }
    }

    static void DrawTexts(VaultTheme& theme) {
        const GUIStyle* styles[] = {&theme.Title(), &theme.Heading(), &theme.Caption(),
                                    &theme.Body(),  &theme.Small(),   &theme.Center()};
        for (int i = 0; i < 6; ++i) {
            LocalizedGUI::Label(Rect{1300.0f, 280.0f + 40.0f * static_cast<float>(i), 280.0f, 36.0f}, "Deposit coins",
                                *styles[i]);
        }
    }

    // Ten rows in a view of four, with the theme's scroll bar.
    void DrawScrollView(VaultTheme& theme) {
        // The current skin is remembered and put back after the view, since a skin left in place
        // would also apply to everything drawn later.
        const GUISkin* previous = &GUI::skin();
        GUI::setSkin(&theme.ScrollSkin());
        const Rect view{1320.0f, 540.0f, 260.0f, 200.0f};
        // The returned position is stored so that scrolling carries over to the next pass. The
        // content is 10 * 48 = 480 high in a view of 200, and its width of 236 leaves 24 for the
        // 14-wide bar and its margin of 4.
        _scroll = GUI::BeginScrollView(view, _scroll, Rect{0.0f, 0.0f, 236.0f, 480.0f});
        for (int row = 0; row < 10; ++row) {
            GUI::Label(Rect{0.0f, 48.0f * static_cast<float>(row), 236.0f, 44.0f},
                       GUIContent("Slot " + std::to_string(row + 1)), theme.Compact());
        }
        GUI::EndScrollView();
        GUI::setSkin(previous);
    }

    static void DrawPanels(VaultTheme& theme) {
        VaultTheme::DrawPanel(Rect{960.0f, 80.0f, 300.0f, 120.0f}, VaultTheme::Danger, true);
        theme.Panel(Rect{960.0f, 220.0f, 300.0f, 130.0f}, 40.0f);
        VaultUI::Panel(Rect{960.0f, 370.0f, 300.0f, 90.0f});
        // The three cards show selected, hovered but not selected, and neither.
        theme.Selection(Rect{40.0f, 370.0f, 280.0f, 70.0f}, VaultTheme::Gold, true);
        theme.Selection(Rect{340.0f, 370.0f, 280.0f, 70.0f}, VaultTheme::Gold, false, true);
        theme.Selection(Rect{640.0f, 370.0f, 280.0f, 70.0f}, VaultTheme::Gold, false);
        theme.HudPlate(Rect{40.0f, 460.0f, 280.0f, 64.0f});
        theme.HudPlate(Rect{340.0f, 460.0f, 280.0f, 64.0f}, true);
        GUI::Box(Rect{640.0f, 460.0f, 280.0f, 64.0f}, GUIContent::None(), theme.PanelStyle());
    }

    // Starting at 60 hides the first row, which ends at 44, and cuts into the second, which runs
    // from 48 to 92. The bar is therefore seen away from both ends of its track.
    engine::Vector2 _scroll{0.0f, 60.0f};
};

// The selector ends at y = 344. The first row at 354 is 10 lower: the popup's 6-unit margin and a
// gap of 4.
constexpr Rect Selector{400.0f, 300.0f, 300.0f, 44.0f};
// The popup opens below the selector: four rows 38 apart inside a 6-unit margin.
constexpr Rect FirstRow{406.0f, 354.0f, 288.0f, 34.0f};
// A German label in the title style, narrow enough that the translation must shrink to fit.
constexpr Rect FittedLabel{800.0f, 300.0f, 130.0f, 44.0f};

class SelectorScreen : public engine::Component {
public:
    void OnGUI() override {
        VaultTheme::DrawBackdrop(Rect{0.0f, 0.0f, 1600.0f, 1000.0f}, true);
        // While the popup is open, the controls are registered under the dropdown's own scope and
        // not under that of the screen.
        MenuNavigation::Begin(Dropdown.IsOpen() ? Dropdown.NavigationScope() : "selector screen");
        Dropdown.DrawSelector(Selector, VaultUI::Theme());
        LocalizedGUI::Label(FittedLabel, "MAGNETIC BOOTS", VaultUI::Title());
        // The popup is drawn last so that it lies over everything else on the screen.
        Dropdown.DrawPopup(Selector, 1000.0f, VaultUI::Theme());
        MenuNavigation::End();
    }

    // Public, so that the test can close it between languages.
    LanguageDropdown Dropdown{"selector-screen-language"};
};

// Brings up a real window, the renderer and the interface for each test and takes them down again.
// Both screens draw through the same services as a running program, with only the menu input
// faked.
class VaultUIScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // DISPLAY is tested first, so without it no window is attempted. After a skip the test
        // body does not run but TearDown still does, so every reset there also has to work when
        // nothing was started.
        if (std::getenv("DISPLAY") == nullptr || !engine::Window::Open("Velmora kit test", Width, Height)) {
            GTEST_SKIP() << "needs a display with OpenGL 4.5; CTest runs it under Xvfb (cmake/run-under-xvfb)";
        }
        ASSERT_TRUE(engine::RenderSystem::Start());
        ASSERT_TRUE(GuiSystem::Start());
        engine::RenderSystem::RegisterResourceLoaders();
        InterfaceAssets::Register();
        // The fixture keeps ownership of the input. TearDown resets the services while the object
        // still exists.
        PresentationServices::SetMenuInput(&_input);
        _input.Controller = true;
    }

    void TearDown() override {
        // The language is shared by the whole process and the selector test changes it, so it is
        // set back for whatever runs next.
        GameLocalization::SetLanguage("en");
        PresentationServices::Reset();
        MenuNavigation::Reset();
        engine::SceneManager::Reset();
        GuiSystem::Reset();
        engine::RenderSystem::Reset();
        engine::Resources::Reset();
        // The window closes last because the renderer and the loaded resources are released while
        // its OpenGL context still exists.
        engine::Window::Close();
    }

    // One frame of the interface; the first navigation step focuses the only focusable button.
    void Frame(engine::Vector2 pulse) {
        // A new stamp marks a new input frame. Stamp and pulse must both be set before the
        // interface phase, which reads them while it runs.
        ++_input.Stamp;
        _input.Pulse = pulse;
        engine::Window::Clear(0.0f, 0.0f, 0.0f);
        GuiSystem::RunGuiPhase();
    }

    static std::unique_ptr<engine::Texture2D> Capture(const char* name) { return CaptureWindow(name); }

    FakeMenuInput _input;
};

// The screenshot's pixel at (x, y) from the top left.
Color At(const engine::Texture2D& shot, float x, float y) {
    // GetPixel counts rows from the bottom, so y is flipped: in a 1000-pixel picture, y = 198
    // becomes row 801. Fractions are cut off, so 199.5 reads the same pixel as 199.
    return shot.GetPixel(static_cast<int>(x), shot.Height() - 1 - static_cast<int>(y));
}

bool Close(const Color& a, const Color& b, float tolerance = 0.04f) {
    // Each colour channel must differ by less than the tolerance, and alpha is ignored.
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

TEST_F(VaultUIScreenshotTest, TheKitDrawsEveryStylePanelSliderIconAndTheFocusFrame) {
    engine::GameObject::Create("Kit screen").AddComponent<KitScreen>();
    // The button registers first; a step up from it finds nothing above, so it keeps the focus.
    Frame(Up);
    Frame(Up);
    const std::unique_ptr<engine::Texture2D> capture = Capture("vault-ui-kit.png");
    const engine::Texture2D& shot = *capture;
    // With any other window size the fixed sample points below would land on the wrong pixels, so
    // the test stops here.
    ASSERT_EQ(shot.Width(), Width);

    // The four gold bars 3 units outside the focused button, 2 thick.
    const Color gold{1.0f, 0.76f, 0.2f, 1.0f};
    // The button's top is at 200, so this bar covers 197 to 199 and the sample at 198 is inside
    // it. Below, the edge is at 256 and the bar covers 257 to 259, sampled at 257.5.
    EXPECT_TRUE(Close(At(shot, Focused.x + 100.0f, Focused.y - 2.0f), gold)) << "top bar";
    EXPECT_TRUE(Close(At(shot, Focused.x + 100.0f, Focused.YMax() + 1.5f), gold)) << "bottom bar";
    EXPECT_TRUE(Close(At(shot, Focused.x - 2.0f, Focused.y + 28.0f), gold)) << "left bar";
    EXPECT_TRUE(Close(At(shot, Focused.XMax() + 1.5f, Focused.y + 28.0f), gold)) << "right bar";
    // Dark lines on both sides of the gold bars, so the frame stands out on a gold button as on a dark one.
    const Color ink{0.043f, 0.043f, 0.033f, 1.0f};
    // The sample at 199.5 falls into the one-unit gap between the gold bar and the button. The
    // next one, at 196.5, is just outside the bar.
    EXPECT_TRUE(Close(At(shot, Focused.x + 100.0f, Focused.y - 0.5f), ink, 0.1f)) << "inner line over the gold face";
    EXPECT_TRUE(Close(At(shot, Focused.x + 100.0f, Focused.y - 3.5f), ink, 0.1f)) << "outer line";
    EXPECT_TRUE(Close(At(shot, Focused.XMax() + 0.5f, Focused.y + 28.0f), ink, 0.1f)) << "inner line at the side";

    // The planning backdrop: Ink moved 65% of the way to Navigation, with nothing over it.
    EXPECT_TRUE(
        Close(At(shot, Planning.x + 150.0f, Planning.y + 70.0f), Color{0.0833f, 0.0963f, 0.0863f, 1.0f}, 0.02f));

    // The gold fill of the half-way slider ends in the middle of its 400-unit track.
    const float track = SliderLeft + 14.0f;
    const float centre = SliderTop[1] + 20.0f;
    EXPECT_TRUE(Close(At(shot, track + 150.0f, centre), gold));
    // In a negative check the wider tolerance is the stricter one: at least one channel has to be
    // 0.2 or more away from gold.
    EXPECT_FALSE(Close(At(shot, track + 250.0f, centre), gold, 0.2f)) << "past the fill and the knob";
    EXPECT_TRUE(Close(At(shot, track + 350.0f, SliderTop[2] + 20.0f), gold)) << "the full slider";
    EXPECT_FALSE(Close(At(shot, track + 100.0f, SliderTop[0] + 20.0f), gold, 0.2f)) << "the empty slider";

    // Every icon leaves its ink outline and its fills on the dark panel.
    const std::vector<ItemId> items = IconItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rect r = IconRect(i);
        int dark = 0;
        int bright = 0;
        for (float y = r.y; y < r.YMax(); y += 1.0f) {
            for (float x = r.x; x < r.XMax(); x += 1.0f) {
                const Color pixel = At(shot, x, y);
                const float sum = pixel.r + pixel.g + pixel.b;
                // The sum of the three channels runs from 0 for black to 3 for white. Pixels
                // between 0.12 and 1.2 count for neither side, so an icon needs both its dark
                // outline and its light fills to pass, out of 64 * 64 = 4096 pixels.
                dark += sum < 0.12f ? 1 : 0;
                bright += sum > 1.2f ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 30) << "icon " << static_cast<int>(items[i]);
        EXPECT_GT(bright, 50) << "icon " << static_cast<int>(items[i]);
    }
}

TEST_F(VaultUIScreenshotTest, TheOpenSelectorShowsEveryLanguageInEachLanguage) {
    SelectorScreen& screen = engine::GameObject::Create("Selector screen").AddComponent<SelectorScreen>();
    for (const GameLocalization::LanguageOption& language : GameLocalization::SupportedLanguages()) {
        // Each round starts with the dropdown closed, because the previous round left it open and
        // the click below is meant to open it.
        GameLocalization::SetLanguage(language.Id());
        screen.Dropdown.Close();
        GuiSystem::QueueEvent(engine::gui::Event::MouseDown(Selector.Center(), 0));
        GuiSystem::QueueEvent(engine::gui::Event::MouseUp(Selector.Center(), 0));
        Frame(engine::Vector2{0.0f, 0.0f});
        // The pointer moves to an empty corner and a second frame is drawn, so that the open list
        // is captured without a hovered row whose colours could upset the pixel counts.
        GuiSystem::QueueEvent(engine::gui::Event::MouseMove(engine::Vector2{1500.0f, 900.0f}, {0.0f, 0.0f}));
        Frame(engine::Vector2{0.0f, 0.0f});

        // Where the fitted label's glyphs went, recorded through the same passes.
        engine::gui::GuiDrawList recorded;
        // The pointer position matches the one in the captured frame, so the recorded label is
        // laid out under the same conditions.
        engine::gui::GuiSystem::RunDrawPasses([&] { screen.OnGUI(); }, recorded, engine::Vector2{1500.0f, 900.0f});
        const std::string fitted = GameLocalization::Text("MAGNETIC BOOTS");
        const engine::gui::GuiDrawnItem* label = nullptr;
        // The search does not stop at the first hit, so if the text is drawn more than once the
        // last one is measured.
        for (const auto& item : recorded.Items()) {
            if (item.kind == engine::gui::GuiDrawnKind::Text && item.text == fitted) {
                label = &item;
            }
        }
        ASSERT_NE(label, nullptr) << language.Id();
        EXPECT_GE(label->rect.x, FittedLabel.x - 0.5f) << language.Id();
        EXPECT_LE(label->rect.XMax(), FittedLabel.XMax() + 0.5f) << language.Id() << ": " << fitted;
        if (language.Id() == "de") {
            // The title style has a size of 32, so anything smaller shows that the label was
            // shrunk to fit its 130 units.
            EXPECT_LT(label->fontSize, 32.0f) << "MAGNETSTIEFEL shrinks to fit";
        }

        const std::string file = "language-selector-" + language.Id() + ".png";
        const std::unique_ptr<engine::Texture2D> capture = Capture(file.c_str());
        const auto& languages = GameLocalization::SupportedLanguages();
        for (std::size_t row = 0; row < languages.size(); ++row) {
            // The row of the current language is counted by its dark pixels and the others by
            // their nearly white ones, because its text is dark on a light face.
            const bool current = languages[row].Id() == language.Id();
            int glyphs = 0;
            // Only the middle of each row is scanned, 18 of its 34 pixels in height and 10 in from
            // the sides, which keeps its edges out of the count. Row 1, for example, is read from
            // y = 354 + 8 + 38 = 400 up to 418.
            for (float y = FirstRow.y + 8.0f + 38.0f * row; y < FirstRow.y + 26.0f + 38.0f * row; y += 1.0f) {
                for (float x = FirstRow.x + 10.0f; x < FirstRow.XMax() - 10.0f; x += 1.0f) {
                    const Color pixel = At(*capture, x, y);
                    const float sum = pixel.r + pixel.g + pixel.b;
                    glyphs += (current ? sum < 0.3f : sum > 2.4f) ? 1 : 0;
                }
            }
            EXPECT_GT(glyphs, 40) << language.Id() << ": row " << languages[row].NativeName();
        }
        int labelGlyphs = 0;
        for (float y = FittedLabel.y; y < FittedLabel.YMax(); y += 1.0f) {
            for (float x = FittedLabel.x; x < FittedLabel.XMax(); x += 1.0f) {
                const Color pixel = At(*capture, x, y);
                labelGlyphs += pixel.r + pixel.g + pixel.b > 2.4f ? 1 : 0;
            }
        }
        // The record above shows where the label was placed, and this count shows that its glyphs
        // reached the window in every language.
        EXPECT_GT(labelGlyphs, 150) << language.Id();
    }
}

} // namespace
} // namespace velmora::test
