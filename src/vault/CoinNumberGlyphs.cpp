#include "vault/CoinNumberFormation.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>

namespace velmora {

namespace {

constexpr float StrokeHalfWidth = 1.05f;

/// The hole of the 0, which the organic stroke field leaves empty.
bool InsideZeroHole(const engine::Vector2& point) {
    const float x = (point.x - 3.0f) / 1.45f;
    const float y = (point.y - 5.4f) / 3.2f;
    return x * x + y * y < 1.0f;
}

std::vector<engine::Vector2> Points(std::initializer_list<engine::Vector2> points) {
    return std::vector<engine::Vector2>(points);
}

std::vector<engine::Vector2> MakePath(char glyph) {
    switch (glyph) {
    case '0': {
        std::vector<engine::Vector2> ellipse;
        for (int k = 0; k <= 40; ++k) {
            const float theta = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / 40.0f;
            ellipse.push_back({3.0f + 2.05f * std::cos(theta), 5.4f + 4.3f * std::sin(theta)});
        }
        return ellipse;
    }
    case '1':
        return Points({{1.3f, 8.7f}, {3.1f, 10.0f}, {3.1f, 0.8f}, {1.2f, 0.8f}, {5.0f, 0.8f}});
    case '2':
        return Points({{0.8f, 8.7f},
                       {1.2f, 9.6f},
                       {2.3f, 10.1f},
                       {3.7f, 10.1f},
                       {4.8f, 9.5f},
                       {5.2f, 8.5f},
                       {4.8f, 7.2f},
                       {0.8f, 0.8f},
                       {5.3f, 0.8f}});
    case '3':
        return Points({{0.9f, 9.7f},
                       {4.8f, 9.7f},
                       {3.1f, 5.6f},
                       {4.8f, 4.7f},
                       {5.1f, 2.8f},
                       {4.5f, 1.2f},
                       {2.8f, 0.7f},
                       {1.0f, 0.9f}});
    case '4':
        return Points({{4.6f, 0.8f}, {4.6f, 10.0f}, {0.8f, 4.0f}, {5.5f, 4.0f}});
    case '5':
        return Points({{5.1f, 9.8f},
                       {1.1f, 9.8f},
                       {1.1f, 5.7f},
                       {4.3f, 5.7f},
                       {5.1f, 4.4f},
                       {5.1f, 2.2f},
                       {4.0f, 1.0f},
                       {1.0f, 0.8f}});
    case '6':
        return Points({{4.9f, 9.8f},
                       {2.5f, 9.8f},
                       {1.0f, 7.8f},
                       {1.0f, 2.1f},
                       {2.2f, 0.8f},
                       {4.1f, 0.8f},
                       {5.1f, 2.2f},
                       {5.1f, 4.6f},
                       {3.8f, 5.6f},
                       {1.2f, 5.2f}});
    case '7':
        return Points({{0.8f, 9.8f}, {5.2f, 9.8f}, {1.7f, 0.8f}});
    case '8':
        return Points({{3.0f, 5.4f},
                       {1.1f, 6.8f},
                       {1.1f, 8.8f},
                       {2.2f, 10.0f},
                       {3.9f, 10.0f},
                       {5.0f, 8.8f},
                       {5.0f, 6.8f},
                       {3.0f, 5.4f},
                       {1.0f, 4.2f},
                       {1.0f, 2.1f},
                       {2.1f, 0.8f},
                       {4.0f, 0.8f},
                       {5.0f, 2.1f},
                       {5.0f, 4.2f},
                       {3.0f, 5.4f}});
    default:
        return Points({{4.9f, 5.4f},
                       {2.1f, 5.4f},
                       {1.0f, 6.7f},
                       {1.0f, 8.6f},
                       {2.2f, 10.0f},
                       {4.0f, 10.0f},
                       {5.1f, 8.5f},
                       {5.1f, 3.6f},
                       {3.6f, 0.9f},
                       {1.4f, 0.8f}});
    }
}

} // namespace

const CoinNumberFormation::Polyline& CoinNumberFormation::Path(char glyph) {
    // Every character without a stroke of its own draws as the 9, so it shares the 9's entry.
    const char key = glyph >= '0' && glyph <= '8' ? glyph : '9';
    static std::map<char, Polyline> paths;
    auto found = paths.find(key);
    if (found == paths.end()) {
        found = paths.emplace(key, MakePath(key)).first;
    }
    return found->second;
}

float CoinNumberFormation::GlyphDistance(char glyph, const engine::Vector2& point) {
    const Polyline& path = Path(glyph);
    float nearest = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const engine::Vector2 from = path[i];
        const engine::Vector2 along = path[i + 1] - from;
        const float lengthSquared = glm::dot(along, along);
        const float t =
            lengthSquared > 0.0f ? std::clamp(glm::dot(point - from, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
        nearest = std::min(nearest, glm::length(point - (from + along * t)));
    }
    return nearest;
}

bool CoinNumberFormation::InGlyph(char glyph, const engine::Vector2& point) {
    return GlyphDistance(glyph, point) <= StrokeHalfWidth;
}

bool CoinNumberFormation::OrganicMask(char glyph, const engine::Vector2& point, float radius) {
    if (glyph == '0' && InsideZeroHole(point)) {
        return false;
    }
    return GlyphDistance(glyph, point) <= radius;
}

void CoinNumberFormation::ValidateNumber(std::string_view value) {
    const bool blank = std::all_of(value.begin(), value.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
    if (value.empty() || blank || value.size() > 16) {
        throw std::invalid_argument("Use 1\u201316 characters: digits with optional full stops.");
    }
    for (const char c : value) {
        if ((c < '0' || c > '9') && c != '.') {
            throw std::invalid_argument("Coin numbers support digits and full stops only.");
        }
    }
    if (std::none_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw std::invalid_argument("The number must contain a digit.");
    }
}

} // namespace velmora
