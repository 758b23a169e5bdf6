#pragma once

#include <memory>

namespace engine {
class Mesh;
}

namespace velmora {

/// The ghost hands' glove made in code: a right hand (cuff, palm and five fingers) on a skinned mesh whose blend shapes
/// "HalfGrab" and "Grab" curl the fingers half and fully closed, registered as the template "GhostHands/GhostGlove",
/// and the translucent, double-sided material "GhostHands/GhostSurface" whose "_BaseColor" alpha is the glove's
/// opacity. The hand's fingers point along +z from the wrist at the origin, its palm faces +y and the thumb lies
/// on +x; local scale (-1, 1, 1) makes it a left hand. Metres.
class GhostGloveModel {
public:
    GhostGloveModel() = delete;

    static constexpr const char* GlovePath = "GhostHands/GhostGlove";
    static constexpr const char* SurfacePath = "GhostHands/GhostSurface";

    /// Registers the glove's template and the surface material's generator (again is harmless).
    static void Register();
    /// A new hand mesh with its two blend shapes.
    static std::shared_ptr<engine::Mesh> BuildMesh();
};

} // namespace velmora
