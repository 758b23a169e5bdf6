/*
 * Does colour arithmetic in floats and converts between gamma and linear light, HSV and RGB, and
 * float and 8-bit channels. The whole-colour space conversions run the per-channel curves on r, g
 * and b and pass alpha through, while blending and the operators treat alpha like the other
 * channels. No state is kept, and results return by value except for the HSV split, which writes
 * through its reference parameters.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return from + (to - from) * t;
}

float Color::GammaToLinear(float value) {
    // The straight segment also takes negative input, so pow never sees a negative base.
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Color::LinearToGamma(float value) {
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

Color Color::Linear() const {
    return {GammaToLinear(r), GammaToLinear(g), GammaToLinear(b), a};
}

Color Color::Gamma() const {
    return {LinearToGamma(r), LinearToGamma(g), LinearToGamma(b), a};
}

Color Color::HSVToRGB(float h, float s, float v) {
    const float sector = Mathf::Repeat(h, 1.0f) * 6.0f;
    const float chroma = v * s;
    const float low = v - chroma;
    // The channel that is neither largest nor smallest ramps linearly across each sixth of the hue circle.
    const float middle = low + chroma * (1.0f - std::fabs(std::fmod(sector, 2.0f) - 1.0f));
    // Each case places the three levels for one sixth of the circle. With h 0.5, s 1 and v 1 the
    // sector is 3, low is 0 and middle is 1, giving cyan (0, 1, 1).
    switch (static_cast<int>(sector)) {
    case 0:
        return {v, middle, low, 1.0f};
    case 1:
        return {middle, v, low, 1.0f};
    case 2:
        return {low, v, middle, 1.0f};
    case 3:
        return {low, middle, v, 1.0f};
    case 4:
        return {middle, low, v, 1.0f};
    default:
        return {v, low, middle, 1.0f};
    }
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float high = rgb.MaxColorComponent();
    const float low = std::min({rgb.r, rgb.g, rgb.b});
    const float chroma = high - low;
    v = high;
    s = high > 0.0f ? chroma / high : 0.0f;
    // Greys have no hue, and leaving here avoids dividing by a zero chroma below.
    if (chroma <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sixths = 0.0f;
    if (high == rgb.r) {
        sixths = (rgb.g - rgb.b) / chroma;
    } else if (high == rgb.g) {
        sixths = 2.0f + (rgb.b - rgb.r) / chroma;
    } else {
        sixths = 4.0f + (rgb.r - rgb.g) / chroma;
    }
    // Red-dominant colours with more blue than green give negative sixths: magenta yields -1,
    // which wraps to 5/6.
    h = Mathf::Repeat(sixths / 6.0f, 1.0f);
}

float Color::MaxColorComponent() const {
    return std::max({r, g, b});
}

Color operator+(const Color& a, const Color& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color operator-(const Color& a, const Color& b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color operator*(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color operator*(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}
Color operator*(float k, const Color& c) {
    return c * k;
}
Color operator/(const Color& c, float k) {
    return {c.r / k, c.g / k, c.b / k, c.a / k};
}

Color32 Color32::FromColor(const Color& c) {
    const auto channel = [](float value) {
        // Clamping first keeps the cast within 0 to 255; 0.5 scales to 127.5 and is stored as 128.
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(value) * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

Color Color32::ToColor() const {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

} // namespace engine
