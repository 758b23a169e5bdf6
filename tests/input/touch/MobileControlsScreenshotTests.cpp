// Draws the vault with its display and the phone touch layer through OpenGL in a real 1600 × 900 window (under Xvfb
// with Mesa's software renderer in CI), started in the game's own order: the layer is installed by the start-up
// steps, before the interface starts. One canvas unit is one pixel there, so every probe below is a control's
// default placement read straight off the layout tables. The window runs as the desktop's phone mode, so the
// played cases push SDL mouse events into SDL's queue and the left button is one finger.
#include "scenes/vault/VaultScene.h"

#include "coins/CoinAssets.h"
#include "input/GameInput.h"
#include "input/touch/MobileControls.h"
#include "input/touch/MobilePerformanceBudget.h"
#include "input/touch/art/NativePixelText.h"
#include "presentation/audio/SoundAssets.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"
#include "screens/hud/VelmoraHUD.h"
#include "tools/player/FirstPersonController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SdlWindow.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/canvas/CanvasEventSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/ScreenshotCapture.h"
#include "support/SdlInputStart.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace velmora::test {
namespace {

using namespace engine;

constexpr int Width = 1600;
constexpr int Height = 900;
constexpr double FrameSeconds = 1.0 / 60.0;

/// Default centres (pixels, origin bottom left) of the controls the probes look at.
constexpr Vector2 PrimaryCentre{Width - 135.0f, 225.0f};
constexpr float PrimarySize = 148.0f;
constexpr Vector2 JumpCentre{Width - 310.0f, 220.0f};
constexpr float JumpSize = 108.0f;
constexpr Vector2 JoystickCentre{222.08333f, 233.75f};
constexpr Vector2 PauseCentre{Width - 88.0f, Height - 90.0f};
constexpr float JoystickScale = 1.3f;
/// The editor's save button: the panel hangs 84 below the top centre, the button 274 right and 22 down of its centre.
constexpr Vector2 SaveCentre{Width / 2.0f + 274.0f, Height - 84.0f - 22.0f};
constexpr float SaveWidth = 184.0f;
/// The line under the editor panel: 22 below the panel's bottom edge (panel 158 high), 1020 × 32.
constexpr Vector2 ConflictLineCentre{Width / 2.0f, Height - 84.0f - 79.0f - 22.0f};

struct Rgb {
    float r;
    float g;
    float b;
};

/// A plate's rim halfway up its edge: the rim colour blends from 0.85 × rim at alpha 0.85 at the bottom to the
/// full rim at alpha 1 at the top, so halfway it is 0.925 × rim drawn at 0.925 over the near-black drop shadow.
Rgb RimHalfway(Rgb rim) {
    constexpr float Blend = 0.925f * 0.925f;
    return {rim.r * Blend, rim.g * Blend, rim.b * Blend};
}

constexpr Rgb PrimaryRim{0.88f, 0.73f, 0.35f};
constexpr Rgb PlainRim{0.58f, 0.48f, 0.28f};
constexpr Rgb InvalidRim{0.95f, 0.32f, 0.22f};
/// The thumb's disc at alpha 0.86 over the joystick's dark base.
constexpr Rgb ThumbOverBase{0.77f * 0.86f, 0.65f * 0.86f, 0.35f * 0.86f};

/// The screen pixel at `at` (origin bottom left) is `expected` within `slack` per channel (0..255 units), the
/// slack covering what shows through translucent layers.
void ExpectColour(const Texture2D& shot, Vector2 at, Rgb expected, int slack, const char* what) {
    const Color32 c = Color32::FromColor(shot.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y)));
    const auto near = [slack](std::uint8_t actual, float wanted) {
        return std::abs(static_cast<int>(actual) - static_cast<int>(std::lround(wanted * 255.0f))) <= slack;
    };
    EXPECT_TRUE(near(c.r, expected.r) && near(c.g, expected.g) && near(c.b, expected.b))
        << what << " at (" << at.x << ", " << at.y << ") is " << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
        << "; expected about " << expected.r * 255.0f << ", " << expected.g * 255.0f << ", " << expected.b * 255.0f;
}

/// Pixels in the rectangle of `size` centred at `centre` that pass `test`.
template <class Test> int Count(const Texture2D& shot, Vector2 centre, Vector2 size, Test test) {
    int count = 0;
    for (int y = static_cast<int>(centre.y - size.y / 2.0f); y < static_cast<int>(centre.y + size.y / 2.0f); ++y) {
        for (int x = static_cast<int>(centre.x - size.x / 2.0f); x < static_cast<int>(centre.x + size.x / 2.0f); ++x) {
            count += test(Color32::FromColor(shot.GetPixel(x, y))) ? 1 : 0;
        }
    }
    return count;
}

/// The labels' cream (0.97, 0.93, 0.79), far paler than the gold symbols.
bool IsLabelCream(const Color32& c) {
    return c.r > 215 && c.g > 205 && c.b > 165 && c.r - c.b < 70;
}

/// The editor's warning line (1, 0.85, 0.55).
bool IsWarningAmber(const Color32& c) {
    return c.r > 225 && c.g > 180 && c.g < 240 && c.b > 100 && c.b < 175;
}

class MobileControlsScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr || !Window::Open("Velmora touch test", Width, Height)) {
            GTEST_SKIP() << "No display with OpenGL 4.5 (CTest runs it under Xvfb, cmake/run-under-xvfb).";
        }
        Application::SetEditorForTests(true);
        Application::SetCommandLineArgs({"velmora", "-editor", "-phone"});
        // The start-up steps in the game's order: every reset, then the preparations ending with the touch layer's
        // installation; only then do the renderer and the interface start.
        SceneManager::Reset();
        Routines::Reset();
        Time::Reset();
        RenderSystem::Reset();
        gui::GuiSystem::Reset();
        Resources::Reset();
        Physics::Reset();
        InputSystem::Reset();
        RunServices::Reset();
        SaveServices::Reset();
        LevelCatalog::Reset();
        GameInput::Reset();
        GameLocalization::ResetRuntime();
        LocalizationFonts::ResetRuntime();
        MobileControls::ResetStatics();
        MobilePerformanceBudget::Reset();
        StartSdlInput();
        Application::NotifyFocus(true);
        AudioSystem::Initialize();
        CoinAssets::Register();
        SoundAssets::Register();
        GameInput::Ensure();
        GameLocalization::Initialize();
        MobileControls::Install();
        ASSERT_TRUE(RenderSystem::Start());
        ASSERT_TRUE(gui::GuiSystem::Start());
        _present = PlayerLoop::AddHook(FramePhase::Present, [] { Window::SwapBuffers(); });
        VaultScene::Register();
        ASSERT_TRUE(SceneManager::LoadScene(std::string(VaultScene::Path)));
    }

    void TearDown() override {
        _present.Reset();
        SceneManager::Reset();
        SceneManager::ClearRegistrations();
        MobileControls::ResetStatics();
        GameInput::Reset();
        InputSystem::Reset();
        Physics::Reset();
        AudioSystem::Reset();
        gui::GuiSystem::Shutdown();
        RenderSystem::Reset();
        Application::SetCommandLineArgs({});
        Application::SetEditorForTests(false);
        Window::Close();
    }

    /// Captures the next frame as `name` (kept among the test artifacts) and loads it.
    static std::shared_ptr<Texture2D> Screenshot(const std::string& name) {
        return CaptureNextFrame(name, 0, FrameSeconds);
    }

    /// One finger from `from` to `to`, a frame per step, as the mouse plays it in developer phone mode.
    static void Drag(Vector2 from, Vector2 to) {
        gui::CanvasEventSystem::QueuePointer({0, gui::PointerPhase::Down, from});
        PlayerLoop::RunFrame(FrameSeconds);
        gui::CanvasEventSystem::QueuePointer({0, gui::PointerPhase::Move, to});
        PlayerLoop::RunFrame(FrameSeconds);
        gui::CanvasEventSystem::QueuePointer({0, gui::PointerPhase::Up, to});
        PlayerLoop::RunFrame(FrameSeconds);
    }

    /// The left mouse button goes down, moves or goes up at `at` (pixels, origin bottom left) as SDL reports it.
    static void Mouse(Uint32 type, Vector2 at) {
        SDL_Event event{};
        event.type = type;
        const auto x = static_cast<Sint32>(at.x);
        const auto y = static_cast<Sint32>(Height - at.y);
        if (type == SDL_MOUSEMOTION) {
            event.motion = {type, 0, SDL_GetWindowID(SdlWindow()), 0, SDL_BUTTON_LMASK, x, y, 0, 0};
        } else {
            event.button.windowID = SDL_GetWindowID(SdlWindow());
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }
    /// SDL's pending events as the window delivers them, then `count` frames of `seconds`.
    static void Frames(int count, double seconds = FrameSeconds) {
        Window::PollEvents();
        PlayerLoop::RunFrames(count, seconds);
    }
    /// The button goes down at `from`, the pointer moves to `to` in the next frame and is held there for `held`
    /// frames of `seconds`, then lifts.
    static void MouseDrag(Vector2 from, Vector2 to, int held, double seconds = FrameSeconds) {
        Mouse(SDL_MOUSEBUTTONDOWN, from);
        Frames(1);
        Mouse(SDL_MOUSEMOTION, to);
        Frames(held, seconds);
        Mouse(SDL_MOUSEBUTTONUP, to);
        Frames(1);
    }

    Subscription _present;
};

TEST_F(MobileControlsScreenshotTest, TheOverlayDrawsItsPlatesLabelsAndThumbAtTheirDefaults) {
    PlayerLoop::RunFrames(10, FrameSeconds);
    ASSERT_TRUE(MobileControls::Active());
    const std::shared_ptr<Texture2D> shot = Screenshot("touch-overlay.png");
    ASSERT_NE(shot, nullptr);

    ExpectColour(*shot, {PrimaryCentre.x - PrimarySize / 2.0f + 1.0f, PrimaryCentre.y}, RimHalfway(PrimaryRim), 14,
                 "the primary button's gold rim");
    ExpectColour(*shot, {JumpCentre.x - JumpSize / 2.0f + 1.0f, JumpCentre.y}, RimHalfway(PlainRim), 14,
                 "the jump button's bronze rim");
    // Inside the thumb, clear of its pale centre dot (22 units) and its rim ring (92 units), scaled with the stick.
    ExpectColour(*shot, {JoystickCentre.x + 25.0f * JoystickScale, JoystickCentre.y}, ThumbOverBase, 24,
                 "the joystick's thumb");

    // The Chinese label under the primary symbol: centred 40 below the button's centre, 136 × 44.
    EXPECT_GT(Count(*shot, PrimaryCentre - Vector2{0.0f, 40.0f}, {136.0f, 44.0f}, IsLabelCream), 60)
        << "the primary button's label is drawn";
    EXPECT_GT(Count(*shot, JumpCentre - Vector2{0.0f, 29.0f}, {96.0f, 34.0f}, IsLabelCream), 30)
        << "the jump button's label is drawn";
}

TEST_F(MobileControlsScreenshotTest, TheEditorShowsAnOverlapOnItsSavePlateAndItsWarningLine) {
    PlayerLoop::RunFrames(8, FrameSeconds);
    MobileControls::BeginLayoutEditing();
    PlayerLoop::RunFrame(FrameSeconds);
    ASSERT_TRUE(MobileControls::IsEditingLayout());
    Drag(JumpCentre, PrimaryCentre);
    PlayerLoop::RunFrames(2, FrameSeconds);
    const std::shared_ptr<Texture2D> shot = Screenshot("touch-layout-editor.png");
    ASSERT_NE(shot, nullptr);

    ExpectColour(*shot, {SaveCentre.x - SaveWidth / 2.0f + 1.0f, SaveCentre.y}, RimHalfway(InvalidRim), 14,
                 "the save button's red rim");
    EXPECT_GT(Count(*shot, ConflictLineCentre, {1020.0f, 32.0f}, IsWarningAmber), 150) << "the warning line is drawn";

    const std::string conflict = "使用 与 跳跃 重叠，请移开后保存";
    bool shown = false;
    for (const NativePixelText* text :
         SceneManager::FindObjectOfType<MobileControls>(true)->GetGameObject().GetComponentsInChildren<NativePixelText>(
             true)) {
        shown = shown || (text->GetText() == conflict && text->IsActiveAndEnabled());
    }
    EXPECT_TRUE(shown) << "the line under the panel names the overlapping pair";
}

TEST_F(MobileControlsScreenshotTest, TheMouseAsOneFingerWalksLooksDigsAndPauses) {
    PlayerLoop::RunFrames(4, FrameSeconds);
    ASSERT_TRUE(MobileControls::Active());
    auto* body = SceneManager::FindObjectOfType<FirstPersonController>();
    ASSERT_NE(body, nullptr);
    const Vector3 start = body->GetTransform().Position();
    // Frames as long as a software renderer's: three seconds straight ahead reach the pile.
    MouseDrag(JoystickCentre, JoystickCentre + Vector2{0.0f, 90.0f}, 30, 0.1);
    EXPECT_GT(glm::distance(body->GetTransform().Position(), start), 6.0f) << "the joystick walks the body";

    // Down to the coins at the body's feet through the look area, then "使用" held on them.
    MouseDrag({Width / 2.0f, Height - 250.0f}, {Width / 2.0f, Height - 450.0f}, 4);
    const GameProgressManager* run = GameProgressManager::Instance();
    ASSERT_NE(run, nullptr);
    MouseDrag(PrimaryCentre, PrimaryCentre, 60);
    EXPECT_GT(run->CarriedCoins(), 0) << "holding the primary button fills the bag";

    Mouse(SDL_MOUSEBUTTONDOWN, PauseCentre);
    Mouse(SDL_MOUSEBUTTONUP, PauseCentre);
    Frames(2);
    const auto* hud = SceneManager::FindObjectOfType<VelmoraHUD>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->Screens().State().paused) << "a tap on the pause button pauses";
}

TEST_F(MobileControlsScreenshotTest, TheMouseDragsAControlInTheEditorAndSavesTheLayout) {
    PlayerLoop::RunFrames(4, FrameSeconds);
    MobileControls::BeginLayoutEditing();
    Frames(1);
    ASSERT_TRUE(MobileControls::IsEditingLayout());
    const std::string before = PlayerPrefs::GetString(MobileControlLayout::PreferenceKey);
    MouseDrag(JumpCentre, Vector2{Width / 2.0f, Height / 2.0f}, 1);
    Mouse(SDL_MOUSEBUTTONDOWN, SaveCentre);
    Mouse(SDL_MOUSEBUTTONUP, SaveCentre);
    Frames(1);
    EXPECT_FALSE(MobileControls::IsEditingLayout()) << "the save button closes the editor";
    const std::string after = PlayerPrefs::GetString(MobileControlLayout::PreferenceKey);
    EXPECT_NE(after, before);
    EXPECT_NE(after.find("Jump"), std::string::npos) << after;
}

} // namespace
} // namespace velmora::test
