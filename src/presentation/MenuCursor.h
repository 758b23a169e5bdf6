#pragma once

#include "engine/math/Vector.h"

#include <string_view>

namespace velmora {

/// The game's pointer image, drawn by the platform's own pointer.
class MenuCursor {
public:
    MenuCursor() = delete;

    /// Resource path of the pointer texture.
    static constexpr std::string_view ResourcePath = "UI/Cursors/WarmGoldPointer";
    /// The click point, in texture pixels from the top-left corner.
    static constexpr engine::Vector2Int Hotspot{3, 3};

    /// Start-up: sets the pointer image; a missing texture logs one warning and keeps the system pointer.
    static void Apply();
};

} // namespace velmora
