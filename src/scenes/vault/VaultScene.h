#pragma once

#include <string_view>

namespace velmora {

/// The vault level's scene: the hall with its galleries, stairs and lift shaft, the full pile of 1,000,000 coins
/// under its coin field on the hall floor, the stations, the run state, its save, the sound effects, the flying
/// coins, and the composition root that composes the player and loads the run.
class VaultScene {
public:
    VaultScene() = delete;

    /// The vault level's scene path.
    static constexpr std::string_view Path = "Scenes/Vault";

    /// Registers the scene's builder and the templates it instantiates with the scene manager.
    static void Register();
};

} // namespace velmora
