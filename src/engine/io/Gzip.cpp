// Gzip runs on libdeflate rather than zlib because the pile's save string is compressed on every save: at the same
// level libdeflate is several times faster (a real 4 MB pile stream took 0.05 s against zlib's 0.55 s; the
// benchmark's synthetic pile data 0.11 s against 0.38 s). The streams are standard gzip either way.
//
// A stream of several members (the pile string compresses its pieces side by side) inflates its members side by side
// too. Gzip records no member's length, so the members are first guessed from their headers and the trailers before
// them; the guess is believed only when every member inflates to exactly its guessed end and size. Any other stream
// is inflated one member after the other, so it gives the result and the refusal it would give without the guess.
#include "engine/io/Gzip.h"

#include "engine/core/Log.h"

#include <libdeflate.h>
#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cstring>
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

using Decompressor = std::unique_ptr<libdeflate_decompressor, DecompressorDeleter>;

Decompressor NewDecompressor() {
    Decompressor decompressor(libdeflate_alloc_decompressor());
    if (!decompressor) {
        throw std::bad_alloc();
    }
    return decompressor;
}

// A trailer's ISIZE, the member's length modulo 2^32: the trailer ending at `end`.
std::size_t ClaimedSize(std::span<const std::uint8_t> stream, std::size_t end) {
    const std::uint8_t* trailer = stream.data() + end - 4;
    return static_cast<std::size_t>(trailer[0]) | static_cast<std::size_t>(trailer[1]) << 8 |
           static_cast<std::size_t>(trailer[2]) << 16 | static_cast<std::size_t>(trailer[3]) << 24;
}

// A member as the headers suggest it: where it starts and ends in the stream and the length its trailer claims.
struct GuessedMember {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t claimed = 0;
};

// A gzip header's first four bytes: the magic, deflate, and no reserved flag.
bool LooksLikeHeader(std::span<const std::uint8_t> stream, std::size_t at) {
    return stream[at] == 0x1F && stream[at + 1] == 0x8B && stream[at + 2] == 0x08 && (stream[at + 3] & 0xE0) == 0;
}

// The members of `stream` (at least MinimumMemberBytes long) as their headers suggest, without inflating anything.
// Deflate data may hold a header's bytes as well, so a guess is only a guess.
std::vector<GuessedMember> GuessMembers(std::span<const std::uint8_t> stream) {
    std::vector<std::size_t> starts{0};
    std::size_t at = MinimumMemberBytes;
    while (at + MinimumMemberBytes <= stream.size()) {
        const void* found = std::memchr(stream.data() + at, 0x1F, stream.size() - MinimumMemberBytes + 1 - at);
        if (found == nullptr) {
            break;
        }
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - stream.data());
        if (LooksLikeHeader(stream, at)) {
            starts.push_back(at);
            at += MinimumMemberBytes;
        } else {
            ++at;
        }
    }
    std::vector<GuessedMember> members(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        members[i].begin = starts[i];
        members[i].end = i + 1 < starts.size() ? starts[i + 1] : stream.size();
        members[i].claimed = ClaimedSize(stream, members[i].end);
    }
    return members;
}

// The guessed members inflated side by side into their places in one output; empty when any member does not inflate
// to exactly its guessed end and claimed length, or the claims together pass `limit`.
std::optional<std::vector<std::uint8_t>> InflateSideBySide(std::span<const std::uint8_t> stream,
                                                           std::span<const GuessedMember> members, std::size_t limit) {
    std::vector<std::size_t> offsets(members.size() + 1, 0);
    for (std::size_t i = 0; i < members.size(); ++i) {
        offsets[i + 1] = offsets[i] + members[i].claimed;
    }
    if (offsets.back() > limit) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> output(offsets.back());
    std::atomic<bool> intact = true;
    tbb::parallel_for(std::size_t{0}, members.size(), [&](std::size_t i) {
        const GuessedMember& member = members[i];
        const Decompressor decompressor = NewDecompressor();
        std::size_t memberIn = 0;
        std::size_t memberOut = 0;
        const libdeflate_result result = libdeflate_gzip_decompress_ex(
            decompressor.get(), stream.data() + member.begin, member.end - member.begin, output.data() + offsets[i],
            member.claimed, &memberIn, &memberOut);
        if (result != LIBDEFLATE_SUCCESS || memberIn != member.end - member.begin || memberOut != member.claimed) {
            intact = false;
        }
    });
    if (!intact) {
        return std::nullopt;
    }
    return output;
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
    const std::size_t believable = std::min(stream.size() * MaxDeflateRatio, limit);
    const std::vector<GuessedMember> members = GuessMembers(stream);
    std::size_t claimed = 0;
    for (const GuessedMember& member : members) {
        claimed += member.claimed;
    }
    if (members.size() > 1) {
        if (std::optional<std::vector<std::uint8_t>> joined = InflateSideBySide(stream, members, believable)) {
            return joined;
        }
    }
    const Decompressor decompressor = NewDecompressor();
    std::vector<std::uint8_t> output(std::min(limit, std::max(InitialCapacity, std::min(claimed, believable))));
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
