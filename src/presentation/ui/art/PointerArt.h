#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The game's pointer image: a 32 × 32 warm-gold arrow with an ink outline whose tip lies at pixel (3, 3) from the
/// top left, its hotspot.
class PointerArt {
public:
    static constexpr int Size = 32;
    static constexpr int HotspotX = 3;
    static constexpr int HotspotY = 3;

    static std::shared_ptr<engine::Texture2D> Paint();
};

} // namespace velmora
