#include "engine/io/File.h"

#include "engine/core/Log.h"
#include "engine/io/InvariantFormat.h"
#include "engine/io/PosixFile.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace engine::File {
namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

template <class Buffer> std::optional<Buffer> ReadAll(const std::filesystem::path& path) {
    PosixFile::Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        Log::Warning(PosixFile::Describe("Cannot open for reading", path));
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        Log::Warning(PosixFile::Describe("Cannot read", path));
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        Log::Warning("Cannot read '" + path.string() + "': it is not a regular file");
        return std::nullopt;
    }
    Buffer buffer;
    // The size is only a hint: the file may grow or shrink while it is read.
    buffer.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == buffer.size()) {
            buffer.resize(buffer.size() * 2);
        }
        const ssize_t count = ::read(file.Get(), buffer.data() + filled, buffer.size() - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            Log::Warning(PosixFile::Describe("Cannot read", path));
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    buffer.resize(filled);
    return buffer;
}

} // namespace

std::optional<std::string> ReadAllText(const std::filesystem::path& path) {
    std::optional<std::string> text = ReadAll<std::string>(path);
    if (text && text->starts_with(Utf8ByteOrderMark)) {
        text->erase(0, Utf8ByteOrderMark.size());
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::filesystem::path& path) {
    return ReadAll<std::vector<std::uint8_t>>(path);
}

bool WriteAllText(const std::filesystem::path& path, std::string_view text) {
    return PosixFile::WriteFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), false);
}

bool WriteAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return PosixFile::WriteFile(path, bytes.data(), bytes.size(), false);
}

bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(path, ignored);
}

bool Delete(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) {
        return true;
    }
    Log::Warning(PosixFile::Describe("Cannot delete", path));
    return false;
}

bool Copy(const std::filesystem::path& source, const std::filesystem::path& destination) {
    if (!PosixFile::CreateParentFolders(destination)) {
        return false;
    }
    std::error_code error;
    std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        Log::Warning("Cannot copy '" + source.string() + "' to '" + destination.string() + "': " + error.message());
        return false;
    }
    return true;
}

bool Move(const std::filesystem::path& source, const std::filesystem::path& destination) {
    if (!PosixFile::CreateParentFolders(destination)) {
        return false;
    }
    if (std::rename(source.c_str(), destination.c_str()) == 0) {
        return true;
    }
    if (const int error = errno; error != EXDEV) {
        Log::Warning("Cannot move '" + source.string() + "' to '" + destination.string() +
                     "': " + std::system_category().message(error));
        return false;
    }
    return Copy(source, destination) && Delete(source);
}

std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file) {
    const std::string stamp = Invariant::Format("{0:yyyy-MM-dd_HH-mm-ss-fff}", std::chrono::system_clock::now());
    const auto named = [&file](const std::string& suffix) {
        std::filesystem::path aside = file;
        aside += ".unreadable-" + suffix;
        return aside;
    };
    std::filesystem::path aside = named(stamp);
    for (int attempt = 2; Exists(aside); ++attempt) {
        aside = named(stamp + "-" + Invariant::ToString(attempt));
    }
    if (!Move(file, aside)) {
        return std::nullopt;
    }
    return aside;
}

} // namespace engine::File
