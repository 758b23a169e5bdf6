#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace velmora {

class CargoElevator;
class CoinFieldManager;
class CosmeticCoinPool;
class DepositMachine;
class FinalCoinSequence;
class GameAudio;
class GameProgressManager;
class InfrastructureTerminal;
class UpgradeTerminal;
class GranularCoinPile;
class PhysicsCoinBurstPool;
class ThrowableObject;
class VelmoraHUD;
class SaveManager;
class ToolController;

/// What the vault scene hands its composition root; the scene provides every one of them.
struct GameSceneReferences {
    GameProgressManager* progress = nullptr;
    CoinFieldManager* coinField = nullptr;
    /// The field's granular pile, handed to the field by the composition.
    GranularCoinPile* pile = nullptr;
    CosmeticCoinPool* flyingCoins = nullptr;
    PhysicsCoinBurstPool* burstCoins = nullptr;
    /// The gold bars lying in the vault.
    std::vector<ThrowableObject*> goldBars;
    GameAudio* audio = nullptr;
    SaveManager* saves = nullptr;
    VelmoraHUD* hud = nullptr;
    /// Where the player's feet start and which way he faces (degrees about the vertical, 0 along +z).
    engine::Vector3 spawnPoint{};
    float spawnYawDegrees = 0.0f;
    /// The scene's own testing-loadout setting (read in developer mode only).
    bool testingLoadout = false;
};

/// The composition root of the vault scene: once, when the scene has been built, it initialises every system of
/// the scene in a fixed order, composes the player, loads the save and follows the run's progress (switching the
/// ranked stations' spawn roots) and completion (submitting the run to the speedrun board). Composing again does
/// nothing. A missing reference is logged by name and its steps are passed over.
class GameSceneController : public engine::Component {
public:
    /// Seconds of the notices the composition shows.
    static constexpr float ResumeFailureSeconds = 6.0f;
    static constexpr float TestModeSeconds = 5.0f;
    /// The player is lifted to at least this far above the coins under his spawn, metres.
    static constexpr float SpawnClearance = 0.15f;

    /// Scene authoring only.
    void Configure(const GameSceneReferences& references);
    /// Composes the scene; a second call does nothing.
    void Compose();
    bool Composed() const { return _initialized; }

    /// The player's body composed in step 7; null before.
    engine::GameObject* Player() const { return _player; }
    ToolController* Tools() const { return _tools; }
    /// Every deposit station of the scene, inactive ones included, in the engine's order.
    const std::vector<DepositMachine*>& DepositStations() const { return _stations; }
    /// The station of the lowest required rank (the first found among equals); null without stations.
    DepositMachine* KeptDepositStation() const { return _keptStation; }
    /// The first upgrade and infrastructure terminals found; null without them.
    UpgradeTerminal* KeptUpgradeTerminal() const { return _keptUpgradeTerminal; }
    InfrastructureTerminal* KeptInfrastructureTerminal() const { return _keptInfrastructureTerminal; }
    /// The first cargo lift found; null without one.
    CargoElevator* KeptCargoElevator() const { return _keptElevator; }
    /// The final coin's podium under "Final coin vault hatch"; null before composing.
    FinalCoinSequence* Podium() const { return _podium; }

    /// Switches each ranked station's spawn root to whether the run has unlocked its rank, only where it differs.
    void RefreshDepositMachineSpawns();
    /// Hands the run to the speedrun board when the Steam service exists.
    void SubmitSpeedrun();

    void Awake() override;
    void OnDestroy() override;

private:
    bool Check(const void* reference, const char* name) const;
    void Notify(const std::string& text, float seconds) const;
    void SwitchOffShopBoards();
    void FindDepositStations();
    void PrepareCoinField();
    void PrepareAudioAndPools();
    void PlacePlayerAboveCoins();
    void ComposePlayer();
    void InitializeHud();
    void InitializeMachinery();
    void HandHudTheMachinery();
    void InitializeGoldBars();
    bool EditorTestingLoadout() const;
    void LoadSave();
    void TrackAchievements();
    void ResumeCompletedRun();
    void BuildFinalCoinHatch();
    void CreateAutomaticWallChutes();
    void FollowRun();
    void ApplyTestingLoadout();
    void ShowTestModeNotice();
    /// The HUD's object carries the workshop's dressing, seen through the player camera.
    void DressWorkshop();

    GameSceneReferences _references;
    engine::GameObject* _player = nullptr;
    ToolController* _tools = nullptr;
    engine::Camera* _camera = nullptr;
    std::vector<DepositMachine*> _stations;
    DepositMachine* _keptStation = nullptr;
    FinalCoinSequence* _podium = nullptr;
    CargoElevator* _keptElevator = nullptr;
    UpgradeTerminal* _keptUpgradeTerminal = nullptr;
    InfrastructureTerminal* _keptInfrastructureTerminal = nullptr;
    bool _initialized = false;
    bool _testing = false;
    engine::Subscription _progressChanged;
    engine::Subscription _gameCompleted;
};

} // namespace velmora
