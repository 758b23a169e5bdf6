#pragma once

#include "vault/ICargoElevator.h"
#include "vault/LiftFloorState.h"

#include "coins/IPileSupportExempt.h"
#include "tools/ICargoLift.h"
#include "tools/IPickupFixture.h"

#include "run/VaultLayerLayout.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class CharacterController;
class GameObject;
class Transform;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class GameProgressManager;
class IVaultHud;

/// The vault's cargo lift: a car moving up and down its shaft (the car's parent) between stops at the floor heights,
/// carrying a boarded player or sent empty to a landing. A stop is served only while the shaft between the car and
/// the stop and the stop's landing hold no coins. Stops are indexed from the bottom; their names count from the top
/// ("00" is the top stop). A ride closes the cabin gates for 0.45 s, waits until 0.5 s, moves the car on a smooth
/// curve whose peak is the travel speed and opens the gates again for 0.45 s. Not saved: the car's authored height
/// decides the stop at each scene start. Main thread only.
class CargoElevator : public engine::Component,
                      public ICargoElevator,
                      public ICargoLift,
                      public IPileSupportExempt,
                      public IPickupFixture {
public:
    /// Peak speed of the car, metres per second.
    static constexpr float DefaultTravelSpeed = 7.0f;
    /// Seconds: the shortest run, the gates' closing or opening, the wait before the car moves.
    static constexpr float MinimumRunSeconds = 2.1f;
    static constexpr float GateSeconds = 0.45f;
    static constexpr float DepartureDelay = 0.5f;
    /// The peak of the speed curve 30a²(1 − a)², so a run of `d` metres takes d × 1.875 / speed seconds.
    static constexpr float CurvePeak = 1.875f;
    /// Metres each open cabin gate slides to its side.
    static constexpr float GateSlide = 1.45f;
    /// Seconds the notices show.
    static constexpr float BlockedNoticeSeconds = 2.5f;
    static constexpr float BoardingNoticeSeconds = 2.0f;
    static constexpr const char* BlockedNotice = "CLEAR THE GOLD FROM THE SHAFT AND LANDING FIRST";
    static constexpr const char* BoardingNotice = "STEP FULLY INSIDE THE LIFT TO TRAVEL";

    /// Scene authoring: the car (its local height moves), the stops' local heights bottom first (none: the six vault
    /// floor heights), the cabin gates.
    void Configure(engine::Transform* car, std::vector<float> heights, std::vector<engine::Transform*> cabinGates);
    /// Binds the run, the player, the display and the coin field (each may be null), finds the player's character
    /// controller, takes the gates' closed positions and the stop nearest the car's height.
    void Initialize(GameProgressManager* progress, engine::Transform* player, IVaultHud* hud, CoinFieldManager* field);

    bool IsMoving() const { return _moving; }
    int CurrentFloor() const override { return _currentFloor; }
    int TargetFloor() const { return _target; }
    bool HasRider() const { return _moving && _riding; }
    engine::Transform* Car() const { return _car; }
    int LayerCount() const override { return static_cast<int>(_heights.size()); }
    /// A run state is bound and authorises the lift.
    bool IsUnlocked() const override;

    bool IsAuthorized(int index) const override;
    /// The stop's local height, the index clamped into range; 0 without stops.
    float GetLayerHeight(int index) const;
    /// The car's world position at the stop.
    engine::Vector3 FloorPosition(int index) const;
    /// The shaft between the car and the stop and the stop's landing hold no coins.
    bool IsLayerAccessible(int index) const override;
    bool IsLandingClear(int index) const;
    /// The world box in front of the stop's landing that must hold no coins.
    engine::Bounds LandingClearance(int index) const;
    LiftFloorState GetFloorState(int index) const;
    std::string GetLayerName(int index) const override;

    /// Opens the display's lift panel when the car stands and the lift is unlocked.
    void Interact() override;
    /// The player stands within the car's floor.
    bool PlayerIsBoarded() const;
    /// A ride with the player aboard; false when refused (with a notice when the stop is blocked or the player is
    /// not aboard).
    bool TryTravelTo(int index);
    void TravelTo(int index) override { TryTravelTo(index); }
    /// Sends the empty car to a landing; refused while the player is at the car.
    bool CallTo(int index);
    /// Advances a ride by `seconds`.
    void Tick(float seconds);
    /// Puts the car, and a rider with it, back at the departure stop and ends the ride.
    void CancelTravel() override;

    void Update() override;
    void OnDisable() override;

private:
    IVaultHud* Hud() const;
    bool StartRide(int index, bool passenger);
    bool IsShaftClear(int index) const;
    bool PlayerAtCar() const;
    engine::Vector3 CarLocalPlayer() const;
    void SetCarHeight(float height);
    void SetGates(float closure);
    void PlaceRider();
    void ReleaseRider();

    engine::Transform* _car = nullptr;
    std::vector<float> _heights = VaultLayerLayout::CreateHeights();
    std::vector<engine::Transform*> _gates;
    std::vector<engine::Vector3> _closedGatePositions;
    float _travelSpeed = DefaultTravelSpeed;

    engine::Weak<GameProgressManager> _progress;
    engine::Weak<engine::GameObject> _player;
    IVaultHud* _hud = nullptr;
    engine::Weak<engine::Component> _hudComponent;
    bool _hudIsComponent = false;
    engine::Weak<engine::CharacterController> _character;
    engine::Weak<CoinFieldManager> _field;

    float _startHeight = 0.0f;
    float _elapsed = 0.0f;
    float _duration = 0.0f;
    int _target = 0;
    int _departure = 0;
    bool _riding = false;
    bool _characterWasEnabled = false;
    engine::Vector3 _riderOffset{};
    float _gateClosure = 0.0f;
    bool _moving = false;
    int _currentFloor = 5;
};

} // namespace velmora
