#include "tools/visuals/models/ModelParts.h"

#include "tools/visuals/models/ModelPalette.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace velmora {

std::shared_ptr<engine::Material> ModelParts::Surface(std::string name, const engine::Color& colour, float metallic,
                                                      float smoothness) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetName(std::move(name));
    material->SetMainColor(colour);
    material->SetFloat("_Metallic", metallic);
    material->SetFloat("_Smoothness", smoothness);
    return material;
}

std::shared_ptr<engine::Material> ModelParts::Glow(std::string name, const engine::Color& colour,
                                                   const engine::Color& emission) {
    auto material = Surface(std::move(name), colour, 0.0f, 0.7f);
    material->EnableKeyword("_EMISSION");
    material->SetColor("_EmissionColor", emission);
    return material;
}

engine::GameObject& ModelParts::Pivot(engine::GameObject& parent, const std::string& name,
                                      const engine::Vector3& position, const engine::Quaternion& turn) {
    engine::GameObject& pivot = parent.CreateChild(name);
    pivot.GetTransform().SetLocalPosition(position);
    pivot.GetTransform().SetLocalRotation(turn);
    return pivot;
}

engine::GameObject& ModelParts::Part(engine::GameObject& parent, const std::string& name, engine::PrimitiveType shape,
                                     const engine::Vector3& centre, const engine::Vector3& size,
                                     const std::shared_ptr<engine::Material>& material,
                                     const engine::Quaternion& turn) {
    engine::GameObject& part = Pivot(parent, name, centre, turn);
    // The primitive cylinder and capsule are 2 m long along y.
    const bool tall = shape == engine::PrimitiveType::Cylinder || shape == engine::PrimitiveType::Capsule;
    part.GetTransform().SetLocalScale(tall ? engine::Vector3{size.x, size.y * 0.5f, size.z} : size);
    part.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(shape));
    part.AddComponent<engine::MeshRenderer>(material);
    return part;
}

engine::GameObject& ModelParts::Dial(engine::GameObject& parent, const std::string& needle,
                                     const engine::Vector3& centre, float diameter, bool facingBack) {
    const float side = facingBack ? -1.0f : 1.0f;
    Part(parent, "Dial face", engine::PrimitiveType::Cylinder, centre, {diameter, 0.012f, diameter},
         Surface("Dial face", palette::Dial), AlongZ());
    engine::GameObject& pivot = Pivot(parent, needle, centre + engine::Vector3{0.0f, 0.0f, side * 0.009f});
    Part(pivot, "Needle", engine::PrimitiveType::Cube, {0.0f, diameter * 0.2f, 0.0f},
         {diameter * 0.07f, diameter * 0.42f, 0.004f}, Surface("Dial needle", palette::Needle));
    return pivot;
}

engine::Quaternion ModelParts::AlongX() {
    return engine::Quat::Euler(0.0f, 0.0f, 90.0f);
}

engine::Quaternion ModelParts::AlongZ() {
    return engine::Quat::Euler(90.0f, 0.0f, 0.0f);
}

} // namespace velmora
