#pragma once

// Engine-internal: straight-line sampling of keys sorted by time (curves and gradients).

#include <algorithm>
#include <vector>

namespace engine {

/// The value at `time` of `keys` (sorted by their `time` member): `read(key)` between the neighbouring keys,
/// flat beyond the outer ones, `fallback` without keys.
template <class Key, class Value, class Read>
Value SampleKeys(const std::vector<Key>& keys, float time, Value fallback, Read read) {
    if (keys.empty()) {
        return fallback;
    }
    if (time <= keys.front().time) {
        return read(keys.front());
    }
    if (time >= keys.back().time) {
        return read(keys.back());
    }
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    const Key& before = *(next - 1);
    const float span = next->time - before.time;
    const float t = span > 0.0f ? (time - before.time) / span : 1.0f;
    return read(before) + (read(*next) - read(before)) * t;
}

} // namespace engine
