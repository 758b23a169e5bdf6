/*
 * Records where an object has been and turns those points into a ribbon. PrepareFrame drops
 * expired points and samples a new one; CollectDraws builds the strip from the object's current
 * position back to the oldest point. Points are queued in the order they were added, oldest at the
 * front.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"
#include "engine/render/RibbonMesh.h"

#include <stdexcept>
#include <vector>

namespace engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        throw std::out_of_range("Trail point index outside the trail's points.");
    }
    return _points[static_cast<std::size_t>(index)].position;
}

void TrailRenderer::AddPosition(const Vector3& position) {
    // Before :: name lookup ignores functions, so Time here is the clock class and not the member
    // Time().
    _points.push_back(Point{position, Time::time()});
}

void TrailRenderer::PrepareFrame() {
    const double now = Time::time();
    // Expiry comes before the emitting check, so a trail that stopped emitting still shrinks away.
    while (!_points.empty() && now - _points.front().time > _time) {
        _points.pop_front();
    }
    if (!_emitting) {
        return;
    }
    const Vector3 position = GetTransform().Position();
    if (_points.empty() || Vec3::Distance(_points.back().position, position) > _minVertexDistance) {
        AddPosition(position);
    }
}

Bounds TrailRenderer::WorldBounds() const {
    Bounds bounds{GetTransform().Position(), Vec3::Zero};
    for (const Point& point : _points) {
        bounds.Encapsulate(point.position);
    }
    bounds.Expand(StartWidth() * WidthMultiplier());
    return bounds;
}

void TrailRenderer::CollectDraws(DrawList& list) {
    const std::shared_ptr<Material> material = SharedMaterial();
    if (!material || _points.empty() || _time <= 0.0f) {
        return;
    }
    // Newest first: the object itself, then the recorded points from the newest back.
    const double now = Time::time();
    std::vector<Vector3> points{GetTransform().Position()};
    std::vector<float> along{0.0f};
    for (auto point = _points.rbegin(); point != _points.rend(); ++point) {
        // PrepareFrame may have just recorded this very position; skipping the duplicate avoids a
        // zero-length first segment.
        if (point == _points.rbegin() && Vec3::Distance(point->position, points.front()) < 1e-5f) {
            continue;
        }
        points.push_back(point->position);
        // With a 5 second life, a point 2 seconds old sits at 0.4.
        along.push_back(std::min(1.0f, static_cast<float>((now - point->time) / _time)));
    }
    BuildRibbon(points, along, Style(), list.CameraPosition(), _mesh);
    // The points are already in world space, hence the identity matrix.
    list.AddMesh(_mesh, 0, *material, Matrix4x4{1.0f}, PropertiesFor(0), ShadowCasting(), ReceiveShadows());
}

} // namespace engine
