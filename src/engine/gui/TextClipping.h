#pragma once

namespace engine::gui {

/// What happens to text that does not fit its rectangle.
enum class TextClipping : int { Overflow = 0, Clip = 1 };

} // namespace engine::gui
