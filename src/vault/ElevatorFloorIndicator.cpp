#include "vault/ElevatorFloorIndicator.h"

#include "vault/CargoElevator.h"

#include "engine/core/Time.h"
#include "engine/gui/TextMesh.h"

namespace velmora {

void ElevatorFloorIndicator::Configure(CargoElevator* lift, engine::gui::TextMesh* text) {
    _lift = lift;
    _display = text;
}

std::string ElevatorFloorIndicator::Reading() const {
    const CargoElevator* lift = _lift.Get();
    if (lift == nullptr) {
        return {};
    }
    std::string reading = lift->GetLayerName(lift->CurrentFloor());
    if (lift->IsMoving()) {
        reading += "  >  " + lift->GetLayerName(lift->TargetFloor());
    }
    return reading;
}

void ElevatorFloorIndicator::Update() {
    const double now = engine::Time::unscaledTime();
    if (now < _nextUpdate) {
        return;
    }
    _nextUpdate = now + RefreshSeconds;
    if (engine::gui::TextMesh* display = _display.Get()) {
        display->SetText(Reading());
    }
}

} // namespace velmora
