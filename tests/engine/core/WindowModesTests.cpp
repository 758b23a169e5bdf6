// The window services without a display: the virtual window and display that headless runs and tests see, the
// pointer state, the frame cap and screenshot requests.
#include "engine/core/Cursor.h"
#include "engine/core/FrameRate.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace velmora::test {
namespace {

using namespace engine;

class WindowModesTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        Window::ResetVirtualDisplay();
        Cursor::Reset();
        FrameRate::Reset();
        ScreenCapture::Reset();
    }
};

TEST_F(WindowModesTest, TheVirtualWindowTakesTheRequestedWindowedSize) {
    EXPECT_EQ(Window::Width(), 1280);
    EXPECT_EQ(Window::Height(), 800);
    Window::SetResolution(1088, 680, FullScreenMode::Windowed);
    EXPECT_EQ(Window::Mode(), FullScreenMode::Windowed);
    EXPECT_EQ(Window::Width(), 1088);
    EXPECT_EQ(Window::Height(), 680);
}

TEST_F(WindowModesTest, TogglingFullScreenReturnsToTheWindowedSizeItLeft) {
    Window::SetResolution(1088, 680, FullScreenMode::Windowed);
    Window::ToggleFullScreen();
    EXPECT_EQ(Window::Mode(), FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Window::Width(), 1920);
    Window::ToggleFullScreen();
    EXPECT_EQ(Window::Mode(), FullScreenMode::Windowed);
    EXPECT_EQ(Window::Width(), 1088);
    EXPECT_EQ(Window::Height(), 680);

    Window::SetResolution(800, 600, FullScreenMode::MaximizedWindow);
    Window::ToggleFullScreen();
    EXPECT_EQ(Window::Mode(), FullScreenMode::FullScreenWindow);
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 modifiers, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.repeat = repeat;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

TEST_F(WindowModesTest, AltWithEnterOrKeypadEnterTogglesFullScreenOncePerPress) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    const auto deliver = [](SDL_Event event) {
        SDL_PushEvent(&event);
        Window::PollEvents();
        return Window::Mode();
    };
    EXPECT_EQ(deliver(KeyDown(SDLK_RETURN, KMOD_NONE)), FullScreenMode::Windowed);
    EXPECT_EQ(deliver(KeyDown(SDLK_RETURN, KMOD_LALT)), FullScreenMode::FullScreenWindow);
    EXPECT_EQ(deliver(KeyDown(SDLK_RETURN, KMOD_LALT, 1)), FullScreenMode::FullScreenWindow);
    EXPECT_EQ(deliver(KeyDown(SDLK_KP_ENTER, KMOD_RALT)), FullScreenMode::Windowed);
    SDL_Quit();
}

TEST_F(WindowModesTest, FullScreenAndMaximisedWindowsCoverTheDesktop) {
    Window::SetVirtualDisplay(Vector2Int{2560, 1440}, {});
    Window::SetResolution(800, 600, FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Window::Mode(), FullScreenMode::FullScreenWindow);
    EXPECT_EQ(Window::Width(), 2560);
    Window::SetResolution(800, 600, FullScreenMode::MaximizedWindow);
    EXPECT_EQ(Window::Mode(), FullScreenMode::MaximizedWindow);
    EXPECT_EQ(Window::Height(), 1440);
    Window::SetResolution(800, 600, FullScreenMode::Windowed);
    EXPECT_EQ(Window::Width(), 800);
}

TEST_F(WindowModesTest, ExclusiveFullScreenIsNotOfferedAndGivesAFullScreenWindow) {
    EXPECT_FALSE(Window::SupportsExclusiveFullScreen());
    Window::SetResolution(1920, 1080, FullScreenMode::ExclusiveFullScreen);
    EXPECT_EQ(Window::Mode(), FullScreenMode::FullScreenWindow);
}

TEST_F(WindowModesTest, OfferedResolutionsListEachSizeOnceByPixelCount) {
    Window::SetVirtualDisplay(
        Vector2Int{1920, 1080},
        {{1920, 1080, 60}, {1280, 720, 60}, {1920, 1080, 144}, {1024, 768, 75}, {1366, 768, 60}, {0, 0, 60}});
    EXPECT_EQ(Window::DesktopSize(), (Vector2Int{1920, 1080}));
    const std::vector<Resolution> expected{{1024, 768, 75}, {1280, 720, 60}, {1366, 768, 60}, {1920, 1080, 144}};
    EXPECT_EQ(Window::Resolutions(), expected);
}

TEST_F(WindowModesTest, APointerImageMustHoldOnePixelPerTexelAndKeepsItsHotspotInside) {
    const std::vector<Color32> pixels(16, Color32{255, 200, 80, 255});
    EXPECT_FALSE(Cursor::SetImage(4, 5, pixels, Vector2Int{3, 3}));
    EXPECT_FALSE(Cursor::HasImage());
    EXPECT_TRUE(Cursor::SetImage(4, 4, pixels, Vector2Int{3, 3}));
    EXPECT_TRUE(Cursor::HasImage());
    Cursor::ClearImage();
    EXPECT_FALSE(Cursor::HasImage());
}

TEST_F(WindowModesTest, PointerLockAndVisibilityAreKeptWithoutAWindow) {
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::Visible());
    Cursor::Reset();
    EXPECT_EQ(Cursor::LockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::Visible());
}

TEST_F(WindowModesTest, TheFrameCapIsAPositiveRateOrNone) {
    FrameRate::SetTarget(90);
    EXPECT_EQ(FrameRate::Target(), 90);
    FrameRate::SetTarget(-1);
    EXPECT_EQ(FrameRate::Target(), 0);
    FrameRate::SetVSync(true);
    EXPECT_TRUE(FrameRate::VSync());
}

TEST_F(WindowModesTest, ScreenshotsWithoutAWindowAreDroppedAtThePresent) {
    ScreenCapture::CaptureScreenshot("never.png");
    EXPECT_EQ(ScreenCapture::PendingCount(), 1);
    Window::SwapBuffers();
    EXPECT_EQ(ScreenCapture::PendingCount(), 0);
}

} // namespace
} // namespace velmora::test
