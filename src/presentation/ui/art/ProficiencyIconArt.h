#pragma once

#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The 18 tool proficiency icons "ProficiencyIcons/<number>", 128 × 128, in light greys inside ink outlines, so
/// the kit's cream tint gives them its colour: one pictogram per tool (hands, shovel, magnets, vacuum, ...).
class ProficiencyIconArt {
public:
    static constexpr int Size = 128;

    /// The icon numbers that have a picture.
    static const std::vector<int>& Symbols();
    /// The icon of `symbol`; null for a number without one.
    static std::shared_ptr<engine::Texture2D> Paint(int symbol);
};

} // namespace velmora
