#pragma once

#include "progression/ItemId.h"

#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The 16 item pictures "ItemIcons/<ItemId name>", 128 × 128, in flat colours inside ink outlines: the bags, packs,
/// couplers, frames, harnesses, boots, soles, jets and the hover rig.
class ItemPictureArt {
public:
    static constexpr int Size = 128;

    /// The items that have a picture.
    static const std::vector<ItemId>& Items();
    /// The picture of `id`; null for an item without one.
    static std::shared_ptr<engine::Texture2D> Paint(ItemId id);
};

} // namespace velmora
