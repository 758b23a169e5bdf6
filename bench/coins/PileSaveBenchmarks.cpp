// Save and load figures of the vault's pile string (56 x 56 columns, 1,000,000 coins): the run save captures it on
// every save (the main thread copies its raw stream, a worker encodes it) and restores it once per load. Measured on a
// fresh pile, whose ids still run in order, and on a pile after a long dig, whose flow has shuffled coins between
// columns (the string then compresses less well).
#include "coins/GranularPileModel.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// A long dig: rounds of single coins taken along a stride of columns, each round followed by a settle.
void Dig(GranularPileModel& pile) {
    const int columns = pile.Size() * pile.Size();
    GranularCoinPose coin;
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 2500; ++k) {
            pile.ExtractTop((round * 977 + k * 13) % columns, coin);
        }
        pile.SettleForSpawn();
    }
}

void Prepare(GranularPileModel& pile, const benchmark::State& state) {
    if (state.range(0) != 0) {
        Dig(pile);
    }
}

void PileCapture(benchmark::State& state) {
    GranularPileModel pile(56, 0.245f, 0.055f, 1'000'000, 0);
    Prepare(pile, state);
    std::size_t length = 0;
    for (auto _ : state) {
        const std::string saved = pile.Capture();
        length = saved.size();
        benchmark::DoNotOptimize(saved.data());
    }
    state.counters["remaining"] = static_cast<double>(pile.Remaining());
    state.counters["stringBytes"] = static_cast<double>(length);
}
BENCHMARK(PileCapture)->ArgName("dug")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The copy of the pile's raw stream that a save takes on the main thread; the worker encodes it.
void PileCaptureStream(benchmark::State& state) {
    GranularPileModel pile(56, 0.245f, 0.055f, 1'000'000, 0);
    Prepare(pile, state);
    std::size_t length = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> stream = pile.CaptureStream();
        length = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["streamBytes"] = static_cast<double>(length);
}
BENCHMARK(PileCaptureStream)->ArgName("dug")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Restore includes its validation of every id and the snap of every pose to rest.
void PileRestore(benchmark::State& state) {
    GranularPileModel pile(56, 0.245f, 0.055f, 1'000'000, 0);
    Prepare(pile, state);
    const std::string saved = pile.Capture();
    for (auto _ : state) {
        if (!pile.Restore(saved, pile.Remaining())) {
            throw std::runtime_error("The pile string did not restore.");
        }
        benchmark::DoNotOptimize(pile.Revision());
    }
    state.counters["stringBytes"] = static_cast<double>(saved.size());
}
BENCHMARK(PileRestore)->ArgName("dug")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
