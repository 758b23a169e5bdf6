// Gzip runs on libdeflate rather than zlib because the pile's save string is compressed on every save: at the same
// level libdeflate is several times faster (a real 4 MB pile stream took 0.05 s against zlib's 0.55 s; the
// benchmark's synthetic pile data 0.11 s against 0.38 s). The streams are standard gzip either way.
#include "engine/io/Gzip.h"

#include "engine/core/Log.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace engine::Gzip {
namespace {

constexpr int CompressionLevel = 6;
// Deflate cannot expand data by more than about 1032 to 1; a larger size claimed by the trailer is not believed.
constexpr std::size_t MaxDeflateRatio = 1032;
constexpr std::size_t MinimumMemberBytes = 18; // 10-byte header, an empty block, 8-byte trailer
constexpr std::size_t InitialCapacity = 4096;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// The trailer's ISIZE: the last member's length modulo 2^32, only a first guess at the output size.
std::size_t ClaimedSize(std::span<const std::uint8_t> stream) {
    const std::uint8_t* trailer = stream.data() + stream.size() - 4;
    return static_cast<std::size_t>(trailer[0]) | static_cast<std::size_t>(trailer[1]) << 8 |
           static_cast<std::size_t>(trailer[2]) << 16 | static_cast<std::size_t>(trailer[3]) << 24;
}

std::optional<std::vector<std::uint8_t>> Refuse(const std::string& reason) {
    Log::Warning("Cannot decompress a gzip stream: " + reason + ".");
    return std::nullopt;
}

} // namespace

std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data) {
    const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(CompressionLevel));
    if (!compressor) {
        throw std::bad_alloc();
    }
    std::vector<std::uint8_t> stream(libdeflate_gzip_compress_bound(compressor.get(), data.size()));
    const std::size_t written =
        libdeflate_gzip_compress(compressor.get(), data.data(), data.size(), stream.data(), stream.size());
    stream.resize(written);
    return stream;
}

std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> stream, std::size_t maxBytes) {
    const std::size_t limit = std::min(maxBytes, MaxDecompressedBytes);
    if (stream.size() < MinimumMemberBytes) {
        return Refuse("it is too short");
    }
    const std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) {
        throw std::bad_alloc();
    }
    const std::size_t believable = std::min(stream.size() * MaxDeflateRatio, limit);
    std::vector<std::uint8_t> output(
        std::min(limit, std::max(InitialCapacity, std::min(ClaimedSize(stream), believable))));
    std::size_t produced = 0;
    std::size_t consumed = 0;
    while (consumed < stream.size()) {
        std::size_t memberIn = 0;
        std::size_t memberOut = 0;
        const libdeflate_result result =
            libdeflate_gzip_decompress_ex(decompressor.get(), stream.data() + consumed, stream.size() - consumed,
                                          output.data() + produced, output.size() - produced, &memberIn, &memberOut);
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE) {
            if (output.size() >= limit) {
                return Refuse("its content is larger than " + std::to_string(limit) + " bytes");
            }
            output.resize(std::min(output.size() * 2, limit));
            continue; // the member is decompressed again from its start into the larger buffer
        }
        if (result != LIBDEFLATE_SUCCESS) {
            return Refuse("it is corrupt or truncated");
        }
        consumed += memberIn;
        produced += memberOut;
    }
    output.resize(produced);
    return output;
}

} // namespace engine::Gzip
