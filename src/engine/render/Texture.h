#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// How texels are filtered when sampled.
enum class FilterMode : int { Point = 0, Bilinear = 1, Trilinear = 2 };

/// What sampling outside 0..1 reads.
enum class TextureWrapMode : int { Repeat = 0, Clamp = 1, Mirror = 2 };

/// Base of the textures shaders sample: a size in texels and sampler settings. Owned through shared pointers.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    FilterMode GetFilterMode() const { return _filterMode; }
    void SetFilterMode(FilterMode mode);
    TextureWrapMode WrapMode() const { return _wrapMode; }
    void SetWrapMode(TextureWrapMode mode);

    /// Identity of the texture's device objects.
    std::uint64_t GpuId() const { return _gpuId; }
    /// Grows with every change the device must upload or apply.
    std::uint64_t Revision() const { return _revision; }

protected:
    Texture(int width, int height);
    void Touch() { ++_revision; }
    void Resize(int width, int height);

private:
    int _width;
    int _height;
    std::string _name;
    FilterMode _filterMode = FilterMode::Bilinear;
    TextureWrapMode _wrapMode = TextureWrapMode::Repeat;
    std::uint64_t _gpuId;
    std::uint64_t _revision = 1;
};

} // namespace engine
