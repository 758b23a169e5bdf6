#include "tools/visuals/GhostGloveModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velmora {

namespace {

/// One finger: where its first joint sits on the palm, its yaw off the palm's axis (degrees), its segments'
/// lengths from the knuckle out, and its width.
struct Finger {
    engine::Vector3 knuckle;
    float yaw;
    std::array<float, 3> lengths;
    float width;
};

constexpr float PalmWidth = 0.12f;
constexpr float PalmLength = 0.13f;
constexpr float PalmThickness = 0.036f;
constexpr float FingerThickness = 0.024f;
constexpr float CuffLength = 0.05f;

const std::array<Finger, 5> Fingers{{
    {{-0.045f, 0.0f, PalmLength}, -4.0f, {0.042f, 0.03f, 0.026f}, 0.024f},
    {{-0.015f, 0.0f, PalmLength}, -1.0f, {0.048f, 0.034f, 0.028f}, 0.026f},
    {{0.015f, 0.0f, PalmLength}, 1.0f, {0.046f, 0.032f, 0.026f}, 0.026f},
    {{0.045f, 0.0f, PalmLength}, 4.0f, {0.04f, 0.028f, 0.024f}, 0.024f},
    // The thumb leaves the palm's side near the wrist and points out and forward.
    {{PalmWidth * 0.5f, 0.0f, 0.035f}, 52.0f, {0.04f, 0.032f, 0.026f}, 0.028f},
}};

/// Joint bends toward the palm (degrees, knuckle first) of a half-closed and a closed hand; the thumb bends less.
constexpr std::array<float, 3> HalfCurl{38.0f, 42.0f, 30.0f};
constexpr std::array<float, 3> FullCurl{82.0f, 96.0f, 70.0f};
constexpr float ThumbCurlShare = 0.55f;

struct Geometry {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<std::uint32_t> indices;
};

/// A box spanning x and y about its axis and z from 0 to `length` in its own frame, placed at `origin` turned by
/// `turn`, with one flat normal per face.
void AddBox(Geometry& geometry, const engine::Vector3& origin, const engine::Quaternion& turn, float width,
            float thickness, float length) {
    const engine::Vector3 half{width * 0.5f, thickness * 0.5f, length * 0.5f};
    const engine::Vector3 centre{0.0f, 0.0f, length * 0.5f};
    const std::array<engine::Vector3, 3> axes{engine::Vec3::Right, engine::Vec3::Up, engine::Vec3::Forward};
    for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {1.0f, -1.0f}) {
            const engine::Vector3 normal = axes[static_cast<std::size_t>(axis)] * side;
            const engine::Vector3 u = axes[static_cast<std::size_t>((axis + 1) % 3)];
            const engine::Vector3 v = axes[static_cast<std::size_t>((axis + 2) % 3)];
            const auto corner = [&](float a, float b) {
                const engine::Vector3 local = normal + u * a + v * b;
                return origin + turn * (centre + engine::Vector3{local.x * half.x, local.y * half.y, local.z * half.z});
            };
            const auto first = static_cast<std::uint32_t>(geometry.vertices.size());
            std::array<engine::Vector3, 4> quad{corner(1, 1), corner(-1, 1), corner(-1, -1), corner(1, -1)};
            // Front faces wind clockwise seen from outside: the first triangle's cross product points outward.
            if (glm::dot(glm::cross(quad[1] - quad[0], quad[2] - quad[0]), turn * normal) < 0.0f) {
                std::swap(quad[1], quad[3]);
            }
            for (const engine::Vector3& point : quad) {
                geometry.vertices.push_back(point);
                geometry.normals.push_back(turn * normal);
            }
            for (const std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) {
                geometry.indices.push_back(first + index);
            }
        }
    }
}

/// The hand with every finger bent by `curl` (degrees per joint); the palm (the first box) and the cuff stay put.
Geometry Hand(const std::array<float, 3>& curl) {
    Geometry geometry;
    AddBox(geometry, engine::Vec3::Zero, engine::Quat::Identity, PalmWidth, PalmThickness, PalmLength);
    // The glove's cuff, a little wider than the hand, around the wrist.
    AddBox(geometry, {0.0f, 0.0f, -CuffLength}, engine::Quat::Identity, PalmWidth * 1.12f, PalmThickness * 1.5f,
           CuffLength);
    for (std::size_t finger = 0; finger < Fingers.size(); ++finger) {
        const Finger& shape = Fingers[finger];
        const float share = finger + 1 == Fingers.size() ? ThumbCurlShare : 1.0f;
        engine::Vector3 joint = shape.knuckle;
        engine::Quaternion turn = engine::Quat::Euler(0.0f, shape.yaw, 0.0f);
        for (std::size_t segment = 0; segment < shape.lengths.size(); ++segment) {
            // A negative turn about x lifts the far end toward +y, the palm's side.
            turn = turn * engine::Quat::Euler(-curl[segment] * share, 0.0f, 0.0f);
            AddBox(geometry, joint, turn, shape.width, FingerThickness, shape.lengths[segment]);
            joint = joint + turn * (engine::Vec3::Forward * shape.lengths[segment]);
        }
    }
    return geometry;
}

std::vector<engine::Vector3> Offsets(const std::vector<engine::Vector3>& to, const std::vector<engine::Vector3>& from) {
    std::vector<engine::Vector3> offsets(to.size());
    for (std::size_t i = 0; i < to.size(); ++i) {
        offsets[i] = to[i] - from[i];
    }
    return offsets;
}

void BuildGlove(engine::GameObject& root) {
    engine::GameObject& hand = root.CreateChild("Glove hand");
    auto& skin = hand.AddComponent<engine::SkinnedMeshRenderer>();
    skin.SetSharedMesh(GhostGloveModel::BuildMesh());
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetName("Ghost glove");
    material->SetMainColor(engine::Color{0.82f, 0.94f, 1.0f, 1.0f});
    skin.SetSharedMaterial(std::move(material));
}

std::shared_ptr<engine::Material> BuildSurface() {
    auto surface = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    surface->SetName("Ghost surface");
    surface->SetMainColor(engine::Color{0.64f, 0.9f, 1.0f, 0.78f});
    surface->EnableKeyword("_EMISSION");
    surface->SetColor("_EmissionColor", engine::Color{0.12f, 0.32f, 0.42f, 1.0f});
    surface->SetFloat("_SrcBlend", static_cast<float>(engine::BlendFactor::SrcAlpha));
    surface->SetFloat("_DstBlend", static_cast<float>(engine::BlendFactor::OneMinusSrcAlpha));
    surface->SetFloat("_ZWrite", 0.0f);
    // Both faces: a mirrored (left) glove turns its faces inside out.
    surface->SetFloat("_Cull", static_cast<float>(engine::CullMode::Off));
    surface->SetRenderQueue(engine::RenderQueue::Transparent);
    return surface;
}

} // namespace

std::shared_ptr<engine::Mesh> GhostGloveModel::BuildMesh() {
    Geometry open = Hand({0.0f, 0.0f, 0.0f});
    const Geometry half = Hand(HalfCurl);
    const Geometry closed = Hand(FullCurl);
    auto mesh = std::make_shared<engine::Mesh>("Ghost glove");
    mesh->SetVertices(open.vertices);
    mesh->SetNormals(open.normals);
    mesh->SetTriangles(open.indices);
    mesh->AddBlendShapeFrame("HalfGrab", Offsets(half.vertices, open.vertices), Offsets(half.normals, open.normals));
    mesh->AddBlendShapeFrame("Grab", Offsets(closed.vertices, open.vertices), Offsets(closed.normals, open.normals));
    return mesh;
}

void GhostGloveModel::Register() {
    engine::SceneManager::RegisterTemplate(GlovePath, BuildGlove);
    engine::Resources::RegisterGenerator<engine::Material>(SurfacePath, BuildSurface);
}

} // namespace velmora
