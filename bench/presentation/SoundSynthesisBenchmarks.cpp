// Making every sound and music track the game synthesises, from an empty resource cache: what the first loads of a
// session cost in all (the interface sounds and the music are made before the first scene, the level's on entering
// it). Must stay under 150 ms in Release.
#include "presentation/audio/SoundAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <benchmark/benchmark.h>

namespace velmora {
namespace {

void MakeEveryClipAndTrack(benchmark::State& state) {
    SoundAssets::Register();
    std::size_t samples = 0;
    for (auto _ : state) {
        engine::Resources::Reset();
        samples = 0;
        for (const char* folder : {"Sounds", "Music"}) {
            for (const auto& clip : engine::Resources::LoadAll<engine::AudioClip>(folder)) {
                samples += clip->Samples().size();
            }
        }
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(MakeEveryClipAndTrack)->Unit(benchmark::kMillisecond);

void MakeTheSounds(benchmark::State& state) {
    SoundAssets::Register();
    for (auto _ : state) {
        engine::Resources::Reset();
        benchmark::DoNotOptimize(engine::Resources::LoadAll<engine::AudioClip>("Sounds").size());
    }
}
BENCHMARK(MakeTheSounds)->Unit(benchmark::kMillisecond);

void MakeTheMusic(benchmark::State& state) {
    SoundAssets::Register();
    for (auto _ : state) {
        engine::Resources::Reset();
        benchmark::DoNotOptimize(engine::Resources::LoadAll<engine::AudioClip>("Music").size());
    }
}
BENCHMARK(MakeTheMusic)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
