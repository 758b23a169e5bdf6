#include "system/bot/RunFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>
#include <string>

namespace velmora::test {

namespace {

/// A "Vm…:  1234 kB" line of /proc/self/status, MiB; 0 when it is missing.
double StatusMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
        }
    }
    return 0.0;
}

double Mean(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last) {
    return first == last ? 0.0 : std::accumulate(first, last, 0.0) / static_cast<double>(last - first);
}

} // namespace

void RunFigures::AddFrame(double milliseconds, bool saved) {
    _frames.push_back(static_cast<float>(milliseconds));
    if (saved) {
        _largestSaveStall = std::max(_largestSaveStall, milliseconds);
    }
}

void RunFigures::SampleMemory() {
    _memory.push_back(ResidentMemory());
}

double RunFigures::Percentile(double fraction) const {
    if (_frames.empty()) {
        return 0.0;
    }
    std::vector<float> sorted = _frames;
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size()))) - 1;
    const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(std::min(rank, sorted.size() - 1));
    std::nth_element(sorted.begin(), at, sorted.end());
    return *at;
}

double RunFigures::PeakMemory() const {
    return StatusMiB("VmHWM:");
}

double RunFigures::MemoryGrowth() const {
    const auto tenth = static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, _memory.size() / 10));
    if (_memory.size() < 2) {
        return 0.0;
    }
    return Mean(_memory.end() - tenth, _memory.end()) - Mean(_memory.begin(), _memory.begin() + tenth);
}

std::string RunFigures::Line() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames %zu, frame ms p50 %.2f p95 %.2f p99 %.2f max %.2f, largest save stall %.2f ms, peak memory "
                  "%.0f MiB, growth %+.1f MiB",
                  Frames(), Percentile(0.5), Percentile(0.95), Percentile(0.99), Percentile(1.0), _largestSaveStall,
                  PeakMemory(), MemoryGrowth());
    return line;
}

double RunFigures::ResidentMemory() {
    return StatusMiB("VmRSS:");
}

} // namespace velmora::test
