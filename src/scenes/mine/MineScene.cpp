/*
 * Builds the mine level in code: the lambda registered under the scene's path fills the scene it
 * is given with light, run state, geometry, deposits, carts, player, coin field and level driver.
 * Each step hands references or pointers to later ones, so the order counts: the geometry and the
 * deposits exist before the coin field takes them, and the camera before the renderer does. The
 * level driver comes last, since it is wired to the run state, field, renderer, saves, player and
 * carts.
 */
#include "scenes/mine/MineScene.h"

#include "scenes/PlayerComposition.h"
#include "scenes/mine/MineSceneParts.h"

#include "mine/MineBenchmark.h"
#include "mine/MineCart.h"
#include "mine/MineCoinField.h"
#include "mine/MineCoinRenderer.h"
#include "mine/MineLevelController.h"
#include "mine/MineSaveStore.h"

#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"

#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "tools/player/PlayerInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <string>

namespace velmora {

namespace {

/// A gold coin material: close or distant, reading the culled instances or the instanced matrices.
std::shared_ptr<engine::Material> CoinMaterial(bool distant, bool fromBuffer) {
    // A fresh material for each call, so the keyword and the flag set on one do not reach another.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Mine/GoldCoin"));
    if (distant) {
        material->EnableKeyword("_DISTANT");
    }
    material->SetFloat("_UseMineInstances", fromBuffer ? 1.0f : 0.0f);
    material->SetEnableInstancing(true);
    return material;
}

void Light(engine::Scene& scene) {
    engine::RenderSettings::SetAmbientLight(engine::Color{0.3f, 0.28f, 0.26f, 1.0f});
    engine::GameObject& sun = scene.CreateGameObject("Key light");
    sun.GetTransform().SetEulerAngles({55.0f, 25.0f, 0.0f});
    auto& light = sun.AddComponent<engine::Light>();
    light.SetType(engine::LightType::Directional);
    light.SetColor(engine::Color{1.0f, 0.93f, 0.82f, 1.0f});
}

/// The player at the entrance, facing into the mine. The level driver wakes his body once the mine is built; the
/// mine has only the hands, which the driver works itself, so the tools and the interaction stay switched off.
PlayerParts Player(engine::Scene& scene) {
    const engine::Vector3 towards = MineScene::EntranceTarget - MineScene::EntranceFeet;
    // atan2(x, z) measures the turn from +z towards +x, and 57.29578 turns radians into degrees.
    // With the entrance points, towards is (-1.5, 0.15, 7.3), so the yaw is about -11.6 degrees.
    const float yaw = std::atan2(towards.x, towards.z) * 57.29578f;
    const PlayerParts player = PlayerComposition::Compose(scene, MineScene::EntranceFeet, yaw, PlayerServices{});
    player.body->SetEnabled(false);
    player.tools->SetEnabled(false);
    player.interaction->SetEnabled(false);
    player.camera->SetFarClipPlane(300.0f);
    player.camera->SetBackgroundColor(engine::Color{0.08f, 0.09f, 0.12f, 1.0f});
    // The yaw only turns the player level; this also tilts the camera to the target's height.
    player.camera->GetTransform().LookAt(MineScene::EntranceTarget);
    return player;
}

} // namespace

void MineScene::Register() {
    // The lambda captures nothing, so a build depends on its scene argument alone and keeps
    // nothing from an earlier one.
    engine::SceneManager::RegisterScene(std::string(Path), [](engine::Scene& scene) {
        Light(scene);
        auto& progress = scene.CreateGameObject("Run state").AddComponent<GameProgressManager>();
        // The level is looked up by the save store's own id, so the run and its save name the same
        // level.
        progress.ConfigureLevel(LevelCatalog::Get(MineSaveStore::LevelId));
        engine::GameObject& geometry = mine_scene::BuildGeometry(scene);
        std::vector<MineCoinDeposit*> deposits = mine_scene::BuildDeposits(scene);
        std::vector<MineCart*> carts = mine_scene::BuildCarts(scene);
        const PlayerParts player = Player(scene);
        engine::Camera& view = *player.camera;

        engine::GameObject& mine = scene.CreateGameObject("Mine coins");
        auto& renderer = mine.AddComponent<MineCoinRenderer>();
        renderer.Configure(&view, engine::ComputeShader::Find("Mine/CullCoins"), CoinMaterial(false, true),
                           CoinMaterial(false, false), MineCoinRenderer::DefaultBudget);
        // The near pair of materials went in above, the distant pair goes in here. In both pairs
        // the one reading the culled instances comes first, so swapping them would give each draw
        // path the wrong _UseMineInstances value.
        renderer.ConfigureArt(nullptr, MineCoinRenderer::CreateCoinMesh(8), CoinMaterial(true, true),
                              CoinMaterial(true, false));
        auto& field = mine.AddComponent<MineCoinField>();
        // The list is given away and must not be read here again; the deposits themselves stay on
        // their scene objects.
        field.Configure(std::move(deposits), &geometry,
                        std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Mine/HeapSurface")),
                        &renderer);

        // The level: its save store, driver and benchmark on one object, where the driver adds the heads-up display.
        engine::GameObject& level = scene.CreateGameObject("Mine level");
        auto& saves = level.AddComponent<MineSaveStore>();
        level.AddComponent<MineBenchmark>();
        level.AddComponent<MineLevelController>().Configure(&progress, &field, &renderer, &saves, player.body, &view,
                                                            std::move(carts), CoinMaterial(false, false));
    });
}

} // namespace velmora
