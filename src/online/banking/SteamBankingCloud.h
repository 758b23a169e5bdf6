#pragma once

#include "online/client/ISteamClient.h"

#include "run/IBankingCloud.h"

namespace velmora {

/// The banking history's cloud store over Steam remote storage: whole files of at most 4 MiB, written only when the
/// quota leaves room. Holds no state; never throws for a missing file.
class SteamBankingCloud final : public IBankingCloud {
public:
    /// Largest file read, bytes.
    static constexpr std::int32_t MaximumFileBytes = 4194304;

    explicit SteamBankingCloud(ISteamClient& client) : _client(client) {}

    /// Cloud on for the account and the application, and a quota above 0 bytes.
    bool Enabled() const override;
    std::vector<std::string> Files() const override;
    /// The file's UTF-8 text; none for a size outside 1..4 MiB or a short read.
    std::optional<std::string> Read(std::string_view name) const override;
    /// Writes when enabled and the free quota plus the file's present size hold the new contents.
    bool Write(std::string_view name, std::string_view contents) override;

private:
    ISteamClient& _client;
};

} // namespace velmora
