#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture2D;

/// Colour formats of render targets; the numbers are stable. `Depth` has no colour, only a depth buffer.
enum class RenderTextureFormat : int { ARGB32 = 0, Depth = 1, ARGBHalf = 2 };

/// An offscreen target cameras and blits draw into, then sampled as a texture or read back to the CPU.
/// Rows run from the bottom up, as on the GPU.
class RenderTexture : public Texture {
public:
    /// `depthBits` 0 for no depth buffer, else a 24-bit one (any positive value). A Depth-format target always has
    /// one. Throws std::invalid_argument for sizes outside 1..16384.
    RenderTexture(int width, int height, int depthBits, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    RenderTextureFormat Format() const { return _format; }
    bool HasColor() const { return _format != RenderTextureFormat::Depth; }
    /// 0 or 24.
    int DepthBits() const { return _depthBits; }

    /// Reads `width` x `height` pixels from (`x`, `y`) (pixels from the bottom-left), bottom row first, waiting for
    /// every draw into the target to finish. Returns false and logs a warning for an area outside the target or a
    /// target without colour; `pixels` is then empty.
    bool ReadPixels(std::vector<Color32>& pixels, int x, int y, int width, int height) const;
    /// The whole target.
    bool ReadPixels(std::vector<Color32>& pixels) const;
    /// One pixel: the cheapest read-back, used to wait until the GPU has finished the frame drawn into the target.
    /// Empty (with a warning) when the read fails.
    std::optional<Color32> ReadPixel(int x, int y) const;
    /// Reads the whole target into `destination` (resized to the target's size when it differs) and applies it.
    bool CopyTo(Texture2D& destination) const;

    /// Frees the GPU memory; it is made again at the next use.
    void Release();

    /// A pooled target of this size and kind (made when no free one matches). Give it back with ReleaseTemporary.
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    /// Frees every pooled target that is not in use (start-up hooks and tests).
    static void ClearTemporaryPool();
    /// Frees pooled targets that have not been handed out for a few frames (the renderer calls it once per frame,
    /// so sizes left behind by a resized window do not pile up).
    static void ReleaseIdleTemporaries();

private:
    RenderTextureFormat _format;
    int _depthBits;
};

} // namespace engine
