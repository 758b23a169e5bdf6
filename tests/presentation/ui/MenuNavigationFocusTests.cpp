#include "presentation/ui/MenuNavigationTestSupport.h"

#include "engine/gui/GUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Rect;
using engine::Vector2;

/// A 3 × 3 grid of 100 × 40 buttons, 200 apart across and 100 apart down, listed row by row.
std::vector<Rect> Grid() {
    std::vector<Rect> cells;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            cells.push_back(Rect{200.0f * column, 100.0f * row, 100.0f, 40.0f});
        }
    }
    return cells;
}

std::vector<MenuNavigation::Control> Controls(const std::vector<Rect>& rects) {
    std::vector<MenuNavigation::Control> controls;
    for (const Rect& rect : rects) {
        controls.emplace_back("cell " + std::to_string(controls.size()), rect, false);
    }
    return controls;
}

class MenuFocusTest : public MenuNavigationTest {
protected:
    /// Draws `buttons` in scope `scope` and counts their activations.
    std::function<void()> Screen(const std::string& scope, const std::vector<Rect>& buttons) {
        return [this, scope, buttons] {
            MenuNavigation::Begin(scope);
            for (std::size_t index = 0; index < buttons.size(); ++index) {
                if (MenuNavigation::Button(buttons[index])) {
                    Activations.push_back(static_cast<int>(index));
                }
            }
            MenuNavigation::End();
        };
    }

    std::vector<int> Activations;
};

TEST_F(MenuFocusTest, ControlIdsAreThePositionWithOneDecimalAndTheKind) {
    Frame([] {
        MenuNavigation::Begin("menu");
        MenuNavigation::Button(Rect{480.0f, 374.5f, 200.0f, 40.0f});
        MenuNavigation::Slider(Rect{-12.0f, 40.0f, 300.0f, 28.0f}, 0.5f, 0.0f, 1.0f);
        const Rect viewport{100.0f, 50.5f, 300.0f, 200.0f};
        MenuNavigation::BeginScrollButtons(viewport, Vector2{0.0f, 20.0f});
        MenuNavigation::Button(Rect{0.0f, 30.0f, 300.0f, 40.0f});
        MenuNavigation::EndScrollButtons();
        MenuNavigation::End();
    });

    const auto& controls = MenuNavigation::Controls();
    ASSERT_EQ(controls.size(), 3u);
    EXPECT_EQ(controls[0].Id, "480.0:374.5:button");
    EXPECT_EQ(controls[1].Id, "-12.0:40.0:slider");
    EXPECT_TRUE(controls[1].Slider);
    EXPECT_EQ(controls[2].Id, "scroll:100.0:50.5:0.0:30.0:button");
    EXPECT_EQ(controls[2].ScrollGroup, "scroll:100.0:50.5");
    ExpectRectNear(controls[2].ContentRect, Rect{0.0f, 30.0f, 300.0f, 40.0f});
    ExpectRectNear(controls[2].Rect, Rect{100.0f, 60.5f, 300.0f, 40.0f});
    EXPECT_TRUE(controls[0].ScrollGroup.empty());
    ExpectRectNear(controls[0].ContentRect, Rect{});
}

TEST_F(MenuFocusTest, TwoControlsOfOneKindAtOnePlaceAreOneControl) {
    const Rect place{10.0f, 10.0f, 100.0f, 40.0f};
    Frame([&place] {
        MenuNavigation::Begin("menu");
        MenuNavigation::Button(place);
        MenuNavigation::Button(Rect{10.0f, 10.0f, 60.0f, 20.0f});
        MenuNavigation::Slider(place, 0.0f, 0.0f, 1.0f);
        MenuNavigation::End();
    });

    ASSERT_EQ(MenuNavigation::Controls().size(), 2u);
    EXPECT_EQ(MenuNavigation::Controls()[0].Id, "10.0:10.0:button");
    EXPECT_EQ(MenuNavigation::Controls()[1].Id, "10.0:10.0:slider");
}

struct NeighborCase {
    const char* rule;
    std::vector<int> cells;
    int from;
    Vector2 direction;
    int expected;
};

TEST_F(MenuFocusTest, NeighbourSearchOnAGrid) {
    // Cells of Grid(): 0 1 2 / 3 4 5 / 6 7 8; indices below are of the listed cells.
    const std::vector<NeighborCase> cases = {
        {"right goes to the next cell in the row", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 3, Right, 4},
        {"left goes back", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 5, Left, 4},
        {"up goes to the row above", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 4, Up, 1},
        {"down goes to the row below", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 1, Down, 4},
        {"nothing beyond the edge keeps the control", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0, Up, 0},
        {"nothing to the right of the last column", {0, 1, 2, 3, 4, 5, 6, 7, 8}, 8, Right, 8},
        // Without the centre, down from the top middle costs 100 + 0.35 × 200 + 0.1 × 223.6 = 192.4 to the
        // middle row's first cell and 220 straight to the bottom: the near diagonal wins, the first listed of two.
        {"a vertical move takes a near diagonal over a far straight cell", {0, 1, 2, 3, 5, 6, 7, 8}, 1, Down, 3},
        // Right from the middle-left: the far middle-right costs 440, a diagonal 200 + 3 × 100 + 22.4 = 522.4.
        {"a horizontal move jumps a gap rather than leave its row", {0, 1, 2, 3, 5, 6, 7, 8}, 3, Right, 4},
    };
    const std::vector<Rect> grid = Grid();
    for (const NeighborCase& test : cases) {
        std::vector<Rect> rects;
        for (int cell : test.cells) {
            rects.push_back(grid[cell]);
        }
        EXPECT_EQ(MenuNavigation::FindNeighbor(Controls(rects), test.from, test.direction), test.expected) << test.rule;
    }
    EXPECT_EQ(MenuNavigation::FindNeighbor({}, 0, Down), 0) << "no controls: the index comes back";
}

TEST_F(MenuFocusTest, AnUnfocusedScreenFocusesItsFirstControlAndPulsesMoveTheFrame) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    const auto screen = Screen("menu", grid);

    Frame(screen);
    EXPECT_EQ(FocusBars(), 0) << "the first drawing pass only learns the controls";
    Frame(screen);
    EXPECT_TRUE(Framed(grid[0]));
    EXPECT_EQ(FocusBars(), 4);

    Frame(screen, Right);
    EXPECT_TRUE(Framed(grid[1]));
    Frame(screen, Down);
    EXPECT_TRUE(Framed(grid[4]));
    Frame(screen);
    EXPECT_TRUE(Framed(grid[4])) << "a frame without a pulse keeps the focus";
    Frame(screen, Down);
    Frame(screen, Down);
    EXPECT_TRUE(Framed(grid[7])) << "past the last row the focus stays";
}

TEST_F(MenuFocusTest, APulseOfTwoStepsMovesTheFocusTwice) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    const auto screen = Screen("menu", grid);
    Frame(screen);
    Frame(screen);
    ASSERT_TRUE(Framed(grid[0]));
    Input.Steps = 2;
    Frame(screen, Down);
    EXPECT_TRUE(Framed(grid[6])) << "two presses of down within one frame";
    Frame(screen, Right);
    EXPECT_TRUE(Framed(grid[8]));
}

TEST_F(MenuFocusTest, AScreenWithoutControlsIgnoresThePulse) {
    Input.Controller = true;
    const auto screen = Screen("empty", {});
    Frame(screen, Down);
    Frame(screen, Right, true);
    EXPECT_TRUE(MenuNavigation::Controls().empty());
    EXPECT_EQ(FocusBars(), 0);
    EXPECT_TRUE(Activations.empty());
}

TEST_F(MenuFocusTest, WithTheMouseLastTheFrameHidesUntilTheNextPulseWhichAlsoMoves) {
    Input.MouseLast = true;
    const std::vector<Rect> grid = Grid();
    const auto screen = Screen("menu", grid);

    Frame(screen);
    Frame(screen, Still, true);
    EXPECT_EQ(FocusBars(), 0);
    EXPECT_TRUE(Activations.empty()) << "Submit presses nothing while the focus is hidden";

    Frame(screen, Right);
    EXPECT_TRUE(Framed(grid[1])) << "the pulse shows the frame and moves it in one step";
    EXPECT_EQ(FocusBars(), 4);
}

TEST_F(MenuFocusTest, AFocusedButtonActivatesOncePerPressAcrossThePassesOfAFrame) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    const auto screen = Screen("menu", grid);
    Frame(screen);
    Frame(screen, Right);

    Frame(screen, Still, true);
    EXPECT_EQ(Activations, std::vector<int>{1});
    Frame(screen);
    EXPECT_EQ(Activations, std::vector<int>{1}) << "a frame without a press activates nothing";
    Frame(screen, Still, true);
    EXPECT_EQ(Activations, (std::vector<int>{1, 1}));
}

TEST_F(MenuFocusTest, TheSameButtonDrawnTwiceInAPassActivatesOnce) {
    Input.Controller = true;
    const Rect place{50.0f, 50.0f, 100.0f, 40.0f};
    const auto screen = Screen("menu", {place, place});
    Frame(screen);
    Frame(screen, Still, true);
    EXPECT_EQ(Activations, std::vector<int>{0});
}

TEST_F(MenuFocusTest, NothingActivatesWhileTheDisplayModeShortcutIsHeld) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    const auto screen = Screen("menu", grid);
    Frame(screen);
    Input.Shortcut = true;
    Frame(screen, Still, true);
    EXPECT_TRUE(Activations.empty());
    EXPECT_TRUE(Framed(grid[0])) << "the frame still shows";
}

TEST_F(MenuFocusTest, WithNavigationOffTheFocusNeitherMovesNorActsNorShows) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    bool navigation = true;
    const auto screen = [&] {
        MenuNavigation::Begin("menu", navigation);
        for (const Rect& cell : grid) {
            if (MenuNavigation::Button(cell)) {
                Activations.push_back(1);
            }
        }
        MenuNavigation::End();
    };
    Frame(screen);
    navigation = false;
    Frame(screen, Right);
    Frame(screen, Still, true);
    EXPECT_EQ(FocusBars(), 0);
    EXPECT_TRUE(Activations.empty());
    EXPECT_EQ(MenuNavigation::Controls().size(), grid.size()) << "the controls are still tracked";

    navigation = true;
    Frame(screen);
    EXPECT_TRUE(Framed(grid[0]));
}

TEST_F(MenuFocusTest, DisabledControlsAreNotFocusable) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    const auto screen = [&] {
        MenuNavigation::Begin("menu");
        engine::gui::GUI::setEnabled(false);
        MenuNavigation::Button(grid[0]);
        engine::gui::GUI::setEnabled(true);
        MenuNavigation::Button(grid[1]);
        MenuNavigation::End();
    };
    Frame(screen);
    Frame(screen);
    ASSERT_EQ(MenuNavigation::Controls().size(), 1u);
    EXPECT_TRUE(Framed(grid[1]));
}

TEST_F(MenuFocusTest, AButtonOfAScopeOpenedByThePressDoesNotActivateInThatFrame) {
    Input.Controller = true;
    const Rect dialogButton{300.0f, 300.0f, 120.0f, 40.0f};
    const auto dialog = Screen("dialog", {dialogButton});
    const auto menu = Screen("menu", Grid());
    Frame(dialog);
    Frame(menu);

    // The screen closes the menu on this press and opens the dialog, whose saved focus comes back at once.
    Frame(dialog, Still, true);
    EXPECT_TRUE(Framed(dialogButton));
    EXPECT_TRUE(Activations.empty());

    Frame(dialog, Still, true);
    EXPECT_EQ(Activations, std::vector<int>{0});
}

TEST_F(MenuFocusTest, ASliderOfAScopeOpenedThisFrameDoesNotStep) {
    Input.Controller = true;
    const Rect track{100.0f, 100.0f, 300.0f, 28.0f};
    float value = 0.5f;
    const auto dialog = [&] {
        MenuNavigation::Begin("dialog");
        value = MenuNavigation::Slider(track, value, 0.0f, 1.0f);
        MenuNavigation::End();
    };
    Frame(dialog);
    Frame(Screen("menu", Grid()));

    Frame(dialog, Right);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Frame(dialog, Right);
    EXPECT_FLOAT_EQ(value, 0.55f);
}

TEST_F(MenuFocusTest, EachScopeGetsItsFocusBack) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    const std::vector<Rect> dialogRow = {Rect{0.0f, 500.0f, 100.0f, 40.0f}, Rect{200.0f, 500.0f, 100.0f, 40.0f}};
    const auto menu = Screen("menu", grid);
    const auto dialog = Screen("dialog", dialogRow);

    Frame(menu);
    Frame(menu, Down);
    Frame(menu, Right);
    EXPECT_TRUE(Framed(grid[4]));
    Frame(dialog);
    Frame(dialog, Right);
    EXPECT_TRUE(Framed(dialogRow[1]));

    Frame(menu);
    EXPECT_TRUE(Framed(grid[4]));
    Frame(dialog);
    EXPECT_TRUE(Framed(dialogRow[1]));
}

TEST_F(MenuFocusTest, AScopeWhoseFocusedControlIsGoneFocusesItsFirstControl) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    Frame(Screen("menu", grid));
    Frame(Screen("menu", grid), Down);
    Frame(Screen("dialog", {grid[8]}));

    const std::vector<Rect> topRow(grid.begin(), grid.begin() + 3);
    Frame(Screen("menu", topRow));
    Frame(Screen("menu", topRow));
    EXPECT_TRUE(Framed(grid[0]));
    EXPECT_EQ(FocusBars(), 4);
}

TEST_F(MenuFocusTest, WhenTheFocusedControlStopsBeingDrawnTheFirstControlTakesTheFocus) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    Frame(Screen("menu", grid));
    Frame(Screen("menu", grid), Right);
    EXPECT_TRUE(Framed(grid[1]));

    const std::vector<Rect> withoutIt = {grid[3], grid[4], grid[5]};
    Frame(Screen("menu", withoutIt));
    Frame(Screen("menu", withoutIt));
    EXPECT_TRUE(Framed(grid[3]));
}

TEST_F(MenuFocusTest, AScopeOpenedAfreshStartsAtItsPreferredControlAndTheOpeningPressPressesNothing) {
    Input.Controller = true;
    const std::vector<Rect> grid = Grid();
    const auto menu = [this, &grid] {
        MenuNavigation::Begin("menu");
        MenuNavigation::PreferFocus(grid[4]);
        for (std::size_t index = 0; index < grid.size(); ++index) {
            if (MenuNavigation::Button(grid[index])) {
                Activations.push_back(static_cast<int>(index));
            }
        }
        MenuNavigation::End();
    };
    Frame(menu);
    Frame(menu);
    EXPECT_TRUE(Framed(grid[4])) << "the preferred control, not the first";
    Frame(menu, Right);
    EXPECT_TRUE(Framed(grid[5]));

    // Closed and opened again (a pause screen reopened from play), it starts at its default once more.
    Frame(Screen("", {}));
    MenuNavigation::Open("menu");
    Frame(menu, Still, true);
    Frame(menu);
    EXPECT_TRUE(Framed(grid[4]));
    EXPECT_TRUE(Activations.empty()) << "the press that opened the menu";

    // Back from a dialog of its own, it keeps the focus it had.
    Frame(menu, Right);
    Frame(Screen("dialog", {grid[0]}));
    Frame(menu);
    EXPECT_TRUE(Framed(grid[5]));
}

struct SliderCase {
    const char* rule;
    float value;
    float minimum;
    float maximum;
    float step;
    Vector2 pulse;
    float expected;
};

TEST_F(MenuFocusTest, AFocusedSliderStepsOnLeftAndRight) {
    const std::vector<SliderCase> cases = {
        {"no step: 5% of the range", 50.0f, 0.0f, 200.0f, 0.0f, Right, 60.0f},
        {"no step, to the left", 50.0f, 0.0f, 200.0f, 0.0f, Left, 40.0f},
        {"5% of a range that does not start at 0", 0.0f, -1.0f, 1.0f, 0.0f, Right, 0.1f},
        {"a given step", 50.0f, 0.0f, 200.0f, 7.0f, Right, 57.0f},
        {"clamped at the top", 195.0f, 0.0f, 200.0f, 0.0f, Right, 200.0f},
        {"clamped at the bottom", 3.0f, 0.0f, 200.0f, 5.0f, Left, 0.0f},
    };
    for (const SliderCase& test : cases) {
        MenuNavigation::Reset();
        Input.Controller = true;
        const Rect track{100.0f, 100.0f, 300.0f, 28.0f};
        float value = test.value;
        const auto screen = [&] {
            MenuNavigation::Begin("settings");
            value = MenuNavigation::Slider(track, value, test.minimum, test.maximum, test.step);
            MenuNavigation::End();
        };
        Frame(screen);
        Frame(screen);
        EXPECT_FLOAT_EQ(value, test.value) << test.rule << ": nothing moves without a pulse";
        Frame(screen, test.pulse);
        EXPECT_NEAR(value, test.expected, 1e-5f) << test.rule << ": one step across three passes";
        EXPECT_TRUE(Framed(track)) << test.rule;
    }
}

TEST_F(MenuFocusTest, UpAndDownStillLeaveAFocusedSlider) {
    Input.Controller = true;
    const Rect track{100.0f, 100.0f, 300.0f, 28.0f};
    const Rect below{100.0f, 160.0f, 300.0f, 40.0f};
    float value = 0.5f;
    const auto screen = [&] {
        MenuNavigation::Begin("settings");
        value = MenuNavigation::Slider(track, value, 0.0f, 1.0f);
        MenuNavigation::Button(below);
        MenuNavigation::End();
    };
    Frame(screen);
    Frame(screen, Right);
    EXPECT_TRUE(Framed(track)) << "left and right belong to the slider";
    Frame(screen, Down);
    EXPECT_TRUE(Framed(below));
    Frame(screen, Left);
    EXPECT_NEAR(value, 0.55f, 1e-5f) << "an unfocused slider does not step";
}

} // namespace
} // namespace velmora::test
