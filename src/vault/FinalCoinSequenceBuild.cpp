// The podium's parts, made in code once: the hatch with its sliding floor lids, the rising contraption with the
// pedestal and the hinged glass lid, the final coin and its spotlight, and the two motion voices.
#include "vault/FinalCoinSequence.h"
#include "vault/VaultAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>

namespace velmora {

namespace {

struct BoxPart {
    const char* name;
    engine::Vector3 position;
    engine::Vector3 size;
};

// Sizes the shared cube through the object's scale, so anything parented to the returned box is
// scaled with it. It adds no collider.
engine::GameObject& AddBox(engine::GameObject& parent, const char* name, const engine::Vector3& position,
                           const engine::Vector3& size, const std::shared_ptr<engine::Material>& material) {
    engine::GameObject& box = parent.CreateChild(name);
    box.GetTransform().SetLocalPosition(position);
    box.GetTransform().SetLocalScale(size);
    box.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Cube));
    box.AddComponent<engine::MeshRenderer>(material);
    return box;
}

void AddBoxes(engine::GameObject& parent, std::span<const BoxPart> parts,
              const std::shared_ptr<engine::Material>& material) {
    for (const BoxPart& part : parts) {
        AddBox(parent, part.name, part.position, part.size, material);
    }
}

// The panes neither cast nor receive shadows, so the case does not darken the coin inside it.
void AddGlass(engine::GameObject& parent, const char* name, const engine::Vector3& position,
              const engine::Vector3& size, const std::shared_ptr<engine::Material>& glass) {
    auto& renderer = *AddBox(parent, name, position, size, glass).GetComponent<engine::MeshRenderer>();
    renderer.SetShadowCasting(engine::ShadowCastingMode::Off);
    renderer.SetReceiveShadows(false);
}

/// The box round the mesh once the transform's local rotation and scale place it in the parent's frame (its position
/// left out).
engine::Bounds LocalBounds(const engine::Mesh& mesh, const engine::Transform& transform) {
    const engine::Bounds bounds = mesh.GetBounds();
    // Starts as an empty box at the turned centre, not at the origin, which would otherwise be
    // drawn into the result for a mesh whose pivot lies outside it.
    engine::Bounds turned{transform.LocalRotation() * (transform.LocalScale() * bounds.center), engine::Vec3::Zero};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the counter pick the signs of x, y and z: corner 5, binary 101, is
        // (1, -1, 1). Turning all eight corners is what keeps the box large enough under any
        // rotation.
        const engine::Vector3 sign{(corner & 1) != 0 ? 1.0f : -1.0f, (corner & 2) != 0 ? 1.0f : -1.0f,
                                   (corner & 4) != 0 ? 1.0f : -1.0f};
        const engine::Vector3 point = bounds.center + sign * bounds.extents;
        turned.Encapsulate(transform.LocalRotation() * (transform.LocalScale() * point));
    }
    return turned;
}

} // namespace

// Returns null when the shader is not found, so a caller must test the result before setting more
// on it. The component holds a share of each material until OnDestroy.
std::shared_ptr<engine::Material> FinalCoinSequence::MakeMaterial(const char* name, float r, float g, float b, float a,
                                                                  float metallic) {
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find("Velmora/Lit");
    if (shader == nullptr) {
        return nullptr;
    }
    auto material = std::make_shared<engine::Material>(std::move(shader));
    material->SetName(name);
    material->SetMainColor({r, g, b, a});
    material->SetFloat("_Metallic", metallic);
    material->SetFloat("_Smoothness", 0.5f);
    _materials.push_back(material);
    return material;
}

// Must run before MakeVoice, which puts the voices on the podium, and before ApplyPose, which
// tests only _podium and then uses the hatch lids and glass lid as well. The poses given here to
// the moving parts are provisional; Initialize ends by posing them for the run's stage.
void FinalCoinSequence::Build() {
    const auto steel = MakeMaterial("Vault petrol steel", 0.075f, 0.19f, 0.2f, 1.0f, 0.65f);
    const auto recess = MakeMaterial("Recess", 0.025f, 0.035f, 0.04f, 1.0f, 0.2f);
    const auto brass = MakeMaterial("Final coin brass", 0.85f, 0.54f, 0.14f, 1.0f, 0.8f);
    const auto ivory = MakeMaterial("Ivory enamel", 0.81f, 0.79f, 0.65f, 1.0f, 0.25f);
    const auto glass = MakeMaterial("Display glass", 0.42f, 0.82f, 0.86f, 0.11f, 0.05f);
    // An alpha of 0.11 shows only with blending set up: a pane adds 11% of its own colour to 89%
    // of what is behind it. With depth writes off, it does not hide things drawn later behind it.
    if (glass != nullptr) {
        glass->SetFloat("_Smoothness", 0.92f);
        glass->SetFloat("_SrcBlend", static_cast<float>(engine::BlendFactor::SrcAlpha));
        glass->SetFloat("_DstBlend", static_cast<float>(engine::BlendFactor::OneMinusSrcAlpha));
        glass->SetFloat("_ZWrite", 0.0f);
        glass->SetRenderQueue(3000);
    }

    engine::GameObject& hatch = GetGameObject();
    AddBox(hatch, "Hatch frame", {0.0f, 0.0f, 0.0f}, {3.1f, 0.1f, 2.7f}, brass);
    AddBox(hatch, "Dark hatch well", {0.0f, 0.055f, 0.0f}, {2.84f, 0.015f, 2.44f}, recess);
    // Both floor lids start at the origin, on top of each other; ApplyPose gives them their places
    // to the left and right.
    _leftHatch = &AddBox(hatch, "Sliding floor lid left", engine::Vec3::Zero, {1.33f, 0.1f, 2.4f}, steel);
    _rightHatch = &AddBox(hatch, "Sliding floor lid right", engine::Vec3::Zero, {1.33f, 0.1f, 2.4f}, steel);
    for (engine::GameObject* lid : {_leftHatch, _rightHatch}) {
        for (const float x : {-0.42f, 0.42f}) {
            for (const float z : {-0.44f, 0.44f}) {
                // Position and size are in the lid's scaled space: 0.045 * 1.33, 0.12 * 0.1 and
                // 0.025 * 2.4 make a stud 6 cm square and 1.2 cm high. Its underside, at 0.56 -
                // 0.06 = 0.5, sits exactly on the lid's top face.
                AddBox(*lid, "Panel fastener", {x, 0.56f, z}, {0.045f, 0.12f, 0.025f}, brass);
            }
        }
        AddBox(*lid, "Panel grip", {0.0f, 0.6f, 0.0f}, {0.36f, 0.14f, 0.035f}, recess);
    }

    // An unscaled parent, unlike the boxes, so the sizes below stay in metres. ApplyPose moves
    // this one object, and pedestal, glass, coin, light and collider rise with it.
    _podium = &hatch.CreateChild("Hydraulic contraption");
    engine::GameObject& podium = *_podium;
    AddBox(podium, "Lift base", {0.0f, 0.07f, 0.0f}, {2.15f, 0.14f, 1.85f}, steel);
    for (const float x : {-0.72f, 0.72f}) {
        AddBox(podium, "Hydraulic ram", {x, 0.55f, 0.0f}, {0.13f, 0.95f, 0.13f}, brass);
        AddBox(podium, "Ram housing", {x, 0.25f, 0.0f}, {0.23f, 0.46f, 0.23f}, recess);
    }
    AddBox(podium, "Podium pedestal", {0.0f, 0.55f, 0.0f}, {1.16f, 0.96f, 1.06f}, ivory);
    AddBox(podium, "Brass display rim", {0.0f, 1.07f, 0.0f}, {1.82f, 0.12f, 1.58f}, brass);
    AddBox(podium, "Dark display cushion", {0.0f, 1.145f, 0.0f}, {1.6f, 0.045f, 1.36f}, recess);
    AddBox(podium, "Coin display stand", {0.0f, 1.2f, 0.0f}, {0.34f, 0.075f, 0.25f}, brass);

    _lid = &podium.CreateChild("Hinged display lid");
    engine::GameObject& lid = *_lid;
    // This origin is the hinge. The panes and corner posts extend from it towards negative z, so
    // ApplyPose's turn about the x axis swings the case round its rear edge; centring the parts on
    // the origin would make it spin in place.
    lid.GetTransform().SetLocalPosition({0.0f, 1.14f, 0.72f});
    AddGlass(lid, "Glass front", {0.0f, 0.41f, -1.422f}, {1.66f, 0.8f, 0.035f}, glass);
    AddGlass(lid, "Glass back", {0.0f, 0.41f, -0.018f}, {1.66f, 0.8f, 0.035f}, glass);
    AddGlass(lid, "Glass left", {-0.832f, 0.41f, -0.72f}, {0.035f, 0.8f, 1.44f}, glass);
    AddGlass(lid, "Glass right", {0.832f, 0.41f, -0.72f}, {0.035f, 0.8f, 1.44f}, glass);
    AddGlass(lid, "Glass roof", {0.0f, 0.812f, -0.72f}, {1.7f, 0.035f, 1.44f}, glass);
    for (const float x : {-0.86f, 0.86f}) {
        for (const float z : {-1.44f, 0.0f}) {
            AddBox(lid, "Lid corner", {x, 0.4f, z}, {0.05f, 0.84f, 0.05f}, brass);
        }
    }
    const std::array<BoxPart, 4> rails = {{{"Lid top rail", {0.0f, 0.835f, -1.47f}, {1.82f, 0.065f, 0.055f}},
                                           {"Lid top rail", {0.0f, 0.835f, 0.03f}, {1.82f, 0.065f, 0.055f}},
                                           {"Lid top rail", {-0.885f, 0.835f, -0.72f}, {0.055f, 0.065f, 1.55f}},
                                           {"Lid top rail", {0.885f, 0.835f, -0.72f}, {0.055f, 0.065f, 1.55f}}}};
    // The rails, the corner posts and the handle hang on the lid, not the podium, so that they
    // swing open with the glass.
    AddBoxes(lid, rails, steel);
    AddBox(lid, "Lid handle", {0.0f, 0.35f, -1.49f}, {0.44f, 0.07f, 0.08f}, brass);

    // An empty pivot that Sync and ShowCurse switch and turn, while BuildCoin fits the mesh in a
    // child beneath it.
    _coin = &podium.CreateChild("The millionth coin");
    // The coin is at most 0.67 high, so its top reaches 1.885, under the glass roof's lower face
    // at 1.14 + 0.812 - 0.0175 = 1.9345. A larger coin or a lower roof would make them meet.
    _coin->GetTransform().SetLocalPosition({0.0f, 1.55f, 0.0f});
    BuildCoin(brass);

    engine::GameObject& spot = podium.CreateChild("Final coin spotlight");
    // Above the closed case, whose top rails end at about 2.01, and towards the side with the
    // handle.
    spot.GetTransform().SetLocalPosition({0.0f, 2.3f, -0.35f});
    engine::Light& light = spot.AddComponent<engine::Light>();
    light.SetType(engine::LightType::Point);
    // The same colour and intensity that ShowCurse computes for power 0; change them together, or
    // the light jumps when the curse begins.
    light.SetColor({1.0f, 0.76f, 0.35f, 1.0f});
    light.SetIntensity(3.0f);
    light.SetRange(7.0f);
    light.SetShadows(engine::LightShadows::None);
    _light = &light;

    // The only collider made here. It covers the podium from 0.045 to 2.195 in height, closed case
    // included, and belongs to the podium, so it rises with it but keeps its place when the lid
    // swings open.
    auto& target = podium.AddComponent<engine::BoxCollider>();
    target.SetCenter({0.0f, 1.12f, 0.0f});
    target.SetSize({1.9f, 2.15f, 1.65f});
}

// Fits a mesh of any size, axis and pivot to the stand: thinnest side along z, largest side 0.67,
// centre on the pivot. _coin must exist already.
void FinalCoinSequence::BuildCoin(const std::shared_ptr<engine::Material>& brass) {
    const std::shared_ptr<engine::Mesh> mesh = engine::Resources::Load<engine::Mesh>(VaultAssets::FinalCoinMeshPath);
    if (mesh == nullptr) {
        engine::Log::Error("Final coin resource mesh is missing.");
        // The cube keeps something visible on the stand, so the sequence can still be played to
        // its end.
        AddBox(*_coin, "Missing coin fallback", engine::Vec3::Zero, {0.4f, 0.4f, 0.4f}, brass);
        return;
    }
    engine::GameObject& shape = _coin->CreateChild("Coin_LP1 — final coin mesh");
    shape.AddComponent<engine::MeshFilter>(mesh);
    engine::Transform& transform = shape.GetTransform();
    const engine::Vector3 size = mesh->GetBounds().Size();
    engine::Quaternion turn = engine::Quat::Identity;
    // A coin modelled flat, say 2 by 0.2 by 2, is thinnest along y, and a quarter turn about x
    // stands it upright with its faces along z. In the next branch x is the thinnest side;
    // otherwise z already is and no turn is needed.
    if (size.y <= size.x && size.y <= size.z) {
        turn = engine::Quat::AngleAxis(90.0f, engine::Vec3::Right);
    } else if (size.x <= size.z) {
        turn = engine::Quat::AngleAxis(90.0f, engine::Vec3::Up);
    }
    transform.SetLocalRotation(turn * transform.LocalRotation());
    const engine::Bounds turned = LocalBounds(*mesh, transform);
    const engine::Vector3 extent = turned.Size();
    // The floor of 0.001 avoids a division by zero for an empty mesh. For the 2 by 0.2 by 2 coin
    // the factor is 0.67 / 2 = 0.335, which leaves it 0.067 thick.
    const float largest = std::max({extent.x, extent.y, extent.z, 0.001f});
    transform.SetLocalScale(transform.LocalScale() * (0.67f / largest));
    // Measured again after scaling, because the offset has to be in the final size. It cancels an
    // off-centre mesh pivot, without which the coin would swing round the stand instead of turning
    // on the spot in ShowCurse.
    transform.SetLocalPosition(-LocalBounds(*mesh, transform).center);

    std::shared_ptr<engine::Material> gold = MakeMaterial("Final coin textured gold", 1.0f, 1.0f, 1.0f, 1.0f, 0.88f);
    if (gold != nullptr) {
        gold->SetFloat("_Smoothness", 0.7f);
        gold->SetMainTexture(engine::Resources::Load<engine::Texture2D>(VaultAssets::FinalCoinTexturePath));
    }
    shape.AddComponent<engine::MeshRenderer>(gold);
}

// Needs _podium, so Build comes first; the sound then moves with the podium. The loop flag also
// decides who starts the voice: UpdateMotionSound starts a looping one, while a single-shot one
// waits for Interact.
engine::AudioSource* FinalCoinSequence::MakeVoice(const std::string& clip, bool loop) {
    engine::AudioSource& voice = _podium->AddComponent<engine::AudioSource>();
    voice.SetClip(engine::Resources::Load<engine::AudioClip>("Sounds/" + clip));
    voice.SetLoop(loop);
    voice.SetSpatialBlend(0.6f);
    voice.SetMinDistance(3.0f);
    voice.SetMaxDistance(60.0f);
    voice.SetRolloffMode(engine::AudioRolloffMode::Linear);
    return &voice;
}

} // namespace velmora
