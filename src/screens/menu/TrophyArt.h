#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The trophy of the Leaderboards button and the overlay's title, painted in code: a light cup with handles on a
/// stem and a plinth, outlined in ink, so the menu's gold tint colours it.
class TrophyArt {
public:
    /// Side of the square picture, in pixels.
    static constexpr int Size = 64;

    static std::shared_ptr<engine::Texture2D> Paint();
    /// Registers `Paint` under `MainMenuUI::TrophyResource` (again is harmless).
    static void Register();
};

} // namespace velmora
