#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A packaged text or data document ("Localization/de.json", "Levels/...").
struct TextAsset {
    std::string name; // file name without extension
    std::string text; // the bytes as UTF-8 text
    std::vector<std::uint8_t> Bytes() const { return {text.begin(), text.end()}; }
};

} // namespace engine
