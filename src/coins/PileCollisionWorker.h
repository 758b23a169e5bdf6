#pragma once

#include "engine/math/Vector.h"
#include "engine/physics/PreparedTriangleMesh.h"

#include <memory>
#include <optional>

namespace velmora {

class GranularPileModel;

/// Builds the granular pile's collision mesh and its query tree on a worker thread while the frame goes on, so the
/// main thread only hands the finished tree to the collider. `Start` copies the layer counts (the rest of the layout
/// never changes for a model) and returns at once; `Finish` waits for that build, usually long done. One build at a
/// time; started and finished on the main thread, and the model must outlive the build.
class PileCollisionWorker {
public:
    PileCollisionWorker();
    /// Waits for a build still running and drops it.
    ~PileCollisionWorker();
    PileCollisionWorker(const PileCollisionWorker&) = delete;
    PileCollisionWorker& operator=(const PileCollisionWorker&) = delete;

    /// Starts building the surface of `model` as it stands now, its tree for the collider object's world `scale`.
    /// A build still running is finished and dropped first.
    void Start(const GranularPileModel& model, const engine::Vector3& scale);
    /// True from `Start` until `Finish` or `Cancel`.
    bool Running() const { return _running; }
    /// Waits for the running build and returns its mesh, or nullopt when the surface has no triangle. Rethrows what
    /// the build threw (std::invalid_argument for a mesh the collider refuses). Only while `Running`.
    std::optional<engine::PreparedTriangleMesh> Finish();
    /// Waits for a running build and drops it.
    void Cancel();

private:
    struct Build;

    std::unique_ptr<Build> _build;
    bool _running = false;
};

} // namespace velmora
