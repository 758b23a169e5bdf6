/*
 * Turns a deposit's shape settings into a signed distance to its edge, and that distance into a
 * stock weight. Points first go through ToLocal, then SignedDistance, whose result is passed on to
 * StartingWeight. A heap is a stretched disc worked out by formula, while the other forms measure
 * against a polygon. Preset outlines and smoothed contours are cached and refilled on demand
 * inside SignedDistance and SamplingBounds, so one deposit must not be queried from several
 * threads at once.
 */
#include "mine/MineCoinDeposit.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

float ClampedNoise(float x, float y) {
    return engine::Mathf::Clamp01(engine::Mathf::PerlinNoise(x, y));
}

// Replaces each corner by two points, at a quarter and three quarters of each edge, so the count
// doubles: the 13 points of the spill preset become 26, then 52 after a second round.
std::vector<engine::Vector2> CutCorners(const std::vector<engine::Vector2>& points) {
    std::vector<engine::Vector2> cut;
    cut.reserve(points.size() * 2);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vector2 a = points[i];
        const engine::Vector2 b = points[(i + 1) % points.size()];
        cut.push_back(a + (b - a) * 0.25f);
        cut.push_back(a + (b - a) * 0.75f);
    }
    return cut;
}

} // namespace

engine::Vector2 MineCoinDeposit::SafeStretch() const {
    return {std::max(stretch.x, 0.1f), std::max(stretch.y, 0.1f)};
}

float MineCoinDeposit::Apron() const {
    if (form == MineDepositForm::Heap) {
        return radius * 0.81f * std::max(stretch.x, stretch.y);
    }
    return std::max(depth * 1.6f, 1.2f);
}

std::vector<engine::Vector2> MineCoinDeposit::Preset(MineDepositForm shape, float size) {
    std::vector<engine::Vector2> points;
    switch (shape) {
    case MineDepositForm::Ridge:
        points = {{-2.0f, -1.5f}, {2.0f, -1.5f}, {2.0f, 1.5f}, {-2.0f, 1.5f}};
        break;
    case MineDepositForm::Carpet:
        points = {{-1.0f, -3.0f}, {1.0f, -3.0f}, {1.0f, 3.0f}, {-1.0f, 3.0f}};
        break;
    case MineDepositForm::Heap:
    case MineDepositForm::Spill:
        points = {{-1.6f, -1.8f}, {-0.2f, -2.5f}, {0.8f, -1.7f}, {0.45f, -0.5f}, {2.0f, -0.2f},
                  {2.3f, 0.8f},   {0.7f, 1.4f},   {0.2f, 2.5f},  {-1.2f, 2.1f},  {-0.6f, 0.5f},
                  {-1.8f, 0.7f},  {-2.3f, -0.2f}, {-1.1f, -0.7f}};
        break;
    }
    const float scale = size * 0.65f;
    for (engine::Vector2& point : points) {
        point *= scale;
    }
    return points;
}

const std::vector<engine::Vector2>& MineCoinDeposit::Outline() {
    if (outline.size() > 2) {
        return outline;
    }
    // The preset depends on form and radius alone, so a change of either refills it at the next
    // call.
    if (_preset.empty() || _presetForm != form || _presetRadius != radius) {
        _preset = Preset(form, radius);
        _presetForm = form;
        _presetRadius = radius;
    }
    return _preset;
}

const std::vector<engine::Vector2>& MineCoinDeposit::Contour() {
    const std::vector<engine::Vector2>& source = Outline();
    if (form != MineDepositForm::Spill) {
        return source;
    }
    // Compares the points themselves, so an outline edited in place is noticed too.
    if (_contour.empty() || _contourSource != source) {
        _contourSource = source;
        _contour = CutCorners(CutCorners(source));
    }
    return _contour;
}

engine::Bounds MineCoinDeposit::SamplingBounds() {
    engine::Bounds box{GetTransform().Position(), engine::Vec3::Zero};
    const engine::Vector2 s = SafeStretch();
    float grow = 0.0f;
    if (form == MineDepositForm::Heap) {
        grow = Apron() + radius * 0.84f * std::max(s.x, s.y);
    } else {
        for (const engine::Vector2& point : Outline()) {
            box.Encapsulate(ToWorld(point * s));
        }
        // The noise moves the edge by about edgeVariation at most, hence that much more room
        // beyond the apron.
        grow = edgeVariation + Apron();
    }
    box.extents.x += grow;
    box.extents.z += grow;
    return box;
}

engine::Vector2 MineCoinDeposit::ToLocal(const engine::Vector3& world) const {
    const engine::Vector3 local =
        engine::Quat::AngleAxis(-heading, engine::Vec3::Up) * (world - GetTransform().Position());
    return {local.x, local.z};
}

engine::Vector3 MineCoinDeposit::ToWorld(const engine::Vector2& local) const {
    return GetTransform().Position() +
           engine::Quat::AngleAxis(heading, engine::Vec3::Up) * engine::Vector3{local.x, 0.0f, local.y};
}

float MineCoinDeposit::SignedDistance(const engine::Vector2& p) {
    const engine::Vector2 s = SafeStretch();
    if (form == MineDepositForm::Heap) {
        // Measured in the unstretched disc and scaled back by the smaller stretch. With radius 2.8
        // and stretch (2, 1) the centre gives 2.352, and the edge lies at x = 4.704 or y = 2.352.
        return std::min(s.x, s.y) * (radius * 0.84f - engine::Vec2::Magnitude({p.x / s.x, p.y / s.y}));
    }
    const std::vector<engine::Vector2>& contour = Contour();
    float nearest = std::numeric_limits<float>::infinity();
    bool inside = false;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const engine::Vector2 a = contour[i] * s;
        const engine::Vector2 b = contour[(i + 1) % contour.size()] * s;
        const engine::Vector2 edge = b - a;
        // The lower limit keeps two coinciding points from dividing by zero; t is then 0 and the
        // distance is taken to a.
        const float t = std::clamp(glm::dot(p - a, edge) / std::max(glm::dot(edge, edge), 0.000001f), 0.0f, 1.0f);
        const engine::Vector2 offset = p - (a + edge * t);
        nearest = std::min(nearest, glm::dot(offset, offset));
        // Counts the edges crossed by a ray towards +x; an odd count means inside. The first test
        // skips level edges, so b.y - a.y is not zero in the division.
        if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    const float distance = inside ? std::sqrt(nearest) : -std::sqrt(nearest);
    const float noise =
        engine::Mathf::PerlinNoise(p.x * 0.8f + static_cast<float>(shapeSeed) * 0.173f, p.y * 0.8f + 71.1f) - 0.5f;
    return distance + noise * edgeVariation * 2.0f;
}

float MineCoinDeposit::StartingWeight(const engine::Vector2& p, float inside) const {
    // Apron points end here: they weigh nothing, yet the field still makes cells of them.
    if (inside <= 0.0f) {
        return 0.0f;
    }
    const float seedOffset = static_cast<float>(shapeSeed) * 0.173f;
    if (form == MineDepositForm::Heap) {
        const engine::Vector2 s = SafeStretch();
        const float n = ClampedNoise(p.x * 0.9f + seedOffset, p.y * 0.9f + 17.3f);
        // The base is 1 at the centre and 0 at the edge. Halfway it gives 0.5 to the power 1.45,
        // about 0.37 of the full height.
        const float h = std::pow(inside / (radius * std::min(s.x, s.y) * 0.84f), 1.45f);
        return weight * (depth * h) * (0.65f + n * (1.35f - 0.65f));
    }
    const float n = ClampedNoise(p.x * 0.32f + seedOffset, p.y * 0.32f + 17.3f);
    const float top = depth * (0.9f + n * (1.1f - 0.9f));
    // The weight rises by 0.48 per metre from the edge until it meets the top. With weight 1 and a
    // top of 1, a point 1 m inside gets 0.48, and the plateau starts about 2.08 m in.
    return weight * std::min(top, inside * 0.48f);
}

} // namespace velmora
