#include "engine/render/RenderStatsCounter.h"

#include "engine/render/Mesh.h"

#include <string>

namespace engine {
namespace {

struct Counters {
    RenderStats current;
    RenderStats last;
    /// Resets so far, plus one: a mesh counted before the last reset counts again.
    std::uint64_t resets = 1;
};

// Never destroyed: meshes held by other statics are released at exit in no fixed order and still tell it.
Counters& State() {
    static Counters* counters = new Counters();
    return *counters;
}

/// `value` with a comma between groups of three digits.
std::string Grouped(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

} // namespace

std::string RenderStats::Summary() const {
    return "draw calls " + Grouped(drawCalls) + ", instances " + Grouped(instances) + ", triangles " +
           Grouped(triangles) + ", shadow triangles " + Grouped(shadowTriangles) + ", uploaded " +
           Grouped(static_cast<long long>(uploadedBytes)) + " bytes + meshes " +
           Grouped(static_cast<long long>(uploadedMeshBytes)) + " bytes";
}

void RenderStatsCounter::CountDraw(int instances, long long triangles, bool indirect) {
    RenderStats& stats = State().current;
    ++stats.drawCalls;
    stats.instances += instances;
    stats.triangles += triangles;
    stats.indirectDrawCalls += indirect ? 1 : 0;
}

void RenderStatsCounter::CountShadowDraw(long long triangles) {
    RenderStats& stats = State().current;
    ++stats.shadowDrawCalls;
    stats.shadowTriangles += triangles;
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

void RenderStatsCounter::CountMeshDraw(const Mesh& mesh) {
    Counters& counters = State();
    if (mesh._countedReset == counters.resets && mesh._countedRevision == mesh.Revision()) {
        return;
    }
    mesh._countedReset = counters.resets;
    mesh._countedRevision = mesh.Revision();
    counters.current.uploadedMeshBytes += static_cast<std::size_t>(mesh.VertexCount()) * PackedVertexBytes +
                                          mesh.Indices().size() * sizeof(std::uint32_t);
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
    Counters& counters = State();
    counters.current = RenderStats{};
    counters.last = RenderStats{};
    ++counters.resets;
}

} // namespace engine
