#include "support/TestStage.h"

#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace velmora::test {

std::shared_ptr<engine::Material> LitMaterial(const engine::Color& colour) {
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
    material->SetMainColor(colour);
    return material;
}

void AddSun(engine::Scene& scene, float ambient, const engine::Vector3& eulerAngles) {
    engine::RenderSettings::SetAmbientLight(engine::Color{ambient, ambient, ambient, 1.0f});
    engine::GameObject& sun = scene.CreateGameObject("Sun");
    sun.GetTransform().SetEulerAngles(eulerAngles);
    sun.AddComponent<engine::Light>().SetType(engine::LightType::Directional);
}

engine::GameObject& AddFloor(engine::Scene& scene, float scale, const engine::Color& colour) {
    engine::GameObject& floor = scene.CreateGameObject("Floor");
    floor.GetTransform().SetLocalScale(engine::Vector3{scale});
    floor.AddComponent<engine::MeshFilter>(engine::Primitives::SharedMesh(engine::PrimitiveType::Plane));
    floor.AddComponent<engine::MeshRenderer>(LitMaterial(colour));
    return floor;
}

engine::Camera& AddMainCamera(engine::Scene& scene, const engine::Color& background) {
    engine::Camera& camera = scene.CreateGameObject("Main Camera").AddComponent<engine::Camera>();
    camera.SetIsMainCamera(true);
    camera.SetBackgroundColor(background);
    return camera;
}

} // namespace velmora::test
