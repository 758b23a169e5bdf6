#include "run/RunServices.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"

namespace velmora {

namespace {

class EngineFocus final : public ISimulationFocus {
public:
    bool SimulationHasFocus() const override {
        return engine::Application::IsFocused() || engine::Application::RunInBackground();
    }
    bool IsSceneLoading() const override { return engine::SceneManager::IsLoading(); }
};

struct Registrations {
    const ISimulationFocus* focus = nullptr;
    const ISteamOverlay* overlay = nullptr;
};

Registrations& State() {
    static Registrations registrations;
    return registrations;
}

} // namespace

void RunServices::SetSimulationFocus(const ISimulationFocus* focus) {
    State().focus = focus;
}

const ISimulationFocus& RunServices::SimulationFocus() {
    static const EngineFocus defaults;
    const ISimulationFocus* registered = State().focus;
    return registered != nullptr ? *registered : defaults;
}

void RunServices::SetSteamOverlay(const ISteamOverlay* overlay) {
    State().overlay = overlay;
}

bool RunServices::SteamOverlayOpen() {
    const ISteamOverlay* overlay = State().overlay;
    return overlay != nullptr && overlay->OverlayOpen();
}

void RunServices::Reset() {
    State() = Registrations{};
}

} // namespace velmora
