#include "vault/WallChuteAssets.h"

#include "vault/PassiveWallChutes.h"
#include "vault/VaultMaterials.h"

#include "presentation/audio/synth/Synth.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/resources/Resources.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace velmora {

namespace {

/// The hopper's mouth towards the pile and its throat at the wall, metres (half width, half height, z).
constexpr engine::Vector3 Mouth{0.58f, 0.42f, -0.85f};
constexpr engine::Vector3 Throat{0.26f, 0.2f, -0.02f};
constexpr float LampHeight = 0.06f;
constexpr float LampInset = 0.04f;

/// Adds the quad a-b-c-d (both faces, the hopper is open) to `indices`.
void AddQuad(std::vector<engine::Vector3>& vertices, std::vector<std::uint32_t>& indices,
             const std::array<engine::Vector3, 4>& corners) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), corners.begin(), corners.end());
    const std::array<std::uint32_t, 12> order{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    for (std::uint32_t index : order) {
        indices.push_back(first + index);
    }
}

/// Four tapered walls from the mouth to the throat, and a lamp strip along the mouth's top (slot 1) and bottom
/// (slot 2).
std::shared_ptr<engine::Mesh> BuildHopper() {
    std::vector<engine::Vector3> vertices;
    std::vector<std::uint32_t> body;
    std::vector<std::uint32_t> upperLamp;
    std::vector<std::uint32_t> lowerLamp;
    const auto corner = [](const engine::Vector3& ring, float sx, float sy) {
        return engine::Vector3{sx * ring.x, sy * ring.y, ring.z};
    };
    const std::array<std::array<float, 2>, 4> sides{{{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}}};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        const auto& a = sides[i];
        const auto& b = sides[(i + 1) % sides.size()];
        AddQuad(vertices, body,
                {corner(Mouth, a[0], a[1]), corner(Mouth, b[0], b[1]), corner(Throat, b[0], b[1]),
                 corner(Throat, a[0], a[1])});
    }
    const float lampZ = Mouth.z - 0.005f;
    const float lampX = Mouth.x - LampInset;
    for (const float sign : {1.0f, -1.0f}) {
        const float edge = sign * (Mouth.y - LampInset);
        const float inner = edge - sign * LampHeight;
        AddQuad(vertices, sign > 0.0f ? upperLamp : lowerLamp,
                {engine::Vector3{-lampX, inner, lampZ}, engine::Vector3{lampX, inner, lampZ},
                 engine::Vector3{lampX, edge, lampZ}, engine::Vector3{-lampX, edge, lampZ}});
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("Open tapered hopper");
    mesh->SetVertices(std::move(vertices));
    mesh->SetSubMeshCount(3);
    mesh->SetTriangles(body, 0);
    mesh->SetTriangles(upperLamp, 1);
    mesh->SetTriangles(lowerLamp, 2);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<engine::AudioClip> Beep() {
    synth::Samples out = synth::Silence(0.3f);
    constexpr std::array<synth::Partial, 2> Tone{{{1760.0f, 0.6f, 0.05f}, {3520.0f, 0.15f, 0.03f}}};
    synth::AddStrike(out, 0.0f, Tone);
    synth::AddStrike(out, 0.12f, Tone);
    return synth::FinishOneShot("Beep", std::move(out), 0.7f);
}

} // namespace

void WallChuteAssets::Register() {
    engine::Resources::RegisterGenerator<engine::AudioClip>(BeepPath, Beep);
    engine::SceneManager::RegisterTemplate(PassiveWallChutes::TemplatePath, Build);
}

void WallChuteAssets::Build(engine::GameObject& root) {
    static const std::shared_ptr<engine::Mesh> hopperMesh = BuildHopper();
    constexpr engine::Color Dark{0.0f, 0.0f, 0.0f, 1.0f};
    const auto steel = VaultMaterials::Lit("Chute steel", engine::Color{0.36f, 0.38f, 0.4f, 1.0f}, 0.8f);
    const auto lamp = VaultMaterials::Lit("Chute lamp", engine::Color{0.12f, 0.015f, 0.008f, 1.0f}, 0.0f, &Dark);
    engine::GameObject& plate = root.CreateChild("Wall plate");
    plate.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    plate.GetTransform().SetLocalScale({1.26f, 0.9f, 0.04f});
    plate.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
    plate.AddComponent<engine::MeshRenderer>(steel);
    engine::GameObject& hopper = root.CreateChild("Open tapered hopper");
    hopper.AddComponent<engine::MeshFilter>(hopperMesh);
    hopper.AddComponent<engine::MeshRenderer>().SetSharedMaterials({steel, lamp, lamp});
    root.CreateChild("Intake").GetTransform().SetLocalPosition({0.0f, 0.0f, Mouth.z});
}

} // namespace velmora
