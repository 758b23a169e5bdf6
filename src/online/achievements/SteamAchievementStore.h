#pragma once

#include "online/achievements/IAchievementStore.h"
#include "online/client/ISteamClient.h"

namespace velmora {

/// The achievement store over the Steam client's user stats; it holds no state.
class SteamAchievementStore final : public IAchievementStore {
public:
    explicit SteamAchievementStore(ISteamClient& client) : _client(client) {}

    bool Get(std::string_view apiName, bool& achieved) override { return _client.GetAchievement(apiName, achieved); }
    bool Set(std::string_view apiName) override { return _client.SetAchievement(apiName); }
    bool Store() override { return _client.StoreStats(); }

private:
    ISteamClient& _client;
};

} // namespace velmora
