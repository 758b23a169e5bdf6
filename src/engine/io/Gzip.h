#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

/// Gzip streams in memory (RFC 1952), as the save strings carry them.
namespace engine::Gzip {

/// The largest output `Decompress` produces (256 MiB); longer streams are refused as hostile.
inline constexpr std::size_t MaxDecompressedBytes = std::size_t{256} << 20;

/// A single-member gzip stream of `data` at the default compression level.
std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);

/// The bytes of every member of the gzip stream `stream`, joined. Empty optional (and a warning) when the stream is
/// empty, corrupt, truncated, followed by anything that is not another member, or its content is longer than
/// `maxBytes` (at most MaxDecompressedBytes): a caller that knows how large a valid content can be passes that, so a
/// hostile stream never inflates further. The members of a stream of several inflate side by side on the caller's
/// task arena.
std::optional<std::vector<std::uint8_t>> Decompress(std::span<const std::uint8_t> stream,
                                                    std::size_t maxBytes = MaxDecompressedBytes);

} // namespace engine::Gzip
