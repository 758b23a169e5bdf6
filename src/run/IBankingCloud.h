#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The cloud store the banking sync reads and writes: named text files per account. The online layer implements it
/// over the Steam cloud; without Steam it is disabled.
class IBankingCloud {
public:
    virtual ~IBankingCloud() = default;

    /// The cloud is on for the account and the application and has a quota.
    virtual bool Enabled() const = 0;
    /// Names of the stored files.
    virtual std::vector<std::string> Files() const = 0;
    /// The file's UTF-8 text; empty when it is missing, empty, larger than 4 MiB or cannot be read in full.
    virtual std::optional<std::string> Read(std::string_view name) const = 0;
    /// Stores `contents` as the file `name`; false when the cloud is off or the quota is too small.
    virtual bool Write(std::string_view name, std::string_view contents) = 0;
};

} // namespace velmora
