// The vault's frame at each phone picture level, drawn with OpenGL in a real 1600 × 900 window with the touch
// layer and the display over it (run it under xvfb-run; without a display it reports an error). The frame cap is
// lifted so the figures are the work itself: each level is applied as the phone settings apply it, given a few
// frames to settle, and then a fixed number of frames is timed; the median, the 95th percentile and the worst frame
// are reported in milliseconds with the level's render scale.
#include "scenes/vault/VaultScene.h"

#include "support/FrameTimeSummary.h"

#include "coins/CoinAssets.h"
#include "input/GameInput.h"
#include "input/touch/MobileControls.h"
#include "input/touch/MobileVideoSettings.h"
#include "presentation/PresentationSettings.h"
#include "presentation/audio/SoundAssets.h"
#include "presentation/text/GameLocalization.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/FrameRate.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Window.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr double FrameStep = 1.0 / 60.0;
constexpr int SettleFrames = 5;
constexpr int MeasuredFrames = 30;

/// The vault in phone mode on a real window, loaded once; false without a display that draws OpenGL 4.5.
struct PhoneVault {
    PhoneVault() {
        const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "velmora-phone-quality-bench";
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        setenv("VELMORA_DATA_DIR", (scratch / "data").c_str(), 1);
        setenv("VELMORA_CONFIG_DIR", (scratch / "config").c_str(), 1);
        if (std::getenv("DISPLAY") == nullptr || !engine::Window::Open("Velmora phone quality", 1600, 900)) {
            return;
        }
        engine::Application::SetPlatformForTests(engine::RuntimePlatform::Android);
        engine::gui::GuiSystem::Reset();
        engine::InputSystem::Initialize();
        engine::AudioSystem::Initialize();
        SoundAssets::Register();
        CoinAssets::Register();
        GameInput::Ensure();
        GameLocalization::Initialize();
        MobileControls::Install();
        opened = engine::RenderSystem::Start() && engine::gui::GuiSystem::Start();
        present = engine::PlayerLoop::AddHook(engine::FramePhase::Present, [] { engine::Window::SwapBuffers(); });
        VaultScene::Register();
        engine::SceneManager::LoadScene(std::string(VaultScene::Path));
        for (int frame = 0; frame < 20; ++frame) {
            engine::PlayerLoop::RunFrame(FrameStep);
        }
    }

    bool opened = false;
    engine::Subscription present;
};

PhoneVault& Vault() {
    static PhoneVault vault;
    return vault;
}

void BM_VaultFrameAtPictureLevel(benchmark::State& state) {
    if (!Vault().opened) {
        state.SkipWithError("needs a display with OpenGL 4.5 (run under xvfb-run)");
        return;
    }
    const int level = static_cast<int>(state.range(0));
    MobileVideoSettings::SetQuality(level, false);
    // The phone caps the loop at 30 or 60 frames a second; the figures are the frame's work without that wait.
    engine::FrameRate::SetTarget(0);
    for (int frame = 0; frame < SettleFrames; ++frame) {
        engine::PlayerLoop::RunFrame(FrameStep);
    }
    std::vector<double> milliseconds;
    milliseconds.reserve(MeasuredFrames);
    for (auto _ : state) {
        milliseconds.clear();
        for (int frame = 0; frame < MeasuredFrames; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            engine::PlayerLoop::RunFrame(FrameStep);
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    const bench::FrameTimeSummary times = bench::SummarizeFrameTimes(milliseconds);
    state.counters["p50_ms"] = times.p50;
    state.counters["p95_ms"] = times.p95;
    state.counters["max_ms"] = times.max;
    state.counters["render_scale_pct"] = PresentationSettings::RenderScalePercent();
}
BENCHMARK(BM_VaultFrameAtPictureLevel)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
