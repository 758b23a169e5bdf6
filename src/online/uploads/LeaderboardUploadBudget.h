#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// The persisted budget all leaderboard uploads share: at most `Limit` uploads in any `WindowSeconds`. Times are
/// seconds since 1970-01-01 UTC; the text form joins them with ";" in their shortest round-trip decimal text.
class LeaderboardUploadBudget {
public:
    using Clock = std::function<double()>;
    using SaveCallback = std::function<void(const std::string& text)>;

    static constexpr std::size_t Limit = 10;
    static constexpr double WindowSeconds = 610.0;

    /// The budget from its stored text: pieces that are not finite non-negative numbers are dropped, times in the
    /// future are lowered to now, the newest 10 are kept and those at least 610 s old are dropped.
    LeaderboardUploadBudget(std::string_view saved, Clock clock, SaveCallback save);

    /// Seconds until another upload is allowed; 0 when one is allowed now.
    double WaitSeconds();
    /// Spends one upload now and saves the text form; false (and nothing spent) while `WaitSeconds` is above 0.
    bool TrySpend();
    /// The text form.
    std::string Text() const;

private:
    void Trim(double now);

    std::vector<double> _attempts;
    Clock _clock;
    SaveCallback _save;
};

} // namespace velmora
