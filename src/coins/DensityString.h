#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The heightfield's density string: standard Base64 of one little-endian 32-bit count per cell in cell order
/// (x + z * gridSizeX), with no header. Carried by run saves of the heightfield mode and by saves made before
/// the granular pile.
class DensityString {
public:
    DensityString() = delete;

    /// The string of `counts`.
    static std::string Encode(std::span<const int> counts);
    /// The `cells` counts of `encoded`. Empty optional (and a warning) for an empty or blank string, text that is
    /// not Base64 or a length that is not exactly one count per cell; the counts themselves are not judged.
    static std::optional<std::vector<int>> Decode(std::string_view encoded, int cells);
};

} // namespace velmora
