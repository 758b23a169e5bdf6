// PNG in and out for Texture2D (stb_image, stb_image_write). Image files store rows top-down; textures bottom-up.
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace engine {
namespace {

// Swaps each row with its mirror: with height 5, rows 0 and 4 and rows 1 and 3 trade places and
// row 2 stays. Running it twice restores the image, so loading and saving can share it.
void FlipRows(std::vector<std::uint8_t>& pixels, int width, int height, int channels) {
    const std::size_t row = static_cast<std::size_t>(width) * channels;
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
}

// The encoder may hand over its output in several pieces, so each call appends; context is the
// vector EncodeToPNG passes in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool Texture2D::LoadImage(std::span<const std::uint8_t> encoded) {
    // The decoder takes its length as an int, so larger data is refused before the cast below
    // could wrap.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        Log::Warning("Texture image data is empty or too large.");
        return false;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for four channels whatever the file holds, so `channels` merely
    // receives the file's own count and is not used afterwards.
    stbi_uc* decoded =
        stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        Log::Warning(std::string("Texture image cannot be decoded: ") + stbi_failure_reason());
        return false;
    }
    // Checked before any member changes, so a rejected image leaves the texture as it was.
    if (width > 16384 || height > 16384) {
        stbi_image_free(decoded);
        Log::Warning("Texture image is larger than 16384 texels.");
        return false;
    }
    std::vector<std::uint8_t> pixels(decoded, decoded + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(decoded);
    FlipRows(pixels, width, height, 4);
    // The format must be set first: Reinitialize sizes the array by it, and SetPixelData compares
    // against that size. A 2 x 2 image loaded into an RGB24 texture would otherwise bring 16 bytes
    // to a 12-byte array and throw.
    _format = TextureFormat::RGBA32;
    Reinitialize(width, height);
    SetPixelData(std::as_bytes(std::span<const std::uint8_t>(pixels)));
    Apply(true);
    return true;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    // RGB24 bytes can go to the encoder as they are; other formats pass through GetPixels32 and
    // become RGBA.
    const int channels = _format == TextureFormat::RGB24 ? 3 : 4;
    std::vector<std::uint8_t> pixels;
    if (channels == 3) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(_texels.data());
        pixels.assign(bytes, bytes + _texels.size());
    } else {
        const std::vector<Color32> colors = GetPixels32();
        pixels.resize(colors.size() * 4);
        std::memcpy(pixels.data(), colors.data(), pixels.size());
    }
    FlipRows(pixels, Width(), Height(), channels);
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(AppendBytes, &png, Width(), Height(), channels, pixels.data(), Width() * channels) ==
        0) {
        Log::Warning("Texture cannot be encoded as PNG.");
        return {};
    }
    return png;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("Texture file cannot be opened: " + file.string());
        return nullptr;
    }
    // The extra parentheses keep this line from being parsed as a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The 1 x 1 size is a starting point that LoadImage replaces.
    auto texture = std::make_shared<Texture2D>(1, 1);
    if (!texture->LoadImage(bytes)) {
        return nullptr;
    }
    texture->SetName(file.stem().string());
    return texture;
}

} // namespace engine
