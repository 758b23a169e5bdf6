/*
 * Keeps a texture's size and sampler settings and raises its revision when one of them changes, so
 * that the device can tell its copy is out of date.
 */
#include "engine/render/Texture.h"

#include "engine/render/GpuResource.h"

#include <stdexcept>

namespace engine {
namespace {

constexpr int MaximumSize = 16384;

void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > MaximumSize || height > MaximumSize) {
        throw std::invalid_argument("Texture sizes must lie between 1 and 16384 texels.");
    }
}

} // namespace

Texture::Texture(int width, int height) : _width(width), _height(height), _gpuId(NewGpuId()) {
    CheckSize(width, height);
}

Texture::~Texture() {
    ForgetGpuResource(_gpuId);
}

void Texture::SetFilterMode(FilterMode mode) {
    if (_filterMode != mode) {
        _filterMode = mode;
        Touch();
    }
}

void Texture::SetWrapMode(TextureWrapMode mode) {
    if (_wrapMode != mode) {
        _wrapMode = mode;
        Touch();
    }
}

void Texture::Resize(int width, int height) {
    // Checking first means a rejected size throws with the old size and revision intact.
    CheckSize(width, height);
    _width = width;
    _height = height;
    Touch();
}

} // namespace engine
