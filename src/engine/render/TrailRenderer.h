#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/RibbonRenderer.h"

#include <deque>

namespace engine {

/// A strip left behind a moving object: once per rendered frame, while emitting, the object's position is added
/// when it lies farther than `MinVertexDistance` from the last point, and points older than `Time` seconds are
/// dropped. Along the strip 0 is the object (newest) and 1 the oldest point, for the width curve and the gradient.
class TrailRenderer : public RibbonRenderer {
public:
    /// Seconds a point lives.
    float Time() const { return _time; }
    void SetTime(float seconds) { _time = seconds < 0.0f ? 0.0f : seconds; }
    /// Metres the object moves before a new point is added.
    float MinVertexDistance() const { return _minVertexDistance; }
    void SetMinVertexDistance(float metres) { _minVertexDistance = metres < 0.0f ? 0.0f : metres; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }

    /// Drops every point.
    void Clear() { _points.clear(); }
    /// Recorded points, oldest first (the object's current position is drawn after them).
    int PositionCount() const { return static_cast<int>(_points.size()); }
    Vector3 GetPosition(int index) const;
    /// Adds a point now, whatever the distance.
    void AddPosition(const Vector3& position);

    /// Samples the object's position (see the class comment); the renderer calls it once per frame.
    void PrepareFrame() override;
    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    struct Point {
        Vector3 position;
        double time;
    };

    float _time = 5.0f;
    float _minVertexDistance = 0.1f;
    bool _emitting = true;
    std::deque<Point> _points;
    Mesh _mesh{"Trail"};
};

} // namespace engine
