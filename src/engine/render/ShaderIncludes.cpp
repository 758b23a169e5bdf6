#include "engine/render/ShaderIncludes.h"

#include "engine/resources/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

constexpr std::string_view Directive = "#include";
constexpr std::string_view IncludeExtension = ".glsli";
// Deeper than any shader needs; a file that includes itself stops here.
constexpr int MaximumDepth = 8;

std::string_view Trimmed(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// A relative path of plain names, ending in the include extension.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos || !path.ends_with(IncludeExtension)) {
        return false;
    }
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string Expand(std::string_view text, const ShaderIncludeReader& read, const std::string& where, int depth,
                   std::string& expanded) {
    std::size_t start = 0;
    int lineNumber = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        const bool last = end == text.size();
        start = end + 1;
        ++lineNumber;
        const std::string_view trimmed = Trimmed(line);
        if (!trimmed.starts_with(Directive)) {
            expanded.append(line);
            if (!last) {
                expanded.push_back('\n');
            }
            continue;
        }
        const auto fail = [&](const std::string& what) {
            return "line " + std::to_string(lineNumber) + where + ": " + what;
        };
        const std::string_view quoted = Trimmed(trimmed.substr(Directive.size()));
        if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
            return fail("expected #include \"Folder/Name.glsli\"");
        }
        const std::string path(quoted.substr(1, quoted.size() - 2));
        if (!SafePath(path)) {
            return fail("\"" + path + "\" is not a relative path of plain names ending in .glsli");
        }
        if (depth >= MaximumDepth) {
            return fail("includes nest deeper than " + std::to_string(MaximumDepth) + " files at \"" + path + "\"");
        }
        const std::optional<std::string> included = read(path);
        if (!included) {
            return fail("cannot include \"" + path + "\": no such file");
        }
        if (std::string error = Expand(*included, read, " of \"" + path + "\"", depth + 1, expanded); !error.empty()) {
            return error;
        }
        if (!last && (included->empty() || included->back() != '\n')) {
            expanded.push_back('\n');
        }
    }
    return {};
}

} // namespace

std::string ExpandShaderIncludes(std::string_view text, const ShaderIncludeReader& read, std::string& expanded) {
    expanded.clear();
    return Expand(text, read, "", 0, expanded);
}

std::optional<std::string> ReadShaderInclude(const std::string& path) {
    for (const std::filesystem::path& root : Resources::RootPaths()) {
        const std::filesystem::path file = root / "Shaders" / path;
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) {
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
    }
    return std::nullopt;
}

} // namespace engine
