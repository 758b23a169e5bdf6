#include "coins/CoinMeshBuilder.h"

#include "engine/math/Vector.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace velmora {

namespace {

constexpr float TwoPi = 6.2831853f;

/// Heights of the front face's parts (the back mirrors them), mesh units.
constexpr float FieldHeight = 0.015f;
constexpr float EmblemHeight = 0.018f;
/// Radii of the face's parts as fractions of the coin's radius.
constexpr float EmblemRadius = 0.46f;
constexpr float RimInnerRadius = 0.8f;
constexpr float RimTopRadius = 0.86f;
/// Depth of the emblem's five-pointed wave, as a fraction of its radius.
constexpr float EmblemWaveDepth = 0.12f;
constexpr int EmblemWavePoints = 5;

/// One corner of the coin's half cross-section: radius (as a fraction of the coin's) and height.
struct ProfilePoint {
    float radius;
    float height;
    bool waved;
};

/// The front half of the cross-section from the centre out to the top of the edge.
std::vector<ProfilePoint> FrontProfile(const CoinMeshDetail& detail) {
    std::vector<ProfilePoint> points;
    const float rim = detail.rim ? CoinMeshBuilder::HalfThickness : FieldHeight;
    if (detail.relief) {
        const bool waved = detail.emblemWave;
        points.push_back({0.0f, EmblemHeight, false});
        points.push_back({EmblemRadius, EmblemHeight, waved});
        points.push_back({EmblemRadius, FieldHeight, waved});
    } else {
        points.push_back({0.0f, FieldHeight, false});
    }
    if (detail.rim) {
        points.push_back({RimInnerRadius, FieldHeight, false});
        points.push_back({RimTopRadius, rim, false});
    }
    points.push_back({1.0f, rim, false});
    return points;
}

class CoinGeometry {
public:
    explicit CoinGeometry(const CoinMeshDetail& detail) : _detail(detail) {}

    /// Walks the closed cross-section (front face outwards, the edge, back face inwards) and sweeps each of its
    /// segments round the axis as a strip of its own, so the normals are smooth round the coin and hard across it.
    void Sweep() {
        std::vector<ProfilePoint> profile = FrontProfile(_detail);
        const std::size_t front = profile.size();
        for (std::size_t i = front; i-- > 0;) {
            profile.push_back({profile[i].radius, -profile[i].height, profile[i].waved});
        }
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            Strip(profile[i], profile[i + 1]);
        }
    }

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;

private:
    engine::Vector3 Position(const ProfilePoint& point, int side) const {
        const float angle = TwoPi * static_cast<float>(side) / static_cast<float>(_detail.sides);
        float radius = point.radius * CoinMeshBuilder::Radius;
        if (point.waved) {
            radius *= 1.0f + EmblemWaveDepth * std::cos(static_cast<float>(EmblemWavePoints) * angle);
        }
        return {radius * std::cos(angle), radius * std::sin(angle), point.height};
    }

    std::uint32_t Vertex(const engine::Vector3& position, const engine::Vector3& normal) {
        vertices.push_back(position);
        normals.push_back(normal);
        // The face's texture is mapped straight across the coin; the back sees it mirrored.
        uvs.push_back({0.5f + position.x / (2.0f * CoinMeshBuilder::Radius),
                       0.5f + position.y / (2.0f * CoinMeshBuilder::Radius)});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }

    /// Adds the triangle wound clockwise as seen from the side `outward` points to.
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, const engine::Vector3& outward) {
        const engine::Vector3 face = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (glm::dot(face, outward) >= 0.0f) {
            indices.insert(indices.end(), {a, b, c});
        } else {
            indices.insert(indices.end(), {a, c, b});
        }
    }

    /// One ring of vertices at `point`, the seam vertex repeated at the end; a point on the axis is one vertex.
    std::vector<std::uint32_t> Ring(const ProfilePoint& point, const engine::Vector2& outward) {
        const int sides = _detail.sides;
        std::vector<std::uint32_t> ring;
        ring.reserve(static_cast<std::size_t>(sides) + 1);
        for (int side = 0; side <= sides; ++side) {
            if (point.radius == 0.0f && side > 0) {
                ring.push_back(ring.front());
                continue;
            }
            const float angle = TwoPi * static_cast<float>(side) / static_cast<float>(sides);
            ring.push_back(
                Vertex(Position(point, side), {outward.x * std::cos(angle), outward.x * std::sin(angle), outward.y}));
        }
        return ring;
    }

    void Strip(const ProfilePoint& from, const ProfilePoint& to) {
        const float dr = (to.radius - from.radius) * CoinMeshBuilder::Radius;
        const float dz = to.height - from.height;
        // The cross-section is walked with the coin's solid on its right, so its left normal faces out.
        const engine::Vector2 outward = engine::Vec2::Normalize(engine::Vector2{-dz, dr});
        const std::vector<std::uint32_t> inner = Ring(from, outward);
        const std::vector<std::uint32_t> outer = Ring(to, outward);
        for (std::size_t side = 0; side + 1 < inner.size(); ++side) {
            const std::uint32_t a = inner[side];
            const std::uint32_t b = inner[side + 1];
            const std::uint32_t c = outer[side + 1];
            const std::uint32_t d = outer[side];
            const engine::Vector3 out = normals[b] + normals[d];
            // A ring on the axis makes one of the quad's triangles degenerate.
            if (a != b) {
                Triangle(a, b, c, out);
            }
            if (c != d) {
                Triangle(a, c, d, out);
            }
        }
    }

    const CoinMeshDetail& _detail;
};

} // namespace

std::shared_ptr<engine::Mesh> CoinMeshBuilder::Build(std::string name, const CoinMeshDetail& detail) {
    if (detail.sides < 3) {
        throw std::invalid_argument("A coin needs at least three sides.");
    }
    CoinGeometry geometry(detail);
    geometry.Sweep();
    auto mesh = std::make_shared<engine::Mesh>(std::move(name));
    mesh->SetVertices(std::move(geometry.vertices));
    mesh->SetNormals(std::move(geometry.normals));
    mesh->SetUVs(std::move(geometry.uvs));
    mesh->SetTriangles(geometry.indices);
    return mesh;
}

} // namespace velmora
