#include "coins/PileCollisionWorker.h"

#include "coins/BuildPileCollision.h"
#include "coins/GranularPileModel.h"

#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>

#include <exception>
#include <utility>
#include <vector>

namespace velmora {

// The build runs in an arena of its own: a main thread busy in a parallel loop of the frame steals only from its
// own arena, so it never picks the collision build up and runs it on the frame's path after all.
struct PileCollisionWorker::Build {
    tbb::task_arena arena;
    tbb::task_group group;
    std::vector<int> counts;
    std::vector<int> coverage;
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    std::optional<engine::PreparedTriangleMesh> mesh;
    std::exception_ptr failure;

    void Run(BuildPileCollision job, const engine::Vector3& scale) {
        try {
            job.Execute();
            if (!triangles.empty()) {
                mesh.emplace(vertices, std::vector<std::uint32_t>(triangles.begin(), triangles.end()), scale);
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }

    void Wait() {
        arena.execute([this] { group.wait(); });
    }
};

PileCollisionWorker::PileCollisionWorker() : _build(std::make_unique<Build>()) {}

PileCollisionWorker::~PileCollisionWorker() {
    Cancel();
}

void PileCollisionWorker::Start(const GranularPileModel& model, const engine::Vector3& scale) {
    Cancel();
    Build& build = *_build;
    build.counts.assign(model.LayerCounts().begin(), model.LayerCounts().end());
    build.mesh.reset();
    build.failure = nullptr;
    BuildPileCollision job = BuildPileCollision::Over(model, build.coverage, build.vertices, build.triangles);
    job.Counts = build.counts;
    build.arena.execute([&build, job, scale] { build.group.run([&build, job, scale] { build.Run(job, scale); }); });
    _running = true;
}

std::optional<engine::PreparedTriangleMesh> PileCollisionWorker::Finish() {
    _build->Wait();
    _running = false;
    if (_build->failure) {
        std::rethrow_exception(std::exchange(_build->failure, nullptr));
    }
    return std::exchange(_build->mesh, std::nullopt);
}

void PileCollisionWorker::Cancel() {
    if (_running) {
        _build->Wait();
        _running = false;
        _build->mesh.reset();
        _build->failure = nullptr;
    }
}

} // namespace velmora
