#include "run/SaveFileText.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"

#include <system_error>

namespace velmora {

std::optional<std::string> SaveFileText::Read(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MaximumBytes) {
        engine::Log::Warning("Save file is too large to read: " + path.string());
        return std::nullopt;
    }
    return engine::File::ReadAllText(path);
}

std::optional<std::filesystem::path> SaveFileText::KeepAside(const std::filesystem::path& path, std::string_view what,
                                                             std::string_view problem) {
    const std::string unreadable =
        std::string(what) + " could not be read from " + path.string() + " (" + std::string(problem) + ")";
    const std::optional<std::filesystem::path> aside = engine::File::KeepAside(path);
    if (!aside) {
        engine::Log::Warning(unreadable + "; the file could not be moved aside and is left as it is.");
        return std::nullopt;
    }
    engine::Log::Warning(unreadable + "; the file was kept as " + aside->string() + ".");
    return aside;
}

std::filesystem::path SaveFileText::WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

} // namespace velmora
