/*
 * Checks which pictures and texts the input prompts draw, and that the pictures exist in the
 * expected form. A prompt key or a binding path is turned into a resource path, which is loaded as
 * a texture and tested for size and pixels. For drawing, a test paints through Paint and then
 * reads the recorded items back by kind through Painted. UsePad switches the prompts to a pad, so
 * it has to come before the Paint or path lookup that should see it. The last test follows the
 * picture cache, where the order of calls decides the outcome.
 */
#include "PromptDrawingTestFixture.h"

#include "presentation/ui/VaultUI.h"

#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using engine::Rect;
using engine::ScriptedInput;
using engine::gui::GuiDrawnKind;

// Every pad control a binding can name.
const char* const PadControls[] = {"buttonSouth", "buttonEast",      "buttonWest",  "buttonNorth",   "start",
                                   "select",      "rightTrigger",    "leftTrigger", "rightShoulder", "leftShoulder",
                                   "dpad",        "dpad/up",         "dpad/down",   "dpad/left",     "dpad/right",
                                   "rightStick",  "rightStickPress", "leftStick",   "leftStickPress"};

// Every prompt key the screens and the HUD use on keyboard and mouse.
const char* const KeyboardKeys[] = {"e",
                                    "f",
                                    "g",
                                    "q",
                                    "r",
                                    "1",
                                    "2",
                                    "3",
                                    "4",
                                    "5",
                                    "6",
                                    "esc",
                                    "space",
                                    "shift",
                                    "quick_buy",
                                    "enter",
                                    "navigate",
                                    "tree_focus",
                                    "menu_focus",
                                    "reset_tree",
                                    "mouse_left",
                                    "mouse_right",
                                    "tools_next",
                                    "tools_previous",
                                    "detail_scroll",
                                    "tree_prerequisite",
                                    "pause"};

// A fatal assertion leaves just this helper, so a missing picture skips its own size checks while
// the caller's loop goes on to the next path. The streamed path tells which picture failed, as the
// same lines serve them all.
void ExpectGlyph(const std::string& path) {
    const auto picture = engine::Resources::Load<engine::Texture2D>(path);
    ASSERT_NE(picture, nullptr) << path;
    EXPECT_EQ(picture->Width(), 64) << path;
    EXPECT_EQ(picture->Height(), 64) << path;
}

TEST_F(PromptDrawingTest, EveryGlyphThePromptsAskForIsMadeAt64Pixels) {
    for (const char* key : KeyboardKeys) {
        // This loop has to run before UsePad below, because a connected pad changes what a prompt
        // key resolves to.
        const std::optional<std::string> path = InputPrompts::ResourcePath(key);
        // An empty optional must end the test here, since the next line dereferences it.
        ASSERT_TRUE(path.has_value()) << key;
        ExpectGlyph(*path);
    }
    // BindingResourcePath takes a device path instead of a prompt key, so these inputs are reached
    // without changing a binding.
    for (const char* path :
         {"<Keyboard>/pageDown", "<Keyboard>/leftAlt", "<Keyboard>/rightCtrl", "<Keyboard>/tab", "<Keyboard>/0",
          "<Keyboard>/z", "<Keyboard>/upArrow", "<Keyboard>/downArrow", "<Keyboard>/leftArrow", "<Keyboard>/rightArrow",
          "<Mouse>/middleButton", "<Mouse>/scroll/down", "<Mouse>/backButton", "<Mouse>/forwardButton"}) {
        ExpectGlyph(*InputPrompts::BindingResourcePath(path));
    }
    // The named layouts need no product text. The last pair is the plain Gamepad layout with a
    // product name, which stands for a pad of no known family.
    for (const auto& [layout, product] :
         {std::pair{"XboxGamepad", ""}, std::pair{"DualSenseGamepad", ""}, std::pair{"DualShockGamepad", ""},
          std::pair{"SwitchProController", ""}, std::pair{"Gamepad", "Arcade Stick"}}) {
        SCOPED_TRACE(layout);
        engine::InputDevice& pad = UsePad(layout, product);
        for (const char* control : PadControls) {
            const std::optional<std::string> path =
                InputPrompts::BindingResourcePath(std::string("<Gamepad>/") + control);
            ASSERT_TRUE(path.has_value()) << control;
            ExpectGlyph(*path);
        }
        // Disconnecting here keeps one pad connected at a time, so the next round's lookups answer
        // for its own layout.
        ScriptedInput::Disconnect(pad);
    }
    // The art's own list is walked as well, which covers pictures that none of the keys and
    // bindings above ask for.
    for (const std::string& path : PromptGlyphArt::Paths()) {
        ExpectGlyph(path);
    }
}

TEST_F(PromptDrawingTest, AGlyphIsLightOnATransparentGround) {
    const auto key = engine::Resources::Load<engine::Texture2D>(*InputPrompts::ResourcePath("e"));
    ASSERT_NE(key, nullptr);
    // Row 0 is the bottom of a texture, so (0, 63) is the top left corner.
    EXPECT_EQ(key->GetPixel(0, 63).a, 0.0f) << "the corner is transparent";
    const engine::Color face = key->GetPixel(12, 40);
    EXPECT_EQ(face.a, 1.0f);
    // The sum of three channels can reach 3.0, so 2.5 asks for an average above 0.83. The sample
    // at (12, 40) lies near the left edge, a little above the middle, to stay clear of the letter.
    EXPECT_GT(face.r + face.g + face.b, 2.5f) << "the cap is light";
    int dark = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const engine::Color pixel = key->GetPixel(x, y);
            // The alpha test keeps transparent pixels out of the count, whatever colour they hold.
            // The conditional binds more loosely than the && before it, so both tests decide the 1
            // or 0.
            dark += pixel.a > 0.9f && pixel.r + pixel.g + pixel.b < 0.8f ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 60) << "the letter is lettered in dark";
}

// A generic pad uses one picture with a text on top, while the named families have their symbols
// in the picture itself.
TEST_F(PromptDrawingTest, GenericPadGlyphsCarryTheirLabelsAtSizeTen) {
    UsePad("Gamepad", "Arcade Stick");
    Paint([] { InputPrompts::Draw(Rect{10.0f, 10.0f, 40.0f, 40.0f}, "e"); });
    ASSERT_EQ(Painted(GuiDrawnKind::Texture).size(), 1u);
    const auto texts = Painted(GuiDrawnKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "West");
    EXPECT_EQ(texts[0].fontSize, 10.0f);

    // Each Paint starts a new record: one text is expected again here, not two.
    Paint([] { InputPrompts::DrawBinding(Rect{10.0f, 10.0f, 40.0f, 40.0f}, "<Gamepad>/rightTrigger"); });
    ASSERT_EQ(Painted(GuiDrawnKind::Text).size(), 1u);
    EXPECT_EQ(Painted(GuiDrawnKind::Text)[0].text, "RT");
}

TEST_F(PromptDrawingTest, NamedPadsAndTheKeyboardDrawGlyphsAloneAndLabelsWithoutThem) {
    Paint([] { InputPrompts::Draw(Rect{10.0f, 10.0f, 40.0f, 40.0f}, "e"); });
    EXPECT_EQ(Painted(GuiDrawnKind::Texture).size(), 1u);
    EXPECT_TRUE(Painted(GuiDrawnKind::Text).empty());

    // No picture belongs to this key, so the key itself is drawn as text, at size 12 instead of
    // the 10 used on top of a generic pad's glyph.
    Paint([] { InputPrompts::Draw(Rect{10.0f, 10.0f, 80.0f, 40.0f}, "compass"); });
    EXPECT_TRUE(Painted(GuiDrawnKind::Texture).empty());
    ASSERT_EQ(Painted(GuiDrawnKind::Text).size(), 1u);
    EXPECT_EQ(Painted(GuiDrawnKind::Text)[0].text, "compass");
    EXPECT_EQ(Painted(GuiDrawnKind::Text)[0].fontSize, 12.0f);

    UsePad("XboxGamepad");
    // A mouse prompt still yields a single picture with a pad in use, and a named family adds no
    // text to it.
    Paint([] { InputPrompts::Draw(Rect{10.0f, 10.0f, 40.0f, 40.0f}, "mouse_left"); });
    ASSERT_EQ(Painted(GuiDrawnKind::Texture).size(), 1u);
    EXPECT_TRUE(Painted(GuiDrawnKind::Text).empty());
}

TEST_F(PromptDrawingTest, MenuHintsShowOnlyWithAController) {
    Paint([] { InputPrompts::MenuHints(20.0f, 700.0f, true); });
    // This looks at all recorded items, not one kind, so a stray box or line would fail too.
    EXPECT_TRUE(_painted.Items().empty());
    UsePad("XboxGamepad");
    Paint([] { InputPrompts::MenuHints(20.0f, 700.0f, false); });
    EXPECT_EQ(Painted(GuiDrawnKind::Texture).size(), 3u);
    std::vector<std::string> labels;
    for (const auto& text : Painted(GuiDrawnKind::Text)) {
        labels.push_back(text.text);
    }
    // Comparing the whole vector fixes the drawing order as well as the words.
    EXPECT_EQ(labels, (std::vector<std::string>{"Select", "Back", "Navigate"}));
    // The last argument adds the Scroll hint as a fourth glyph and label after the other three.
    Paint([] { InputPrompts::MenuHints(20.0f, 700.0f, true); });
    EXPECT_EQ(Painted(GuiDrawnKind::Texture).size(), 4u);
    EXPECT_EQ(Painted(GuiDrawnKind::Text).back().text, "Scroll");
    // The row starts at x = 20 and the fourth glyph sits 364 further right, which gives 384.
    EXPECT_NEAR(Painted(GuiDrawnKind::Texture).back().guiRect.x, 384.0f, 1e-3f);
}

// The leading "E  •  " is taken off the caption and replaced by a glyph of 38 units. The glyph is
// centred in the height of the rectangle: 100 + (60 - 38) / 2 = 111.
TEST_F(PromptDrawingTest, AnInteractionCaptionDrawsTheInteractGlyphInFront) {
    const Rect rect{100.0f, 100.0f, 400.0f, 60.0f};
    Paint([&] { InputPrompts::ActionLabel(rect, "E  •  Open the final coin lid", VaultUI::Body()); });
    const auto glyphs = Painted(GuiDrawnKind::Texture);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_NEAR(glyphs[0].guiRect.x, 100.0f, 1e-3f);
    EXPECT_NEAR(glyphs[0].guiRect.y, 111.0f, 1e-3f);
    EXPECT_NEAR(glyphs[0].guiRect.width, 38.0f, 1e-3f);
    ASSERT_EQ(Painted(GuiDrawnKind::Text).size(), 1u);
    EXPECT_EQ(Painted(GuiDrawnKind::Text)[0].text, "Open the final coin lid");
    // A single line of text may be lower than the glyph, so the reported height must not fall
    // below 38.
    EXPECT_GE(InputPrompts::ActionLabelHeight(400.0f, "E  •  Open the final coin lid", VaultUI::Body()), 38.0f);

    // Without the leading key there is no glyph. The name in braces is replaced in the text by the
    // short name of its current binding.
    Paint([&] { InputPrompts::ActionLabel(rect, "Hold {Primary} to dig", VaultUI::Body()); });
    EXPECT_TRUE(Painted(GuiDrawnKind::Texture).empty());
    EXPECT_EQ(Painted(GuiDrawnKind::Text)[0].text, "Hold LMB to dig");
}

TEST_F(PromptDrawingTest, GlyphsAreLoadedOnceAndPreloadedPicturesAreKeptByPath) {
    // The mouse_right prompt follows the Secondary slot, so this points it at the picture for J.
    // The path is read after the rebind because it has to be the one Get will use below.
    ASSERT_TRUE(GameInput::SetBinding(&Slot("Secondary", false), "<Keyboard>/j", false));
    const std::string path = *InputPrompts::ResourcePath("mouse_right");
    EXPECT_FALSE(InputPrompts::IsCached("mouse_right"));
    const auto first = InputPrompts::Get("mouse_right");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(InputPrompts::IsCached("mouse_right"));
    EXPECT_EQ(InputPrompts::Get("mouse_right"), first) << "the same picture, not loaded again";

    InputPrompts::CachePath(path, nullptr);
    EXPECT_EQ(InputPrompts::Get("mouse_right"), first) << "a missing picture is ignored";
    // An 8 by 8 picture cannot be mistaken for a loaded glyph of 64 pixels, and comparing pointers
    // shows that the cache hands out this very object.
    auto preloaded = std::make_shared<engine::Texture2D>(8, 8);
    // Unlike the null above, a real picture replaces what is already kept under the path.
    InputPrompts::CachePath(path, preloaded);
    EXPECT_EQ(InputPrompts::Get("mouse_right"), preloaded);

    // Get works out the path anew from the binding, so the picture kept for J is not returned once
    // the slot holds F12.
    ASSERT_TRUE(GameInput::SetBinding(&Slot("Secondary", false), "<Keyboard>/f12", false));
    EXPECT_EQ(InputPrompts::Get("mouse_right"), nullptr) << "no picture for that key: the label is drawn";
    // This must follow the Get above, which records the miss. IsCached therefore means that the
    // path has been looked up, not that a picture exists.
    EXPECT_TRUE(InputPrompts::IsCached("mouse_right")) << "the missing path is kept as missing";
}

} // namespace
} // namespace velmora::test
