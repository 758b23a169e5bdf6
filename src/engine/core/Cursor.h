#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <span>

namespace engine {

/// How the pointer is held: free, locked at the window centre (relative motion only), or kept inside the window.
enum class CursorLockMode : int { None = 0, Locked = 1, Confined = 2 };

/// The platform pointer: lock, visibility and image. The state is kept when no window is open and applied when one
/// opens, so start-up hooks may set it before the window exists.
class Cursor {
public:
    static void SetLockState(CursorLockMode mode);
    static CursorLockMode LockState();

    static void SetVisible(bool visible);
    static bool Visible();

    /// Draws the pointer with an image of `width` x `height` pixels, rows from the top, and the click point
    /// `hotspot` in pixels from the top-left corner (clamped into the image). Returns false and logs a warning
    /// when the pixel count does not match the size or the platform refuses the image; the pointer is unchanged.
    static bool SetImage(int width, int height, std::span<const Color32> pixels, Vector2Int hotspot);
    /// Back to the system's pointer image.
    static void ClearImage();
    /// True while a custom image is set.
    static bool HasImage();

    /// Free, visible, system image (start-up hooks and tests).
    static void Reset();
};

} // namespace engine
