#pragma once

#include "engine/render/LineTypes.h"
#include "engine/render/Mesh.h"
#include "engine/render/RibbonRenderer.h"

#include <span>
#include <vector>

namespace engine {

/// A strip through a list of points (in world space, or in the object's space), facing the camera or lying in
/// the object's xy plane, with a width curve and a colour gradient along its length (0 at the first point, 1 at
/// the last). Drawn with the first material; shaders read the gradient as vertex colours.
class LineRenderer : public RibbonRenderer {
public:
    LineRenderer();

    int PositionCount() const { return static_cast<int>(_positions.size()); }
    /// New points are at the origin; dropping points keeps the first ones.
    void SetPositionCount(int count);
    /// Throws std::out_of_range for an index outside the points.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    /// Replaces every point.
    void SetPositions(std::span<const Vector3> positions);
    const std::vector<Vector3>& Positions() const { return _positions; }

    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    /// Joins the last point back to the first.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    LineTextureMode TextureMode() const { return _textureMode; }
    void SetTextureMode(LineTextureMode mode) { _textureMode = mode; }

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    std::vector<Vector3> WorldPoints() const;

    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    LineTextureMode _textureMode = LineTextureMode::Stretch;
    Mesh _mesh{"Line"};
};

} // namespace engine
