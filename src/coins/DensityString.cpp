/*
 * Converts cell counts to Base64 text and back through the pile stream's integer format. Decoding
 * checks the text's length before its content, and each refusal logs its reason and returns no
 * counts.
 */
#include "coins/DensityString.h"

#include "coins/PileStreamReader.h"
#include "coins/PileStreamWriter.h"

#include "engine/core/Log.h"
#include "engine/io/Base64.h"

#include <algorithm>

namespace velmora {

namespace {

std::optional<std::vector<int>> Refuse(const char* reason) {
    engine::Log::Warning(std::string("Coin density string refused: ") + reason + ".");
    return std::nullopt;
}

} // namespace

std::string DensityString::Encode(std::span<const int> counts) {
    PileStreamWriter writer(counts.size() * 4);
    for (const int count : counts) {
        writer.WriteInt(count);
    }
    return engine::Base64::Encode(writer.Bytes());
}

std::optional<std::vector<int>> DensityString::Decode(std::string_view encoded, int cells) {
    if (std::all_of(encoded.begin(), encoded.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); })) {
        return Refuse("it is empty");
    }
    // The length is known before decoding, so an oversized string costs nothing.
    const std::size_t bytes = static_cast<std::size_t>(std::max(cells, 0)) * 4;
    // Base64 writes 4 characters per started group of 3 bytes: 1024 cells are 4096 bytes, so 1366
    // groups and 5464 characters.
    if (encoded.size() != (bytes + 2) / 3 * 4) {
        return Refuse("its length does not match the cell grid");
    }
    const std::optional<std::vector<std::uint8_t>> decoded = engine::Base64::Decode(encoded);
    if (!decoded) {
        return Refuse("it is not Base64 text");
    }
    // Padding can hide a wrong size: 8 characters hold 4, 5 or 6 bytes, but one cell needs exactly
    // 4.
    if (decoded->size() != bytes) {
        return Refuse("its length does not match the cell grid");
    }
    // `cells` is above zero here, since zero or less would require an empty text, which was
    // refused earlier.
    std::vector<int> counts(static_cast<std::size_t>(cells));
    for (std::size_t i = 0; i < counts.size(); ++i) {
        counts[i] = PileStreamReader::IntAt(*decoded, 4 * i);
    }
    return counts;
}

} // namespace velmora
