/*
 * Turns a list of points into a camera-dependent ribbon mesh and queues it for drawing. Both the
 * bounds and the draw start from WorldPoints, so they agree on where the line lies whichever space
 * its points are stored in. The mesh is rebuilt on every collection, because its shape is made for
 * the position of that list's camera.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RibbonMesh.h"

#include <stdexcept>

namespace engine {

LineRenderer::LineRenderer() : _positions(2, Vec3::Zero) {}

void LineRenderer::SetPositionCount(int count) {
    // A negative count becomes 0, as the unsigned cast would otherwise turn it into an enormous
    // size.
    _positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        throw std::out_of_range("Line point index outside the line's points.");
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        throw std::out_of_range("Line point index outside the line's points.");
    }
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const Vector3> positions) {
    _positions.assign(positions.begin(), positions.end());
}

std::vector<Vector3> LineRenderer::WorldPoints() const {
    if (_useWorldSpace) {
        return _positions;
    }
    std::vector<Vector3> points;
    points.reserve(_positions.size());
    const Transform& transform = GetTransform();
    for (const Vector3& point : _positions) {
        points.push_back(transform.TransformPoint(point));
    }
    return points;
}

Bounds LineRenderer::WorldBounds() const {
    const std::vector<Vector3> points = WorldPoints();
    if (points.empty()) {
        return Bounds{GetTransform().Position(), Vec3::Zero};
    }
    // Seeded with the first point, since a box begun at the origin would stretch to include it.
    Bounds bounds{points.front(), Vec3::Zero};
    for (const Vector3& point : points) {
        bounds.Encapsulate(point);
    }
    // Widths run straight between keys, so the largest key bounds the whole curve. Keys of 0.2 and
    // 0.5 with a multiplier of 2 expand the box by 1.
    float widest = 0.0f;
    for (const Keyframe& key : WidthCurve().Keys()) {
        widest = std::max(widest, key.value);
    }
    bounds.Expand(widest * WidthMultiplier());
    return bounds;
}

void LineRenderer::CollectDraws(DrawList& list) {
    const std::shared_ptr<Material> material = SharedMaterial();
    // Requiring two points also keeps the division by size - 1 below from dividing by zero.
    if (!material || _positions.size() < 2) {
        return;
    }
    const std::vector<Vector3> points = WorldPoints();
    std::vector<float> along(points.size());
    for (std::size_t i = 0; i < along.size(); ++i) {
        // Spaced by index, not by distance: four points get 0, 1/3, 2/3 and 1 however far apart
        // they lie.
        along[i] = static_cast<float>(i) / static_cast<float>(along.size() - 1);
    }
    RibbonStyle style = Style();
    style.loop = _loop;
    style.textureMode = _textureMode;
    BuildRibbon(points, along, style, list.CameraPosition(), _mesh);
    // The points are already in world space, so the matrix is the identity; the object's own would
    // transform local points twice.
    list.AddMesh(_mesh, 0, *material, Matrix4x4{1.0f}, PropertiesFor(0), ShadowCasting(), ReceiveShadows());
}

} // namespace engine
