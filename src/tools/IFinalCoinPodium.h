#pragma once

#include "tools/IInteractionTarget.h"

#include <optional>
#include <string>

namespace velmora {

/// The final coin's podium, found on a hit collider's object or an ancestor, before any target the collider's part
/// is itself.
class IFinalCoinPodium : public IInteractionTarget {
public:
    virtual ~IFinalCoinPodium() = default;

    /// The prompt of the podium's current stage; none when there is nothing to do.
    virtual std::optional<std::string> Prompt() const = 0;
    /// Opens the lid or takes the final coin.
    virtual void Interact() = 0;

    InteractionScope Scope() const final { return InteractionScope::WholeAssembly; }
    /// Prompts the stage (or nothing) and, on a press, operates it.
    void Aim(PlayerInteraction& player, bool pressed) final;
};

} // namespace velmora
