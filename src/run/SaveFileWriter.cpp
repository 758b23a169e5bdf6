#include "run/SaveFileWriter.h"

#include "engine/io/File.h"

#include <stdexcept>
#include <system_error>

namespace velmora {

void SaveFileWriter::Write(const std::filesystem::path& savePath, const std::filesystem::path& temp,
                           const std::string& text, const std::filesystem::path& backup,
                           const engine::File::AtomicReplaceObserver& interruption) {
    if (IsFolder(savePath)) {
        throw std::runtime_error("A save destination is a directory: " + savePath.string());
    }
    std::error_code error;
    std::filesystem::create_directories(savePath.parent_path(), error);
    if (error) {
        throw std::runtime_error("the save folder could not be created: " + error.message());
    }
    if (!engine::File::ReplaceWithTextObserved(temp, savePath, backup, text, interruption)) {
        throw std::runtime_error("the new file could not replace " + savePath.string());
    }
}

void SaveFileWriter::Replace(const std::filesystem::path& temp, const std::filesystem::path& target,
                             const std::filesystem::path& backup,
                             const engine::File::AtomicReplaceObserver& interruption) {
    const bool replaced = interruption ? engine::File::AtomicReplaceObserved(temp, target, backup, interruption)
                                       : engine::File::AtomicReplace(temp, target, backup);
    if (!replaced) {
        throw std::runtime_error("the new file could not replace " + target.string());
    }
}

bool SaveFileWriter::IsFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

SaveFileWriter::TemporaryFile::~TemporaryFile() {
    std::error_code ignored;
    std::filesystem::remove(_path, ignored);
}

} // namespace velmora
