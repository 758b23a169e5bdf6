/*
 * Adapts Steam remote storage to whole-file reads and writes, asking the client anew on each call
 * and reporting failure by an empty result or false.
 */
#include "online/banking/SteamBankingCloud.h"

#include <algorithm>

namespace velmora {

bool SteamBankingCloud::Enabled() const {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    // The quota query fills the total, so it has to run before the comparison.
    return _client.CloudEnabledForAccount() && _client.CloudEnabledForApp() && _client.Quota(total, available) &&
           total > 0;
}

std::vector<std::string> SteamBankingCloud::Files() const {
    std::vector<std::string> names;
    const std::int32_t count = _client.FileCount();
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t size = 0;
        names.push_back(_client.FileNameAndSize(i, size));
    }
    return names;
}

std::optional<std::string> SteamBankingCloud::Read(std::string_view name) const {
    const std::int32_t size = _client.FileSize(name);
    if (size < 1 || size > MaximumFileBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A short read is rejected whole, so callers do not receive a truncated file.
    if (_client.FileRead(name, bytes) != size) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

bool SteamBankingCloud::Write(std::string_view name, std::string_view contents) {
    // A negative size would become huge as unsigned, hence the floor of 0. Replacing a file frees
    // its old bytes: with 100 available and 50 stored, 150 bytes fit and 151 do not.
    const std::uint64_t existing = static_cast<std::uint64_t>(std::max(0, _client.FileSize(name)));
    std::uint64_t total = 0;
    std::uint64_t available = 0;
    if (!Enabled() || !_client.Quota(total, available) || available + existing < contents.size()) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
    return _client.FileWrite(name, std::span<const std::uint8_t>(bytes, contents.size()));
}

} // namespace velmora
