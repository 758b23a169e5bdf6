#include "run/DirectoryBankingCloud.h"

#include "engine/io/File.h"

#include <algorithm>

namespace velmora::test {

namespace {

constexpr std::uintmax_t LargestReadableFile = 4u * 1024 * 1024;

} // namespace

DirectoryBankingCloud::DirectoryBankingCloud(std::filesystem::path folder, std::size_t quotaBytes)
    : _folder(std::move(folder)), _quotaBytes(quotaBytes) {
    std::filesystem::create_directories(_folder);
}

std::vector<std::string> DirectoryBankingCloud::Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(_folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> DirectoryBankingCloud::Read(std::string_view name) const {
    ++_reads;
    const std::filesystem::path path = _folder / name;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0 || size > LargestReadableFile) {
        return std::nullopt;
    }
    return engine::File::ReadAllText(path);
}

bool DirectoryBankingCloud::Write(std::string_view name, std::string_view contents) {
    const std::filesystem::path path = _folder / name;
    std::error_code error;
    const std::uintmax_t current = std::filesystem::exists(path) ? std::filesystem::file_size(path, error) : 0;
    if (!_enabled || UsedBytes() - current + contents.size() > _quotaBytes) {
        return false;
    }
    ++_writes;
    return engine::File::WriteAllText(path, contents);
}

void DirectoryBankingCloud::Put(std::string_view name, std::string_view contents) {
    engine::File::WriteAllText(_folder / name, contents);
}

std::optional<std::string> DirectoryBankingCloud::Peek(std::string_view name) const {
    return engine::File::ReadAllText(_folder / name);
}

std::size_t DirectoryBankingCloud::UsedBytes() const {
    std::size_t used = 0;
    for (const auto& entry : std::filesystem::directory_iterator(_folder)) {
        used += static_cast<std::size_t>(entry.file_size());
    }
    return used;
}

} // namespace velmora::test
