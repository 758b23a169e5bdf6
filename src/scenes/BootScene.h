#pragma once

#include <string_view>

namespace velmora {

/// The scene the application starts in until the main menu exists: an empty world seen by one camera.
class BootScene {
public:
    BootScene() = delete;

    /// Path the boot scene is registered and loaded by.
    static constexpr std::string_view Path = "Scenes/Boot";

    /// Registers the boot scene's builder with the scene manager.
    static void Register();
};

} // namespace velmora
