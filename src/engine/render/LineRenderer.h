#pragma once

#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineTypes.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

/// A strip through a list of points (in world space, or in the object's space), facing the camera or lying in
/// the object's xy plane, with a width curve and a colour gradient along its length (0 at the first point, 1 at
/// the last). Drawn with the first material; shaders read the gradient as vertex colours.
class LineRenderer : public Renderer {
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

    /// Width in metres along the line, times the multiplier.
    const AnimationCurve& WidthCurve() const { return _width; }
    void SetWidthCurve(AnimationCurve curve) { _width = std::move(curve); }
    float WidthMultiplier() const { return _widthMultiplier; }
    void SetWidthMultiplier(float multiplier) { _widthMultiplier = multiplier; }
    /// Sets a straight width curve from the start width to the end width.
    void SetWidths(float startWidth, float endWidth);
    float StartWidth() const { return _width.Evaluate(0.0f); }
    float EndWidth() const { return _width.Evaluate(1.0f); }

    const Gradient& ColorGradient() const { return _color; }
    void SetColorGradient(Gradient gradient) { _color = std::move(gradient); }
    /// Sets a gradient from the start colour to the end colour.
    void SetColors(const Color& start, const Color& end) { _color = Gradient::Between(start, end); }

    /// Extra vertices rounding each end (0: square ends).
    int NumCapVertices() const { return _capVertices; }
    void SetNumCapVertices(int count) { _capVertices = count < 0 ? 0 : count; }
    LineAlignment Alignment() const { return _alignment; }
    void SetAlignment(LineAlignment alignment) { _alignment = alignment; }
    LineTextureMode TextureMode() const { return _textureMode; }
    void SetTextureMode(LineTextureMode mode) { _textureMode = mode; }

    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    std::vector<Vector3> WorldPoints() const;

    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    AnimationCurve _width;
    float _widthMultiplier = 1.0f;
    Gradient _color;
    int _capVertices = 0;
    LineAlignment _alignment = LineAlignment::View;
    LineTextureMode _textureMode = LineTextureMode::Stretch;
    Mesh _mesh{"Line"};
};

} // namespace engine
