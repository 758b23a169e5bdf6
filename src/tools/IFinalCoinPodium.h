#pragma once

#include <optional>
#include <string>

namespace velmora {

/// The final coin's podium, found on a hit collider's object or an ancestor.
class IFinalCoinPodium {
public:
    virtual ~IFinalCoinPodium() = default;

    /// The prompt of the podium's current stage; none when there is nothing to do.
    virtual std::optional<std::string> Prompt() const = 0;
    /// Opens the lid or takes the final coin.
    virtual void Interact() = 0;
};

} // namespace velmora
