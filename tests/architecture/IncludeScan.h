#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

/// One `#include` directive as the preprocessor reads it.
struct IncludeDirective {
    /// The name between the quotes or the angle brackets.
    std::string header;
    /// `<...>`: a system or library header; `"..."`: one of ours, named by its path below src/.
    bool angled = false;
    /// One-based line of the directive.
    std::size_t line = 0;
};

/// A C++ source or header below the source root and the directives it holds.
struct ScannedSource {
    /// The path below the root with '/' separators, e.g. "tools/ToolController.cpp".
    std::string path;
    std::vector<IncludeDirective> includes;
};

/// The directive on `line`, if it is one: blanks may stand before and after the '#'; a line whose first character
/// is not the '#' (a comment, code) holds none.
std::optional<IncludeDirective> ParseInclude(std::string_view line);

/// Every .h, .hpp, .cpp and .inl file below `root`, sorted by path, with its directives.
std::vector<ScannedSource> ScanSources(const std::filesystem::path& root);

} // namespace velmora::test
