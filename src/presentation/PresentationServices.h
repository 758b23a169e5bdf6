#pragma once

#include "presentation/ILeaderboardSelection.h"
#include "presentation/IMenuInput.h"
#include "presentation/IPromptGlyphs.h"

namespace velmora {

/// The services of higher layers that presentation code asks (the input layer's menu input and prompt glyphs, the
/// Steam service's board selection). Registrations are not owned: a service registers itself when it is created and
/// registers null before it is destroyed. `Reset` runs in the start-up reset phase.
class PresentationServices {
public:
    /// Registers the input layer's menu input; null goes back to the defaults.
    static void SetMenuInput(IMenuInput* input);
    /// The registered menu input, or the defaults: the stamp follows the engine frame count, nothing is pressed or
    /// held, the mouse is the device in use. Never null.
    static IMenuInput& MenuInput();

    /// Registers the input layer's prompt glyphs; null means none.
    static void SetPromptGlyphs(IPromptGlyphs* glyphs);
    /// The registered prompt glyphs, or null.
    static IPromptGlyphs* PromptGlyphs();

    /// Registers the Steam service's board selection; null means no Steam service exists.
    static void SetLeaderboardSelection(ILeaderboardSelection* selection);
    /// The registered board selection, or null.
    static ILeaderboardSelection* LeaderboardSelection();

    /// Forgets every registration (start-up hooks and tests).
    static void Reset();
};

} // namespace velmora
