#include "scenes/PlayerComposition.h"

#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "tools/player/PlayerInteraction.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/ToolModels.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

namespace velmora {

PlayerParts PlayerComposition::Compose(engine::Scene& scene, const engine::Vector3& feet, float yawDegrees,
                                       const PlayerServices& services) {
    PlayerParts parts;
    parts.object = &scene.CreateGameObject("Player");
    parts.object->SetLayer(engine::Physics::IgnoreRaycastLayer);
    parts.object->GetTransform().SetPositionAndRotation(feet, engine::Quat::AngleAxis(yawDegrees, engine::Vec3::Up));
    parts.controller = &parts.object->AddComponent<engine::CharacterController>();
    parts.controller->SetHeight(CapsuleHeight);
    parts.controller->SetRadius(CapsuleRadius);
    parts.controller->SetCenter({0.0f, CapsuleHeight * 0.5f, 0.0f});

    engine::GameObject& eye = parts.object->CreateChild("Player camera");
    eye.GetTransform().SetLocalPosition({0.0f, EyeHeight, 0.0f});
    parts.camera = &eye.AddComponent<engine::Camera>();
    parts.camera->SetIsMainCamera(true);
    parts.camera->SetNearClipPlane(NearPlane);
    parts.camera->SetFieldOfView(FieldOfView);
    // The tool controller finds the display under its object and loads the resource models through it.
    ToolModels::Register();
    engine::GameObject& held = eye.CreateChild("Held tool");
    parts.display = &held.AddComponent<HeldToolDisplay>();
    parts.display->Configure(nullptr, nullptr, &ToolModels::BuildVacuum(held));

    parts.body = &parts.object->AddComponent<FirstPersonController>();
    parts.tools = &parts.object->AddComponent<ToolController>();
    parts.interaction = &parts.object->AddComponent<PlayerInteraction>();
    parts.body->Initialize(eye.GetTransform(), services.hud, services.audio, services.coinField);
    parts.tools->Initialize(parts.camera, services.coinField, services.progress, services.audio, services.hud);
    parts.tools->Flights().SetCoinPool(services.flyingCoins);
    parts.interaction->Initialize(parts.camera, services.hud);
    return parts;
}

} // namespace velmora
