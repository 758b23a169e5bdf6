#include "tools/visuals/ToolModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>

namespace velmora {

namespace {

std::shared_ptr<engine::Material> Lit(const engine::Color& colour) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetMainColor(colour);
    return material;
}

/// A drawn primitive part: centre, full size (a cylinder's y size is its length) and turn, in the parent's space.
void Part(engine::GameObject& parent, const std::string& name, engine::PrimitiveType shape,
          const engine::Vector3& centre, const engine::Vector3& size, const std::shared_ptr<engine::Material>& material,
          const engine::Quaternion& turn = engine::Quat::Identity) {
    engine::GameObject& part = parent.CreateChild(name);
    engine::Transform& pose = part.GetTransform();
    pose.SetLocalPosition(centre);
    pose.SetLocalRotation(turn);
    // The primitive cylinder is 2 m long along y.
    pose.SetLocalScale(shape == engine::PrimitiveType::Cylinder ? engine::Vector3{size.x, size.y * 0.5f, size.z}
                                                                : size);
    part.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(shape));
    part.AddComponent<engine::MeshRenderer>(material);
}

const engine::Color Steel{0.66f, 0.68f, 0.72f, 1.0f};

/// Along +x from the blade's tip to the D-grip, the blade's face toward -y.
void BuildShovel(engine::GameObject& root) {
    const auto steel = Lit(Steel);
    const auto wood = Lit(engine::Color{0.56f, 0.37f, 0.2f, 1.0f});
    const engine::Quaternion alongX = engine::Quat::Euler(0.0f, 0.0f, 90.0f);
    Part(root, "Blade", engine::PrimitiveType::Cube, {0.16f, 0.0f, 0.0f}, {0.32f, 0.018f, 0.24f}, steel);
    Part(root, "Blade tip", engine::PrimitiveType::Cube, {0.0f, 0.0f, 0.0f}, {0.12f, 0.016f, 0.12f}, steel,
         engine::Quat::Euler(0.0f, 45.0f, 0.0f));
    Part(root, "Socket", engine::PrimitiveType::Cylinder, {0.36f, 0.0f, 0.0f}, {0.05f, 0.1f, 0.05f}, steel, alongX);
    Part(root, "Shaft", engine::PrimitiveType::Cylinder, {0.82f, 0.0f, 0.0f}, {0.036f, 0.86f, 0.036f}, wood, alongX);
    Part(root, "Grip post left", engine::PrimitiveType::Cube, {1.33f, 0.0f, -0.055f}, {0.17f, 0.03f, 0.024f}, wood,
         engine::Quat::Euler(0.0f, 12.0f, 0.0f));
    Part(root, "Grip post right", engine::PrimitiveType::Cube, {1.33f, 0.0f, 0.055f}, {0.17f, 0.03f, 0.024f}, wood,
         engine::Quat::Euler(0.0f, -12.0f, 0.0f));
    Part(root, "Grip handle", engine::PrimitiveType::Cylinder, {1.42f, 0.0f, 0.0f}, {0.034f, 0.15f, 0.034f}, wood,
         engine::Quat::Euler(90.0f, 0.0f, 0.0f));
}

void BuildMagnet(engine::GameObject& root) {
    const auto red = Lit(engine::Color{0.8f, 0.09f, 0.07f, 1.0f});
    const auto steel = Lit(Steel);
    Part(root, "Bend", engine::PrimitiveType::Cube, {0.0f, 0.04f, 0.0f}, {0.3f, 0.08f, 0.08f}, red);
    Part(root, "Arm left", engine::PrimitiveType::Cube, {-0.11f, 0.24f, 0.0f}, {0.08f, 0.32f, 0.08f}, red);
    Part(root, "Arm right", engine::PrimitiveType::Cube, {0.11f, 0.24f, 0.0f}, {0.08f, 0.32f, 0.08f}, red);
    Part(root, "Pole left", engine::PrimitiveType::Cube, {-0.11f, 0.43f, 0.0f}, {0.082f, 0.06f, 0.082f}, steel);
    Part(root, "Pole right", engine::PrimitiveType::Cube, {0.11f, 0.43f, 0.0f}, {0.082f, 0.06f, 0.082f}, steel);
}

} // namespace

void ToolModels::Register() {
    engine::SceneManager::RegisterTemplate(ShovelPath, BuildShovel);
    engine::SceneManager::RegisterTemplate(MagnetPath, BuildMagnet);
}

engine::GameObject& ToolModels::BuildVacuum(engine::GameObject& parent) {
    engine::GameObject& vacuum = parent.CreateChild("Vacuum");
    const auto body = Lit(engine::Color{0.16f, 0.42f, 0.72f, 1.0f});
    const auto dark = Lit(engine::Color{0.13f, 0.13f, 0.15f, 1.0f});
    Part(vacuum, "Canister", engine::PrimitiveType::Cylinder, {0.0f, 0.0f, 0.0f}, {0.16f, 0.3f, 0.16f}, body);
    Part(vacuum, "Cap", engine::PrimitiveType::Cylinder, {0.0f, 0.16f, 0.0f}, {0.12f, 0.04f, 0.12f}, dark);
    Part(vacuum, "Nozzle", engine::PrimitiveType::Cylinder, {0.0f, -0.3f, 0.0f}, {0.05f, 0.32f, 0.05f}, dark);
    Part(vacuum, "Mouth", engine::PrimitiveType::Cylinder, {0.0f, -0.47f, 0.0f}, {0.085f, 0.04f, 0.085f}, body);
    vacuum.SetActive(false);
    return vacuum;
}

} // namespace velmora
