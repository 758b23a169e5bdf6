#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// What the body reports of the tool-driven motions it runs: the end of a slam and of a jackhammer leap, landed or
/// abandoned. Found on the body's own object; the tool controller implements it for the tools that slam and leap.
class IToolMotionImpacts {
public:
    virtual ~IToolMotionImpacts() = default;

    /// A slam touched ground after a drop of `drop` metres.
    virtual void ResolveThumperImpact(float drop) = 0;
    /// A slam ended without touching ground, or the body was carried or moved away.
    virtual void CancelThumperImpact() = 0;
    /// A leap landed at `point` (world) at game time `now` seconds after a drop of `drop` metres; a listener
    /// without leaps ignores it.
    virtual void ResolveJackhammerImpact(const engine::Vector3& /*point*/, float /*now*/, float /*drop*/) {}
    /// A leap ended without landing.
    virtual void CancelJackhammerImpact() {}
};

} // namespace velmora
