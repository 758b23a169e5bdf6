#pragma once

#include "engine/math/Color.h"
#include "engine/render/Texture.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace engine {

/// Texel layouts of a Texture2D; the numbers are stable.
enum class TextureFormat : int {
    Alpha8 = 1,
    RGB24 = 3,
    RGBA32 = 4,
    RFloat = 18,
    RGFloat = 19,
    RGBAFloat = 20,
};

/// Bytes one texel of `format` takes.
int BytesPerTexel(TextureFormat format);

/// A 2D texture with its texels kept on the CPU: made in code, decoded from PNG, or uploaded from memory (float
/// formats included, e.g. with point filtering for data lookups). Rows run from the bottom (row 0) up, as the GPU
/// samples them. Changes reach the GPU at the next draw after `Apply`.
class Texture2D : public Texture {
public:
    /// A texture of black transparent texels. Throws std::invalid_argument for sizes outside 1..16384.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat Format() const { return _format; }
    bool HasMipmaps() const { return _mipChain; }
    /// Levels the texture has on the GPU: 1 without a mip chain.
    int MipmapCount() const;

    /// The texels as bytes, rows from the bottom, no padding.
    std::span<const std::byte> RawData() const { return _texels; }
    /// Replaces every texel from raw bytes in this texture's format. Throws std::invalid_argument when the byte
    /// count is not width x height x BytesPerTexel.
    void SetPixelData(std::span<const std::byte> bytes);
    /// Typed form of SetPixelData (e.g. floats for RFloat).
    template <class T> void SetPixelData(std::span<const T> texels) { SetPixelData(std::as_bytes(texels)); }

    /// Every texel, rows from the bottom. Throws std::invalid_argument when the count is not width x height.
    void SetPixels32(std::span<const Color32> pixels);
    void SetPixels(std::span<const Color> pixels);
    std::vector<Color32> GetPixels32() const;
    std::vector<Color> GetPixels() const;
    /// One texel; coordinates outside the texture are clamped to its edge. Formats without some channels read
    /// them as 0 for colour and 1 for alpha (Alpha8 reads as white with its alpha).
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    /// Marks the texels changed so the next draw uploads them (and rebuilds the mip chain when `updateMipmaps`).
    void Apply(bool updateMipmaps = true);
    /// Whether the last Apply asked for the mip chain to be rebuilt.
    bool MipmapsPending() const { return _updateMipmaps; }

    /// Changes the size (texels become black transparent); throws std::invalid_argument for sizes out of range.
    void Reinitialize(int width, int height);

    /// Decodes a PNG (or another format stb_image reads) into this texture as RGBA32 at the image's size and
    /// applies it. Returns false and logs a warning when the bytes are not an image; the texture is unchanged.
    bool LoadImage(std::span<const std::uint8_t> encoded);
    /// The texels as a PNG file's bytes (RGBA, or RGB for RGB24); float formats are clamped to 0..1 first.
    std::vector<std::uint8_t> EncodeToPNG() const;

    /// The image in `file` as an RGBA32 texture with mipmaps, or nullptr and a warning.
    static std::shared_ptr<Texture2D> LoadFromFile(const std::filesystem::path& file);

    /// Shared 4 x 4 textures in plain colours, the defaults of texture properties.
    static const std::shared_ptr<Texture2D>& White();
    static const std::shared_ptr<Texture2D>& Black();
    static const std::shared_ptr<Texture2D>& Gray();
    /// The flat normal-map colour (0.5, 0.5, 1).
    static const std::shared_ptr<Texture2D>& Bump();

private:
    std::size_t Offset(int x, int y) const;

    TextureFormat _format;
    bool _mipChain;
    bool _updateMipmaps = true;
    std::vector<std::byte> _texels;
};

} // namespace engine
