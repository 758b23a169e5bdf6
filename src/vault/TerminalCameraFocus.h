#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace velmora {

/// A view point an upgrade terminal may carry for the camera, handed to the display when the terminal is used.
/// Nothing in the game starts a focus yet, so it is never active and ending or restoring it has nothing to undo.
class TerminalCameraFocus : public engine::Component {
public:
    static constexpr float DefaultFieldOfView = 42.0f;
    /// Seconds.
    static constexpr float DefaultTransitionSeconds = 0.55f;

    /// Scene authoring: the view point, the focused vertical field of view (degrees) and the transition's seconds.
    void Configure(engine::Transform* viewPoint, float fieldOfView = DefaultFieldOfView,
                   float seconds = DefaultTransitionSeconds);

    bool IsActive() const { return false; }
    /// Active, not returning and the transition finished.
    bool IsReady() const { return false; }
    /// The display closed its proficiency screen.
    void End() {}
    /// The display was switched off.
    void RestoreImmediately() {}

    engine::Transform* ViewPoint() const { return _viewPoint; }
    float FocusedFieldOfView() const { return _focusedFieldOfView; }
    float TransitionSeconds() const { return _transitionSeconds; }

private:
    engine::Transform* _viewPoint = nullptr;
    float _focusedFieldOfView = DefaultFieldOfView;
    float _transitionSeconds = DefaultTransitionSeconds;
};

} // namespace velmora
