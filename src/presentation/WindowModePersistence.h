#pragma once

#include "engine/core/Component.h"

namespace velmora {

/// The desktop's persistent window keeper, created at start-up by `PresentationSettings::RestoreWindowMode`: it
/// ticks the resolution preview every frame, drops an unconfirmed preview and stores the window state at quit, and
/// releases the video preferences' render-pipeline copy when destroyed.
class WindowModePersistence : public engine::Component {
public:
    static constexpr const char* ObjectName = "Window mode persistence";

    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

} // namespace velmora
