// The vault played through SDL events in a real window (under Xvfb in CI): the keys a player holds reach the body
// from the first frame after the level has loaded.
#include "scenes/support/LevelWindowTest.h"
#include "scenes/vault/VaultScene.h"

#include "tools/player/FirstPersonController.h"

#include "engine/core/Application.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SdlWindow.h"
#include "engine/core/Transform.h"
#include "support/SdlInputStart.h"

#include <SDL.h>

#include <string>

namespace velmora::test {
namespace {

using namespace engine;

class VaultSdlInputTest : public LevelWindowTest {
protected:
    void SetUp() override {
        OpenLevel("Velmora vault input test", std::string(VaultScene::Path), [] {
            StartSdlInput();
            GameInput::Reset();
            GameInput::Ensure();
            Application::NotifyFocus(true);
            VaultScene::Register();
        });
    }
};

TEST_F(VaultSdlInputTest, AfterTheLevelLoadsTheFirstHeldFrameOfWWalksTheBody) {
    PlayerLoop::RunFrame(FrameSeconds);
    auto* body = SceneManager::FindObjectOfType<velmora::FirstPersonController>();
    ASSERT_NE(body, nullptr);
    const Vector3 start = body->GetTransform().Position();
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(SdlWindow());
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_W;
    event.key.keysym.sym = SDLK_w;
    SDL_PushEvent(&event);
    Window::PollEvents();
    PlayerLoop::RunFrame(FrameSeconds);
    const Vector3 step = body->GetTransform().Position() - start;
    EXPECT_GT(glm::length(Vector2{step.x, step.z}), 0.5f * FirstPersonController::BaseMoveSpeed * FrameSeconds)
        << "the first held frame walks";
}

} // namespace
} // namespace velmora::test
