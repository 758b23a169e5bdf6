#pragma once

#include "engine/math/Vector.h"

#include <cstdint>

namespace engine {

/// A colour with red, green, blue and alpha as floats, normally 0 to 1 (values above 1 are allowed for
/// bright lights). Unless said otherwise a Color is in gamma (sRGB) space, as colour pickers show it.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static const Color White;
    static const Color Black;
    static const Color Red;
    static const Color Green;
    static const Color Blue;
    static const Color Yellow;
    static const Color Cyan;
    static const Color Magenta;
    static const Color Gray;
    /// Fully transparent black.
    static const Color Clear;

    /// Component-wise a + (b - a) * t with `t` clamped to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    static Color LerpUnclamped(const Color& from, const Color& to, float t);

    /// The sRGB transfer curve for one channel: gamma-space value to linear light, and back.
    static float GammaToLinear(float value);
    static float LinearToGamma(float value);
    /// This gamma-space colour in linear space (alpha unchanged).
    Color Linear() const;
    /// This linear-space colour in gamma space (alpha unchanged).
    Color Gamma() const;

    /// Opaque colour from hue, saturation and value, each 0 to 1 (hue wraps: 0 and 1 are red).
    static Color HSVToRGB(float h, float s, float v);
    /// Hue (0 to 1, 0 for greys), saturation and value (the largest channel) of `rgb`; alpha is ignored.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);

    /// Largest of r, g and b.
    float MaxColorComponent() const;
    Vector4 ToVector4() const { return {r, g, b, a}; }

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

/// Component-wise arithmetic, alpha included.
Color operator+(const Color& a, const Color& b);
Color operator-(const Color& a, const Color& b);
Color operator*(const Color& a, const Color& b);
Color operator*(const Color& c, float k);
Color operator*(float k, const Color& c);
Color operator/(const Color& c, float k);

/// A colour with 8-bit channels (0 to 255), as textures and screenshots store it.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    /// Each channel clamped to [0, 1], scaled by 255 and rounded half to even.
    static Color32 FromColor(const Color& c);
    /// Each channel divided by 255.
    Color ToColor() const;

    friend bool operator==(const Color32&, const Color32&) = default;
};

} // namespace engine
