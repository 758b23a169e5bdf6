#pragma once

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Material;
class Mesh;

/// Shapes made at run time; the numbers are stable.
enum class PrimitiveType : int { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

/// Primitive meshes in the usual sizes, centred on the origin: a cube of 1 m sides, a sphere of 1 m diameter, a
/// cylinder and a capsule 2 m tall (along y) and 1 m across, a plane of 10 x 10 m facing +y, and a quad of
/// 1 x 1 m facing -z (towards a camera that looks along +z). Each has normals and texture coordinates.
class Primitives {
public:
    /// A new mesh of `type` (the caller may change it).
    static std::shared_ptr<Mesh> CreateMesh(PrimitiveType type);
    /// One shared, unchanging mesh per type, made on first use.
    static const std::shared_ptr<Mesh>& SharedMesh(PrimitiveType type);
    /// The white "Velmora/Lit" material primitives are created with; null when the shader is missing.
    static const std::shared_ptr<Material>& DefaultMaterial();
    /// A root object named `name` (the type's name when empty) in the active scene, with a MeshFilter holding the
    /// shared mesh and a MeshRenderer with the default material.
    static GameObject& CreatePrimitive(PrimitiveType type, std::string name = {});
};

} // namespace engine
