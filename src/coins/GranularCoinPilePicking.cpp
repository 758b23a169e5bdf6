/*
 * Picks up single exposed coins, either along a ray or near a point that the player can see. Both
 * methods bring the model's poses up to date, narrow the search to the layers under its bounds,
 * run a search job over them and ask the model to remove the coin found. They return 1 with one
 * pose in feedback, or 0 with none. The search near a point also checks lines of sight, and keeps
 * a cursor between calls so that crowded spots are worked through in turns.
 */
#include "coins/GranularCoinPile.h"

#include "coins/FindExposedCoinsNearPoint.h"
#include "coins/PickPileInstance.h"

#include "engine/core/Transform.h"

#include <array>

namespace velmora {

namespace {

// Compared with the squared length, so directions shorter than 0.001 are turned away before they
// are normalised.
constexpr float ShortestRaySquared = 1e-6f;
// Sight lines shorter than this cost no cast; casts stop this short of the coin so its own surface does not count.
constexpr float NearestSample = 0.001f;
constexpr float SightClearance = 0.005f;

// Points `search` at the layers under its world bounds, so it places only the coins that can pass its test.
template <class Search>
void SelectLayers(Search& search, PileLayerWindow& window, const GranularPileModel& model,
                  const engine::Matrix4x4& worldToLocal) {
    engine::Vector3 low;
    engine::Vector3 high;
    search.WorldBounds(low, high);
    window.Select(model, worldToLocal, low, high);
    search.Layers = window.Layers();
}

} // namespace

int GranularCoinPile::ExtractExposedFromRay(const engine::Ray& ray, float distance,
                                            std::vector<GranularCoinPose>& feedback) {
    feedback.clear();
    if (!(distance > 0.0f) || glm::dot(ray.direction, ray.direction) < ShortestRaySquared || !_settings.coinMesh) {
        return 0;
    }
    GranularPileModel* model = Live();
    if (model == nullptr || model->Remaining() == 0) {
        return 0;
    }
    // Search the poses of the current distribution, snapped to rest.
    if (model->PosedInventoryRevision() != model->Revision()) {
        model->UpdatePoses(0.0f);
    }
    const Frame frame = CurrentFrame();
    const engine::Bounds& mesh = _settings.coinMesh->GetBounds();
    PickPileInstance job{.Poses = model->Poses(),
                         .Sides = model->SidePoses(),
                         .SideStarts = model->SideStarts(),
                         .Layers = {},
                         .World = frame.localToWorld,
                         .WorldRotation = frame.rotation,
                         .MeshRotation = MeshRotation(),
                         .Scale = _settings.coinScale,
                         .Origin = ray.origin,
                         .Direction = engine::Vec3::Normalize(ray.direction),
                         .MeshCenter = mesh.center,
                         .MeshExtents = mesh.extents,
                         .Distance = distance};
    // Must come before Execute, as the job is built with an empty Layers.
    SelectLayers(job, _exposedWindow, *model, frame.worldToLocal);
    job.Execute();
    GranularCoinPose coin;
    // A miss is not tested for separately: the job's result goes straight to the model, and its
    // refusal ends the pick.
    if (!model->ExtractExposedCoin(job.ResultLayer, job.ResultId, coin)) {
        return 0;
    }
    AddFeedback(feedback, frame, coin, 1);
    return 1;
}

int GranularCoinPile::ExtractExposedNearPoint(const engine::Transform& player, const engine::Vector3& eye, float reach,
                                              const engine::Vector3& focus, float radius,
                                              std::vector<GranularCoinPose>& feedback) {
    feedback.clear();
    _lastExposedVisibilityChecks = 0;
    if (!(reach > 0.0f) || !(radius > 0.0f) || !_settings.coinMesh) {
        return 0;
    }
    GranularPileModel* model = Live();
    if (model == nullptr || model->Remaining() == 0) {
        // With no coins or no candidates left, the old position means nothing, so the next search
        // starts from the front.
        _exposedSearchCursor = 0;
        return 0;
    }
    if (model->PosedInventoryRevision() != model->Revision()) {
        model->UpdatePoses(0.0f);
    }
    const Frame frame = CurrentFrame();
    const engine::Bounds& mesh = _settings.coinMesh->GetBounds();
    // The job writes what it finds into _nearbyExposed, which is read once Execute returns.
    FindExposedCoinsNearPoint job{.Poses = model->Poses(),
                                  .Sides = model->SidePoses(),
                                  .SideStarts = model->SideStarts(),
                                  .Layers = {},
                                  .Candidates = _nearbyExposed,
                                  .World = frame.localToWorld,
                                  .WorldRotation = frame.rotation,
                                  .MeshRotation = MeshRotation(),
                                  .Scale = _settings.coinScale,
                                  .Focus = focus,
                                  .Eye = eye,
                                  .MeshCenter = mesh.center,
                                  .MeshExtents = mesh.extents,
                                  .Radius = radius,
                                  .Reach = reach};
    SelectLayers(job, _exposedWindow, *model, frame.worldToLocal);
    job.Execute();
    const int count = static_cast<int>(_nearbyExposed.size());
    if (count == 0) {
        _exposedSearchCursor = 0;
        return 0;
    }
    // The cursor spreads the sight checks of a crowded spot over successive calls instead of repeating the same
    // hidden candidates every time.
    const int checks = std::min(count, ExposedCandidatesPerPickup);
    // The list may have shrunk since the last call, so the cursor is wrapped before use. If the
    // limit were 8 and there were 30 candidates, successive failed calls would check 0 to 7, 8 to
    // 15, 16 to 23, then 24 to 29 and 0 to 1.
    _exposedSearchCursor %= count;
    for (int check = 0; check < checks; ++check) {
        const ExposedPickupCandidate& candidate = _nearbyExposed[static_cast<std::size_t>(_exposedSearchCursor)];
        // Moved on before the checks, so a hidden candidate is not the first one tried next time.
        _exposedSearchCursor = (_exposedSearchCursor + 1) % count;
        const engine::Matrix4x4 box = engine::Mat4::TRS(candidate.Position, candidate.Rotation, _settings.coinScale);
        const engine::Vector3 e = mesh.extents;
        // The point closest to the focus, the centre of the coin's box and the centres of its six
        // faces. One clear sample is enough, so a partly covered coin can still be picked up.
        const std::array<engine::Vector3, 8> samples{
            candidate.ClosestPoint,
            engine::Mat4::MultiplyPoint(box, mesh.center),
            engine::Mat4::MultiplyPoint(box, mesh.center + engine::Vector3(e.x, 0.0f, 0.0f)),
            engine::Mat4::MultiplyPoint(box, mesh.center - engine::Vector3(e.x, 0.0f, 0.0f)),
            engine::Mat4::MultiplyPoint(box, mesh.center + engine::Vector3(0.0f, e.y, 0.0f)),
            engine::Mat4::MultiplyPoint(box, mesh.center - engine::Vector3(0.0f, e.y, 0.0f)),
            engine::Mat4::MultiplyPoint(box, mesh.center + engine::Vector3(0.0f, 0.0f, e.z)),
            engine::Mat4::MultiplyPoint(box, mesh.center - engine::Vector3(0.0f, 0.0f, e.z))};
        for (const engine::Vector3& sample : samples) {
            const float distance = glm::length(sample - eye);
            // Tested for each sample, since a coin may lie partly inside the radius or the reach.
            if (distance < NearestSample || glm::dot(sample - focus, sample - focus) > radius * radius ||
                distance > reach) {
                continue;
            }
            ++_lastExposedVisibilityChecks;
            engine::RaycastHit hit;
            // Without a visibility provider every sample counts as blocked, so nothing is picked
            // up, though the check counter still rises.
            if (_exposedVisibility == nullptr ||
                _exposedVisibility->CastCoinBlocker(player, engine::Ray(eye, sample - eye),
                                                    std::max(distance - SightClearance, 0.0f), hit)) {
                continue;
            }
            GranularCoinPose coin;
            // A refusal concerns the coin and not the sample, so its other samples are dropped and
            // the next candidate is tried.
            if (!model->ExtractExposedCoin(candidate.Layer, candidate.Id, coin)) {
                break;
            }
            // Taking a coin changes what is exposed, so the next call begins again with the first
            // candidate.
            _exposedSearchCursor = 0;
            GranularCoinPose world;
            world.Id = candidate.Id;
            // The candidate's pose is already in world space, so it goes into the feedback without
            // passing through the frame.
            world.Position = candidate.Position;
            world.Rotation = candidate.Rotation;
            feedback.push_back(world);
            return 1;
        }
    }
    return 0;
}

} // namespace velmora
