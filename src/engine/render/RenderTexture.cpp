#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"

#include <algorithm>

namespace engine {
namespace {

// Frames a free pooled target may wait for its next use before it is freed.
constexpr int IdleFramesKept = 3;

struct PooledTarget {
    std::shared_ptr<RenderTexture> texture;
    bool inUse = false;
    int idleFrames = 0;
};

std::vector<PooledTarget>& Pool() {
    static std::vector<PooledTarget> pool;
    return pool;
}

} // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(width, height), _format(format),
      _depthBits(depthBits > 0 || format == RenderTextureFormat::Depth ? 24 : 0) {
    SetWrapMode(TextureWrapMode::Clamp);
}

bool RenderTexture::ReadPixels(std::vector<Color32>& pixels, int x, int y, int width, int height) const {
    pixels.clear();
    if (!HasColor() || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > Width() || y + height > Height()) {
        Log::Warning("Render target read-back outside the target or of a depth-only target.");
        return false;
    }
    return ActiveDevice().ReadPixels(this, PixelRect{x, y, width, height}, pixels);
}

bool RenderTexture::ReadPixels(std::vector<Color32>& pixels) const {
    return ReadPixels(pixels, 0, 0, Width(), Height());
}

std::optional<Color32> RenderTexture::ReadPixel(int x, int y) const {
    std::vector<Color32> pixel;
    if (!ReadPixels(pixel, x, y, 1, 1)) {
        return std::nullopt;
    }
    return pixel.front();
}

bool RenderTexture::CopyTo(Texture2D& destination) const {
    std::vector<Color32> pixels;
    if (!ReadPixels(pixels)) {
        return false;
    }
    if (destination.Width() != Width() || destination.Height() != Height()) {
        destination.Reinitialize(Width(), Height());
    }
    destination.SetPixels32(pixels);
    destination.Apply(true);
    return true;
}

void RenderTexture::Release() {
    ActiveDevice().Forget(GpuId());
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
    const int depth = depthBits > 0 || format == RenderTextureFormat::Depth ? 24 : 0;
    for (PooledTarget& pooled : Pool()) {
        const RenderTexture& candidate = *pooled.texture;
        if (!pooled.inUse && candidate.Width() == width && candidate.Height() == height &&
            candidate.DepthBits() == depth && candidate.Format() == format) {
            pooled.inUse = true;
            pooled.idleFrames = 0;
            return pooled.texture;
        }
    }
    Pool().push_back(PooledTarget{std::make_shared<RenderTexture>(width, height, depth, format), true, 0});
    return Pool().back().texture;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    for (PooledTarget& pooled : Pool()) {
        if (pooled.texture == texture) {
            pooled.inUse = false;
        }
    }
}

void RenderTexture::ReleaseIdleTemporaries() {
    for (PooledTarget& pooled : Pool()) {
        pooled.idleFrames = pooled.inUse ? 0 : pooled.idleFrames + 1;
    }
    std::erase_if(Pool(), [](const PooledTarget& pooled) { return pooled.idleFrames > IdleFramesKept; });
}

void RenderTexture::ClearTemporaryPool() {
    std::erase_if(Pool(), [](const PooledTarget& pooled) { return !pooled.inUse; });
}

} // namespace engine
