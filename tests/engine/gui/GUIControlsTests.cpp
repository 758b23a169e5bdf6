/*
 * Drives the immediate-mode controls with synthetic events and checks what they return, which
 * event they consume and which face they paint. Each test keeps its own state in local variables
 * and wraps the control in a draw callback; Pass runs that callback for one event, and Paint runs
 * it for drawing so that Painted can list the result. Controls are called anew in each pass, so a
 * press, a drag and a release are separate runs linked by the hot control or the keyboard focus.
 * The order of the passes is therefore part of each test.
 */
#include "GuiTestSupport.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/gui/GUIUtility.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Rect;
using engine::gui::Event;
using engine::gui::EventType;
using engine::gui::GUI;
using engine::gui::GUIUtility;

class GuiControlsTest : public velmora::test::GuiTest {};

// Covers x 100 to 300 and y 100 to 150. The pointer positions in the tests below are chosen
// against these edges.
const Rect PlayButton{100.0f, 100.0f, 200.0f, 50.0f};

TEST_F(GuiControlsTest, ButtonIsTrueOnlyInThePassOfAReleaseInsideAfterAPressInside) {
    std::vector<bool> results;
    auto draw = [&] { results.push_back(GUI::Button(PlayButton, "Play")); };
    Pass(Event::MouseDown({150.0f, 120.0f}, 0), draw);
    Pass(Event::MouseDrag({160.0f, 125.0f}, {10.0f, 5.0f}, 0), draw);
    Pass(Event::MouseUp({160.0f, 125.0f}, 0), draw);
    Paint(draw);
    // Four calls give five results because Paint runs the callback twice. Only the third entry,
    // the release, is true; the press, the drag and both runs of Paint report false.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, false, false}));
    // Zero means that no control holds the pointer.
    EXPECT_EQ(GUIUtility::hotControl(), 0);
}

// One press and release, with the answer expected from the button over both passes.
struct ClickCase {
    const char* name;
    engine::Vector2 press;
    engine::Vector2 release;
    bool clicked;
};

class ButtonClickTable : public GuiControlsTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClickTable, ClicksOnlyWhenPressAndReleaseAreBothInside) {
    const ClickCase& click = GetParam();
    bool clicked = false;
    // Button stands on the left of || on purpose: with the operands swapped, a click already
    // recorded would skip the call, and the control would miss the later passes.
    auto draw = [&] { clicked = GUI::Button(PlayButton, "Play") || clicked; };
    Pass(Event::MouseDown(click.press, 0), draw);
    Pass(Event::MouseUp(click.release, 0), draw);
    EXPECT_EQ(clicked, click.clicked);
    EXPECT_EQ(GUIUtility::hotControl(), 0) << "the button lets go of the pointer whatever happens";
}

// The last case fixes the edge rule: the button starts at 100 and is 200 wide, so x = 300 is
// already outside. PressOutside shows that a release inside is not enough without a press inside.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonClickTable,
                         ::testing::Values(ClickCase{"InsideInside", {110.0f, 110.0f}, {290.0f, 140.0f}, true},
                                           ClickCase{"ReleaseOutside", {110.0f, 110.0f}, {310.0f, 140.0f}, false},
                                           ClickCase{"PressOutside", {90.0f, 110.0f}, {150.0f, 120.0f}, false},
                                           ClickCase{
                                               "ReleaseOnTheRightEdge", {110.0f, 110.0f}, {300.0f, 120.0f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiControlsTest, AUsedEventIsNotSeenByALaterControl) {
    bool front = false;
    bool back = false;
    // Starts as a value that neither check expects, so Used can only come from the callback.
    EventType seenByBack = EventType::Ignore;
    auto draw = [&] {
        front = GUI::Button(PlayButton, "Front") || front;
        // Read between the two calls, this is the event as the first button left it. Both buttons
        // share one rectangle, so the one called first wins.
        seenByBack = Event::Current()->Type();
        back = GUI::Button(PlayButton, "Back") || back;
    };
    Pass(Event::MouseDown({150.0f, 120.0f}, 0), draw);
    EXPECT_EQ(seenByBack, EventType::Used);
    Pass(Event::MouseUp({150.0f, 120.0f}, 0), draw);
    EXPECT_TRUE(front);
    EXPECT_FALSE(back);
    EXPECT_EQ(seenByBack, EventType::Used);
}

TEST_F(GuiControlsTest, OnlyTheLeftButtonClicks) {
    bool clicked = false;
    auto draw = [&] { clicked = GUI::Button(PlayButton, "Play") || clicked; };
    // The last argument is the pointer button: 0 is the left one used by the other tests, 1 is
    // not.
    Pass(Event::MouseDown({150.0f, 120.0f}, 1), draw);
    Pass(Event::MouseUp({150.0f, 120.0f}, 1), draw);
    EXPECT_FALSE(clicked);
}

TEST_F(GuiControlsTest, ADisabledButtonIgnoresThePointerAndDrawsAtHalfOpacity) {
    bool clicked = false;
    auto draw = [&] {
        // Set inside the callback and ahead of the button, so it is in force for the press, the
        // release and the paint alike.
        GUI::setEnabled(false);
        clicked = GUI::Button(PlayButton, "Play") || clicked;
    };
    Pass(Event::MouseDown({150.0f, 120.0f}, 0), draw);
    Pass(Event::MouseUp({150.0f, 120.0f}, 0), draw);
    EXPECT_FALSE(clicked);
    Paint(draw);
    const auto faces = Painted(engine::gui::GuiDrawnKind::Texture);
    ASSERT_FALSE(faces.empty());
    // The first texture painted is the button's background; its alpha carries the dimming.
    EXPECT_FLOAT_EQ(faces.front().color.a, 0.5f);
}

TEST_F(GuiControlsTest, AButtonShowsItsHoverFaceUnderThePointerAndItsActiveFaceWhilePressed) {
    auto draw = [] { GUI::Button(PlayButton, "Play"); };
    const auto& skin = engine::gui::GUISkin::Default();
    // The second argument is the pointer position for the paint. This one lies outside the button,
    // so the normal face is expected.
    Paint(draw, {20.0f, 20.0f});
    EXPECT_EQ(Painted(engine::gui::GuiDrawnKind::Texture).front().texture, skin.button.normal.background);
    Paint(draw, {150.0f, 120.0f});
    EXPECT_EQ(Painted(engine::gui::GuiDrawnKind::Texture).front().texture, skin.button.hover.background);
    // No release follows, so the button still holds the pointer in the next paint. Hovering alone
    // would give the hover face checked above.
    Pass(Event::MouseDown({150.0f, 120.0f}, 0), draw);
    Paint(draw, {150.0f, 120.0f});
    EXPECT_EQ(Painted(engine::gui::GuiDrawnKind::Texture).front().texture, skin.button.active.background);
}

TEST_F(GuiControlsTest, RepeatButtonIsTrueOncePerFrameWhileHeldInside) {
    int repeats = 0;
    auto draw = [&] { repeats += GUI::RepeatButton(PlayButton, "More", GUI::skin().button) ? 1 : 0; };
    Pass(Event::MouseDown({150.0f, 120.0f}, 0), draw);
    Paint(draw, {150.0f, 120.0f});
    Paint(draw, {150.0f, 120.0f});
    Paint(draw, {400.0f, 120.0f});
    Pass(Event::MouseUp({150.0f, 120.0f}, 0), draw);
    Paint(draw, {150.0f, 120.0f});
    // The two paints with the pointer inside count once each, although Paint runs the callback
    // twice. The paint at x = 400 is outside, and the last one comes after the release, so neither
    // adds to the count.
    EXPECT_EQ(repeats, 2);
}

TEST_F(GuiControlsTest, ToggleFlipsOnAClickAndDrawsItsOnFaceWhileOn) {
    bool on = false;
    // The control returns the new value and the caller stores it; without the assignment the
    // toggle would be given false again in the next pass.
    auto draw = [&] { on = GUI::Toggle(PlayButton, on, "Sound"); };
    Pass(Event::MouseDown({150.0f, 120.0f}, 0), draw);
    Pass(Event::MouseUp({150.0f, 120.0f}, 0), draw);
    EXPECT_TRUE(on);
    // Read after the pass has ended, so the flag still reports the release pass. It has to be read
    // before the Paint that follows.
    EXPECT_TRUE(GUI::changed());
    Paint(draw);
    EXPECT_EQ(Painted(engine::gui::GuiDrawnKind::Texture).front().texture,
              engine::gui::GUISkin::Default().toggle.onNormal.background);
}

TEST_F(GuiControlsTest, PressingASliderTrackCentresTheThumbThereAndDraggingFollows) {
    engine::gui::GUIStyle track;
    engine::gui::GUIStyle thumb;
    // The fixed width gives the thumb its length along the track, which the expected values depend
    // on.
    thumb.fixedWidth = 20.0f;
    float value = 0.0f;
    auto draw = [&] {
        value = GUI::HorizontalSlider(Rect{0.0f, 0.0f, 200.0f, 20.0f}, value, 0.0f, 90.0f, track, thumb);
    };
    // The thumb travels 200 - 20 = 180 units over the range of 90: half a unit of value per unit of travel.
    Pass(Event::MouseDown({110.0f, 10.0f}, 0), draw);
    // Centring the 20 wide thumb on x = 110 puts its left edge at 100, and 100 x 0.5 = 50.
    // Dragging to 150 puts it at 140, hence 70.
    EXPECT_FLOAT_EQ(value, 50.0f);
    Pass(Event::MouseDrag({150.0f, 10.0f}, {40.0f, 0.0f}, 0), draw);
    EXPECT_FLOAT_EQ(value, 70.0f);
    Pass(Event::MouseDrag({500.0f, 10.0f}, {350.0f, 0.0f}, 0), draw);
    // The pointer is far past the track, so the thumb stops at its full travel of 180, which is
    // the maximum of 90.
    EXPECT_FLOAT_EQ(value, 90.0f);
    Pass(Event::MouseUp({500.0f, 10.0f}, 0), draw);
    Pass(Event::MouseDrag({20.0f, 10.0f}, {-480.0f, 0.0f}, 0), draw);
    EXPECT_FLOAT_EQ(value, 90.0f) << "after the release the slider no longer follows";
}

TEST_F(GuiControlsTest, GrabbingTheSliderThumbKeepsItsOffsetUnderThePointer) {
    engine::gui::GUIStyle track;
    engine::gui::GUIStyle thumb;
    thumb.fixedWidth = 20.0f;
    float value = 45.0f; // thumb from x 90 to 110
    auto draw = [&] {
        value = GUI::HorizontalSlider(Rect{0.0f, 0.0f, 200.0f, 20.0f}, value, 0.0f, 90.0f, track, thumb);
    };
    Pass(Event::MouseDown({95.0f, 10.0f}, 0), draw);
    // The press lands 5 units inside the thumb and must not move it; centring it there would give
    // (95 - 10) x 0.5 = 42.5. Dragging to 105 keeps those 5 units, so the left edge is at 100 and
    // the value is 50.
    EXPECT_FLOAT_EQ(value, 45.0f);
    Pass(Event::MouseDrag({105.0f, 10.0f}, {10.0f, 0.0f}, 0), draw);
    EXPECT_FLOAT_EQ(value, 50.0f);
}

TEST_F(GuiControlsTest, ATextFieldTakesFocusOnAClickAndEditsAtTheCaretUpToItsLimit) {
    std::string text = "Slot";
    auto draw = [&] {
        // Names the control that comes next, so it has to stand directly before the field in each
        // pass.
        GUI::SetNextControlName("name");
        text = GUI::TextField(Rect{0.0f, 0.0f, 300.0f, 40.0f}, text, 6);
    };
    Pass(Event::MouseDown({10.0f, 10.0f}, 0), draw);
    Pass(Event::MouseUp({10.0f, 10.0f}, 0), draw);
    EXPECT_EQ(GUI::GetNameOfFocusedControl(), "name");
    // Typed characters arrive with no key code, while editing keys such as Home carry no
    // character. "Slot" has four characters, so the space and the 1 fill the limit of six and x, y
    // and z are dropped.
    for (char32_t typed : std::u32string(U" 1xyz")) {
        Pass(Event::KeyDown(engine::gui::KeyCode::None, typed), draw);
    }
    EXPECT_EQ(text, "Slot 1") << "six code points at most";
    Pass(Event::KeyDown(engine::gui::KeyCode::LeftArrow), draw);
    Pass(Event::KeyDown(engine::gui::KeyCode::Backspace), draw);
    // The arrow moves the caret between the space and the 1, so Backspace removes the space and
    // not the last character.
    EXPECT_EQ(text, "Slot1");
    Pass(Event::KeyDown(engine::gui::KeyCode::Home), draw);
    Pass(Event::KeyDown(engine::gui::KeyCode::None, U'Я'), draw);
    // Six code points but seven bytes in UTF-8: a limit counted in bytes would have refused this
    // letter.
    EXPECT_EQ(text, "ЯSlot1");
    GUI::FocusControl("");
    Pass(Event::KeyDown(engine::gui::KeyCode::None, U'!'), draw);
    EXPECT_EQ(text, "ЯSlot1") << "without focus typing changes nothing";
}

TEST_F(GuiControlsTest, FocusControlGivesKeyboardFocusToTheNamedField) {
    std::string text;
    auto draw = [&] {
        GUI::SetNextControlName("search");
        text = GUI::TextField(Rect{0.0f, 0.0f, 300.0f, 40.0f}, text);
    };
    // Asked for before the field has been drawn once. The request has to wait until a control with
    // that name appears, and the first key must already reach it.
    GUI::FocusControl("search");
    Pass(Event::KeyDown(engine::gui::KeyCode::None, U'a'), draw);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(GUI::GetNameOfFocusedControl(), "search");
}

TEST_F(GuiControlsTest, ClosingAGroupThatIsNotOpenIsMisuse) {
    Pass(Event::Layout({0.0f, 0.0f}), [] {
        EXPECT_THROW(GUI::EndGroup(), std::logic_error);
        GUI::BeginClip(Rect{0.0f, 0.0f, 10.0f, 10.0f});
        // The failed call must leave the clip area open, since the EndClip that follows is
        // expected to find it.
        EXPECT_THROW(GUI::EndGroup(), std::logic_error) << "a clip area is closed by EndClip";
        EXPECT_NO_THROW(GUI::EndClip());
    });
}

TEST_F(GuiControlsTest, AScopeLeftOpenIsClosedWhenThePassEnds) {
    Pass(Event::Layout({0.0f, 0.0f}), [] { GUI::BeginGroup(Rect{10.0f, 10.0f, 100.0f, 100.0f}); });
    Paint([] { GUI::DrawTexture(Rect{0.0f, 0.0f, 5.0f, 5.0f}, engine::Texture2D::White()); });
    // Had the group survived its pass, its origin would have moved this rectangle to (10, 10).
    velmora::test::ExpectRectNear(Painted(engine::gui::GuiDrawnKind::Texture).front().rect,
                                  Rect{0.0f, 0.0f, 5.0f, 5.0f});
}

} // namespace
