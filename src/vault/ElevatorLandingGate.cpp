/*
 * Slides one landing's barrier between its closed position and an offset one, choosing the goal
 * afresh on each tick from the lift's present state.
 */
#include "vault/ElevatorLandingGate.h"

#include "vault/CargoElevator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace velmora {

void ElevatorLandingGate::Configure(CargoElevator* lift, int index, engine::Transform* gate,
                                    const engine::Vector3& travel) {
    _lift = lift;
    _floor = index;
    _barrier = gate;
    _openTravel = travel;
    _closed = gate != nullptr ? gate->LocalPosition() : engine::Vector3{};
}

void ElevatorLandingGate::Tick(float seconds) {
    if (_barrier == nullptr) {
        return;
    }
    const CargoElevator* lift = _lift.Get();
    const bool open = lift != nullptr && lift->IsUnlocked() && !lift->IsMoving() && lift->CurrentFloor() == _floor;
    const engine::Vector3 goal = open ? _closed + _openTravel : _closed;
    // A 0.02 s step moves it at most 0.12 m, and MoveTowards ends on the goal instead of passing
    // it.
    _barrier->SetLocalPosition(engine::Vec3::MoveTowards(_barrier->LocalPosition(), goal, Speed * seconds));
}

void ElevatorLandingGate::Update() {
    Tick(engine::Time::deltaTime());
}

} // namespace velmora
