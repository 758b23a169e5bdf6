#include "engine/io/PosixFile.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine::PosixFile {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    if (this != &other) {
        Close();
        _fd = other._fd;
        other._fd = -1;
    }
    return *this;
}

Descriptor::~Descriptor() {
    Close();
}

bool Descriptor::Close() {
    if (_fd < 0) {
        return true;
    }
    const int fd = _fd;
    _fd = -1;
    // Linux always releases the descriptor, even when close reports EINTR, so it is never retried.
    return ::close(fd) == 0;
}

std::string Describe(std::string_view what, const std::filesystem::path& path) {
    const int error = errno;
    std::string text(what);
    text += " '";
    text += path.string();
    text += "': ";
    text += std::strerror(error);
    return text;
}

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = Faulted(File::WriteStep::Write) ? -1 : ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CreateParentFolders(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    if (parent.empty()) {
        return true;
    }
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) {
        Log::Warning("Cannot create the folder '" + parent.string() + "': " + error.message());
        return false;
    }
    return true;
}

bool WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, bool flush) {
    if (!CreateParentFolders(path)) {
        return false;
    }
    Descriptor file(
        Faulted(File::WriteStep::Open) ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!file.IsOpen()) {
        Log::Warning(Describe("Cannot open for writing", path));
        return false;
    }
    if (!WriteFully(file.Get(), data, size)) {
        Log::Warning(Describe("Cannot write", path));
        return false;
    }
    if (flush && (Faulted(File::WriteStep::Flush) || ::fsync(file.Get()) != 0)) {
        Log::Warning(Describe("Cannot flush", path));
        return false;
    }
    if (!file.Close()) {
        Log::Warning(Describe("Cannot finish writing", path));
        return false;
    }
    return true;
}

bool Flush(const std::filesystem::path& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        Log::Warning(Describe("Cannot open to flush", path));
        return false;
    }
    // Some file systems cannot flush a folder (EINVAL); there is nothing more to do for them.
    if (Faulted(File::WriteStep::Flush) || (::fsync(file.Get()) != 0 && errno != EINVAL)) {
        Log::Warning(Describe("Cannot flush", path));
        return false;
    }
    return true;
}

} // namespace engine::PosixFile
