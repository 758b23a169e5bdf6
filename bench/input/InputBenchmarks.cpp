// Input figures: the snapshot of the 32 actions alone, and one frame's whole input update with it while keys, a
// mouse and a stick move every frame; and `FormatText` of a typical German prompt (translated, its mouse word and
// tokens replaced), formatted again for every pass as the screens do, and with every text new. One iteration is one
// frame, respectively one prompt.
#include "input/GameInput.h"
#include "input/InputPrompts.h"
#include "presentation/text/GameLocalization.h"

#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace velmora {
namespace {

using engine::ScriptedInput;

void StartInput() {
    setenv("VELMORA_HEADLESS", "1", 1);
    engine::PlayerPrefs::Reset();
    engine::PlayerPrefs::DeleteAll();
    GameInput::Reset();
    engine::InputSystem::Reset();
    engine::InputSystem::Initialize();
    GameInput::Ensure();
}

void StopInput() {
    GameInput::Reset();
    engine::InputSystem::Reset();
    engine::PlayerPrefs::Reset();
}

void BM_SnapshotOfThe32Actions(benchmark::State& state) {
    StartInput();
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("XboxGamepad");
    ScriptedInput::PressKey("w");
    ScriptedInput::PressKey("d");
    ScriptedInput::Set(pad.Control("rightStick"), engine::Vector2{0.4f, 0.3f});
    engine::InputSystem::Update(engine::InputUpdateType::Dynamic);
    for (auto _ : state) {
        engine::InputSystem::AfterUpdate().Raise(engine::InputUpdateType::Dynamic);
        benchmark::DoNotOptimize(GameInput::Move());
    }
    StopInput();
}
BENCHMARK(BM_SnapshotOfThe32Actions)->Unit(benchmark::kMicrosecond);

void BM_InputFrameWithSnapshot(benchmark::State& state) {
    StartInput();
    engine::InputDevice& pad = ScriptedInput::ConnectGamepad("XboxGamepad");
    int frame = 0;
    for (auto _ : state) {
        // A player walking and looking with the mouse, tapping keys, with a little stick noise.
        const bool down = frame % 2 == 0;
        if (down) {
            ScriptedInput::PressKey("w");
            ScriptedInput::PressKey("space");
        } else {
            ScriptedInput::ReleaseKey("w");
            ScriptedInput::ReleaseKey("space");
        }
        ScriptedInput::MoveMouse(engine::Vector2{3.0f, down ? 1.0f : -1.0f});
        ScriptedInput::Set(pad.Control("leftStick"), engine::Vector2{down ? 0.1f : 0.12f, 0.05f});
        engine::InputSystem::Update(engine::InputUpdateType::Dynamic);
        benchmark::DoNotOptimize(GameInput::Move());
        benchmark::DoNotOptimize(GameInput::Pressed("Jump"));
        ++frame;
    }
    StopInput();
}
BENCHMARK(BM_InputFrameWithSnapshot)->Unit(benchmark::kMicrosecond);

void BM_FormatTextOfAGermanPrompt(benchmark::State& state) {
    StartInput();
    const std::string prompt = "Hold left mouse to dig, [E] to deposit, SHIFT + R learns the pinned upgrade";
    engine::Resources::RegisterGenerator<engine::TextAsset>("Localization/de", [prompt] {
        const std::string items = R"([{"en": ")" + prompt +
                                  R"(", "text": "Linksklick halten zum Graben, [E] zum Einzahlen, )"
                                  R"(SHIFT + R lernt die angeheftete Verbesserung"}])";
        return std::make_shared<engine::TextAsset>(engine::TextAsset{"de", R"({"id": "de", "items": )" + items + "}"});
    });
    engine::PlayerPrefs::SetString(GameLocalization::PreferenceKey, "de");
    GameLocalization::ResetRuntime();
    // Every pass of every frame formats its prompts again.
    for (auto _ : state) {
        benchmark::DoNotOptimize(InputPrompts::FormatText(prompt));
    }
    GameLocalization::ResetRuntime();
    engine::Resources::ClearGenerators();
    StopInput();
}
BENCHMARK(BM_FormatTextOfAGermanPrompt)->Unit(benchmark::kMicrosecond);

void BM_FormatTextOfNewGermanPrompts(benchmark::State& state) {
    StartInput();
    engine::PlayerPrefs::SetString(GameLocalization::PreferenceKey, "de");
    GameLocalization::ResetRuntime();
    // 4,096 texts in turn overflow the 1,024 kept, so every one is translated and formatted afresh.
    std::vector<std::string> prompts;
    for (int i = 0; i < 4'096; ++i) {
        prompts.push_back("Hold left mouse to dig, [E] to deposit, SHIFT + R learns upgrade " + std::to_string(i));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(InputPrompts::FormatText(prompts[next]));
        next = (next + 1) % prompts.size();
    }
    GameLocalization::ResetRuntime();
    StopInput();
}
BENCHMARK(BM_FormatTextOfNewGermanPrompts)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace velmora
