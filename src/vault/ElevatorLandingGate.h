#pragma once

#include "coins/IPileSupportExempt.h"
#include "tools/IPickupFixture.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

namespace engine {
class Transform;
}

namespace velmora {

class CargoElevator;

/// The barrier of one landing of the lift: it slides open while the unlocked car stands at its stop, and shut
/// otherwise, at 6 m/s in a straight line.
class ElevatorLandingGate : public engine::Component, public IPileSupportExempt, public IPickupFixture {
public:
    /// Metres per second.
    static constexpr float Speed = 6.0f;
    static constexpr engine::Vector3 DefaultOpenTravel{3.1f, 0.0f, 0.0f};

    /// Scene authoring: the lift, the stop, the barrier (its current local position is the closed one) and the
    /// barrier's local offset when open.
    void Configure(CargoElevator* lift, int index, engine::Transform* gate,
                   const engine::Vector3& travel = DefaultOpenTravel);
    /// Moves the barrier by one step of `seconds`.
    void Tick(float seconds);

    void Update() override;

private:
    engine::Weak<CargoElevator> _lift;
    int _floor = 0;
    engine::Transform* _barrier = nullptr;
    engine::Vector3 _openTravel = DefaultOpenTravel;
    engine::Vector3 _closed{};
};

} // namespace velmora
