#include "scenes/MainMenuScene.h"

#include "presentation/GameNavigation.h"
#include "screens/menu/MainMenuBackdrop.h"
#include "screens/menu/MainMenuUI.h"
#include "screens/menu/MenuCoinCarpet.h"
#include "screens/menu/MenuCoinLayout.h"
#include "screens/menu/TrophyArt.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/resources/Resources.h"

#include <string>

namespace velmora {

void MainMenuScene::Register() {
    MenuCoinLayout::Register();
    TrophyArt::Register();
    engine::SceneManager::RegisterScene(std::string(GameNavigation::MenuScene), [](engine::Scene& scene) {
        engine::GameObject& view = scene.CreateGameObject("Main Camera");
        view.GetTransform().SetPosition({0.0f, CameraHeight, 0.0f});
        view.GetTransform().SetEulerAngles({CameraPitch, 0.0f, 0.0f});
        auto& camera = view.AddComponent<engine::Camera>();
        camera.SetIsMainCamera(true);
        camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera.SetBackgroundColor(engine::Color{0.05f, 0.04f, 0.03f, 1.0f});
        camera.SetFarClipPlane(60.0f);

        engine::GameObject& sun = scene.CreateGameObject("Key light");
        sun.GetTransform().SetEulerAngles({55.0f, -30.0f, 0.0f});
        auto& light = sun.AddComponent<engine::Light>();
        light.SetType(engine::LightType::Directional);
        light.SetColor(engine::Color{1.0f, 0.93f, 0.8f, 1.0f});
        light.SetIntensity(1.3f);

        auto& carpet = scene.CreateGameObject("Coin carpet").AddComponent<MenuCoinCarpet>();
        carpet.Configure(engine::Resources::Load<MenuCoinLayout>(MenuCoinLayout::ResourcePath));

        scene.CreateGameObject("Menu backdrop").AddComponent<MainMenuBackdrop>().Configure(&camera, &carpet);
        scene.CreateGameObject("Main menu").AddComponent<MainMenuUI>();
    });
}

} // namespace velmora
