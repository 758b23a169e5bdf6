#pragma once

#include "engine/io/WriteFault.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::PosixFile {

/// An open file descriptor, closed when this goes out of scope. Internal to the io layer.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : _fd(fd) {}
    Descriptor(Descriptor&& other) noexcept : _fd(other._fd) { other._fd = -1; }
    Descriptor& operator=(Descriptor&& other) noexcept;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();

    bool IsOpen() const { return _fd >= 0; }
    int Get() const { return _fd; }
    /// Closes now; false (with errno set) when the kernel reports a deferred write error.
    bool Close();

private:
    int _fd = -1;
};

/// "<what> '<path>': <strerror(errno)>", for warnings.
std::string Describe(std::string_view what, const std::filesystem::path& path);

/// Writes every byte, retrying short writes and interruptions. False with errno set on failure.
bool WriteFully(int fd, const std::uint8_t* data, std::size_t size);

/// Creates the parent folders of `path`; true when they exist afterwards.
bool CreateParentFolders(const std::filesystem::path& path);

/// Writes `size` bytes to `path` (created or truncated), creating parent folders; `flush` also fsyncs the file.
/// Logs a warning and returns false on failure.
bool WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, bool flush);

/// Opens `path` and fsyncs it (a file or a folder). Logs a warning and returns false on failure.
bool Flush(const std::filesystem::path& path);

/// True, with errno set, when a test made `step` fail (`File::InjectWriteFault`); every write checks it just before
/// the system call of that step.
bool Faulted(File::WriteStep step);

} // namespace engine::PosixFile
