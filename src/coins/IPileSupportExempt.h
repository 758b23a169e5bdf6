#pragma once

namespace velmora {

/// Marks a component whose object, with everything beneath it, is no support of the granular pile: the pile's
/// support sampling skips every collider that has such a component on its object or an ancestor (the player's body,
/// gold bars, the cargo lift and its landing gates). Subsystems above the coin stock derive their components from it.
class IPileSupportExempt {
public:
    virtual ~IPileSupportExempt() = default;
};

} // namespace velmora
