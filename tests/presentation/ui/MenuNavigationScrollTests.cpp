#include "presentation/ui/MenuNavigationTestSupport.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Rect;
using engine::Vector2;

/// A list of ten 200 × 30 buttons, 40 apart, in a 100-unit-high view; the content ends with the last button.
class MenuScrollGroupTest : public MenuNavigationTest {
protected:
    static constexpr float ContentHeight = 390.0f;
    const Rect Viewport{100.0f, 100.0f, 200.0f, 100.0f};

    static Rect Row(int index) { return Rect{0.0f, 40.0f * index, 200.0f, 30.0f}; }

    void SetUp() override {
        MenuNavigationTest::SetUp();
        Input.Controller = true;
    }

    std::function<void()> List() {
        return [this] {
            MenuNavigation::Begin("list");
            ScrollPosition = MenuNavigation::ScrollButtons(Viewport, ScrollPosition, ContentHeight);
            ScrollSeenInPasses.push_back(ScrollPosition.y);
            MenuNavigation::BeginScrollButtons(Viewport, ScrollPosition);
            for (int index = 0; index < 10; ++index) {
                MenuNavigation::Button(Row(index));
            }
            MenuNavigation::EndScrollButtons();
            MenuNavigation::End();
        };
    }

    Vector2 ScrollPosition{0.0f, 0.0f};
    std::vector<float> ScrollSeenInPasses;
};

TEST_F(MenuScrollGroupTest, ControlsBelowTheViewAreClampedOntoItsBottomEdge) {
    Frame(List());
    const auto& controls = MenuNavigation::Controls();
    ASSERT_EQ(controls.size(), 10u);
    ExpectRectNear(controls[1].Rect, Rect{100.0f, 140.0f, 200.0f, 30.0f});
    ExpectRectNear(controls[3].Rect, Rect{100.0f, 170.0f, 200.0f, 30.0f});
    ExpectRectNear(controls[9].Rect, Rect{100.0f, 170.0f, 200.0f, 30.0f});
    ExpectRectNear(controls[9].ContentRect, Row(9));
}

TEST_F(MenuScrollGroupTest, MovingDownPastTheViewFocusesTheNextRowAndScrollsItInWithThreeUnitsToSpare) {
    const auto list = List();
    Frame(list);
    Frame(list);
    EXPECT_TRUE(Framed(Row(0)));

    // Row k ends at 40k + 30: shown with 3 to spare, the view's top is 40k + 33 − 100, never past 390 − 100.
    const std::vector<float> expected = {0.0f, 13.0f, 53.0f, 93.0f, 133.0f, 173.0f, 213.0f, 253.0f, 290.0f};
    for (int row = 1; row <= 9; ++row) {
        Frame(list, Down);
        EXPECT_TRUE(Framed(Row(row))) << "row " << row;
        EXPECT_FLOAT_EQ(ScrollPosition.y, expected[row - 1]) << "row " << row;
    }
    Frame(list, Down);
    EXPECT_TRUE(Framed(Row(9))) << "the last row keeps the focus";
    EXPECT_FLOAT_EQ(ScrollPosition.y, 290.0f);
}

TEST_F(MenuScrollGroupTest, MovingBackUpScrollsToEachRowAndNeverAboveTheTop) {
    const auto list = List();
    Frame(list);
    for (int row = 1; row <= 9; ++row) {
        Frame(list, Down);
    }
    ASSERT_FLOAT_EQ(ScrollPosition.y, 290.0f);

    // Going up, the view's top follows each row's top less 3 once the row reaches above it; row 0 would ask −3.
    const std::vector<float> expected = {290.0f, 277.0f, 237.0f, 197.0f, 157.0f, 117.0f, 77.0f, 37.0f, 0.0f};
    for (int row = 8; row >= 0; --row) {
        ScrollSeenInPasses.clear();
        Frame(list, Up);
        EXPECT_TRUE(Framed(Row(row))) << "row " << row;
        EXPECT_FLOAT_EQ(ScrollPosition.y, expected[8 - row]) << "row " << row;
        for (float seen : ScrollSeenInPasses) {
            EXPECT_GE(seen, 0.0f) << "row " << row << ": every pass of the frame stays inside the content";
        }
    }
}

TEST_F(MenuScrollGroupTest, ScrollButtonsStaysAtZeroWhenTheContentIsShorterThanTheView) {
    const auto shortList = [this] {
        MenuNavigation::Begin("short");
        ScrollPosition = MenuNavigation::ScrollButtons(Viewport, ScrollPosition, 60.0f);
        MenuNavigation::BeginScrollButtons(Viewport, ScrollPosition);
        MenuNavigation::Button(Row(0));
        MenuNavigation::Button(Row(1));
        MenuNavigation::EndScrollButtons();
        MenuNavigation::End();
    };
    Frame(shortList);
    Frame(shortList, Down);
    EXPECT_TRUE(Framed(Row(1)));
    EXPECT_FLOAT_EQ(ScrollPosition.y, 0.0f);
    Frame(shortList, Up);
    EXPECT_FLOAT_EQ(ScrollPosition.y, 0.0f);
}

TEST(MenuNeighborTest, MovingUpOntoRowsClampedOntoAViewsTopEdgeTakesTheLowestInTheContent) {
    // Five rows scrolled out above the view all sit on its top edge, one screen rectangle; a button lies below.
    const Rect topEdge{100.0f, 100.0f, 200.0f, 30.0f};
    std::vector<MenuNavigation::Control> controls;
    for (int row = 0; row < 5; ++row) {
        MenuNavigation::Control control("row " + std::to_string(row), topEdge, false);
        control.ScrollGroup = "scroll:100.0:100.0";
        control.ContentRect = Rect{0.0f, 40.0f * row, 200.0f, 30.0f};
        controls.push_back(control);
    }
    controls.emplace_back("below", Rect{100.0f, 300.0f, 200.0f, 40.0f}, false);

    EXPECT_EQ(MenuNavigation::FindNeighbor(controls, 5, Up), 4) << "not the first listed of the equal scores";
}

class MenuStickScrollTest : public MenuNavigationTest {};

TEST_F(MenuStickScrollTest, TheDetailStickScrollsTheFirstViewThatAsksAt450UnitsASecond) {
    engine::Time::BeginFrame(0.1);
    Input.Detail = Vector2{0.0f, 1.0f};
    Vector2 first{0.0f, 100.0f};
    Vector2 second{0.0f, 100.0f};
    const auto screen = [&] {
        MenuNavigation::Begin("details");
        first = MenuNavigation::Scroll(first, 1000.0f, 200.0f);
        second = MenuNavigation::Scroll(second, 1000.0f, 200.0f);
        MenuNavigation::End();
    };
    Frame(screen);
    EXPECT_NEAR(first.y, 55.0f, 1e-3f) << "stick up scrolls towards the top, once per input frame";
    EXPECT_FLOAT_EQ(second.y, 100.0f);

    Input.Detail = Vector2{0.0f, -1.0f};
    first = Vector2{0.0f, 790.0f};
    Frame(screen);
    EXPECT_FLOAT_EQ(first.y, 800.0f) << "clamped to the content's end";
}

TEST_F(MenuStickScrollTest, AFocusedScrollViewShowsTheFrameAndTakesTheStick) {
    engine::Time::BeginFrame(0.1);
    Input.Controller = true;
    const Rect view{50.0f, 50.0f, 400.0f, 300.0f};
    Vector2 scroll{0.0f, 0.0f};
    const auto screen = [&] {
        MenuNavigation::Begin("credits");
        scroll = MenuNavigation::Scroll(view, scroll, 1000.0f);
        MenuNavigation::End();
    };
    Frame(screen);
    Input.Detail = Vector2{0.0f, -0.5f};
    Frame(screen);
    EXPECT_TRUE(Framed(view));
    EXPECT_NEAR(scroll.y, 22.5f, 1e-3f);
    EXPECT_EQ(MenuNavigation::Controls().front().Id, "50.0:50.0:button");
}

} // namespace
} // namespace velmora::test
