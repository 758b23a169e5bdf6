#include "engine/gui/RectOffset.h"

namespace engine::gui {

Rect RectOffset::Add(const Rect& rect) const {
    return {rect.x - static_cast<float>(left), rect.y - static_cast<float>(top),
            rect.width + static_cast<float>(Horizontal()), rect.height + static_cast<float>(Vertical())};
}

Rect RectOffset::Remove(const Rect& rect) const {
    return {rect.x + static_cast<float>(left), rect.y + static_cast<float>(top),
            rect.width - static_cast<float>(Horizontal()), rect.height - static_cast<float>(Vertical())};
}

} // namespace engine::gui
