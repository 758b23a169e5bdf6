#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// When the coin renderer picks its candidates again: after the coins changed, after the camera moved more than
/// 0.5 m or turned about 8 degrees, and otherwise every 0.15 s of real time.
class MineSelectionTrigger {
public:
    static constexpr float IntervalSeconds = 0.15f;
    static constexpr float MostMoveSquared = 0.25f;
    static constexpr float LeastForwardDot = 0.99f;

    /// Whether a selection is due for the model `revision` at unscaled time `now` (s) with the camera's `eye` and
    /// unit `forward`. Always true before the first selection.
    bool Due(int revision, double now, const engine::Vector3& eye, const engine::Vector3& forward) const;
    /// Records a selection made at these values.
    void Selected(int revision, double now, const engine::Vector3& eye, const engine::Vector3& forward);

private:
    int _revision = -1;
    double _next = 0.0;
    engine::Vector3 _eye{0.0f};
    engine::Vector3 _forward{0.0f};
};

} // namespace velmora
