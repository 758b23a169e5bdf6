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

std::filesystem::path SaveFileText::WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

} // namespace velmora
