#pragma once

#include "engine/math/Vector.h"

#include <string_view>

namespace velmora {

/// The mine level's scene, "Scenes/Mine": the run state of "level-2", an open-topped blockout of floors, walls,
/// ramps, pillars and ledges, the fifty authored deposits over it, the banking carts, the player at the entrance,
/// the coin field with its renderer, which build the million coins when the scene starts, and the level object with
/// the save store and the level driver, which loads the slot's run and plays the player under the heads-up display.
class MineScene {
public:
    MineScene() = delete;

    static constexpr std::string_view Path = "Scenes/Mine";
    /// Where the player's feet stand at the entrance, and the point his view faces.
    static constexpr engine::Vector3 EntranceFeet{-2.5f, 0.65f, -17.3f};
    static constexpr engine::Vector3 EntranceTarget{-4.0f, 0.8f, -10.0f};

    /// Registers the scene's builder with the scene manager.
    static void Register();
};

} // namespace velmora
