#pragma once

// What the vault's machine benchmarks stand on: the full default pile of 1,000,000 coins under its coin field on a
// floor, settled, bench levels of vault-numbered skills, and per-frame timings reported as benchmark counters.

#include "run/LevelDefinition.h"
#include "support/FrameTimeSummary.h"
#include "support/FullPile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace bench {

/// One skill of a bench level: its id, branch (0..6) and growth bonuses set by the caller.
AuthoredSkill Node(std::int32_t id, std::int32_t branch, std::int32_t parent);

/// A vault level whose tree holds the seven branch roots and `nodes` (each under its branch root).
std::shared_ptr<const LevelDefinition> Level(std::initializer_list<AuthoredSkill> nodes);

/// Milliseconds of each timed frame, reported as the median, the 95th percentile and the worst.
class FrameTimes {
public:
    explicit FrameTimes(int frames) { _milliseconds.reserve(static_cast<std::size_t>(frames)); }
    template <class Work> void Time(Work work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        _milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    /// Counters `prefix`_p50_ms, `prefix`_p95_ms and `prefix`_max_ms.
    void Report(benchmark::State& state, const std::string& prefix) {
        const bench::FrameTimeSummary times = bench::SummarizeFrameTimes(_milliseconds);
        state.counters[prefix + "_p50_ms"] = times.p50;
        state.counters[prefix + "_p95_ms"] = times.p95;
        state.counters[prefix + "_max_ms"] = times.max;
    }

private:
    std::vector<double> _milliseconds;
};

} // namespace bench
} // namespace velmora
