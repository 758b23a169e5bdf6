#pragma once

namespace engine::gui {

/// How a style places a content's image beside its text.
enum class ImagePosition : int { ImageLeft = 0, ImageAbove = 1, ImageOnly = 2, TextOnly = 3 };

} // namespace engine::gui
