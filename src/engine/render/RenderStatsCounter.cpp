#include "engine/render/RenderStatsCounter.h"

namespace engine {
namespace {

struct Counters {
    RenderStats current;
    RenderStats last;
};

Counters& State() {
    static Counters counters;
    return counters;
}

} // namespace

void RenderStatsCounter::CountDraw(int instances, bool indirect) {
    RenderStats& stats = State().current;
    ++stats.drawCalls;
    stats.instances += instances;
    stats.indirectDrawCalls += indirect ? 1 : 0;
}

void RenderStatsCounter::CountShadowDraw() {
    ++State().current.shadowDrawCalls;
}
void RenderStatsCounter::CountFullScreenPass() {
    ++State().current.fullScreenPasses;
}
void RenderStatsCounter::CountDispatch() {
    ++State().current.computeDispatches;
}
void RenderStatsCounter::CountCamera() {
    ++State().current.cameras;
}

void RenderStatsCounter::CountSubmission(int instances) {
    RenderStats& stats = State().current;
    ++stats.submittedDraws;
    stats.submittedInstances += instances;
}

void RenderStatsCounter::CountUpload(std::size_t bytes) {
    State().current.uploadedBytes += bytes;
}

void RenderStatsCounter::EndFrame() {
    Counters& counters = State();
    counters.last = counters.current;
    counters.current = RenderStats{};
}

const RenderStats& RenderStatsCounter::Current() {
    return State().current;
}
const RenderStats& RenderStatsCounter::Last() {
    return State().last;
}
void RenderStatsCounter::Reset() {
    State() = Counters{};
}

} // namespace engine
