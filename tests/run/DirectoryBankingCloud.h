#pragma once

#include "run/IBankingCloud.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {

/// A cloud store kept in a folder of the test's own, one file per cloud file, so the banking merge can be tested
/// end to end. It keeps the store's rules: reads of missing, empty or over-4-MiB files give nothing, and writes fail
/// while it is disabled or past its quota. It counts reads and writes.
class DirectoryBankingCloud final : public IBankingCloud {
public:
    explicit DirectoryBankingCloud(std::filesystem::path folder, std::size_t quotaBytes = 64u * 1024 * 1024);

    bool Enabled() const override { return _enabled; }
    std::vector<std::string> Files() const override;
    std::optional<std::string> Read(std::string_view name) const override;
    bool Write(std::string_view name, std::string_view contents) override;

    void SetEnabled(bool enabled) { _enabled = enabled; }
    /// Writes a file behind the sync's back (another device's upload).
    void Put(std::string_view name, std::string_view contents);
    std::optional<std::string> Peek(std::string_view name) const;
    int Reads() const { return _reads; }
    int Writes() const { return _writes; }

private:
    std::size_t UsedBytes() const;

    std::filesystem::path _folder;
    std::size_t _quotaBytes;
    bool _enabled = true;
    mutable int _reads = 0;
    int _writes = 0;
};

} // namespace velmora::test
