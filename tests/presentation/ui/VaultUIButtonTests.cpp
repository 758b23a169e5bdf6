/*
 * Drives one action button through whole input frames and checks its label, its key prompt, its
 * activations and its click sound. Screen builds a closure that runs the button between
 * MenuNavigation::Begin and End, and the same closure is used for mouse, layout and drawing
 * passes. Activations therefore adds up over all passes, and a button that fired in two of them
 * would be counted twice. Faked input and glyph lookups decide whether the bracketed key of a
 * label turns into a picture. The sound tests add a null audio device and watch the menu's click
 * source.
 */
#include "presentation/ui/VaultUITestSupport.h"

#include "presentation/audio/MenuAudio.h"
#include "presentation/audio/SoundAssets.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/GUI.h"

namespace velmora::test {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::gui::Event;
using engine::gui::GuiDrawnKind;

constexpr Rect Back{400.0f, 300.0f, 240.0f, 56.0f};
// The prompt of a button at Back: 38 in from its right edge, centred, 32 square over a 20-unit ink plate.
constexpr Rect Prompt{602.0f, 312.0f, 32.0f, 32.0f};
// The plate is 6 inside the prompt on every side: 602 + 6 = 608, 312 + 6 = 318 and 32 - 12 = 20.
constexpr Rect PromptPlate{608.0f, 318.0f, 20.0f, 20.0f};

class ActionButtonTest : public VaultUITest {
protected:
    /// One input frame of a screen with one action button labelled `label`; counts its activations.
    std::function<void()> Screen(const std::string& label, bool inputHint = true, bool enabled = true,
                                 bool playClick = true) {
        // The arguments are captured by value, so the closure can outlive them. It also holds this
        // for Activations and must not outlive the test.
        return [=, this] {
            MenuNavigation::Begin("buttons");
            engine::gui::GUI::setEnabled(enabled);
            if (VaultUI::ActionButton(Back, label, VaultUI::Theme().Compact(), playClick, inputHint)) {
                ++Activations;
            }
            // Enabled is switched back on before the pass ends, so a disabled button cannot affect
            // what is drawn after it.
            engine::gui::GUI::setEnabled(true);
            MenuNavigation::End();
        };
    }

    /// A left click in the middle of the button, then the frame's layout and drawing passes.
    void Click(const std::function<void()>& screen) {
        // The passes below make up one frame, so the stamp advances once, before the first of
        // them.
        ++Input.Stamp;
        const Vector2 centre = Back.Center();
        Pass(Event::MouseDown(centre, 0), screen);
        Pass(Event::MouseUp(centre, 0), screen);
        // The pointer stays on the button while it is drawn, as it would after a real click.
        Paint(screen, centre);
    }

    bool DrewPrompt(const std::string& key) const {
        bool plate = false;
        // Other items may share the plate's rectangle, so one match in the ink colour is enough.
        for (const auto& item : PaintedAt(PromptPlate)) {
            plate = plate || Near(item.color, VaultUI::Ink);
        }
        // The empty check has to come first because back() on an empty list is undefined. Only the
        // glyph drawn last is compared.
        const bool glyph =
            !Glyphs.Drawn.empty() && Near(Glyphs.Drawn.back().first, Prompt) && Glyphs.Drawn.back().second == key;
        return plate && glyph;
    }

    int Activations = 0;
};

TEST_F(ActionButtonTest, ATrailingActionBecomesItsGlyphWhenTheKeyHasOne) {
    Glyphs.Glyphs["Esc"] = true;
    Frame(Screen("Back  [Esc]"));
    // The spaces before the bracket go with it: "Back  [Esc]" is split into the text "Back" and
    // the key "Esc".
    EXPECT_NE(FindText("Back"), nullptr);
    EXPECT_TRUE(DrewPrompt("Esc"));
}

TEST_F(ActionButtonTest, OnTheKeyboardWithoutAGlyphTheLabelIsShownWhole) {
    Frame(Screen("Back  [Esc]"));
    EXPECT_NE(FindText("Back  [Esc]"), nullptr);
    EXPECT_TRUE(Glyphs.Drawn.empty());
    EXPECT_TRUE(PaintedAt(PromptPlate).empty());
}

TEST_F(ActionButtonTest, WithAControllerThePromptIsDrawnEvenWithoutAGlyph) {
    Input.Controller = true;
    Frame(Screen("Back  [Esc]"));
    EXPECT_NE(FindText("Back"), nullptr);
    EXPECT_TRUE(DrewPrompt("Esc"));
}

TEST_F(ActionButtonTest, LabelsWithoutATrailingBracketedActionOrWithoutHintsAreShownWhole) {
    Glyphs.Glyphs["Esc"] = true;
    // A glyph for the empty key makes a wrong split visible: if "]" were read as an action with no
    // name, it would find this glyph and draw it.
    Glyphs.Glyphs[""] = true;
    Input.Controller = true;
    const struct {
        const char* label;
        bool inputHint;
    } cases[] = {{"]", true}, {"Back]", true}, {"Back  [Esc]", false}, {"[Esc] Back", true}};
    for (const auto& c : cases) {
        // Drawn keeps growing between frames, so it is cleared to stop one failing case from
        // failing the next as well.
        Glyphs.Drawn.clear();
        Frame(Screen(c.label, c.inputHint));
        EXPECT_NE(FindText(c.label), nullptr) << c.label;
        EXPECT_TRUE(Glyphs.Drawn.empty()) << c.label;
    }
}

TEST_F(ActionButtonTest, AClickActivatesTheButtonOnce) {
    const auto screen = Screen("Play");
    Click(screen);
    EXPECT_EQ(Activations, 1);
}

TEST_F(ActionButtonTest, NothingActivatesWhileTheDisplayModeShortcutIsHeld) {
    const auto screen = Screen("Play");
    Input.Controller = true;
    // The step down focuses the button. Without a focused button the Submit checks below would
    // pass for the wrong reason.
    Frame(screen, Down);
    ASSERT_EQ(MenuNavigation::Controls().size(), 1u);

    Input.Shortcut = true;
    Click(screen);
    Frame(screen, Still, true);
    EXPECT_EQ(Activations, 0) << "neither the click nor Submit";

    // Alt+Enter arriving as this frame's event stops the Submit of the same frame too.
    Input.Shortcut = false;
    // This frame is put together by hand because it needs a Return key event with Alt held,
    // together with Submit.
    ++Input.Stamp;
    Input.Submit = true;
    Pass(Event::KeyDown(engine::gui::KeyCode::Return, 0, engine::gui::EventModifiers::Alt), screen);
    Paint(screen);
    EXPECT_EQ(Activations, 0);

    // The same button and focus now do activate, which proves that the zeros above came from the
    // shortcut.
    Frame(screen, Still, true);
    EXPECT_EQ(Activations, 1) << "without the shortcut Submit presses the focused button";
}

TEST_F(ActionButtonTest, ADisabledButtonIsNeitherFocusableNorClickableAndShowsTheDisabledFace) {
    Glyphs.Glyphs["E"] = true;
    const auto screen = Screen("Buy  [E]", true, false);
    Input.Controller = true;
    Frame(screen, Down);
    EXPECT_TRUE(MenuNavigation::Controls().empty());
    Click(screen);
    Frame(screen, Still, true);
    EXPECT_EQ(Activations, 0);

    const auto faces = PaintedAt(Back);
    // The label may be recorded at the same rectangle as the face, so the search goes through all
    // items and looks at textures only.
    const bool disabledFace = std::ranges::any_of(
        faces, [](const auto& item) { return item.kind == GuiDrawnKind::Texture && IsFace(item.texture, "Disabled"); });
    EXPECT_TRUE(disabledFace);
    const auto texts = Painted(GuiDrawnKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Buy");
    EXPECT_TRUE(Near(texts[0].color, VaultUI::Muted)) << "drawn at full strength in the muted colour";
    EXPECT_TRUE(DrewPrompt("E")) << "the prompt of a disabled button is still drawn";
}

class ActionButtonSoundTest : public ActionButtonTest {
protected:
    // The null device lets the audio system run without sound hardware. It is started before the
    // sounds are registered and before MenuAudio is added.
    void SetUp() override {
        ActionButtonTest::SetUp();
        engine::AudioSystem::Initialize(engine::AudioDeviceKind::Null);
        SoundAssets::Register();
        engine::GameObject& object = engine::GameObject::Create(MenuAudio::ObjectName);
        object.AddComponent<MenuAudio>();
        // The object holds nothing but MenuAudio, so its sources come from there and the second
        // one is the click voice. The index depends on their order, and at() throws if there are
        // fewer than two.
        _clickVoice = object.GetComponents<engine::AudioSource>().at(1);
    }
    // The scene goes first, while the audio system used by its sources is still running. The base
    // fixture was set up first and is taken down last.
    void TearDown() override {
        engine::SceneManager::Reset();
        MenuAudio::ResetStatics();
        engine::AudioSystem::Reset();
        ActionButtonTest::TearDown();
    }

    bool ClickSounded() const { return _clickVoice->IsPlaying(); }

private:
    engine::AudioSource* _clickVoice = nullptr;
};

TEST_F(ActionButtonSoundTest, AnActivationPlaysTheClick) {
    Click(Screen("Play"));
    EXPECT_EQ(Activations, 1);
    EXPECT_TRUE(ClickSounded());
}

TEST_F(ActionButtonSoundTest, AButtonAskedNotToClickActivatesSilently) {
    Click(Screen("Play", true, true, false));
    // The activation is checked as well, so the silence cannot come from a click that missed.
    EXPECT_EQ(Activations, 1);
    EXPECT_FALSE(ClickSounded());
}

TEST_F(ActionButtonSoundTest, AClickWhileAltEnterIsHeldMakesNoSound) {
    Input.Shortcut = true;
    Click(Screen("Play"));
    EXPECT_EQ(Activations, 0);
    EXPECT_FALSE(ClickSounded());
}

} // namespace
} // namespace velmora::test
