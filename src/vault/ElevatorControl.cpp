#include "vault/ElevatorControl.h"

#include "vault/CargoElevator.h"

#include "presentation/audio/MenuAudio.h"

#include "engine/core/Time.h"
#include "engine/gui/TextMesh.h"
#include "engine/render/Renderer.h"

namespace velmora {

void ElevatorControl::Configure(CargoElevator* lift, int index, bool call, engine::gui::TextMesh* text,
                                engine::Renderer* indicator) {
    _lift = lift;
    _floor = index;
    _landingCall = call;
    _label = text;
    _lamp = indicator;
}

std::string ElevatorControl::Prompt() const {
    const CargoElevator* lift = _lift.Get();
    if (lift == nullptr) {
        return "LIFT";
    }
    if (!lift->IsAuthorized(_floor)) {
        return "Lift offline  •  Learn Activate elevator in the proficiencies [Q]";
    }
    return (_landingCall ? "E • CALL " : "E • ") + lift->GetLayerName(_floor);
}

void ElevatorControl::Interact() {
    CargoElevator* lift = _lift.Get();
    const bool started = lift != nullptr && (_landingCall ? lift->CallTo(_floor) : lift->TryTravelTo(_floor));
    if (started) {
        MenuAudio::Click();
    } else {
        MenuAudio::Error();
    }
}

engine::Color ElevatorControl::StateColor(LiftFloorState state) {
    switch (state) {
    case LiftFloorState::GoldBlocked:
        return {1.0f, 0.59f, 0.15f, 1.0f};
    case LiftFloorState::Available:
        return {0.4f, 0.85f, 0.64f, 1.0f};
    case LiftFloorState::Current:
        return {1.0f, 0.94f, 0.7f, 1.0f};
    case LiftFloorState::InfrastructureLocked:
        break;
    }
    return {0.5f, 0.49f, 0.43f, 1.0f};
}

void ElevatorControl::Refresh() {
    const CargoElevator* lift = _lift.Get();
    if (lift == nullptr) {
        return;
    }
    if (engine::gui::TextMesh* label = _label.Get()) {
        label->SetText(lift->GetLayerName(_floor));
    }
    if (engine::Renderer* lamp = _lamp.Get()) {
        const engine::Color colour = StateColor(lift->GetFloorState(_floor));
        _block.SetColor("_BaseColor", colour);
        _block.SetColor("_EmissionColor", engine::Color{colour.r * 0.5f, colour.g * 0.5f, colour.b * 0.5f, 0.5f});
        lamp->SetPropertyBlock(_block);
    }
}

void ElevatorControl::Update() {
    const double now = engine::Time::unscaledTime();
    if (now >= _nextRefresh) {
        _nextRefresh = now + RefreshSeconds;
        Refresh();
    }
}

} // namespace velmora
