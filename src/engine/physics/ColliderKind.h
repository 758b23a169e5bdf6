#pragma once

namespace engine {

/// The shape of a collider, for code that treats kinds differently (solid primitives against meshes).
enum class ColliderKind {
    Box = 0,
    Sphere = 1,
    Capsule = 2,
    ConvexMesh = 3,
    TriangleMesh = 4,
    /// The upright capsule of a `CharacterController`.
    Character = 5,
};

} // namespace engine
