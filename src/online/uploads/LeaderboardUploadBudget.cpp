#include "online/uploads/LeaderboardUploadBudget.h"

#include "engine/io/InvariantFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velmora {

LeaderboardUploadBudget::LeaderboardUploadBudget(std::string_view saved, Clock clock, SaveCallback save)
    : _clock(std::move(clock)), _save(std::move(save)) {
    const double now = _clock();
    while (!saved.empty()) {
        const std::size_t split = saved.find(';');
        const std::string_view piece = saved.substr(0, split);
        saved = split == std::string_view::npos ? std::string_view{} : saved.substr(split + 1);
        double time = 0.0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), time);
        if (piece.empty() || error != std::errc{} || end != piece.data() + piece.size() || !std::isfinite(time) ||
            time < 0.0) {
            continue;
        }
        _attempts.push_back(std::min(time, now));
    }
    std::sort(_attempts.begin(), _attempts.end());
    if (_attempts.size() > Limit) {
        _attempts.erase(_attempts.begin(), _attempts.end() - static_cast<std::ptrdiff_t>(Limit));
    }
    Trim(now);
}

void LeaderboardUploadBudget::Trim(double now) {
    for (std::size_t i = _attempts.size(); i-- > 0;) {
        _attempts[i] = std::min(_attempts[i], now);
        if (now - _attempts[i] >= WindowSeconds) {
            _attempts.erase(_attempts.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

double LeaderboardUploadBudget::WaitSeconds() {
    const double now = _clock();
    Trim(now);
    if (_attempts.size() < Limit) {
        return 0.0;
    }
    return std::max(0.0, _attempts.front() + WindowSeconds - now);
}

bool LeaderboardUploadBudget::TrySpend() {
    if (WaitSeconds() > 0.0) {
        return false;
    }
    _attempts.push_back(_clock());
    if (_save) {
        _save(Text());
    }
    return true;
}

std::string LeaderboardUploadBudget::Text() const {
    std::string text;
    for (double time : _attempts) {
        if (!text.empty()) {
            text += ';';
        }
        text += engine::Invariant::ToString(time);
    }
    return text;
}

} // namespace velmora
