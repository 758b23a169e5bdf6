#include "HudTestFixture.h"

#include "screens/hud/HudScreenState.h"

namespace velmora::test {
namespace {

using Flags = HudScreenState::Flags;

struct BlockingCase {
    const char* open;
    std::function<void(Flags&)> raise;
    bool simulation;
    bool gameplay;
    bool lookDuringLift;
};

class HudScreenStateTests : public HudTest {};

TEST_F(HudScreenStateTests, EachOpenScreenBlocksAsTheRulesSay) {
    const std::vector<BlockingCase> cases{
        {"nothing", [](Flags&) {}, false, false, false},
        {"proficiency screen", [](Flags& f) { f.upgradeTreeOpen = true; }, false, true, false},
        {"locker", [](Flags& f) { f.inventoryOpen = true; }, true, true, false},
        {"lift panel", [](Flags& f) { f.elevatorOpen = true; }, true, true, false},
        {"lift ride", [](Flags& f) { f.elevatorMoving = true; }, true, true, true},
        {"lift ride under pause", [](Flags& f) { f.elevatorMoving = f.paused = true; }, true, true, false},
        {"lift ride with the tree", [](Flags& f) { f.elevatorMoving = f.upgradeTreeOpen = true; }, true, true, false},
        {"pause", [](Flags& f) { f.paused = true; }, true, true, false},
        {"results", [](Flags& f) { f.completionOpen = true; }, true, true, false},
    };
    for (const auto& c : cases) {
        HudScreenState state;
        c.raise(state.Edit());
        EXPECT_EQ(state.BlocksSimulation(), c.simulation) << c.open;
        EXPECT_EQ(state.BlocksGameplay(), c.gameplay) << c.open;
        EXPECT_EQ(state.CanLookDuringLift(), c.lookDuringLift) << c.open;
    }
}

TEST_F(HudScreenStateTests, AnEndingThatOwnsTheViewAndTheSteamOverlayBlockTheSimulation) {
    HudScreenState state;
    FakeEnding ending;
    state.SetEnding(&ending);
    EXPECT_FALSE(state.BlocksSimulation());
    ending.ownsView = true;
    EXPECT_TRUE(state.BlocksSimulation());
    ending.ownsView = false;
    overlay.open = true;
    EXPECT_TRUE(state.BlocksSimulation());
    EXPECT_TRUE(state.BlocksGameplay());
}

TEST_F(HudScreenStateTests, TheProficiencyScreenStopsThePlayerButNotTheWorldAndFreesTheCursor) {
    HudScreenState state;
    FakeScreens screens;
    state.SetScreens(&screens);
    engine::Time::setTimeScale(0.5f);
    ASSERT_TRUE(state.OpenProficiency(true));
    EXPECT_TRUE(state.BlocksGameplay());
    EXPECT_FALSE(state.BlocksSimulation());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    EXPECT_EQ(screens.fits, 1);
    state.CloseProficiency();
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
    EXPECT_FALSE(engine::Cursor::Visible());
}

TEST_F(HudScreenStateTests, WithoutAttachedScreensOrARunStateTheTreeNeverOpens) {
    HudScreenState state;
    EXPECT_FALSE(state.OpenProficiency(true));
    FakeScreens screens;
    state.SetScreens(&screens);
    EXPECT_FALSE(state.OpenProficiency(false));
    EXPECT_FALSE(state.State().upgradeTreeOpen);
}

TEST_F(HudScreenStateTests, TheTreeOpensFromThePauseScreenButATerminalIsRefusedWhileTheLockerIsOpen) {
    HudScreenState state;
    FakeScreens screens;
    state.SetScreens(&screens);
    state.Edit().paused = true;
    ASSERT_TRUE(state.OpenProficiency(true));
    EXPECT_FALSE(state.State().paused);
    state.CloseProficiency();
    ASSERT_TRUE(state.OpenLocker(true));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(state.OpenProficiency(true));
}

TEST_F(HudScreenStateTests, TheLockerOpensFromThePauseScreenButNotOverTheTreeNorWithoutToolsOrScreens) {
    HudScreenState state;
    EXPECT_FALSE(state.OpenLocker(true));
    FakeScreens screens;
    state.SetScreens(&screens);
    EXPECT_FALSE(state.OpenLocker(false));
    ASSERT_TRUE(state.OpenProficiency(true));
    EXPECT_FALSE(state.OpenLocker(true));
    state.CloseProficiency();
    state.Edit().paused = true;
    state.Edit().optionsOpen = true;
    ASSERT_TRUE(state.OpenLocker(true));
    EXPECT_FALSE(state.State().paused);
    EXPECT_FALSE(state.State().optionsOpen);
    EXPECT_TRUE(state.State().inventoryOpen);
}

TEST_F(HudScreenStateTests, PauseAndResumeSetTheClockAndTheCursor) {
    HudScreenState state;
    state.PauseForOutsideOverlay();
    EXPECT_TRUE(state.State().paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::Visible());
    state.Resume();
    EXPECT_FALSE(state.State().paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(engine::Cursor::LockState(), engine::CursorLockMode::Locked);
}

TEST_F(HudScreenStateTests, NoOutsideOverlayPauseWhileAnEndingOwnsTheViewOrInSkillTreeOnlyMode) {
    HudScreenState state;
    FakeEnding ending;
    ending.ownsView = true;
    state.SetEnding(&ending);
    state.PauseForOutsideOverlay();
    EXPECT_FALSE(state.State().paused);
    HudScreenState prototype;
    prototype.skillTreeOnly = true;
    prototype.PauseForOutsideOverlay();
    EXPECT_FALSE(prototype.State().paused);
}

TEST_F(HudScreenStateTests, BackClosesOneThingPerPressInTheFixedOrder) {
    HudScreenState state;
    FakeScreens screens;
    state.SetScreens(&screens);
    auto& f = state.Edit();
    f.leaveConfirmation = f.proficiencyStatsOpen = f.inventoryOpen = f.finalBuildTreeOpen = f.completionOpen = true;
    f.upgradeTreeOpen = f.elevatorOpen = f.paused = true;
    const std::vector<std::pair<const char*, bool Flags::*>> order{
        {"leave confirmation", &Flags::leaveConfirmation},
        {"build stats", &Flags::proficiencyStatsOpen},
        {"locker", &Flags::inventoryOpen},
        {"final build", &Flags::finalBuildTreeOpen},
        {"results", &Flags::completionOpen},
        {"proficiency screen", &Flags::upgradeTreeOpen},
        {"lift panel", &Flags::elevatorOpen},
        {"pause", &Flags::paused},
    };
    for (std::size_t step = 0; step < order.size(); ++step) {
        state.BackChain(false);
        for (std::size_t later = 0; later < order.size(); ++later) {
            EXPECT_EQ(state.State().*order[later].second, later > step)
                << order[later].first << " after press " << step + 1;
        }
    }
    EXPECT_EQ(screens.treeFocus, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HudScreenStateTests, TheResultsStayWhileAnEndingOwnsTheView) {
    HudScreenState state;
    FakeEnding ending;
    state.SetEnding(&ending);
    state.Edit().completionOpen = state.Edit().finalBuildTreeOpen = true;
    ending.ownsView = true;
    state.BackChain(false);
    EXPECT_FALSE(state.State().finalBuildTreeOpen);
    state.BackChain(false);
    EXPECT_TRUE(state.State().completionOpen);
    ending.ownsView = false;
    state.BackChain(false);
    EXPECT_FALSE(state.State().completionOpen);
}

TEST_F(HudScreenStateTests, CancelWithNothingOpenDoesNothingWhilePauseTogglesThePauseScreen) {
    HudScreenState state;
    state.BackChain(false);
    EXPECT_FALSE(state.State().paused);
    state.BackChain(true);
    EXPECT_TRUE(state.State().paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    state.BackChain(true);
    EXPECT_FALSE(state.State().paused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(HudScreenStateTests, TheSessionMenuPausesOrOpensTheTree) {
    HudScreenState state;
    FakeScreens screens;
    state.SetScreens(&screens);
    state.SetSessionMenu(false, false, true);
    EXPECT_FALSE(state.State().paused);
    state.SetSessionMenu(true, false, true);
    EXPECT_TRUE(state.State().paused);
    state.SetSessionMenu(false, true, true);
    EXPECT_FALSE(state.State().paused);
    EXPECT_TRUE(state.State().upgradeTreeOpen);
}

} // namespace
} // namespace velmora::test
