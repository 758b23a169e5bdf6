#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

/// What a long headless run costs, gathered frame by frame: the main thread's time per frame, the longest frame that
/// started a save, and the process's resident memory sampled as the run goes.
class RunFigures {
public:
    /// One frame of `milliseconds`; `saved` when the frame took a save's snapshot.
    void AddFrame(double milliseconds, bool saved);
    /// Samples the resident set now (every few hundred frames is plenty).
    void SampleMemory();

    std::size_t Frames() const { return _frames.size(); }
    /// The `fraction` (0..1) percentile of the frame times, milliseconds; 0 before any frame.
    double Percentile(double fraction) const;
    double LargestSaveStall() const { return _largestSaveStall; }
    /// Peak resident set of the process, MiB.
    double PeakMemory() const;
    /// Mean resident set of the last tenth of the samples minus that of the first tenth, MiB.
    double MemoryGrowth() const;
    /// One line of every figure, for a summary.
    std::string Line() const;

    /// Resident set of this process now, MiB (0 where /proc cannot be read).
    static double ResidentMemory();

private:
    std::vector<float> _frames;
    std::vector<double> _memory;
    double _largestSaveStall = 0.0;
};

} // namespace velmora::test
