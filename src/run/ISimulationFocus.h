#pragma once

namespace velmora {

/// The focus rules of the presentation layer that decide whether a run's play time runs. The presentation layer
/// implements it and registers it with `RunServices`; without one the engine's own focus and loading state answer.
class ISimulationFocus {
public:
    virtual ~ISimulationFocus() = default;

    /// True while the window has focus, or, without focus, while play in the background is allowed.
    virtual bool SimulationHasFocus() const = 0;
    /// True from the start of a scene load until the load has finished.
    virtual bool IsSceneLoading() const = 0;
};

} // namespace velmora
