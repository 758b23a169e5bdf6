// Velmora's entry point: start-up hooks, the window (or none when headless), the boot scene, the frame loop.
#include "coins/CoinAssets.h"
#include "coins/MobileCoinGeometry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/FrameRate.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* BootScene = "Scenes/Boot";

bool Headless() {
    const char* value = std::getenv("VELMORA_HEADLESS");
    return value != nullptr && std::string(value) == "1";
}

// "-smokeFrames N -smokeScreenshot file": render N frames, save the last one as a PNG and quit (used by the
// windowed smoke run of the test script).
struct SmokeRun {
    int frames = 0;
    std::string screenshot;

    static SmokeRun FromArguments() {
        SmokeRun run;
        const std::string frames = engine::Application::ArgumentAfter("-smokeFrames");
        run.frames = frames.empty() ? 0 : std::max(1, std::atoi(frames.c_str()));
        run.screenshot = engine::Application::ArgumentAfter("-smokeScreenshot");
        return run;
    }
};

// Each service clears its static state first, then sets itself up; subsystems add their hooks here as they land.
void RegisterStartupHooks() {
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "random", [] { engine::Random::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "window", [] {
        engine::Cursor::Reset();
        engine::FrameRate::Reset();
        engine::ScreenCapture::Reset();
    });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "render", [] { engine::RenderSystem::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "gui", [] { engine::gui::GuiSystem::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "input", [] { engine::InputSystem::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "audio", [] { engine::AudioSystem::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "physics", [] { engine::Physics::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "run services", [] {
        velmora::RunServices::Reset();
        velmora::LevelCatalog::Reset();
        velmora::SaveServices::Reset();
    });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "coins", [] { velmora::MobileCoinGeometry::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "localization",
                                   [] { velmora::GameLocalization::ResetRuntime(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "localization fonts",
                                   [] { velmora::LocalizationFonts::ResetRuntime(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "input", [] { engine::InputSystem::Initialize(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "audio", [] { engine::AudioSystem::Initialize(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "coin assets",
                                   [] { velmora::CoinAssets::Register(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "localization",
                                   [] { velmora::GameLocalization::Initialize(); });
}

void RegisterScenes() {
    // Until the main menu exists, the boot scene is an empty world seen by one camera.
    engine::SceneManager::RegisterScene(BootScene, [](engine::Scene& scene) {
        scene.CreateGameObject("Boot");
        auto& camera = scene.CreateGameObject("Main Camera").AddComponent<engine::Camera>();
        camera.SetIsMainCamera(true);
        camera.SetBackgroundColor(engine::Color{0.05f, 0.045f, 0.04f, 1.0f});
    });
}

} // namespace

int main(int argc, char** argv) {
    engine::Application::SetCommandLineArgs(std::vector<std::string>(argv, argv + argc));
    RegisterStartupHooks();
    engine::StartupHooks::Run();
    RegisterScenes();

    const bool headless = Headless();
    if (!headless && !engine::Window::Open("Velmora", 1280, 800)) {
        engine::Log::Error("Velmora needs a display with OpenGL 4.5; set VELMORA_HEADLESS=1 to run without one.");
        return 1;
    }

    if (headless) {
        engine::RenderSystem::StartHeadless();
        engine::gui::GuiSystem::StartHeadless();
    } else {
        engine::RenderSystem::Start();
        engine::gui::GuiSystem::Start();
    }

    const SmokeRun smoke = SmokeRun::FromArguments();
    std::vector<engine::Subscription> hooks;
    if (!headless) {
        hooks.push_back(
            engine::PlayerLoop::AddHook(engine::FramePhase::PollEvents, [] { engine::Window::PollEvents(); }));
        hooks.push_back(engine::PlayerLoop::AddHook(engine::FramePhase::Present, [&smoke] {
            if (smoke.frames > 0 && engine::Time::frameCount() == smoke.frames && !smoke.screenshot.empty()) {
                if (engine::Window::CaptureScreenshot(smoke.screenshot)) {
                    engine::Log::Info("Screenshot saved: " + smoke.screenshot);
                }
            }
            engine::Window::SwapBuffers();
        }));
    }

    engine::SceneManager::LoadSceneAsync(BootScene);
    auto previous = std::chrono::steady_clock::now();
    while (!engine::Application::IsQuitting()) {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - previous).count();
        previous = now;
        engine::PlayerLoop::RunFrame(elapsed);
        if (smoke.frames > 0 && engine::Time::frameCount() >= smoke.frames) {
            engine::Application::Quit();
        }
    }
    engine::Application::NotifyQuitting();
    hooks.clear();
    engine::SceneManager::Reset();
    engine::gui::GuiSystem::Shutdown();
    engine::RenderSystem::Shutdown();
    engine::Window::Close();
    return engine::Application::ExitCode();
}
