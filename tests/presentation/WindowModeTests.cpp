// Window modes and sizes of the presentation settings on the virtual display, and the 15-second resolution preview
// on the manual clock.
#include "PresentationTestFixture.h"

#include <vector>

namespace velmora::test {
namespace {

using engine::FullScreenMode;
using engine::Vector2Int;

class WindowModeTest : public PresentationTest {
protected:
    /// A windowed start on a 1920 x 1080 desktop, the frames of the start-up request already past.
    static void StartWindowed(Vector2Int size = {1280, 800}) {
        engine::PlayerPrefs::SetInt("presentation.windowMode", 3);
        engine::PlayerPrefs::SetInt("presentation.windowWidth", size.x);
        engine::PlayerPrefs::SetInt("presentation.windowHeight", size.y);
        engine::PlayerPrefs::Save();
        PresentationSettings::RestoreWindowMode();
        Frames(3);
    }

    static Vector2Int WindowSize() { return {engine::Window::Width(), engine::Window::Height()}; }
};

TEST_F(WindowModeTest, AStoredMaximisedOrExclusiveModeReadsAsAFullScreenWindow) {
    for (int stored : {2, 0, 7}) {
        engine::Window::SetResolution(1280, 800, FullScreenMode::Windowed);
        engine::PlayerPrefs::SetInt("presentation.windowMode", stored);
        PresentationSettings::RestoreWindowMode();
        EXPECT_EQ(PresentationSettings::WindowMode(), FullScreenMode::FullScreenWindow) << "stored " << stored;
        Frames(3);
        EXPECT_EQ(engine::Window::Mode(), FullScreenMode::FullScreenWindow) << "stored " << stored;
        EXPECT_EQ(PresentationSettings::WindowMode(), FullScreenMode::FullScreenWindow) << "stored " << stored;
    }
    EXPECT_FALSE(PresentationSettings::SupportsExclusiveFullscreen());
}

TEST_F(WindowModeTest, WithoutAStoredModeTheWindowStaysAsItOpened) {
    PresentationSettings::RestoreWindowMode();
    EXPECT_EQ(engine::Window::Mode(), FullScreenMode::Windowed);
    EXPECT_EQ(WindowSize(), (Vector2Int{1280, 800}));
}

TEST_F(WindowModeTest, AWindowNeverExceedsNinetyByEightyFivePercentOfTheDesktop) {
    engine::Window::SetVirtualDisplay({1280, 800}, {});
    StartWindowed({1280, 800});
    EXPECT_EQ(WindowSize(), (Vector2Int{1088, 680}));

    engine::Window::ResetVirtualDisplay();
    StartWindowed({600, 300});
    EXPECT_EQ(WindowSize(), (Vector2Int{640, 400}));
}

TEST_F(WindowModeTest, AWindowedDesktopWithoutDisplayModesOffersTheCommonSizesThatFit) {
    StartWindowed();
    const std::vector<Vector2Int> expected{{800, 600}, {1024, 768}, {1280, 720}, {1280, 800}, {1366, 768}, {1600, 900}};
    EXPECT_EQ(PresentationSettings::ResolutionOptions(), expected);
}

TEST_F(WindowModeTest, DisplayModesAndTheCurrentSizeJoinTheOptionsByPixelCount) {
    engine::Window::SetVirtualDisplay({1920, 1080}, {{1440, 900, 60}, {2560, 1440, 60}, {640, 360, 60}});
    StartWindowed({1152, 648});
    const std::vector<Vector2Int> expected{{800, 600},  {1152, 648}, {1024, 768}, {1280, 720},
                                           {1280, 800}, {1366, 768}, {1440, 900}, {1600, 900}};
    const auto options = PresentationSettings::ResolutionOptions();
    ASSERT_EQ(options.size(), expected.size());
    for (const Vector2Int& size : expected) {
        EXPECT_NE(std::find(options.begin(), options.end(), size), options.end()) << size.x << " x " << size.y;
    }
    for (std::size_t i = 1; i < options.size(); ++i) {
        EXPECT_LE(static_cast<long long>(options[i - 1].x) * options[i - 1].y,
                  static_cast<long long>(options[i].x) * options[i].y);
    }
}

TEST_F(WindowModeTest, AFullScreenWindowOffersOnlyTheDesktop) {
    engine::PlayerPrefs::SetInt("presentation.windowMode", 1);
    PresentationSettings::RestoreWindowMode();
    Frames(3);
    EXPECT_EQ(PresentationSettings::ResolutionOptions(), (std::vector<Vector2Int>{{1920, 1080}}));
}

TEST_F(WindowModeTest, APreviewRevertsAfterFifteenSecondsOfRealTime) {
    StartWindowed();
    PresentationSettings::PreviewResolution({1600, 900});
    ASSERT_TRUE(PresentationSettings::DisplayChangePending());
    EXPECT_EQ(WindowSize(), (Vector2Int{1600, 900}));
    EXPECT_EQ(PresentationSettings::DisplayResolution(), (Vector2Int{1600, 900}));

    std::vector<int> countdown{PresentationSettings::DisplayChangeSeconds()};
    for (int second = 0; second < 15; ++second) {
        Frames(1, 1.0);
        countdown.push_back(PresentationSettings::DisplayChangeSeconds());
    }
    EXPECT_EQ(countdown, (std::vector<int>{15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
    EXPECT_EQ(WindowSize(), (Vector2Int{1280, 800}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowWidth"), 1280);
}

TEST_F(WindowModeTest, AKeptPreviewIsStoredAndStays) {
    StartWindowed();
    PresentationSettings::PreviewResolution({1600, 900});
    Frames(1, 3.0);
    PresentationSettings::KeepResolution();
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
    Frames(20, 1.0);
    EXPECT_EQ(WindowSize(), (Vector2Int{1600, 900}));
    engine::PlayerPrefs::Reset(); // kept previews are saved at once
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowWidth"), 1600);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowHeight"), 900);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowMode"), 3);
}

TEST_F(WindowModeTest, KeepingAPreviewThePlatformDidNotCarryOutReverts) {
    StartWindowed();
    PresentationSettings::PreviewResolution({1600, 900});
    engine::Window::SetResolution(1500, 850, FullScreenMode::Windowed);
    PresentationSettings::KeepResolution();
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
    EXPECT_EQ(WindowSize(), (Vector2Int{1280, 800}));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowWidth"), 1280);
}

TEST_F(WindowModeTest, QuittingDuringAPreviewRestoresThePreviousSize) {
    StartWindowed();
    PresentationSettings::PreviewResolution({1600, 900});
    Frames(1, 2.0);
    engine::Application::NotifyQuitting();
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
    EXPECT_EQ(WindowSize(), (Vector2Int{1280, 800}));
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowWidth"), 1280);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowMode"), 3);
}

TEST_F(WindowModeTest, APreviewThatCannotApplyLeavesNothingPending) {
    StartWindowed();
    PresentationSettings::PreviewResolution({1920, 1080}); // past 90% of the desktop's width
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
    PresentationSettings::PreviewResolution({1280, 800}); // the size shown now
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());

    PresentationSettings::SetWindowMode(FullScreenMode::FullScreenWindow);
    Frames(3);
    PresentationSettings::PreviewResolution({1600, 900});
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
}

TEST_F(WindowModeTest, ChangingTheModeEndsAPreviewAndRemembersTheWindowedSize) {
    StartWindowed({1024, 768});
    PresentationSettings::PreviewResolution({1600, 900});
    PresentationSettings::SetWindowMode(FullScreenMode::FullScreenWindow);
    EXPECT_FALSE(PresentationSettings::DisplayChangePending());
    EXPECT_EQ(engine::Window::Mode(), FullScreenMode::FullScreenWindow);
    Frames(3);
    PresentationSettings::SetWindowMode(FullScreenMode::Windowed);
    EXPECT_EQ(WindowSize(), (Vector2Int{1024, 768}));
}

TEST_F(WindowModeTest, AToggledModeIsReadFromTheWindowAndStoredByTheFlush) {
    StartWindowed();
    engine::Window::ToggleFullScreen(); // Alt+Enter
    EXPECT_EQ(PresentationSettings::WindowMode(), FullScreenMode::FullScreenWindow);
    PresentationSettings::Flush();
    engine::PlayerPrefs::Reset();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowMode"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("presentation.windowWidth"), 1280);
}

} // namespace
} // namespace velmora::test
