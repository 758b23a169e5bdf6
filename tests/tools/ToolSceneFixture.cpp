/*
 * Builds the scene that tool tests act in, from real engine objects and one run state. SetUp
 * clears the engine's shared state and makes the run and the display; a case then adds a floor,
 * audio, a pile and a player as it needs them. MakePlayer hands the current audio, field and
 * display pointers to the parts it creates, so MakeAudio and MakePile have to come first if the
 * player is to use them. The remaining helpers read or steer what was built and need their part to
 * exist: PileTop a pile, AimAt a player.
 */
#include "tools/ToolSceneFixture.h"
#include "tools/ToolsTestLevel.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/player/FirstPersonController.h"
#include "tools/player/PlayerInteraction.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/GameAudio.h"
#include "presentation/audio/MenuAudio.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/LevelDefinition.h"
#include "run/RunServices.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <utility>

namespace velmora::test {

void ToolScene::SetUp() {
    GameInputTest::SetUp();
    // These services are static and outlive a single test, so they are reset before anything is
    // registered or created.
    engine::Physics::Reset();
    engine::Resources::Reset();
    RunServices::Reset();
    LevelCatalog::Reset();
    engine::AudioSystem::Initialize();
    SoundAssets::Register();
    MenuAudio::ResetStatics();
    MenuAudio::Bootstrap();
    // The scene owns the object and the fixture keeps a bare pointer, valid until TearDown resets
    // the scene.
    _run = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
    _run->ConfigureLevel(ToolsTestLevel());
    hud = &engine::GameObject::Create("HUD").AddComponent<RecordingHud>();
}

// The scene goes first, so its objects are destroyed while physics, audio and resources are still
// in place. The input base, set up first, is torn down last.
void ToolScene::TearDown() {
    engine::SceneManager::Reset();
    MenuAudio::ResetStatics();
    engine::Physics::Reset();
    engine::AudioSystem::Reset();
    engine::Resources::Reset();
    GameInputTest::TearDown();
}

void ToolScene::Unlock(std::initializer_list<ItemId> items) {
    LearnToolItems(*_run, items);
}

engine::GameObject& ToolScene::MakeBox(const std::string& name, const engine::Vector3& center,
                                       const engine::Vector3& size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetPosition(center);
    object.AddComponent<engine::BoxCollider>().SetSize(size);
    return object;
}

void ToolScene::MakeFloor() {
    // The box is 1 m thick and centred at -0.5, which puts its top at -0.5 + 0.5 = 0, the height
    // that player and pile positions are measured from.
    MakeBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
}

void ToolScene::MakePile(int size, int coinsPerColumn, const engine::Vector3& position) {
    engine::GameObject& fieldObject = engine::GameObject::Create("Coin field");
    fieldObject.GetTransform().SetPosition(position);
    engine::GameObject& pileObject = fieldObject.CreateChild("Granular pile");
    {
        engine::BuildScope build;
        pile = &pileObject.AddComponent<GranularCoinPile>();
        pile->ConfigureVolume(size, 0.245f, 0.055f);
        // The inventory is a total for the whole pile: 8 x 8 columns at 5 coins each make 320.
        pile->ConfigureInventory(size * size * coinsPerColumn, 0);
        auto mesh = std::make_shared<engine::Mesh>("Coin");
        mesh->SetBounds(engine::Bounds::FromCenterSize({0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.03f}));
        pile->Configure(mesh, nullptr, {0.7f, 0.7f, 0.7f}, {270.0f, 0.0f, 0.0f});
        pile->SetWorldCasts(std::make_unique<PlayerWorldRaycast>());
        field = &fieldObject.AddComponent<CoinFieldManager>();
    }
    // The field is joined to the pile once the build scope has closed. Settling comes before the
    // two refreshes, so that collision and drawn coins match the settled columns and not the
    // starting ones.
    field->ConfigureGranular(*pile);
    pile->Model()->SettleForSpawn();
    pile->RefreshCollision();
    pile->RefreshInstances();
}

void ToolScene::MakePlayer(const engine::Vector3& feet, bool withBody, bool recordImpacts) {
    player = &engine::GameObject::Create("Player");
    player->SetLayer(engine::Physics::IgnoreRaycastLayer);
    player->GetTransform().SetPosition(feet);
    capsule = &player->AddComponent<engine::CharacterController>();
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.35f);
    // Half the height of 1.8 m, so the capsule's bottom rests at the object's origin, which is
    // where `feet` puts it.
    capsule->SetCenter({0.0f, 0.9f, 0.0f});
    engine::GameObject& eye = player->CreateChild("Player camera");
    eye.GetTransform().SetLocalPosition({0.0f, 1.6f, 0.0f});
    camera = &eye.AddComponent<engine::Camera>();
    camera->SetNearClipPlane(0.05f);
    camera->SetFieldOfView(70.0f);
    if (withBody) {
        body = &player->AddComponent<FirstPersonController>();
        // Ahead of the tool controller, so the body reports to the recorder.
        if (recordImpacts) {
            impacts = &player->AddComponent<RecordingImpacts>();
        }
    }
    tools = &player->AddComponent<ToolController>();
    if (withBody) {
        interaction = &player->AddComponent<PlayerInteraction>();
        // Initialisation waits until every part has been added. `audio` and `field` are passed as
        // they are now, null if not made yet, and making them later does not update the player.
        body->Initialize(eye.GetTransform(), hud, audio, field);
        interaction->Initialize(camera, hud);
    }
    tools->Initialize(camera, field, _run, audio, hud);
}

void ToolScene::MakeAudio() {
    engine::GameObject& object = engine::GameObject::Create("Game audio");
    // The voices are made before GameAudio is initialised, and the fixture keeps its own pointers
    // so that VoicesGiven can look at them.
    for (int voice = 0; voice < 8; ++voice) {
        _voices.push_back(&object.CreateChild("Voice " + std::to_string(voice)).AddComponent<engine::AudioSource>());
    }
    audio = &object.AddComponent<GameAudio>();
    audio->Initialize();
}

engine::Vector3 ToolScene::PileTop(int x, int z) const {
    const GranularPileModel& model = *pile->Model();
    // Columns are stored row by row along x: in a pile of size 8, column (3, 2) has index 3 + 2 *
    // 8 = 19. Neither coordinate is range-checked, so both must lie between 0 and size - 1.
    return pile->GetTransform().TransformPoint(model.Center(x + z * model.Size()));
}

int ToolScene::PileCoins() const {
    return field->TotalRemaining();
}

void ToolScene::AimAt(const engine::Vector3& target) {
    camera->GetTransform().LookAt(target);
}

// Counts voices whose current clip is this very object, finished or not. With eight voices the
// result can't exceed 8, and a voice reused for another clip no longer counts.
int ToolScene::VoicesGiven(const std::shared_ptr<engine::AudioClip>& clip) const {
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(),
                                          [&](const engine::AudioSource* voice) { return voice->Clip() == clip; }));
}

bool ToolScene::MenuPlaying(const std::shared_ptr<engine::AudioClip>& clip) {
    const MenuAudio* menu = engine::SceneManager::FindObjectOfType<MenuAudio>();
    if (menu == nullptr) {
        return false;
    }
    for (const engine::AudioSource* voice : menu->GetGameObject().GetComponentsInChildren<engine::AudioSource>()) {
        // The clip stays on a voice after the sound ends, so it must also be playing to count.
        if (voice->Clip() == clip && voice->IsPlaying()) {
            return true;
        }
    }
    return false;
}

void ToolScene::SilenceVoices() {
    for (engine::AudioSource* voice : _voices) {
        // VoicesGiven looks only at clips, so these are cleared; MenuPlaying also asks whether a
        // voice is playing, so stopping is enough for the menu's voices below.
        voice->SetClip(nullptr);
    }
    if (const MenuAudio* menu = engine::SceneManager::FindObjectOfType<MenuAudio>()) {
        for (engine::AudioSource* voice : menu->GetGameObject().GetComponentsInChildren<engine::AudioSource>()) {
            voice->Stop();
        }
    }
}

std::shared_ptr<engine::AudioClip> ToolScene::Clip(const char* path) {
    return engine::Resources::Load<engine::AudioClip>(path);
}

} // namespace velmora::test
