#include "engine/render/RibbonMesh.h"

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace engine {
namespace {

struct Strip {
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(const Vector3& position, const Vector2& uv, const Color& color) {
        vertices.push_back(position);
        uvs.push_back(uv);
        colors.push_back(color);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }

    // A triangle whose front faces `viewer` (clockwise as seen from there).
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const Vector3& facing) {
        const Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(face, facing) < 0.0f) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }
};

Vector3 Tangent(std::span<const Vector3> points, std::size_t i, bool loop) {
    const std::size_t count = points.size();
    const Vector3& previous = i > 0 ? points[i - 1] : (loop ? points[count - 1] : points[i]);
    const Vector3& next = i + 1 < count ? points[i + 1] : (loop ? points[0] : points[i]);
    const Vector3 tangent = Vec3::Normalize(next - previous);
    return tangent != Vec3::Zero ? tangent : Vec3::Forward;
}

// The direction the strip faces at `point`.
Vector3 Facing(const RibbonStyle& style, const Vector3& point, const Vector3& cameraPosition) {
    if (style.alignment == LineAlignment::TransformZ) {
        return -style.alignmentNormal;
    }
    const Vector3 toCamera = Vec3::Normalize(cameraPosition - point);
    return toCamera != Vec3::Zero ? toCamera : Vec3::Back;
}

void Cap(Strip& strip, std::uint32_t center, std::uint32_t left, std::uint32_t right, const Vector3& outward,
         const Vector3& facing, float halfWidth, int extra, const Color& color, float u) {
    const Vector3 origin = strip.vertices[center];
    const Vector3 side = strip.vertices[left] - origin;
    std::uint32_t previous = left;
    for (int k = 1; k <= extra; ++k) {
        const float angle = Mathf::PI * static_cast<float>(k) / static_cast<float>(extra + 1);
        const Vector3 offset = side * std::cos(angle) + outward * (halfWidth * std::sin(angle));
        const std::uint32_t arc = strip.Vertex(origin + offset, {u, 0.5f}, color);
        strip.Triangle(center, previous, arc, facing);
        previous = arc;
    }
    strip.Triangle(center, previous, right, facing);
}

} // namespace

void BuildRibbon(std::span<const Vector3> points, std::span<const float> along, const RibbonStyle& style,
                 const Vector3& cameraPosition, Mesh& mesh) {
    mesh.Clear();
    mesh.MarkDynamic();
    if (points.size() < 2 || along.size() != points.size()) {
        return;
    }
    Strip strip;
    const std::size_t count = points.size();
    std::vector<float> distance(count, 0.0f);
    for (std::size_t i = 1; i < count; ++i) {
        distance[i] = distance[i - 1] + Vec3::Distance(points[i - 1], points[i]);
    }
    const float total = std::max(distance.back(), 1e-6f);
    std::vector<std::uint32_t> left(count);
    std::vector<std::uint32_t> right(count);
    std::vector<float> halfWidths(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 tangent = Tangent(points, i, style.loop);
        const Vector3 facing = Facing(style, points[i], cameraPosition);
        Vector3 side = Vec3::Normalize(glm::cross(tangent, facing));
        if (side == Vec3::Zero) {
            side = Vec3::Normalize(glm::cross(tangent, Vec3::Up));
        }
        const float width = (style.width != nullptr ? style.width->Evaluate(along[i]) : 1.0f) * style.widthMultiplier;
        halfWidths[i] = std::max(width, 0.0f) * 0.5f;
        const Color color = style.color != nullptr ? style.color->Evaluate(along[i]) : Color::White;
        const float u = style.textureMode == LineTextureMode::Tile ? distance[i] : distance[i] / total;
        left[i] = strip.Vertex(points[i] + side * halfWidths[i], {u, 1.0f}, color);
        right[i] = strip.Vertex(points[i] - side * halfWidths[i], {u, 0.0f}, color);
    }
    const std::size_t segments = style.loop ? count : count - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % count;
        const Vector3 facing = Facing(style, (points[i] + points[j]) * 0.5f, cameraPosition);
        strip.Triangle(left[i], right[i], right[j], facing);
        strip.Triangle(left[i], right[j], left[j], facing);
    }
    if (!style.loop && style.capVertices > 0) {
        for (std::size_t end : {std::size_t{0}, count - 1}) {
            const Vector3 outward = end == 0 ? -Tangent(points, 0, false) : Tangent(points, count - 1, false);
            const Vector3 facing = Facing(style, points[end], cameraPosition);
            const float u = style.textureMode == LineTextureMode::Tile ? distance[end] : distance[end] / total;
            const Color color = strip.colors[left[end]];
            const std::uint32_t center = strip.Vertex(points[end], {u, 0.5f}, color);
            Cap(strip, center, left[end], right[end], outward, facing, halfWidths[end], style.capVertices, color, u);
        }
    }
    mesh.SetVertices(std::move(strip.vertices));
    mesh.SetUVs(std::move(strip.uvs));
    mesh.SetColors(std::move(strip.colors));
    mesh.SetTriangles(strip.indices);
}

} // namespace engine
