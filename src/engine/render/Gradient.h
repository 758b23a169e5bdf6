#pragma once

#include "engine/math/Color.h"

#include <vector>

namespace engine {

struct GradientColorKey {
    Color color = Color::White;
    /// 0..1 along the gradient.
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

/// Colour and alpha along 0..1, each blended straight between its keys and flat beyond the outer ones (colours of
/// lines, trails and particles over their lifetime). Without keys a channel set reads as white, opaque.
class Gradient {
public:
    Gradient() = default;
    /// Keys in any order; they are kept sorted by time.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    /// A gradient from one colour (with its alpha) to another.
    static Gradient Between(const Color& start, const Color& end);

    Color Evaluate(float time) const;
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

} // namespace engine
