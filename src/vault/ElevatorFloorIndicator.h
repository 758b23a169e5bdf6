#pragma once

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

#include <string>

namespace engine::gui {
class TextMesh;
}

namespace velmora {

class CargoElevator;

/// The lift's floor display: the car's stop, and while it moves that stop, "  >  " and the target, refreshed every
/// 0.15 s of unscaled time.
class ElevatorFloorIndicator : public engine::Component {
public:
    static constexpr float RefreshSeconds = 0.15f;

    /// Scene authoring: the lift and the display's text.
    void Configure(CargoElevator* lift, engine::gui::TextMesh* text);
    /// What the display shows now ("00", or "00  >  05" during a ride); empty without a lift.
    std::string Reading() const;

    void Update() override;

private:
    engine::Weak<CargoElevator> _lift;
    engine::Weak<engine::gui::TextMesh> _display;
    double _nextUpdate = 0.0;
};

} // namespace velmora
