/*
 * Generates the meshes of the built-in shapes and creates scene objects that use them. Flat shapes
 * come from Face, round ones from Revolve, with Cap closing the cylinder's ends; all of them
 * append to a MeshBuilder, which fixes the winding and finally hands its arrays to a Mesh.
 * CreateMesh builds a new mesh at each call, while SharedMesh and DefaultMaterial keep their
 * results in function statics that CreatePrimitive draws on.
 */
#include "engine/render/Primitives.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr int RoundSegments = 24;
constexpr int SphereRings = 16;

// Collects vertices and triangles; each triangle is wound so its front faces `outward` (clockwise from there).
class MeshBuilder {
public:
    // The three arrays grow together, so one index addresses a vertex's position, normal and
    // texture coordinates.
    std::uint32_t Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        _vertices.push_back(position);
        _normals.push_back(normal);
        _uvs.push_back(uv);
        return static_cast<std::uint32_t>(_vertices.size() - 1);
    }

    // Callers may pass corners in either order: when the cross product points away from `outward`,
    // swapping two corners flips the triangle. Only the sign of the dot product counts, so
    // `outward` need not have unit length.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& outward) {
        const Vector3 face = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
        if (glm::dot(face, outward) < 0.0f) {
            std::swap(b, c);
        }
        _indices.insert(_indices.end(), {a, b, c});
    }

    /// Two triangles over the quad a-b-c-d (corners in order around it).
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, const Vector3& outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }

    const Vector3& Normal(std::uint32_t index) const { return _normals[index]; }

    // Moves the vertex arrays into the mesh, so it must be the last call on a builder.
    std::shared_ptr<Mesh> Build(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(_vertices));
        mesh->SetNormals(std::move(_normals));
        mesh->SetUVs(std::move(_uvs));
        mesh->SetTriangles(_indices);
        return mesh;
    }

private:
    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uvs;
    std::vector<std::uint32_t> _indices;
};

// A flat rectangle centred at `center` facing `normal`, spanning `u` and `v` (half-size vectors), split into
// `cells` x `cells` squares.
void Face(MeshBuilder& builder, const Vector3& center, const Vector3& normal, const Vector3& u, const Vector3& v,
          int cells) {
    std::vector<std::uint32_t> grid;
    // Both loops include the far edge, giving (cells + 1) squared vertices: 10 cells make 121
    // vertices and 200 triangles.
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float s = static_cast<float>(i) / cells;
            const float t = static_cast<float>(j) / cells;
            // Maps 0..1 to -1..1 along each half-size vector, so s = 0.25 lands halfway between
            // the centre and the edge.
            grid.push_back(builder.Vertex(center + u * (2.0f * s - 1.0f) + v * (2.0f * t - 1.0f), normal, {s, t}));
        }
    }
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Vertices were added row by row, hence the stride of cells + 1.
            const auto at = [&](int x, int y) { return grid[static_cast<std::size_t>(y * (cells + 1) + x)]; };
            builder.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), normal);
        }
    }
}

std::shared_ptr<Mesh> Cube() {
    MeshBuilder builder;
    const std::array<Vector3, 6> normals{Vec3::Right, Vec3::Left, Vec3::Up, Vec3::Down, Vec3::Forward, Vec3::Back};
    // Each face gets its own four vertices, 24 in all, because corners shared between faces would
    // need a single normal and lose the hard edges.
    for (const Vector3& n : normals) {
        // `v` must not be parallel to the normal or the cross product would be zero, so the top
        // and bottom faces use Forward instead of Up.
        const Vector3 v = std::abs(n.y) > 0.5f ? Vec3::Forward : Vec3::Up;
        const Vector3 u = glm::cross(n, v);
        Face(builder, n * 0.5f, n, u * 0.5f, v * 0.5f, 1);
    }
    return builder.Build("Cube");
}

// Rings of a surface of revolution about y: `profile(t)` gives (radius, height) and the outward normal's
// (radial, vertical) parts for t from 0 (bottom) to 1 (top).
template <class Profile> void Revolve(MeshBuilder& builder, int rings, Profile profile) {
    std::vector<std::uint32_t> grid;
    for (int ring = 0; ring <= rings; ++ring) {
        const float t = static_cast<float>(ring) / rings;
        const auto [radius, height, radial, vertical] = profile(t);
        // The last segment repeats the first one's position with s = 1 instead of 0. Without that
        // seam vertex the final strip would run the texture backwards from 23/24 to 0.
        for (int segment = 0; segment <= RoundSegments; ++segment) {
            const float s = static_cast<float>(segment) / RoundSegments;
            const float angle = s * 2.0f * Mathf::PI;
            const Vector3 around{std::cos(angle), 0.0f, std::sin(angle)};
            grid.push_back(builder.Vertex(around * radius + Vec3::Up * height,
                                          Vec3::Normalize(around * radial + Vec3::Up * vertical), {s, t}));
        }
    }
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < RoundSegments; ++segment) {
            // A ring holds RoundSegments + 1 vertices because of the seam, and that is the stride
            // here.
            const auto at = [&](int r, int s) { return grid[static_cast<std::size_t>(r * (RoundSegments + 1) + s)]; };
            const std::uint32_t a = at(ring, segment);
            const std::uint32_t b = at(ring, segment + 1);
            const std::uint32_t c = at(ring + 1, segment + 1);
            const std::uint32_t d = at(ring + 1, segment);
            // The corners' normals point out of the surface; the pole's collapsed triangles are harmless.
            const Vector3 outward = builder.Normal(a) + builder.Normal(b) + builder.Normal(c) + builder.Normal(d);
            builder.Quad(a, b, c, d, outward);
        }
    }
}

std::shared_ptr<Mesh> Sphere() {
    MeshBuilder builder;
    Revolve(builder, SphereRings, [](float t) {
        // The angle falls from pi to 0 as t rises, so the rings go from bottom to top as Revolve
        // expects. At t = 0.5 it is pi / 2: radius 0.5, height 0, normal straight outwards.
        const float polar = (1.0f - t) * Mathf::PI; // 0 at the top
        return std::array<float, 4>{0.5f * std::sin(polar), 0.5f * std::cos(polar), std::sin(polar), std::cos(polar)};
    });
    return builder.Build("Sphere");
}

// The rim has vertices of its own, since the side's vertices at the same places carry horizontal
// normals. `normalY` is 1 or -1 and also decides the winding, through the `outward` passed to
// Triangle.
void Cap(MeshBuilder& builder, float height, float normalY) {
    const Vector3 normal{0.0f, normalY, 0.0f};
    const std::uint32_t center = builder.Vertex(Vec3::Up * height, normal, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int segment = 0; segment <= RoundSegments; ++segment) {
        const float angle = static_cast<float>(segment) / RoundSegments * 2.0f * Mathf::PI;
        rim.push_back(builder.Vertex({0.5f * std::cos(angle), height, 0.5f * std::sin(angle)}, normal,
                                     {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)}));
    }
    for (int segment = 0; segment < RoundSegments; ++segment) {
        builder.Triangle(center, rim[static_cast<std::size_t>(segment)], rim[static_cast<std::size_t>(segment + 1)],
                         normal);
    }
}

std::shared_ptr<Mesh> Cylinder() {
    MeshBuilder builder;
    // The side is straight, so a single band from height -1 to 1 is enough, with a purely radial
    // normal.
    Revolve(builder, 1, [](float t) { return std::array<float, 4>{0.5f, 2.0f * t - 1.0f, 1.0f, 0.0f}; });
    Cap(builder, 1.0f, 1.0f);
    Cap(builder, -1.0f, -1.0f);
    return builder.Build("Cylinder");
}

std::shared_ptr<Mesh> Capsule() {
    MeshBuilder builder;
    // Bottom hemisphere, straight middle and top hemisphere as one profile: half the rings per hemisphere.
    const int half = SphereRings / 2;
    // With 8 rings per hemisphere there are 17 bands, and `step` runs 0..17: the bottom hemisphere
    // up to 8, the straight part from 8 to 9, the top hemisphere beyond. Neighbouring pieces agree
    // at 8 and 9, so rounding in `step` cannot open a gap.
    Revolve(builder, 2 * half + 1, [half](float t) {
        const float step = t * static_cast<float>(2 * half + 1);
        if (step <= static_cast<float>(half)) {
            // The hemisphere is centred at height -0.5. Step 4 gives 3/4 pi, so a radius of about
            // 0.354 and a height of about -0.854.
            const float polar = Mathf::PI - step / half * (Mathf::PI * 0.5f); // from the bottom pole to the equator
            return std::array<float, 4>{0.5f * std::sin(polar), -0.5f + 0.5f * std::cos(polar), std::sin(polar),
                                        std::cos(polar)};
        }
        if (step <= static_cast<float>(half + 1)) {
            return std::array<float, 4>{0.5f, -0.5f + (step - half), 1.0f, 0.0f};
        }
        // Runs from the equator to the top pole, around a centre at 0.5. Step 13 gives pi / 4 and
        // a height of about 0.854.
        const float polar = (Mathf::PI * 0.5f) - (step - half - 1) / half * (Mathf::PI * 0.5f);
        return std::array<float, 4>{0.5f * std::sin(polar), 0.5f + 0.5f * std::cos(polar), std::sin(polar),
                                    std::cos(polar)};
    });
    return builder.Build("Capsule");
}

std::shared_ptr<Mesh> Plane() {
    MeshBuilder builder;
    // Half-size vectors of 5 split into 10 cells make squares of 1 x 1.
    Face(builder, Vec3::Zero, Vec3::Up, Vec3::Right * 5.0f, Vec3::Forward * 5.0f, 10);
    return builder.Build("Plane");
}

std::shared_ptr<Mesh> Quad() {
    MeshBuilder builder;
    Face(builder, Vec3::Zero, Vec3::Back, Vec3::Right * 0.5f, Vec3::Up * 0.5f, 1);
    return builder.Build("Quad");
}

const char* TypeName(PrimitiveType type) {
    // Indexed by the enum's value, so the order must match PrimitiveType.
    constexpr std::array<const char*, 6> names{"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    return names[static_cast<std::size_t>(type)];
}

} // namespace

std::shared_ptr<Mesh> Primitives::CreateMesh(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere:
        return Sphere();
    case PrimitiveType::Capsule:
        return Capsule();
    case PrimitiveType::Cylinder:
        return Cylinder();
    case PrimitiveType::Cube:
        return Cube();
    case PrimitiveType::Plane:
        return Plane();
    case PrimitiveType::Quad:
        return Quad();
    }
    // Reached only by a value outside the enum, for instance one cast from an integer.
    return Cube();
}

// The returned reference stays valid because the array is static. `type` indexes it directly, so
// unlike CreateMesh this has no fallback for values outside the enum.
const std::shared_ptr<Mesh>& Primitives::SharedMesh(PrimitiveType type) {
    static std::array<std::shared_ptr<Mesh>, 6> meshes;
    std::shared_ptr<Mesh>& mesh = meshes[static_cast<std::size_t>(type)];
    if (!mesh) {
        mesh = CreateMesh(type);
    }
    return mesh;
}

const std::shared_ptr<Material>& Primitives::DefaultMaterial() {
    // The lambda runs once, on the first call, and a null result is kept too. The shader must
    // therefore be findable before anything asks for this material.
    static const std::shared_ptr<Material> material = [] {
        std::shared_ptr<Shader> shader = Shader::Find("Velmora/Lit");
        std::shared_ptr<Material> made = shader ? std::make_shared<Material>(std::move(shader)) : nullptr;
        if (made) {
            made->SetName("Default-Material");
        }
        return made;
    }();
    return material;
}

GameObject& Primitives::CreatePrimitive(PrimitiveType type, std::string name) {
    GameObject& object = GameObject::Create(name.empty() ? TypeName(type) : std::move(name));
    object.AddComponent<MeshFilter>(SharedMesh(type));
    object.AddComponent<MeshRenderer>(DefaultMaterial());
    return object;
}

} // namespace engine
