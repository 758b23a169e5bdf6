/*
 * Stores texels as one tightly packed byte array and converts between it and colours. Offset turns
 * a coordinate into a byte position, GetPixel and SetPixel hold the channel layout of each format,
 * and the bulk colour calls either copy bytes directly or loop over those two. Writing texels
 * changes only the CPU side: Apply has to follow, since it raises the revision kept by Texture.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

// Copying with memcpy works at any alignment and breaks no aliasing rule; the bytes are in the
// machine's own order.
float ReadFloat(const std::byte* at) {
    float value = 0.0f;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void WriteFloat(std::byte* at, float value) {
    std::memcpy(at, &value, sizeof value);
}

// Goes through Color32 so that a single channel is converted by the same rule as a whole colour.
// The value travels in red and the other channels are ignored.
std::byte ToByte(float value) {
    return static_cast<std::byte>(Color32::FromColor(Color{value, 0, 0, 1}).r);
}

// Maps 0..255 onto 0..1, so 255 gives exactly 1 and 51 gives 0.2.
float FromByte(std::byte value) {
    return static_cast<float>(std::to_integer<int>(value)) / 255.0f;
}

std::shared_ptr<Texture2D> Plain(const Color& color, const char* name) {
    auto texture = std::make_shared<Texture2D>(4, 4, TextureFormat::RGBA32, false);
    const std::vector<Color> pixels(16, color);
    texture->SetPixels(pixels);
    texture->SetName(name);
    texture->Apply(false);
    return texture;
}

} // namespace

int BytesPerTexel(TextureFormat format) {
    switch (format) {
    case TextureFormat::Alpha8:
        return 1;
    case TextureFormat::RGB24:
        return 3;
    case TextureFormat::RGBA32:
    case TextureFormat::RFloat:
        return 4;
    case TextureFormat::RGFloat:
        return 8;
    case TextureFormat::RGBAFloat:
        return 16;
    }
    throw std::invalid_argument("Unknown texture format.");
}

// The base constructor runs first and rejects bad sizes, so the factors here are positive.
// Widening the width to size_t keeps the product out of int, which 16384 x 16384 x 16 would
// overflow.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), _format(format), _mipChain(mipChain),
      _texels(static_cast<std::size_t>(width) * height * BytesPerTexel(format)) {}

int Texture2D::MipmapCount() const {
    if (!_mipChain) {
        return 1;
    }
    // One level per halving of the longer side down to 1: 256 x 64 has bit width 9, hence 9
    // levels, and 300 x 200 gives 9 as well.
    return static_cast<int>(std::bit_width(static_cast<unsigned>(std::max(Width(), Height()))));
}

std::size_t Texture2D::Offset(int x, int y) const {
    x = std::clamp(x, 0, Width() - 1);
    y = std::clamp(y, 0, Height() - 1);
    // In a 4-wide RGBA32 texture, (1, 2) lies at (2 x 4 + 1) x 4 = byte 36.
    return (static_cast<std::size_t>(y) * Width() + x) * BytesPerTexel(_format);
}

void Texture2D::SetPixelData(std::span<const std::byte> bytes) {
    if (bytes.size() != _texels.size()) {
        throw std::invalid_argument("Pixel data must hold exactly width x height texels of the texture's format.");
    }
    std::copy(bytes.begin(), bytes.end(), _texels.begin());
}

void Texture2D::SetPixels32(std::span<const Color32> pixels) {
    if (pixels.size() != static_cast<std::size_t>(Width()) * Height()) {
        throw std::invalid_argument("SetPixels needs exactly width x height pixels.");
    }
    // The direct copy relies on Color32 being four bytes in r, g, b, a order, the order SetPixel
    // writes.
    if (_format == TextureFormat::RGBA32) {
        std::memcpy(_texels.data(), pixels.data(), _texels.size());
        return;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The index runs along rows: with width 4, i = 6 is column 2 of row 1.
        SetPixel(static_cast<int>(i % Width()), static_cast<int>(i / Width()), pixels[i].ToColor());
    }
}

void Texture2D::SetPixels(std::span<const Color> pixels) {
    if (pixels.size() != static_cast<std::size_t>(Width()) * Height()) {
        throw std::invalid_argument("SetPixels needs exactly width x height pixels.");
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        SetPixel(static_cast<int>(i % Width()), static_cast<int>(i / Width()), pixels[i]);
    }
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> pixels(static_cast<std::size_t>(Width()) * Height());
    if (_format == TextureFormat::RGBA32) {
        std::memcpy(pixels.data(), _texels.data(), _texels.size());
        return pixels;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Float formats lose precision here, since each channel is squeezed into a byte.
        pixels[i] = Color32::FromColor(GetPixel(static_cast<int>(i % Width()), static_cast<int>(i / Width())));
    }
    return pixels;
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> pixels(static_cast<std::size_t>(Width()) * Height());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = GetPixel(static_cast<int>(i % Width()), static_cast<int>(i / Width()));
    }
    return pixels;
}

Color Texture2D::GetPixel(int x, int y) const {
    const std::byte* at = _texels.data() + Offset(x, y);
    switch (_format) {
    case TextureFormat::Alpha8:
        return Color{1.0f, 1.0f, 1.0f, FromByte(at[0])};
    case TextureFormat::RGB24:
        return Color{FromByte(at[0]), FromByte(at[1]), FromByte(at[2]), 1.0f};
    case TextureFormat::RGBA32:
        return Color{FromByte(at[0]), FromByte(at[1]), FromByte(at[2]), FromByte(at[3])};
    case TextureFormat::RFloat:
        return Color{ReadFloat(at), 0.0f, 0.0f, 1.0f};
    case TextureFormat::RGFloat:
        return Color{ReadFloat(at), ReadFloat(at + 4), 0.0f, 1.0f};
    case TextureFormat::RGBAFloat:
        return Color{ReadFloat(at), ReadFloat(at + 4), ReadFloat(at + 8), ReadFloat(at + 12)};
    }
    return Color::Clear;
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    std::byte* at = _texels.data() + Offset(x, y);
    switch (_format) {
    case TextureFormat::Alpha8:
        at[0] = ToByte(color.a);
        break;
    case TextureFormat::RGBA32:
        // Alpha is the one byte RGBA32 has beyond RGB24, so it is written first and the rest is
        // shared. The float cases below peel off their extra channels the same way.
        at[3] = ToByte(color.a);
        [[fallthrough]];
    case TextureFormat::RGB24:
        at[0] = ToByte(color.r);
        at[1] = ToByte(color.g);
        at[2] = ToByte(color.b);
        break;
    case TextureFormat::RGBAFloat:
        WriteFloat(at + 8, color.b);
        WriteFloat(at + 12, color.a);
        [[fallthrough]];
    case TextureFormat::RGFloat:
        WriteFloat(at + 4, color.g);
        [[fallthrough]];
    case TextureFormat::RFloat:
        WriteFloat(at, color.r);
        break;
    }
}

void Texture2D::Apply(bool updateMipmaps) {
    // Without a mip chain the request is dropped, and MipmapsPending then reports false.
    _updateMipmaps = updateMipmaps && _mipChain;
    Touch();
}

void Texture2D::Reinitialize(int width, int height) {
    // Resize throws on a bad size before the texels are touched. It also raises the revision
    // itself, so a new size is noticed without Apply.
    Resize(width, height);
    _texels.assign(static_cast<std::size_t>(width) * height * BytesPerTexel(_format), std::byte{0});
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    // Built on first use, once even when several threads call, and shared by all callers, so
    // writing to it would change it for everyone.
    static const std::shared_ptr<Texture2D> texture = Plain(Color::White, "White");
    return texture;
}
const std::shared_ptr<Texture2D>& Texture2D::Black() {
    static const std::shared_ptr<Texture2D> texture = Plain(Color::Black, "Black");
    return texture;
}
const std::shared_ptr<Texture2D>& Texture2D::Gray() {
    static const std::shared_ptr<Texture2D> texture = Plain(Color{0.5f, 0.5f, 0.5f, 1.0f}, "Gray");
    return texture;
}
const std::shared_ptr<Texture2D>& Texture2D::Bump() {
    static const std::shared_ptr<Texture2D> texture = Plain(Color{0.5f, 0.5f, 1.0f, 1.0f}, "Bump");
    return texture;
}

} // namespace engine
