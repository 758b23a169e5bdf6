// The pause screen played through SDL events in a real window (under Xvfb in CI): a key tap shorter than a frame
// opens it, one click acts on each of its buttons, and a click that closes a screen reaches nothing beneath it.
#include "HudTestFixture.h"

#include "screens/support/WindowScreenTest.h"

#include "engine/core/SdlEvents.h"
#include "engine/core/SdlWindow.h"
#include "support/SdlInputStart.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Vector2;

class HudSdlInputTest : public WindowScreenTest {
protected:
    void SetUp() override {
        OpenWindow("Velmora input test", 1280, 800);
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        GameInput::Reset();
        StartSdlInput();
        GameInput::Ensure();
        engine::Application::NotifyFocus(true);
        engine::SceneManager::RegisterScene("Scenes/HudInput", [this](engine::Scene& scene) {
            run = &scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
            run->ConfigureLevel(LevelCatalog::Vault());
            hud = &scene.CreateGameObject("HUD").AddComponent<VelmoraHUD>();
            hud->InitializeSession(run, nullptr, &session);
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/HudInput"));
        PollAndFrame();
    }
    void TearDown() override {
        hud = nullptr;
        run = nullptr;
        WindowScreenTest::TearDown();
    }

    /// SDL's pending events as the window delivers them, then one frame.
    static void PollAndFrame() {
        engine::Window::PollEvents();
        engine::PlayerLoop::RunFrame(1.0 / 60.0);
    }
    static void TapKey(SDL_Scancode key) {
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = key;
            event.key.keysym.sym = SDL_GetKeyFromScancode(key);
            event.key.windowID = SDL_GetWindowID(engine::SdlWindow());
            SDL_PushEvent(&event);
        }
        PollAndFrame();
    }
    /// The pointer moves to `point` (window pixels from the top left) and the left button clicks there, all within
    /// one frame.
    static void Click(Vector2 point) {
        const Uint32 window = SDL_GetWindowID(engine::SdlWindow());
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.windowID = window;
        motion.motion.x = static_cast<Sint32>(point.x);
        motion.motion.y = static_cast<Sint32>(point.y);
        SDL_PushEvent(&motion);
        for (const bool down : {true, false}) {
            SDL_Event event{};
            event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            event.button.windowID = window;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            event.button.clicks = 1;
            event.button.x = static_cast<Sint32>(point.x);
            event.button.y = static_cast<Sint32>(point.y);
            SDL_PushEvent(&event);
        }
        PollAndFrame();
    }

    // The pause screen on a 1280 × 800 window: its 460 × 486 panel is centred at scale 1.
    static Vector2 Resume() { return {640.0f, 294.0f}; }
    static Vector2 Settings() { return {640.0f, 356.0f}; }
    static Vector2 MainMenu() { return {640.0f, 462.0f}; }
    static Vector2 QuitGame() { return {640.0f, 524.0f}; }
    static Vector2 SaveGame() { return {755.0f, 601.0f}; }
    /// "Cancel" of the leave confirmation, which lies over "Main menu" of the pause screen.
    static Vector2 CancelLeaving() { return {468.0f, 460.0f}; }

    const HudScreenState::Flags& Flags() const { return hud->Screens().State(); }

    FakeSession session;
    GameProgressManager* run = nullptr;
    VelmoraHUD* hud = nullptr;
};

TEST_F(HudSdlInputTest, AnEscapeTapPausesAndOneClickActsOnEachPauseButton) {
    struct ButtonCase {
        const char* label;
        Vector2 point;
        std::function<bool()> acted;
    };
    const std::vector<ButtonCase> buttons{
        {"Settings", Settings(), [this] { return Flags().optionsOpen; }},
        {"Main menu", MainMenu(), [this] { return Flags().leaveConfirmation && !Flags().quitToDesktop; }},
        {"Quit Game", QuitGame(), [this] { return Flags().leaveConfirmation && Flags().quitToDesktop; }},
        {"Save game", SaveGame(),
         [this] { return hud->PauseSaveStatus() == std::optional<std::string>("Progress saved"); }},
    };
    TapKey(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(Flags().paused) << "a tap shorter than a frame pauses";
    for (const ButtonCase& button : buttons) {
        SCOPED_TRACE(button.label);
        Click(button.point);
        EXPECT_TRUE(button.acted()) << "the first click acts";
        if (Flags().optionsOpen || Flags().leaveConfirmation) {
            TapKey(SDL_SCANCODE_ESCAPE);
        }
        ASSERT_TRUE(Flags().paused);
        ASSERT_FALSE(Flags().optionsOpen || Flags().leaveConfirmation);
    }
    EXPECT_EQ(session.saves, 1);
    Click(Resume());
    EXPECT_FALSE(Flags().paused);
    PollAndFrame();
    EXPECT_FALSE(GameInput::Pressed("Primary")) << "the click that resumed does not reach the world";
    EXPECT_FALSE(GameInput::Held("Primary"));
}

TEST_F(HudSdlInputTest, AClickThatClosesTheLeaveConfirmationDoesNotPressTheButtonBeneath) {
    TapKey(SDL_SCANCODE_ESCAPE);
    Click(MainMenu());
    ASSERT_TRUE(Flags().leaveConfirmation);
    Click(CancelLeaving());
    PollAndFrame();
    EXPECT_FALSE(Flags().leaveConfirmation);
    EXPECT_TRUE(Flags().paused);
}

} // namespace
} // namespace velmora::test
