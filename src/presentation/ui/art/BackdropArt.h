#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The illustrated vault interior behind the menus, 1920 × 1080, in the comic look: stone walls between two
/// pillars, the round vault door with its wheel, shelves of gold bars and heaps of coins on the floor.
class BackdropArt {
public:
    static constexpr int Width = 1920;
    static constexpr int Height = 1080;

    static std::shared_ptr<engine::Texture2D> Paint();
};

} // namespace velmora
