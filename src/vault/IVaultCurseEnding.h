#pragma once

#include <functional>

namespace velmora {

/// The curse ending as the heads-up display sees it: whether it has taken the view and whether its scene plays.
/// The vault's ending implements it and binds itself to the display when it initialises.
class IVaultCurseEnding {
public:
    virtual ~IVaultCurseEnding() = default;

    /// True from the start of the ending's presentation until the level is left: no screen opens over it.
    virtual bool OwnsView() const = 0;
    /// True while the curse-and-refill scene plays.
    virtual bool IsPlaying() const = 0;
    /// Writes the next vault and plays the continuation scene, running `ready` at its end; false when refused.
    virtual bool BeginContinuation(std::function<void()> ready) = 0;
};

} // namespace velmora
