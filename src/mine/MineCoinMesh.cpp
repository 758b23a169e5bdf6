/*
 * Builds a coin mesh lying flat, with its axis along y: two fans for the faces, then one quad per
 * side. Faces and sides share no vertices, so each keeps its own normals and the rim stays a hard
 * edge. In total there are 6 x sides + 4 vertices and 4 x sides triangles, so 8 sides give 52 and
 * 32.
 */
#include "mine/MineCoinRenderer.h"

#include "engine/render/Mesh.h"

#include <cmath>
#include <string>

namespace velmora {

namespace {

constexpr float HalfThickness = 0.04f;
// The coin measures 1 across and 0.08 through, so the uniform scale of an instance is the coin's
// diameter.
constexpr float Radius = 0.5f;
constexpr float TwoPi = 6.2831853f;

} // namespace

// `sides` divides the full turn, so it must not be 0, and it takes at least 3 to enclose an area.
std::shared_ptr<engine::Mesh> MineCoinRenderer::CreateCoinMesh(int sides) {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;
    const auto add = [&](const engine::Vector3& position, const engine::Vector3& normal, const engine::Vector2& uv) {
        vertices.push_back(position);
        normals.push_back(normal);
        uvs.push_back(uv);
    };
    const auto angle = [sides](int j) { return static_cast<float>(j) * TwoPi / static_cast<float>(sides); };

    for (const float y : {HalfThickness, -HalfThickness}) {
        const engine::Vector3 normal{0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f};
        const auto c = static_cast<std::uint32_t>(vertices.size());
        add({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
        // The rim has one vertex more than there are sides; the last repeats the first position.
        // The last triangle can thus use `here + 1` without wrapping: with 8 sides, j = 7 joins c
        // + 8 and c + 9.
        for (int j = 0; j <= sides; ++j) {
            const float a = angle(j);
            add({Radius * std::cos(a), y, Radius * std::sin(a)}, normal,
                {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(sides); ++j) {
            const std::uint32_t here = c + 1 + j;
            const std::uint32_t next = here + 1;
            // The faces look in opposite directions, so their triangles are wound in opposite
            // orders; with one order for both, back-face culling would hide one of them.
            if (y > 0.0f) {
                indices.insert(indices.end(), {c, next, here});
            } else {
                indices.insert(indices.end(), {c, here, next});
            }
        }
    }
    for (int i = 0; i < sides; ++i) {
        const float a0 = angle(i);
        const float a1 = angle(i + 1);
        const engine::Vector2 p0{Radius * std::cos(a0), Radius * std::sin(a0)};
        const engine::Vector2 p1{Radius * std::cos(a1), Radius * std::sin(a1)};
        // The sum of two neighbouring rim points aims out through the middle of the side, giving
        // the whole quad one flat normal. With 2 sides the points cancel out, and the length test
        // avoids dividing by zero.
        const engine::Vector2 middle = p0 + p1;
        const float length = engine::Vec2::Magnitude(middle);
        const engine::Vector3 normal =
            length > 1e-5f ? engine::Vector3{middle.x / length, 0.0f, middle.y / length} : engine::Vec3::Zero;
        const auto s = static_cast<std::uint32_t>(vertices.size());
        add({p0.x, HalfThickness, p0.y}, normal, {0.0f, 1.0f});
        add({p1.x, HalfThickness, p1.y}, normal, {1.0f, 1.0f});
        add({p1.x, -HalfThickness, p1.y}, normal, {1.0f, 0.0f});
        add({p0.x, -HalfThickness, p0.y}, normal, {0.0f, 0.0f});
        indices.insert(indices.end(), {s, s + 1, s + 2, s, s + 2, s + 3});
    }

    auto mesh = std::make_shared<engine::Mesh>("Mine coin " + std::to_string(sides) + " sides");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(indices);
    return mesh;
}

} // namespace velmora
