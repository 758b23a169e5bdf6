#pragma once

#include <string_view>

namespace velmora {

/// The granular pile's developer benchmark, started from the command line.
class GranularPrototypeBenchmark {
public:
    GranularPrototypeBenchmark() = delete;

    /// The command-line flag that asks for the benchmark.
    static constexpr std::string_view CommandLineFlag = "-granularBenchmark";

    /// Start-up: with the benchmark's flag on the command line the application keeps running without window focus,
    /// so a measured run is not paused by another window; otherwise nothing.
    static void EnableBackgroundBenchmark();
};

} // namespace velmora
