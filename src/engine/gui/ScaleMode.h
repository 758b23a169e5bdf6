#pragma once

namespace engine::gui {

/// How a texture drawn into a rectangle of another aspect ratio is fitted.
enum class ScaleMode : int {
    /// Fills the rectangle, distorting the picture.
    StretchToFill = 0,
    /// Covers the rectangle keeping the aspect ratio; the overflow is cropped.
    ScaleAndCrop = 1,
    /// Fits inside the rectangle keeping the aspect ratio, centred.
    ScaleToFit = 2,
};

} // namespace engine::gui
