// Velmora's entry point: the window (or none when headless), start-up hooks, the boot scene, the frame loop.
#include "app/StartupWarmUp.h"
#include "coins/CoinAssets.h"
#include "coins/MobileCoinGeometry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/FrameRate.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScreenCapture.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "input/GameInput.h"
#include "input/GameMenuInput.h"
#include "input/InputPromptGlyphs.h"
#include "input/InputPrompts.h"
#include "input/art/PromptGlyphArt.h"
#include "input/touch/MobileControls.h"
#include "input/touch/MobilePerformanceBudget.h"
#include "mine/MineBenchmark.h"
#include "online/SteamService.h"
#include "presentation/GameNavigation.h"
#include "presentation/MenuCursor.h"
#include "presentation/PresentationServices.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/GameMusic.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/audio/SoundAssets.h"
#include "presentation/text/GameLocalization.h"
#include "presentation/text/LocalizationFonts.h"
#include "presentation/ui/art/InterfaceAssets.h"
#include "progression/SkillTreeLayout.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "run/SaveServices.h"
#include "scenes/BootScene.h"
#include "scenes/GranularPrototypeBenchmark.h"
#include "scenes/MainMenuScene.h"
#include "scenes/ToolSandbox.h"
#include "scenes/VaultFrameBenchmark.h"
#include "scenes/mine/MineScene.h"
#include "scenes/prototype/GranularPrototypeScene.h"
#include "scenes/vault/VaultScene.h"
#include "screens/hud/HudAssets.h"
#include "screens/hud/ProficiencyIcons.h"
#include "vault/VaultAssets.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

bool Headless() {
    const char* value = std::getenv("VELMORA_HEADLESS");
    return value != nullptr && std::string(value) == "1";
}

// "-smokeFrames N -smokeScreenshot file": render N frames, log the last one's render statistics, save it as a PNG
// and quit (used by the windowed smoke run of the test script). With "-smokeNewGame" the main menu starts a new game
// as its New Game button does, and the N frames count from the level's load.
struct SmokeRun {
    int frames = 0;
    std::string screenshot;
    bool newGame = false;
    /// The frame the counted frames start after: the level's load with "-smokeNewGame", else the start.
    int firstFrame = 0;

    static SmokeRun FromArguments() {
        SmokeRun run;
        const std::string frames = engine::Application::ArgumentAfter("-smokeFrames");
        run.frames = frames.empty() ? 0 : std::max(1, std::atoi(frames.c_str()));
        run.screenshot = engine::Application::ArgumentAfter("-smokeScreenshot");
        run.newGame = engine::Application::HasArgument("-smokeNewGame");
        run.firstFrame = run.newGame ? -1 : 0;
        return run;
    }

    /// The frame to capture and quit after; none until the counted frames have started.
    bool IsLastFrame(int frame) const { return frames > 0 && firstFrame >= 0 && frame >= firstFrame + frames; }

    /// The menu's New Game once the menu has loaded; the count starts once the level has. A New Game the menu
    /// refuses ends the run with an error, as nothing else would.
    void OnSceneLoaded(const engine::Scene& scene) {
        if (!newGame || firstFrame >= 0) {
            return;
        }
        if (scene.Path() != velmora::GameNavigation::MenuScene) {
            firstFrame = engine::Time::frameCount();
        } else if (!velmora::GameNavigation::Play(true)) {
            Stop("the main menu could not start a new game.");
        }
    }

    /// Ends the process with an error naming why; `reason` is a sentence's end.
    static void Stop(const std::string& reason) {
        engine::Log::Error("Velmora stops: " + reason);
        engine::Application::Quit(1);
    }
};

// Smoke runs and benchmarks run unattended: no one would see a notice or choose anything in the menu.
bool Unattended(const SmokeRun& smoke) {
    return smoke.frames > 0 || smoke.newGame || velmora::MineBenchmark::Requested() ||
           engine::Application::HasArgument(std::string(velmora::GranularPrototypeBenchmark::CommandLineFlag));
}

// A scene that cannot be built ends an unattended run at once, and a menu that cannot be built any run, since play
// has nowhere to go back to; any other scene takes the player back to the menu (the scene flow's part).
void OnSceneLoadFailed(const SmokeRun& smoke, const std::string& path, const std::string& reason) {
    if (Unattended(smoke) || path == velmora::GameNavigation::MenuScene) {
        SmokeRun::Stop("the scene " + path + " could not be built: " + reason);
    }
}

// The engine's services clear their static state first, then set themselves up.
void RegisterEngineHooks() {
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
    // The registries through which lower layers reach higher ones, emptied before any service registers again.
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "run services", [] {
        velmora::RunServices::Reset();
        velmora::SaveServices::Reset();
    });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "presentation services",
                                   [] { velmora::PresentationServices::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "coins", [] { velmora::MobileCoinGeometry::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Reset, "skill tree layouts",
                                   [] { velmora::SkillTreeLayout::Reset(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "input", [] { engine::InputSystem::Initialize(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "audio", [] { engine::AudioSystem::Initialize(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "coin assets",
                                   [] { velmora::CoinAssets::Register(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "sound assets",
                                   [] { velmora::SoundAssets::Register(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "interface assets",
                                   [] { velmora::InterfaceAssets::Register(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "vault assets",
                                   [] { velmora::VaultAssets::Register(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "proficiency icons",
                                   [] { velmora::ProficiencyIcons::Register(); });
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, "display assets",
                                   [] { velmora::HudAssets::Register(); });
}

void Reset(const char* name, void (*hook)()) {
    engine::StartupHooks::Register(engine::StartupPhase::Reset, name, hook);
}

void Prepare(const char* name, void (*hook)()) {
    engine::StartupHooks::Register(engine::StartupPhase::Prepare, name, hook);
}

// The game's reset phase, one row per service in this order: GameInput.Reset (which ends with MenuNavigation.Reset),
// GameLocalization.ResetRuntime, GameMusic.Reset, GameNavigation.Reset, LevelCatalog.Reset,
// LocalizationFonts.ResetRuntime, MenuAudio.ResetStatics, SteamService.ResetStatics, MobileControls.ResetStatics,
// MobilePerformanceBudget.Reset. Every static service returns to its initial state.
void RegisterGameResetHooks() {
    Reset("GameInput.Reset", [] {
        velmora::InputPrompts::ResetCaches();
        velmora::GameInput::Reset();
    });
    Reset("GameLocalization.ResetRuntime", velmora::GameLocalization::ResetRuntime);
    Reset("GameMusic.Reset", velmora::GameMusic::Reset);
    Reset("GameNavigation.Reset", velmora::GameNavigation::Reset);
    Reset("LevelCatalog.Reset", velmora::LevelCatalog::Reset);
    Reset("LocalizationFonts.ResetRuntime", velmora::LocalizationFonts::ResetRuntime);
    Reset("MenuAudio.ResetStatics", velmora::MenuAudio::ResetStatics);
    Reset("SteamService.ResetStatics", velmora::SteamService::ResetStatics);
    Reset("MobileControls.ResetStatics", velmora::MobileControls::ResetStatics);
    Reset("MobilePerformanceBudget.Reset", velmora::MobilePerformanceBudget::Reset);
}

// The game's preparation phase, after every reset hook, one row per service in this order: GameInput.Ensure,
// GameLocalization.Initialize, GameMusic.Bootstrap, GranularPrototypeBenchmark.EnableBackgroundBenchmark,
// MenuAudio.Bootstrap, MenuCursor.Apply, PresentationSettings.EnableBackgroundCallbacks,
// PresentationSettings.RestoreWindowMode, PresentationSettings.ApplyFrameRate, SteamService.Bootstrap,
// MobileControls.Install.
void RegisterGamePreparationHooks() {
    Prepare("GameInput.Ensure", [] {
        velmora::GameInput::Ensure();
        velmora::GameMenuInput::Register();
        velmora::InputPromptGlyphs::Register();
        velmora::PromptGlyphArt::Register();
    });
    Prepare("GameLocalization.Initialize", velmora::GameLocalization::Initialize);
    Prepare("GameMusic.Bootstrap", velmora::GameMusic::Bootstrap);
    Prepare("GranularPrototypeBenchmark.EnableBackgroundBenchmark",
            velmora::GranularPrototypeBenchmark::EnableBackgroundBenchmark);
    Prepare("MenuAudio.Bootstrap", velmora::MenuAudio::Bootstrap);
    Prepare("MenuCursor.Apply", velmora::MenuCursor::Apply);
    Prepare("PresentationSettings.EnableBackgroundCallbacks", velmora::PresentationSettings::EnableBackgroundCallbacks);
    Prepare("PresentationSettings.RestoreWindowMode", velmora::PresentationSettings::RestoreWindowMode);
    Prepare("PresentationSettings.ApplyFrameRate", velmora::PresentationSettings::ApplyFrameRate);
    Prepare("SteamService.Bootstrap", velmora::SteamService::Bootstrap);
    Prepare("MobileControls.Install", velmora::MobileControls::Install);
}

} // namespace

int main(int argc, char** argv) {
    engine::Application::SetCommandLineArgs(std::vector<std::string>(argv, argv + argc));
    const velmora::StartupWarmUp warmUp;
    // The window opens first, so the start-up hooks restore the window mode, the pointer and the frame cap on the
    // real window and know the real desktop.
    const bool headless = Headless();
    if (!headless && !engine::Window::Open("Velmora", 1280, 800)) {
        engine::Log::Error("Velmora needs a display with OpenGL 4.5; set VELMORA_HEADLESS=1 to run without one.");
        return 1;
    }
    RegisterEngineHooks();
    RegisterGameResetHooks();
    RegisterGamePreparationHooks();
    engine::StartupHooks::Run();
    velmora::BootScene::Register();
    velmora::MainMenuScene::Register();
    velmora::ToolSandbox::Register();
    velmora::MineScene::Register();
    velmora::VaultScene::Register();
    velmora::GranularPrototypeScene::Register();

    if (headless) {
        engine::RenderSystem::StartHeadless();
        engine::gui::GuiSystem::StartHeadless();
    } else {
        engine::RenderSystem::Start();
        engine::gui::GuiSystem::Start();
    }

    SmokeRun smoke = SmokeRun::FromArguments();
    std::vector<engine::Subscription> hooks;
    hooks.push_back(engine::SceneManager::SceneLoaded().Subscribe(
        [&smoke](engine::Scene& scene, engine::LoadSceneMode) { smoke.OnSceneLoaded(scene); }));
    hooks.push_back(engine::SceneManager::SceneLoadFailed().Subscribe(
        [&smoke](const std::string& path, const std::string& reason) { OnSceneLoadFailed(smoke, path, reason); }));
    if (!headless) {
        hooks.push_back(
            engine::PlayerLoop::AddHook(engine::FramePhase::PollEvents, [] { engine::Window::PollEvents(); }));
        hooks.push_back(engine::PlayerLoop::AddHook(engine::FramePhase::Present, [&smoke] {
            if (smoke.IsLastFrame(engine::Time::frameCount())) {
                engine::Log::Info("Render statistics of the last frame: " +
                                  engine::RenderSystem::LastFrameStats().Summary());
                if (!smoke.screenshot.empty() && engine::Window::CaptureScreenshot(smoke.screenshot)) {
                    engine::Log::Info("Screenshot saved: " + smoke.screenshot);
                }
            }
            engine::Window::SwapBuffers();
        }));
    }

    // The vault's frame benchmark starts a new game from the menu and quits when it is done.
    std::optional<velmora::VaultFrameBenchmark> frameBenchmark;
    if (velmora::VaultFrameBenchmark::Requested()) {
        engine::Application::SetRunInBackground(true);
        frameBenchmark.emplace();
    }

    // The mine's benchmark runs in the mine straight after boot, without the menu; the pile's benchmark and
    // prototype in the prototype's scene.
    const std::string_view prototype = velmora::GranularPrototypeScene::StartScene();
    engine::SceneManager::LoadSceneAsync(velmora::MineBenchmark::Requested() ? std::string(velmora::MineScene::Path)
                                         : !prototype.empty()                ? std::string(prototype)
                                                              : std::string(velmora::GameNavigation::MenuScene));
    auto previous = std::chrono::steady_clock::now();
    while (!engine::Application::IsQuitting()) {
        const auto now = std::chrono::steady_clock::now();
        const double elapsed = std::chrono::duration<double>(now - previous).count();
        previous = now;
        engine::PlayerLoop::RunFrame(elapsed);
        if (smoke.IsLastFrame(engine::Time::frameCount())) {
            engine::Application::Quit();
        }
    }
    engine::Application::NotifyQuitting();
    hooks.clear();
    frameBenchmark.reset();
    engine::SceneManager::Reset();
    engine::gui::GuiSystem::Shutdown();
    engine::RenderSystem::Shutdown();
    engine::Window::Close();
    return engine::Application::ExitCode();
}
