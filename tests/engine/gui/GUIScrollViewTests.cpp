/*
 * Tests scroll views and groups: how they shift the origin, clip their content and react to the
 * wheel and the bar. The scroll position belongs to the caller, so each pass hands it to
 * BeginScrollView and stores what comes back, which may have been limited or moved by earlier
 * input. Content is drawn between the begin and end calls in its own coordinates, and Painted
 * shows where it landed and which clip applied. Input tests need the passes in sequence, because a
 * wheel step shows its effect in the pass after it.
 */
#include "GuiTestSupport.h"

#include "engine/gui/GUI.h"
#include "engine/gui/GUISkin.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::Rect;
using engine::Vector2;
using engine::gui::Event;
using engine::gui::GUI;
using engine::gui::GuiDrawnKind;

// The default skin's vertical bar is 12 wide with 2 of margin: a view 200 wide shows 186 of content.
const Rect View{10.0f, 20.0f, 200.0f, 100.0f};
// Narrower than the 186 visible units but three times as high as the view, so it needs the
// vertical bar and no horizontal one.
const Rect Content{0.0f, 0.0f, 180.0f, 300.0f};

class GuiScrollViewTest : public velmora::test::GuiTest {
protected:
    // One complete scroll view holding a single mark. Storing the returned position is what lets
    // limits, wheel steps and drags last into the next pass.
    void Draw(const Rect& mark) {
        _scroll = GUI::BeginScrollView(View, _scroll, Content);
        GUI::DrawTexture(mark, engine::Texture2D::White());
        GUI::EndScrollView();
    }

    Vector2 _scroll{0.0f};
};

TEST_F(GuiScrollViewTest, ContentIsOffsetByTheScrollPositionAndClippedToTheVisiblePart) {
    _scroll = {0.0f, 40.0f};
    Paint([&] { Draw(Rect{5.0f, 100.0f, 50.0f, 20.0f}); });
    const auto marks = Painted(GuiDrawnKind::Texture);
    ASSERT_FALSE(marks.empty());
    // The mark is the last texture because the bar's faces are painted before the content.
    const auto& mark = marks.back();
    // View origin plus content position minus scroll: x = 10 + 5 = 15 and y = 20 + 100 - 40 = 80.
    velmora::test::ExpectRectNear(mark.rect, Rect{15.0f, 80.0f, 50.0f, 20.0f});
    velmora::test::ExpectRectNear(mark.clip, Rect{10.0f, 20.0f, 186.0f, 100.0f});
    EXPECT_EQ(mark.guiRect, (Rect{5.0f, 100.0f, 50.0f, 20.0f})) << "drawn in content coordinates";
}

TEST_F(GuiScrollViewTest, TheVerticalBarAppearsOnlyWhenTheContentIsTaller) {
    auto draw = [&](const Rect& content) {
        _scroll = GUI::BeginScrollView(View, _scroll, content);
        GUI::DrawTexture(Rect{0.0f, 0.0f, 10.0f, 10.0f}, engine::Texture2D::White());
        GUI::EndScrollView();
    };
    Paint([&] { draw(Rect{0.0f, 0.0f, 180.0f, 80.0f}); });
    // Content 80 high fits into 100, so no bar takes up room and the clip is the full width of 200
    // instead of 186.
    velmora::test::ExpectRectNear(Painted(GuiDrawnKind::Texture).back().clip, View);
    Paint([&] { draw(Content); });
    const auto& bar = engine::gui::GUISkin::Default().verticalScrollbar.normal.background;
    const auto faces = Painted(GuiDrawnKind::Texture);
    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [&](const auto& item) { return item.texture == bar; }));
}

TEST_F(GuiScrollViewTest, TheScrollPositionIsKeptInsideTheContent) {
    _scroll = {30.0f, 900.0f};
    // The mark does not matter here; the pass is run for the position that BeginScrollView
    // returns.
    Paint([&] { Draw(Rect{0.0f, 0.0f, 1.0f, 1.0f}); });
    EXPECT_EQ(_scroll, (Vector2{0.0f, 200.0f})) << "no horizontal bar: x stays 0; y at most 300 - 100";
}

TEST_F(GuiScrollViewTest, TheWheelScrollsTwentyUnitsAStepFromTheNextPass) {
    auto draw = [&] { Draw(Rect{0.0f, 0.0f, 1.0f, 1.0f}); };
    // Kept in a variable and run through RunPass so that its type can be read afterwards.
    Event wheel = Event::ScrollWheel({50.0f, 50.0f}, {0.0f, 3.0f});
    engine::gui::GuiSystem::RunPass(wheel, draw, nullptr);
    EXPECT_EQ(wheel.Type(), engine::gui::EventType::Used);
    // The position returned in the wheel's own pass is still the old one. The next pass delivers 3
    // steps x 20 = 60.
    EXPECT_EQ(_scroll.y, 0.0f);
    Paint(draw);
    EXPECT_EQ(_scroll.y, 60.0f);
    Event outside = Event::ScrollWheel({500.0f, 50.0f}, {0.0f, 3.0f});
    engine::gui::GuiSystem::RunPass(outside, draw, nullptr);
    Paint(draw);
    EXPECT_EQ(_scroll.y, 60.0f) << "a wheel outside the view leaves it";
    // The view ends at x = 210, so a wheel at x = 500 must stay unused and remain available to
    // whatever else handles it.
    EXPECT_NE(outside.Type(), engine::gui::EventType::Used);
}

TEST_F(GuiScrollViewTest, AControlScrolledOutOfSightCannotBeClicked) {
    _scroll = {0.0f, 40.0f};
    bool hidden = false;
    bool shown = false;
    auto draw = [&] {
        _scroll = GUI::BeginScrollView(View, _scroll, Content);
        hidden = GUI::Button(Rect{0.0f, 0.0f, 100.0f, 30.0f}, "Hidden") || hidden; // screen y -20..10
        shown = GUI::Button(Rect{0.0f, 50.0f, 100.0f, 30.0f}, "Shown") || shown;   // screen y 30..60
        GUI::EndScrollView();
    };
    // The first point lies inside the hidden button's shifted rectangle but above the view's top
    // edge at y = 20, so only the clip can keep the click from it. The second hits the button in
    // view.
    for (Vector2 click : {Vector2{50.0f, 5.0f}, Vector2{50.0f, 40.0f}}) {
        Pass(Event::MouseDown(click, 0), draw);
        Pass(Event::MouseUp(click, 0), draw);
    }
    EXPECT_FALSE(hidden);
    EXPECT_TRUE(shown);
}

TEST_F(GuiScrollViewTest, DraggingTheBarThumbScrollsTheContent) {
    // Track 100 high, thumb 100 x 100 / 300 = 33.3 high; the content moves 200 over 66.7 of travel.
    auto draw = [&] { Draw(Rect{0.0f, 0.0f, 1.0f, 1.0f}); };
    // The bar spans x 198 to 210, and the unscrolled thumb spans y 20 to 53.3, so this press grabs
    // the thumb without moving it.
    Pass(Event::MouseDown({204.0f, 30.0f}, 0), draw);
    Pass(Event::MouseDrag({204.0f, 30.0f + 100.0f / 3.0f}, {0.0f, 100.0f / 3.0f}, 0), draw);
    // The drag of 33.3 is half of the 66.7 travel, hence half of the 200 units of scroll.
    EXPECT_NEAR(_scroll.y, 100.0f, 1e-3f);
    Pass(Event::MouseUp({204.0f, 70.0f}, 0), draw);
}

TEST_F(GuiScrollViewTest, GroupsMoveTheOriginAndClipToTheirRectangle) {
    Paint([] {
        GUI::BeginGroup(Rect{100.0f, 50.0f, 60.0f, 40.0f});
        GUI::DrawTexture(Rect{10.0f, 10.0f, 100.0f, 10.0f}, engine::Texture2D::White());
        GUI::EndGroup();
    });
    const auto mark = Painted(GuiDrawnKind::Texture).back();
    // The rectangle keeps its full width of 100 although it reaches past the group's right edge at
    // 160. Cutting is left to the clip, which is recorded separately.
    velmora::test::ExpectRectNear(mark.rect, Rect{110.0f, 60.0f, 100.0f, 10.0f});
    velmora::test::ExpectRectNear(mark.clip, Rect{100.0f, 50.0f, 60.0f, 40.0f});
}

} // namespace
