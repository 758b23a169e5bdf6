#include "input/GameMenuInput.h"

#include "input/GameInput.h"
#include "presentation/PresentationServices.h"

namespace velmora {

GameMenuInput& GameMenuInput::Shared() {
    static GameMenuInput input;
    return input;
}

void GameMenuInput::Register() {
    PresentationServices::SetMenuInput(&Shared());
}

int GameMenuInput::FrameStamp() const {
    return GameInput::FrameStamp();
}

engine::Vector2 GameMenuInput::NavigationPulse() {
    return GameInput::NavigationPulse();
}

int GameMenuInput::NavigationSteps() {
    return GameInput::NavigationSteps();
}

bool GameMenuInput::UsesController() const {
    return GameInput::UsesController();
}

bool GameMenuInput::MouseWasLastInput() const {
    return GameInput::MouseWasLastInput();
}

bool GameMenuInput::SubmitPressed() const {
    return GameInput::Pressed("Submit");
}

bool GameMenuInput::DisplayModeShortcutActive() const {
    return GameInput::DisplayModeShortcutActive();
}

engine::Vector2 GameMenuInput::DetailScroll() const {
    return GameInput::DetailScroll();
}

} // namespace velmora
