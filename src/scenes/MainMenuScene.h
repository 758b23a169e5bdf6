#pragma once

#include <string_view>

namespace velmora {

/// The main-menu scene the game starts in and returns to: the menu camera looking down at the coin carpet with
/// the backdrop that drifts it, a warm key light, and the menu screen.
class MainMenuScene {
public:
    MainMenuScene() = delete;

    /// The camera's authored place: 3 m above the carpet's near edge, looking 50° down into it.
    static constexpr float CameraHeight = 3.0f;
    static constexpr float CameraPitch = 50.0f;

    /// Registers the coin layout's and the trophy's generators and the scene's builder under
    /// `GameNavigation::MenuScene`.
    static void Register();
};

} // namespace velmora
