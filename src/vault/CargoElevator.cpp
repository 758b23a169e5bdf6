#include "vault/CargoElevator.h"

#include "vault/IVaultHud.h"

#include "coins/CoinFieldManager.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

/// Half the car's floor the player must stand within to ride, car-local metres.
constexpr float BoardedHalfWidth = 1.05f;
constexpr float BoardedHalfDepth = 0.9f;
constexpr float BoardedBelow = -0.1f;
constexpr float BoardedAbove = 0.55f;
/// A call is refused while the player stands this near the car.
constexpr float AtCarHalfSide = 2.0f;
constexpr float AtCarBelow = -0.5f;
constexpr float AtCarAbove = 3.5f;
/// The shaft's coin test: half its side, how far below the lower height and above the higher one it reaches, and
/// how far above the coin field's origin it starts at least.
constexpr float ShaftHalfSide = 1.825f;
constexpr float ShaftBelow = 0.24f;
constexpr float ShaftAbove = 3.4f;
constexpr float FieldClearance = 0.14f;
/// The landing's coin test: its centre from the stop's car position, and its size, in the shaft's axes.
constexpr engine::Vector3 LandingOffset{0.0f, 1.2f, -2.6f};
constexpr engine::Vector3 LandingSize{2.6f, 2.3f, 1.5f};

/// 6a⁵ − 15a⁴ + 10a³: a smooth start and stop.
float Ease(float a) {
    return a * a * a * (a * (a * 6.0f - 15.0f) + 10.0f);
}

} // namespace

void CargoElevator::Configure(engine::Transform* car, std::vector<float> heights,
                              std::vector<engine::Transform*> cabinGates) {
    _car = car;
    _heights = heights.empty() ? VaultLayerLayout::CreateHeights() : std::move(heights);
    _gates = std::move(cabinGates);
    _currentFloor = std::max(0, LayerCount() - 1);
}

void CargoElevator::Initialize(GameProgressManager* progress, engine::Transform* player, IVaultHud* hud,
                               CoinFieldManager* field) {
    _progress = progress;
    _player = player != nullptr ? &player->GetGameObject() : nullptr;
    _hud = hud;
    _hudComponent = dynamic_cast<engine::Component*>(hud);
    _hudIsComponent = _hudComponent.Get() != nullptr;
    _field = field;
    _character = player != nullptr ? player->GetGameObject().GetComponent<engine::CharacterController>() : nullptr;
    _closedGatePositions.clear();
    for (engine::Transform* gate : _gates) {
        _closedGatePositions.push_back(gate != nullptr ? gate->LocalPosition() : engine::Vector3{});
    }
    if (_car != nullptr && !_heights.empty()) {
        const float height = _car->LocalPosition().y;
        int nearest = 0;
        for (int index = 1; index < LayerCount(); ++index) {
            if (std::abs(_heights[index] - height) < std::abs(_heights[nearest] - height)) {
                nearest = index;
            }
        }
        _currentFloor = nearest;
    }
    SetGates(IsUnlocked() ? 0.0f : 1.0f);
}

IVaultHud* CargoElevator::Hud() const {
    // A display that is a scene component may be gone before the lift, when the scene is torn down.
    return _hudIsComponent && _hudComponent.Get() == nullptr ? nullptr : _hud;
}

bool CargoElevator::IsUnlocked() const {
    const GameProgressManager* progress = _progress.Get();
    return progress != nullptr && progress->CargoElevatorUnlocked();
}

bool CargoElevator::IsAuthorized(int index) const {
    return index >= 0 && index < LayerCount() && IsUnlocked();
}

float CargoElevator::GetLayerHeight(int index) const {
    if (_heights.empty()) {
        return 0.0f;
    }
    return _heights[static_cast<std::size_t>(std::clamp(index, 0, LayerCount() - 1))];
}

engine::Vector3 CargoElevator::FloorPosition(int index) const {
    if (_car == nullptr) {
        return {};
    }
    engine::Vector3 local = _car->LocalPosition();
    local.y = GetLayerHeight(index);
    const engine::Transform* shaft = _car->Parent();
    return shaft != nullptr ? shaft->TransformPoint(local) : local;
}

bool CargoElevator::IsShaftClear(int index) const {
    CoinFieldManager* field = _field.Get();
    const float stop = FloorPosition(index).y;
    const engine::Vector3 car = _car->Position();
    const float fieldHeight = field->GetTransform().Position().y;
    const float bottom = std::max(std::min(stop, car.y) - ShaftBelow, fieldHeight + FieldClearance);
    const float top = std::max(stop, car.y) + ShaftAbove;
    return field->IsExcavationVolumeClear(engine::Bounds::FromMinMax(
        {car.x - ShaftHalfSide, bottom, car.z - ShaftHalfSide}, {car.x + ShaftHalfSide, top, car.z + ShaftHalfSide}));
}

bool CargoElevator::IsLayerAccessible(int index) const {
    if (_car == nullptr || _field.Get() == nullptr || index < 0 || index >= LayerCount()) {
        return false;
    }
    return IsShaftClear(index) && IsLandingClear(index);
}

engine::Bounds CargoElevator::LandingClearance(int index) const {
    const engine::Transform* shaft = _car != nullptr ? _car->Parent() : nullptr;
    const engine::Vector3 centre = FloorPosition(index);
    if (shaft == nullptr) {
        return engine::Bounds::FromCenterSize(centre + LandingOffset, LandingSize);
    }
    // The world box round the landing box turned with the shaft.
    const engine::Vector3 right = shaft->Right() * LandingSize.x * 0.5f;
    const engine::Vector3 up = shaft->Up() * LandingSize.y * 0.5f;
    const engine::Vector3 forward = shaft->Forward() * LandingSize.z * 0.5f;
    const engine::Vector3 extents{std::abs(right.x) + std::abs(up.x) + std::abs(forward.x),
                                  std::abs(right.y) + std::abs(up.y) + std::abs(forward.y),
                                  std::abs(right.z) + std::abs(up.z) + std::abs(forward.z)};
    const engine::Vector3 offset =
        shaft->Right() * LandingOffset.x + shaft->Up() * LandingOffset.y + shaft->Forward() * LandingOffset.z;
    return engine::Bounds::FromCenterSize(centre + offset, extents * 2.0f);
}

bool CargoElevator::IsLandingClear(int index) const {
    CoinFieldManager* field = _field.Get();
    if (field == nullptr || _car == nullptr || index < 0 || index >= LayerCount()) {
        return false;
    }
    return field->IsExcavationVolumeClear(LandingClearance(index));
}

LiftFloorState CargoElevator::GetFloorState(int index) const {
    if (!IsAuthorized(index)) {
        return LiftFloorState::InfrastructureLocked;
    }
    if (!IsLayerAccessible(index)) {
        return LiftFloorState::GoldBlocked;
    }
    if (_moving) {
        return LiftFloorState::Available;
    }
    return index == _currentFloor ? LiftFloorState::Current : LiftFloorState::Available;
}

std::string CargoElevator::GetLayerName(int index) const {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", LayerCount() - 1 - index);
    return name;
}

void CargoElevator::Interact() {
    if (IVaultHud* hud = Hud(); !_moving && IsUnlocked() && hud != nullptr) {
        hud->OpenCargoElevator(this);
    }
}

engine::Vector3 CargoElevator::CarLocalPlayer() const {
    return _car->InverseTransformPoint(_player.Get()->GetTransform().Position());
}

bool CargoElevator::PlayerIsBoarded() const {
    if (_player.Get() == nullptr || _car == nullptr) {
        return false;
    }
    const engine::Vector3 local = CarLocalPlayer();
    return std::abs(local.x) < BoardedHalfWidth && local.z > -BoardedHalfDepth && local.z < BoardedHalfDepth &&
           local.y >= BoardedBelow && local.y < BoardedAbove;
}

bool CargoElevator::PlayerAtCar() const {
    const engine::Vector3 local = CarLocalPlayer();
    return std::abs(local.x) < AtCarHalfSide && std::abs(local.z) < AtCarHalfSide && local.y > AtCarBelow &&
           local.y < AtCarAbove;
}

bool CargoElevator::TryTravelTo(int index) {
    return StartRide(index, true);
}

bool CargoElevator::CallTo(int index) {
    return StartRide(index, false);
}

bool CargoElevator::StartRide(int index, bool passenger) {
    if (index < 0 || _moving || index >= LayerCount() || !IsUnlocked() || _car == nullptr || _player.Get() == nullptr) {
        return false;
    }
    if (!IsLayerAccessible(index)) {
        if (IVaultHud* hud = Hud()) {
            hud->ShowNotification(BlockedNotice, BlockedNoticeSeconds);
        }
        return false;
    }
    if (index == _currentFloor) {
        return false;
    }
    if (passenger && !PlayerIsBoarded()) {
        if (IVaultHud* hud = Hud()) {
            hud->ShowNotification(BoardingNotice, BoardingNoticeSeconds);
        }
        return false;
    }
    if (!passenger && PlayerAtCar()) {
        return false;
    }
    _target = index;
    _departure = _currentFloor;
    _startHeight = _car->LocalPosition().y;
    _elapsed = 0.0f;
    _riding = passenger;
    _duration = std::max(MinimumRunSeconds, std::abs(GetLayerHeight(index) - _startHeight) * CurvePeak / _travelSpeed);
    if (passenger) {
        _riderOffset = _player.Get()->GetTransform().Position() - _car->Position();
        engine::CharacterController* character = _character.Get();
        _characterWasEnabled = character != nullptr && character->Enabled();
        if (character != nullptr) {
            character->SetEnabled(false);
        }
        if (IVaultHud* hud = Hud()) {
            hud->SetElevatorMoving(true);
        }
    }
    _moving = true;
    return true;
}

void CargoElevator::Tick(float seconds) {
    if (!_moving || _car == nullptr) {
        return;
    }
    _elapsed += std::max(0.0f, seconds);
    _gateClosure = std::clamp(_elapsed / GateSeconds, 0.0f, 1.0f);
    if (_elapsed >= DepartureDelay) {
        const float a = std::clamp((_elapsed - DepartureDelay) / _duration, 0.0f, 1.0f);
        // On arrival the car stands exactly at the stop's height.
        const float target = GetLayerHeight(_target);
        SetCarHeight(a >= 1.0f ? target : _startHeight + (target - _startHeight) * Ease(a));
        PlaceRider();
        if (a >= 1.0f) {
            _currentFloor = _target;
            _gateClosure = 1.0f - std::clamp((_elapsed - DepartureDelay - _duration) / GateSeconds, 0.0f, 1.0f);
        }
    }
    SetGates(_gateClosure);
    if (_elapsed >= DepartureDelay + _duration && _gateClosure <= 0.0f) {
        _moving = false;
        ReleaseRider();
    }
}

void CargoElevator::CancelTravel() {
    if (_moving && _car != nullptr) {
        SetCarHeight(GetLayerHeight(_departure));
        PlaceRider();
        _currentFloor = _departure;
    }
    const bool wasMoving = _moving;
    _moving = false;
    SetGates(IsUnlocked() ? 0.0f : 1.0f);
    if (wasMoving) {
        ReleaseRider();
    }
}

void CargoElevator::Update() {
    if (_moving) {
        Tick(engine::Time::deltaTime());
    } else {
        SetGates(IsUnlocked() ? 0.0f : 1.0f);
    }
}

void CargoElevator::OnDisable() {
    CancelTravel();
}

void CargoElevator::SetCarHeight(float height) {
    engine::Vector3 local = _car->LocalPosition();
    local.y = height;
    _car->SetLocalPosition(local);
}

void CargoElevator::PlaceRider() {
    if (_riding && _player.Get() != nullptr) {
        _player.Get()->GetTransform().SetPosition(_car->Position() + _riderOffset);
    }
}

void CargoElevator::ReleaseRider() {
    if (!_riding) {
        return;
    }
    _riding = false;
    // The car's colliders have moved: the physics must know before the body stands on them again.
    engine::Physics::SyncTransforms();
    if (engine::CharacterController* character = _character.Get(); character != nullptr) {
        character->SetEnabled(_characterWasEnabled);
    }
    if (IVaultHud* hud = Hud()) {
        hud->SetElevatorMoving(false);
    }
}

void CargoElevator::SetGates(float closure) {
    _gateClosure = closure;
    const engine::Transform* shaft = _car != nullptr ? _car->Parent() : nullptr;
    for (std::size_t k = 0; k < _gates.size() && k < _closedGatePositions.size(); ++k) {
        if (_gates[k] == nullptr) {
            continue;
        }
        // The gates slide along the shaft's x axis, in the gate's parent's frame: alternately to either side.
        const float side = (k % 2 == 0 ? -GateSlide : GateSlide) * (1.0f - closure);
        engine::Vector3 slide{side, 0.0f, 0.0f};
        if (shaft != nullptr && _gates[k]->Parent() != nullptr) {
            slide = _gates[k]->Parent()->InverseTransformDirection(shaft->Right() * side);
        }
        _gates[k]->SetLocalPosition(_closedGatePositions[k] + slide);
    }
}

} // namespace velmora
