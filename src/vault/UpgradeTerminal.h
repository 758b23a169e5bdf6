#pragma once

#include "tools/IUpgradeTerminal.h"

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace velmora {

class GameProgressManager;

/// The vault's upgrade terminal: using it opens the display's proficiency screen, handing it the camera focus on the
/// terminal's object when there is one. It sells nothing itself.
class UpgradeTerminal : public engine::Component, public IUpgradeTerminal {
public:
    /// The run state, written by the scene's composition; the run state of the scene is taken when none is set.
    void SetProgress(GameProgressManager* progress);
    /// Opens the proficiency screen of a vault display; nothing without a run state.
    void Interact(IPlayerHud& hud) override;

private:
    engine::Weak<GameProgressManager> _progress;
};

} // namespace velmora
