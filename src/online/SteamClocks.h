#pragma once

#include <functional>

namespace velmora {

/// The clocks the online services read: real time since start-up and the UTC wall clock, both in seconds. Empty
/// members read the engine's real time and the system clock (in whole milliseconds); tests step their own.
struct SteamClocks {
    std::function<double()> realTime{};
    std::function<double()> utcSeconds{};
};

} // namespace velmora
