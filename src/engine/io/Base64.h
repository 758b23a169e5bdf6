#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Base64 with the standard alphabet (RFC 4648), padded with '=', without line breaks.
namespace engine::Base64 {

/// The text of `bytes`: four characters for every three bytes, the last group padded with '='.
std::string Encode(std::span<const std::uint8_t> bytes);

/// The bytes of `text`. Strict: an empty optional (and a warning) for a length that is not a multiple of four, a
/// character outside the alphabet (white space included) or misplaced padding. A long text decodes in pieces side by
/// side on the caller's task arena.
std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);

} // namespace engine::Base64
