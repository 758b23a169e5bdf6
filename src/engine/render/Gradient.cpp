#include "engine/render/Gradient.h"

#include "engine/render/KeyInterpolation.h"

#include <algorithm>

namespace engine {
namespace {

template <class Key> void SortByTime(std::vector<Key>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys)
    : _colorKeys(std::move(colorKeys)), _alphaKeys(std::move(alphaKeys)) {
    SortByTime(_colorKeys);
    SortByTime(_alphaKeys);
}

Gradient Gradient::Between(const Color& start, const Color& end) {
    return Gradient({{start, 0.0f}, {end, 1.0f}}, {{start.a, 0.0f}, {end.a, 1.0f}});
}

Color Gradient::Evaluate(float time) const {
    const Vector3 rgb = SampleKeys(_colorKeys, time, Vector3{1.0f}, [](const GradientColorKey& key) {
        return Vector3{key.color.r, key.color.g, key.color.b};
    });
    const float alpha = SampleKeys(_alphaKeys, time, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
    return Color{rgb.x, rgb.y, rgb.z, alpha};
}

} // namespace engine
