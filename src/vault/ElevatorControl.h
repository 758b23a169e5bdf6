#pragma once

#include "tools/ILiftButton.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <string>

namespace engine {
class Renderer;
namespace gui {
class TextMesh;
}
} // namespace engine

namespace velmora {

class CargoElevator;
enum class LiftFloorState : int;

/// A button of the cargo lift: in the cabin it rides to its stop, at a landing it calls the empty car there. A
/// label shows the stop's name and a lamp its state, refreshed every 0.3 s of unscaled time.
class ElevatorControl : public engine::Component, public ILiftButton {
public:
    /// Seconds of unscaled time between refreshes.
    static constexpr float RefreshSeconds = 0.3f;

    /// Scene authoring: the lift, the stop, whether this is a landing's call button, the label and the lamp (each
    /// may be null).
    void Configure(CargoElevator* lift, int index, bool call, engine::gui::TextMesh* text, engine::Renderer* indicator);

    /// "LIFT" without a lift; the offline notice when the lift does not serve the stop; else "E • CALL 03" at a
    /// landing or "E • 03" in the cabin.
    std::string Prompt() const override;
    /// Calls or rides to the stop, with the interface click on success and the error sound otherwise.
    void Interact() override;
    /// Shows the stop's name and its state's colour.
    void Refresh();

    /// The lamp's base colour of a stop's state (alpha 1); its glow is half of it.
    static engine::Color StateColor(LiftFloorState state);

    void Update() override;

private:
    engine::Weak<CargoElevator> _lift;
    int _floor = 0;
    bool _landingCall = false;
    engine::Weak<engine::gui::TextMesh> _label;
    engine::Weak<engine::Renderer> _lamp;
    double _nextRefresh = 0.0;
    engine::MaterialPropertyBlock _block;
};

} // namespace velmora
