#pragma once

#include <string_view>

namespace velmora {

/// Where achievements are delivered: the Steam user stats.
class IAchievementStore {
public:
    virtual ~IAchievementStore() = default;

    /// False when the query failed; else `achieved` tells whether the achievement is set.
    virtual bool Get(std::string_view apiName, bool& achieved) = 0;
    virtual bool Set(std::string_view apiName) = 0;
    /// Sends the stats; false when the request could not be sent.
    virtual bool Store() = 0;
};

} // namespace velmora
