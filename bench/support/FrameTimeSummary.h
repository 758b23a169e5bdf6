// Order statistics of measured frame times, for the benchmarks that time whole frames.
#pragma once

#include <algorithm>
#include <vector>

namespace velmora::bench {

/// The median, 95th and 99th percentiles and the worst of a run of frame times, in the run's unit.
struct FrameTimeSummary {
    double p50 = 0.0;
    double p95 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

/// Sorts `times` (not empty) and reads its order statistics.
inline FrameTimeSummary SummarizeFrameTimes(std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100], times[times.size() * 99 / 100], times.back()};
}

} // namespace velmora::bench
