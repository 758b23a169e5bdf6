#pragma once

#include "mine/MineCoinPose.h"

#include "screens/hud/IGameplayHudSession.h"

#include "progression/ToolDefinition.h"
#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/math/Ray.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Camera;
class Material;
} // namespace engine

namespace velmora {

class FirstPersonController;
class GameProgressManager;
class MineCart;
class MineCoinField;
class MineCoinFlights;
class MineCoinRenderer;
class MineSaveStore;
class VelmoraHUD;

/// The mine level's composition root and per-frame driver. When the scene starts it wires the coin field, the run
/// save, the shared heads-up display, the player's body and the coin flights in a fixed order. Each frame it turns
/// "Primary" into hand pickups, banks the bag at a cart while "Interact" is held, keeps the interaction prompt
/// current and autosaves every 30 s of real time. It is the HUD's only way into the mine. The mine has only the
/// hands: the shovel, magnet and cyclone shortcuts are refused. Main thread only.
class MineLevelController : public engine::Component, public IGameplayHudSession {
public:
    static constexpr float AutosaveSeconds = 30.0f;
    /// Coins a second a cart banks before the run's multipliers.
    static constexpr float BaseDepositRate = 6.0f;
    /// Shortest time between two pickups of the hands (s).
    static constexpr float ShortestHandInterval = 0.02f;
    /// The tool shortcuts the mine refuses, in order.
    static constexpr std::array<std::pair<std::string_view, ToolId>, 3> Shortcuts{
        {{"Tool2", ToolId::Shovel}, {"Tool3", ToolId::Magnet}, {"Tool4", ToolId::Cyclone}}};
    /// Where flying coins end, in the view's frame (m): just right of, below and in front of the eye.
    static constexpr engine::Vector3 IntakeOffset{0.23f, -0.24f, 0.38f};
    /// A coin's drawn diameter in grid pitches.
    static constexpr float CoinDiameter = 1.5f;

    static constexpr std::string_view BagFullHintText = "Deposit gold at a cart";
    static constexpr std::string_view DepositPrompt = "Hold E · Deposit at cart";
    static constexpr std::string_view ActivatePrompt = "Press E · Activate cart";
    static constexpr std::string_view BagFullPrompt = "Bag full · Find a cart to deposit";

    /// Takes the hand tool's row of a freshly built tool table.
    MineLevelController();
    ~MineLevelController() override;

    /// Scene authoring: the run state, field, renderer (whose close coin mesh the flights reuse), save store, the
    /// player's body and camera, the carts in authored order and the flight material.
    void Configure(GameProgressManager* state, MineCoinField* coins, MineCoinRenderer* renderer, MineSaveStore* store,
                   FirstPersonController* actor, engine::Camera* camera, std::vector<MineCart*> mineCarts,
                   std::shared_ptr<engine::Material> material);

    MineCoinField* Field() const { return _field; }
    MineSaveStore* Saves() const { return _saves; }
    GameProgressManager* Progress() const { return _progress; }
    const std::vector<MineCart*>& Carts() const { return _carts; }
    engine::Camera* View() const { return _view; }
    FirstPersonController* Player() const { return _player; }
    VelmoraHUD* Hud() const { return _hud; }
    MineCoinFlights* Flights() const { return _flights; }
    MineCoinRenderer* CoinRenderer() const { return _coinRenderer; }
    /// The set-up has finished.
    bool IsReady() const { return _ready; }
    /// The cart in reach this frame, or null.
    MineCart* NearCart() const { return _nearCart; }
    /// The hands' row after the run's skills, read afresh each time.
    ToolDefinition HandTuning() const;

    /// Forwards to the HUD's session menu when a HUD exists.
    void SetMenu(bool pause, bool skills);
    /// One frame of hand input at scaled time `now` (s); returns the coins taken.
    int TickHandInput(float now, const engine::Ray& ray, bool primaryHeld);
    /// One hand pickup along `ray`; returns the coins taken. Throws std::logic_error ("Mine extraction and bag
    /// reservation diverged." or "Mine final coin progression failed.") when a run-state invariant breaks.
    int Collect(const engine::Ray& ray, float radius, int maximum);

    // IGameplayHudSession.
    std::optional<std::string> StatusMessage() const override;
    int SaveSlot() const override;
    std::optional<std::string> BagFullHint() const override { return std::string(BagFullHintText); }
    bool CoinTargetInRange() const override { return _coinTarget; }
    bool IsDepositing() const override { return _depositing; }
    float DepositSecondsRemaining() const override;
    bool Save() override;
    bool StartNewGame() override;
    bool ContinueCompletedRun() override;
    void PrepareToLeave() override;

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void SetUp();
    void Frame(float deltaSeconds, float now, double unscaledNow);
    void HandInput(float now, const engine::Ray& ray);
    void Deposit(float deltaSeconds);
    void UpdatePrompt(bool blocked);
    MineCart* FindNearCart() const;
    float DepositRate() const;
    bool BlocksGameplay() const;

    GameProgressManager* _progress = nullptr;
    MineCoinField* _field = nullptr;
    MineCoinRenderer* _coinRenderer = nullptr;
    MineSaveStore* _saves = nullptr;
    FirstPersonController* _player = nullptr;
    engine::Camera* _view = nullptr;
    std::vector<MineCart*> _carts;
    std::shared_ptr<engine::Material> _flightMaterial;
    std::vector<MineCoinPose> _feedback;
    MineCoinFlights* _flights = nullptr;
    VelmoraHUD* _hud = nullptr;
    bool _coinTarget = false;
    MineCart* _nearCart = nullptr;
    bool _ready = false;
    bool _leaving = false;
    bool _depositing = false;
    double _nextSave = 0.0;
    float _nextUseTime = 0.0f;
    float _depositCredit = 0.0f;
    ToolDefinition _baseHands;
};

} // namespace velmora
