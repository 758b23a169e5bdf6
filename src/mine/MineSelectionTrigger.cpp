#include "mine/MineSelectionTrigger.h"

namespace velmora {

bool MineSelectionTrigger::Due(int revision, double now, const engine::Vector3& eye,
                               const engine::Vector3& forward) const {
    return revision != _revision || now >= _next || engine::Vec3::SqrMagnitude(eye - _eye) > MostMoveSquared ||
           glm::dot(forward, _forward) < LeastForwardDot;
}

void MineSelectionTrigger::Selected(int revision, double now, const engine::Vector3& eye,
                                    const engine::Vector3& forward) {
    _revision = revision;
    _next = now + IntervalSeconds;
    _eye = eye;
    _forward = forward;
}

} // namespace velmora
