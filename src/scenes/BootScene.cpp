#include "scenes/BootScene.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"

#include <string>

namespace velmora {

void BootScene::Register() {
    engine::SceneManager::RegisterScene(std::string(Path), [](engine::Scene& scene) {
        scene.CreateGameObject("Boot");
        auto& camera = scene.CreateGameObject("Main Camera").AddComponent<engine::Camera>();
        camera.SetIsMainCamera(true);
        camera.SetBackgroundColor(engine::Color{0.05f, 0.045f, 0.04f, 1.0f});
    });
}

} // namespace velmora
