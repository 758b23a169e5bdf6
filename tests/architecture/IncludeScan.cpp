/*
 * Walks a source tree and lists the include directives of its files by matching text, without
 * running a preprocessor. ScanSources hands each line of a source file to ParseInclude, which
 * peels blanks, '#' and the keyword off the front; the scanner then fills in the line number,
 * which the parser leaves at 0. Conditionals are not evaluated, so a directive in an inactive #if
 * branch is listed too.
 */
#include "architecture/IncludeScan.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace velmora::test {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::array<std::string_view, 4> SourceExtensions = {".h", ".hpp", ".cpp", ".inl"};

std::string_view SkipBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    // substr throws when its start is npos, so text without a non-blank character becomes an empty
    // view here.
    return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

bool IsSource(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return std::find(SourceExtensions.begin(), SourceExtensions.end(), extension) != SourceExtensions.end();
}

} // namespace

std::optional<IncludeDirective> ParseInclude(std::string_view line) {
    std::string_view rest = SkipBlanks(line);
    if (!rest.starts_with('#')) {
        return std::nullopt;
    }
    rest = SkipBlanks(rest.substr(1));
    constexpr std::string_view Keyword = "include";
    // "include_next" passes this check too; its leftover "_next" then fails the test for an
    // opening mark.
    if (!rest.starts_with(Keyword)) {
        return std::nullopt;
    }
    rest = SkipBlanks(rest.substr(Keyword.size()));
    if (rest.empty() || (rest.front() != '"' && rest.front() != '<')) {
        return std::nullopt;
    }
    const bool angled = rest.front() == '<';
    const std::size_t close = rest.find(angled ? '>' : '"', 1);
    // The search starts at 1 to skip the opening mark: `"a.h"` closes at 4 and yields 3
    // characters, while `""` closes at 1 and is refused.
    if (close == std::string_view::npos || close == 1) {
        return std::nullopt;
    }
    return IncludeDirective{std::string(rest.substr(1, close - 1)), angled, 0};
}

std::vector<ScannedSource> ScanSources(const std::filesystem::path& root) {
    std::vector<ScannedSource> sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) {
            continue;
        }
        ScannedSource source{entry.path().lexically_relative(root).generic_string(), {}};
        std::ifstream in(entry.path());
        std::string text;
        for (std::size_t number = 1; std::getline(in, text); ++number) {
            if (std::optional<IncludeDirective> directive = ParseInclude(text)) {
                directive->line = number;
                source.includes.push_back(std::move(*directive));
            }
        }
        sources.push_back(std::move(source));
    }
    // Directory iteration has no specified order, so sorting keeps the result the same from run to
    // run.
    std::sort(sources.begin(), sources.end(),
              [](const ScannedSource& a, const ScannedSource& b) { return a.path < b.path; });
    return sources;
}

} // namespace velmora::test
