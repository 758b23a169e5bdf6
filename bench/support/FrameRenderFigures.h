// What the renderer drew in the frames a benchmark measures, for the benchmarks that run whole frames.
#pragma once

#include "engine/render/RenderSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace velmora::bench {

/// Sums the render statistics of measured frames and reports their means per frame (draw calls, instances,
/// triangles, shadow-pass triangles, kilobytes uploaded, meshes included) and the most triangles of one frame as
/// counters.
class FrameRenderFigures {
public:
    /// Takes the statistics of the frame that just ran.
    void Add() {
        const engine::RenderStats& stats = engine::RenderSystem::LastFrameStats();
        ++_frames;
        _drawCalls += stats.drawCalls;
        _instances += stats.instances;
        _triangles += static_cast<double>(stats.triangles);
        _shadowTriangles += static_cast<double>(stats.shadowTriangles);
        _uploadedBytes += static_cast<double>(stats.uploadedBytes + stats.uploadedMeshBytes);
        _mostTriangles = std::max(_mostTriangles, static_cast<double>(stats.triangles));
    }

    void Report(benchmark::State& state) const {
        const double frames = std::max(_frames, 1.0);
        state.counters["draw_calls"] = _drawCalls / frames;
        state.counters["instances"] = _instances / frames;
        state.counters["triangles"] = _triangles / frames;
        state.counters["triangles_max"] = _mostTriangles;
        state.counters["shadow_triangles"] = _shadowTriangles / frames;
        state.counters["uploaded_kb"] = _uploadedBytes / frames / 1024.0;
    }

private:
    double _frames = 0.0;
    double _drawCalls = 0.0;
    double _instances = 0.0;
    double _triangles = 0.0;
    double _shadowTriangles = 0.0;
    double _uploadedBytes = 0.0;
    double _mostTriangles = 0.0;
};

} // namespace velmora::bench
