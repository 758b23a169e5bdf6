#pragma once

#include "presentation/IMenuInput.h"

namespace velmora {

/// The input service as menus see it: `GameInput`'s snapshot stamp, menu step and its count, device mode, Submit and
/// detail scrolling behind the presentation layer's menu-input seam.
class GameMenuInput final : public IMenuInput {
public:
    /// The one instance, registered with `PresentationServices` in the start-up preparation phase.
    static GameMenuInput& Shared();
    /// Registers the shared instance as the menus' input.
    static void Register();

    int FrameStamp() const override;
    engine::Vector2 NavigationPulse() override;
    int NavigationSteps() override;
    bool UsesController() const override;
    bool MouseWasLastInput() const override;
    bool SubmitPressed() const override;
    bool DisplayModeShortcutActive() const override;
    engine::Vector2 DetailScroll() const override;
};

} // namespace velmora
