/*
 * Answers whether the crosshair is on coins and takes coins out of the model. `HasCoinTarget` and
 * `Collect` both aim through `TryTarget`, so they accept the same surfaces. `Collect` passes the
 * hit point on to `ExtractAt`, with the ray's origin as the eye. `ExtractAt` gathers the filled
 * stacks near the point once into the shared `_candidates`, sorts them, and then takes coins in
 * repeated passes over that list.
 */
#include "mine/MineCoinField.h"

#include "mine/MineSurfaceChunk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace velmora {

namespace {

// Least upward part of a support's normal. A unit normal with y = 0.5 belongs to a slope of 60
// degrees, so steeper walls and ceilings give no target.
constexpr float SteepestNormalY = 0.5f;

// Distances are measured to the top of the stack, so a stack's distance changes as its coins go.
engine::Vector3 TopPoint(const MinePileModel& model, int cell) {
    const engine::Vector3 centre = model.Center(cell);
    return {centre.x, model.Height(cell), centre.z};
}

} // namespace

bool MineCoinField::TryTarget(const engine::Ray& ray, float reach, engine::RaycastHit& hit) const {
    if (!engine::Physics::Raycast(ray, reach, hit, engine::Physics::DefaultRaycastLayers,
                                  engine::QueryTriggerInteraction::Ignore)) {
        return false;
    }
    // A heap surface counts at any slope, but only when it belongs to this field.
    if (const auto* chunk = hit.collider->GetGameObject().GetComponent<MineSurfaceChunk>()) {
        return chunk->Field() == this;
    }
    // Loose stacks have no surface of their own, so aiming at them ends on the support below. That
    // hit counts when the support is one of the field's and not too steep.
    return hit.normal.y >= SteepestNormalY && _supports.contains(hit.collider);
}

bool MineCoinField::HasCoinTarget(const engine::Ray& ray, float reach, float radius) const {
    engine::RaycastHit hit;
    if (!_model || !TryTarget(ray, reach, hit)) {
        return false;
    }
    const engine::Vector2Int g = _model->Grid(hit.point);
    // The search goes one ring past the radius because the hit point need not lie at its cell's
    // centre; the distance test then decides. A radius of 0.5 with a pitch of 0.2 gives r = 3, so
    // offsets run from -4 to 4.
    const int r = static_cast<int>(std::ceil(radius / _pitch));
    for (int dy = -(r + 1); dy <= r + 1; ++dy) {
        for (int dx = -(r + 1); dx <= r + 1; ++dx) {
            int cell = -1;
            if (_model->TryCell(g + engine::Vector2Int{dx, dy}, cell) && _model->Count(cell) > 0 &&
                engine::Vec3::SqrMagnitude(TopPoint(*_model, cell) - hit.point) <= radius * radius) {
                return true;
            }
        }
    }
    return false;
}

int MineCoinField::Collect(const engine::Ray& ray, float reach, float radius, int maximum,
                           std::vector<MineCoinPose>& feedback) {
    feedback.clear();
    engine::RaycastHit hit;
    // An unbuilt field returns 0 here and is not built, unlike in a direct call of `ExtractAt`.
    if (maximum <= 0 || !_model || !TryTarget(ray, reach, hit)) {
        return 0;
    }
    return ExtractAt(hit.point, radius, maximum, feedback, ray.origin, reach);
}

int MineCoinField::ExtractAt(const engine::Vector3& point, float radius, int maximum,
                             std::vector<MineCoinPose>& feedback, std::optional<engine::Vector3> eye, float reach) {
    feedback.clear();
    _candidates.clear();
    if (!_model) {
        // A field that cannot build answers no coins; its error is logged, never thrown into the caller's frame.
        try {
            Initialize();
        } catch (const std::exception& error) {
            engine::Log::Error(error.what());
            return 0;
        }
    }
    // Relies on `Initialize` having either thrown or left a model behind.
    MinePileModel& model = *_model;
    const engine::Vector2Int g = model.Grid(point);
    // Raised to at least one cell, so a tiny radius can still reach a neighbouring stack: 0.05
    // with a pitch of 0.2 becomes 0.2.
    radius = std::max(radius, _pitch);
    const int r = static_cast<int>(std::ceil(radius / _pitch));
    for (int dy = -(r + 1); dy <= r + 1; ++dy) {
        for (int dx = -(r + 1); dx <= r + 1; ++dx) {
            int cell = -1;
            if (!model.TryCell(g + engine::Vector2Int{dx, dy}, cell) || model.Count(cell) == 0) {
                continue;
            }
            const float d2 = engine::Vec3::SqrMagnitude(TopPoint(model, cell) - point);
            if (d2 <= radius * radius) {
                _candidates.emplace_back(cell, d2);
            }
        }
    }
    // Equal distances fall back to the cell index, which fixes the order although `std::sort` is
    // not stable.
    std::sort(_candidates.begin(), _candidates.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    // The loop below compares with `maximum` only after taking a coin, so without this test a
    // maximum of 0 would still take one.
    if (maximum <= 0) {
        return 0;
    }

    int taken = 0;
    // Each pass takes at most one coin per stack, which lowers the stacks together. With stacks of
    // 3 and 1 coins in range and a maximum of 10, the passes take 2, 1, 1 and 0 coins, and 4 is
    // returned.
    for (;;) {
        int pass = 0;
        for (const auto& [cell, ignored] : _candidates) {
            const engine::Vector3 top = TopPoint(model, cell);
            // Checked again on every pass, because earlier passes may have emptied the stack or
            // moved its top out of the radius.
            if (model.Count(cell) == 0 || engine::Vec3::SqrMagnitude(top - point) > radius * radius) {
                continue;
            }
            if (eye) {
                const float distance = engine::Vec3::Distance(*eye, top);
                if (distance > reach) {
                    continue;
                }
                engine::RaycastHit blocker;
                // The sight ray stops one cell short so that the surface around the stack itself
                // does not block it. At 1.5 m with a pitch of 0.2 it is 1.3 m long; a top within
                // one cell of the eye needs no ray.
                const float sight = std::max(0.0f, distance - _pitch);
                if (sight > 0.0f && engine::Physics::Raycast(engine::Ray{*eye, top - *eye}, sight, blocker,
                                                             engine::Physics::DefaultRaycastLayers,
                                                             engine::QueryTriggerInteraction::Ignore)) {
                    continue;
                }
            }
            MineCoinPose coin;
            if (!model.ExtractTop(cell, coin)) {
                continue;
            }
            if (static_cast<int>(feedback.size()) < MostFeedback) {
                feedback.push_back(coin);
            }
            ++pass;
            if (++taken >= maximum) {
                return taken;
            }
        }
        // A pass without a coin means no candidate can give more, and it is what ends the loop
        // when `maximum` is never reached.
        if (pass == 0) {
            return taken;
        }
    }
}

} // namespace velmora
