#include "vault/WallChutePlacement.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "tools/player/FirstPersonController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Matrix.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string_view>

namespace velmora {

namespace {

/// The chute's body, in its own frame (local −z points back toward the pile's centre).
constexpr engine::Vector3 MountCenter{0.0f, -0.01f, -0.27f};
constexpr engine::Vector3 MountHalf{0.65f, 0.47f, 0.64f};
/// The space in front of the chute that nothing may fill.
constexpr engine::Vector3 ClearanceCenter{0.0f, -0.01f, -1.8f};
constexpr engine::Vector3 ClearanceHalf{0.85f, 0.65f, 1.69f};

/// Metres a floor must lie below the initial coin surface to get a chute; also the top floor's chute height.
constexpr float MinimumBurial = 0.8f;
constexpr float CeilingGap = 1.15f;
constexpr float SurfaceGap = 0.5f;
constexpr float HeightStep = 0.5f;
constexpr int HeightTries = 3;
/// The chute's reach below and above its origin, metres.
constexpr float BodyBelow = 0.48f;
constexpr float BodyAbove = 0.47f;
/// Lateral offsets along the wall: 0, then ±1.4 m steps up to ±11.2 m.
constexpr int LateralTries = 17;
constexpr float LateralStep = 1.4f;
constexpr float BodyHalfWidth = 0.7f;
/// The chute hangs this far in front of the wall line, metres.
constexpr float WallGap = 0.04f;

bool IsConcrete(const engine::Material& material) {
    constexpr std::string_view Concrete = "castconcrete";
    const std::string& name = material.Name();
    const auto found = std::search(name.begin(), name.end(), Concrete.begin(), Concrete.end(),
                                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return found != name.end();
}

/// Belongs to the player's body (whose colliders and renderers never block a chute).
bool InPlayer(const engine::GameObject& object) {
    return object.GetComponentInParent<FirstPersonController>() != nullptr;
}

/// The coin stock's own surfaces: the pile, and the coin field's surface over it, are what the chutes drain.
bool IsCoinStock(const engine::GameObject& object) {
    return object.GetComponent<GranularCoinPile>() != nullptr || object.GetComponent<CoinFieldManager>() != nullptr;
}

/// The mesh's vertices in world space, transformed once for all of its triangles.
std::vector<engine::Vector3> WorldVertices(const engine::Transform& transform, const engine::Mesh& mesh) {
    const engine::Matrix4x4 toWorld = transform.LocalToWorldMatrix();
    const std::vector<engine::Vector3>& vertices = mesh.Vertices();
    std::vector<engine::Vector3> world(vertices.size());
    std::transform(vertices.begin(), vertices.end(), world.begin(), [&toWorld](const engine::Vector3& v) {
        return engine::Vector3(toWorld * engine::Vector4(v, 1.0f));
    });
    return world;
}

/// World boxes of the triangles of `indices` (every third index starts one).
void AddTriangles(const std::vector<engine::Vector3>& world, std::span<const std::uint32_t> indices,
                  std::vector<engine::Bounds>& boxes) {
    boxes.reserve(boxes.size() + indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i];
        const std::uint32_t b = indices[i + 1];
        const std::uint32_t c = indices[i + 2];
        if (a < world.size() && b < world.size() && c < world.size()) {
            const engine::Vector3 low = glm::min(glm::min(world[a], world[b]), world[c]);
            const engine::Vector3 high = glm::max(glm::max(world[a], world[b]), world[c]);
            boxes.push_back(engine::Bounds::FromMinMax(low, high));
        }
    }
}

bool OverlapsAny(const engine::Bounds& box, const std::vector<engine::Bounds>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const engine::Bounds& other) { return box.Intersects(other); });
}

} // namespace

WallChutePlacement::WallChutePlacement(const engine::Scene& scene) {
    for (engine::GameObject* root : scene.RootGameObjects()) {
        if (!root->ActiveInHierarchy()) {
            continue;
        }
        for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
            const engine::GameObject& object = collider->GetGameObject();
            if (!collider->Enabled() || collider->IsTrigger() || collider->AttachedRigidbody() != nullptr ||
                collider->Kind() == engine::ColliderKind::Character || IsCoinStock(object) || InPlayer(object)) {
                continue;
            }
            if (const auto* box = dynamic_cast<const engine::BoxCollider*>(collider); box != nullptr) {
                const engine::Transform& transform = object.GetTransform();
                const engine::Vector3 half = glm::abs(box->Size() * transform.LossyScale()) * 0.5f;
                _solids.push_back(RotatedBounds(transform.TransformPoint(box->Center()), transform.Rotation(),
                                                engine::Vector3{}, half));
            } else {
                _solids.push_back(collider->WorldBounds());
            }
        }
        for (engine::MeshRenderer* renderer : root->GetComponentsInChildren<engine::MeshRenderer>()) {
            const engine::GameObject& object = renderer->GetGameObject();
            if (!renderer->Enabled() || !object.ActiveInHierarchy() || InPlayer(object) || IsCoinStock(object)) {
                continue;
            }
            const engine::MeshFilter* filter = object.GetComponent<engine::MeshFilter>();
            const engine::Mesh* mesh = filter != nullptr ? filter->SharedMesh().get() : nullptr;
            const std::vector<engine::Vector3> world =
                mesh != nullptr ? WorldVertices(object.GetTransform(), *mesh) : std::vector<engine::Vector3>{};
            if (mesh != nullptr) {
                VisibleGeometry geometry{renderer->WorldBounds(), {}};
                for (int subMesh = 0; subMesh < mesh->SubMeshCount(); ++subMesh) {
                    AddTriangles(world, mesh->GetTriangles(subMesh), geometry.triangles);
                }
                _visibleGeometry.push_back(std::move(geometry));
            }
            const auto& materials = renderer->SharedMaterials();
            for (std::size_t index = 0; index < materials.size(); ++index) {
                if (materials[index] == nullptr || !IsConcrete(*materials[index])) {
                    continue;
                }
                if (mesh == nullptr) {
                    _concrete.push_back(renderer->WorldBounds());
                    break;
                }
                if (mesh->SubMeshCount() > 0) {
                    const int subMesh = std::min(static_cast<int>(index), mesh->SubMeshCount() - 1);
                    AddTriangles(world, mesh->GetTriangles(subMesh), _concrete);
                }
            }
        }
    }
}

engine::Bounds WallChutePlacement::RotatedBounds(const engine::Vector3& position, const engine::Quaternion& rotation,
                                                 const engine::Vector3& center, const engine::Vector3& half) {
    const engine::Vector3 extents = glm::abs(half.x * (rotation * engine::Vec3::Right)) +
                                    glm::abs(half.y * (rotation * engine::Vec3::Up)) +
                                    glm::abs(half.z * (rotation * engine::Vec3::Forward));
    return engine::Bounds::FromCenterSize(position + rotation * center, extents * 2.0f);
}

engine::Bounds WallChutePlacement::MountBounds(const engine::Vector3& position, const engine::Quaternion& rotation) {
    return RotatedBounds(position, rotation, MountCenter, MountHalf);
}

bool WallChutePlacement::IsClear(const engine::Vector3& position, const engine::Quaternion& rotation) const {
    if (OverlapsAny(MountBounds(position, rotation), _concrete)) {
        return false;
    }
    const engine::Bounds clearance = RotatedBounds(position, rotation, ClearanceCenter, ClearanceHalf);
    if (OverlapsAny(clearance, _solids)) {
        return false;
    }
    return std::none_of(_visibleGeometry.begin(), _visibleGeometry.end(), [&](const VisibleGeometry& geometry) {
        return geometry.bounds.Intersects(clearance) && OverlapsAny(clearance, geometry.triangles);
    });
}

bool WallChutePlacement::TryPlace(const engine::Vector3& wall, const engine::Quaternion& rotation, float floor,
                                  float ceiling, float initialSurface, float halfWidth,
                                  engine::Vector3& position) const {
    position = engine::Vector3{};
    if (floor + MinimumBurial > initialSurface) {
        return false;
    }
    const float preferred =
        std::isinf(ceiling) ? floor + MinimumBurial : std::min(ceiling - CeilingGap, initialSurface - SurfaceGap);
    const engine::Vector3 right = rotation * engine::Vec3::Right;
    const engine::Vector3 forward = rotation * engine::Vec3::Forward;
    for (int heightTry = 0; heightTry < HeightTries; ++heightTry) {
        const float y = preferred - HeightStep * static_cast<float>(heightTry);
        if (!(y - BodyBelow > floor) || y > initialSurface || !(y + BodyAbove < ceiling)) {
            continue;
        }
        for (int k = 1; k <= LateralTries; ++k) {
            const float magnitude = static_cast<float>(k / 2) * LateralStep;
            const float offset = k % 2 == 1 ? -magnitude : magnitude;
            if (std::abs(offset) + BodyHalfWidth > halfWidth) {
                continue;
            }
            const engine::Vector3 shifted = wall + right * offset - forward * WallGap;
            const engine::Vector3 candidate{shifted.x, y, shifted.z};
            if (IsClear(candidate, rotation)) {
                position = candidate;
                return true;
            }
        }
    }
    return false;
}

} // namespace velmora
