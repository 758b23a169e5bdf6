/*
 * Finds where coins can lie in each pile column by casting rays at the static colliders of the
 * scene. The colliders are gathered once; then, column by column, each collider adds its solid
 * stretches to a shared list, and the gaps between the merged stretches become the column's air
 * spaces. The finished arrays go to the geometry's constructor, which validates them. Casts run in
 * world space, while heights are compared and stored in the pile's local frame. The span, floor
 * and ceiling lists are scratch members reused between calls, so one sampler handles one column at
 * a time.
 */
#include "coins/PileSupportSampler.h"

#include "coins/GranularCoinPile.h"
#include "coins/IPileSupportExempt.h"
#include "coins/PileGrid.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

constexpr int MaximumCastsPerPass = 128;
// Surfaces at least this much facing up are floors; this much facing down, ceilings.
constexpr float FloorFacing = 0.7f;
constexpr float CeilingFacing = -0.35f;
// Each cast starts this far past the previous hit so that it does not find the same surface again.
constexpr float CastStepPast = 0.002f;
// The ceiling pass starts this far below local height 0 and casts this much further.
constexpr float CeilingStart = 0.01f;
constexpr float CeilingExtra = 0.02f;
// A mesh floor with nothing below it (one-sided) is taken as this thick; gaps this small hold no coins.
constexpr float ThinFloor = 0.02f;
constexpr float SmallestGap = 0.02f;
constexpr float CeilingBelowFloor = 0.001f;
// The ring of the broad-support test: eight points 0.4 pitch (row distance across rows) round the hit, each tested by
// a short cast from just above the hit's plane; more than three must find a surface parallel to within 0.9.
constexpr float RingReach = 0.4f;
constexpr float RingLift = 0.025f;
constexpr float RingCast = 0.05f;
constexpr float RingParallel = 0.9f;
constexpr int RingNeeded = 4;

bool IsExemptOrPile(const engine::GameObject& object) {
    return object.GetComponentInParent<IPileSupportExempt>() != nullptr ||
           object.GetComponentInParent<GranularCoinPile>() != nullptr;
}

bool IsMesh(const engine::Collider& collider) {
    return collider.Kind() == engine::ColliderKind::TriangleMesh || collider.Kind() == engine::ColliderKind::ConvexMesh;
}

} // namespace

// The shift binds tighter than the mask, so an object on layer 3 is accepted only if bit 3 of
// `layers` is set.
bool PileSupportSampler::IsStaticSupport(const engine::Collider& collider, std::uint32_t layers) {
    const engine::GameObject& object = collider.GetGameObject();
    return collider.Enabled() && !collider.IsTrigger() && collider.AttachedRigidbody() == nullptr &&
           collider.Kind() != engine::ColliderKind::Character && (layers >> object.Layer() & 1u) != 0 &&
           !IsExemptOrPile(object);
}

// `_height` is the local height of the stock spread evenly: 1,000 coins of rise 0.1 on a 10 x 10
// grid are 10 per column, so 1.0. `_castLength` is that height in world units, 2.0 under a
// vertical scale of 2; it reads `_height`, which must stay declared before it.
PileSupportSampler::PileSupportSampler(const engine::Transform& pile, const GranularCoinPileSettings& settings)
    : _pile(pile), _settings(settings), _up(engine::Vec3::Normalize(pile.Up())),
      _height(settings.coinRise * static_cast<float>(settings.initialCoins) /
              static_cast<float>(settings.gridSize * settings.gridSize)),
      _castLength(_height * pile.LossyScale().y) {
    const float rowPitch = PileGrid::RowPitch(settings.pitch);
    for (std::size_t k = 0; k < _ring.size(); ++k) {
        const float angle = static_cast<float>(k) * engine::Mathf::PI * 0.25f;
        _ring[k] = pile.TransformVector(
            {std::cos(angle) * settings.pitch * RingReach, 0.0f, std::sin(angle) * rowPitch * RingReach});
    }
}

PileSupportSampler::Result PileSupportSampler::Sample(const engine::GameObject& pile,
                                                      const GranularCoinPileSettings& settings) {
    engine::Physics::SyncTransforms();
    std::vector<engine::Collider*> colliders;
    for (engine::GameObject* root : pile.GetScene().RootGameObjects()) {
        for (engine::Collider* collider : root->GetComponentsInChildren<engine::Collider>()) {
            if (IsStaticSupport(*collider, settings.staticGeometryLayers)) {
                colliders.push_back(collider);
            }
        }
    }

    PileSupportSampler sampler(pile.GetTransform(), settings);
    const int columns = settings.gridSize * settings.gridSize;
    std::vector<int> starts;
    std::vector<float> bases;
    std::vector<float> ceilings;
    starts.reserve(static_cast<std::size_t>(columns) + 1);
    bases.reserve(static_cast<std::size_t>(columns));
    ceilings.reserve(static_cast<std::size_t>(columns));
    for (int column = 0; column < columns; ++column) {
        starts.push_back(static_cast<int>(bases.size()));
        sampler.SampleColumn(column, colliders, bases, ceilings);
    }
    // The closing entry is the layer count, so the last column's range can be read like the
    // others, from its start to the next one.
    starts.push_back(static_cast<int>(bases.size()));

    Result result{PileSupportGeometry(starts, bases, ceilings), {}};
    result.staticColliders.assign(colliders.begin(), colliders.end());
    return result;
}

void PileSupportSampler::SampleColumn(int column, std::vector<engine::Collider*>& colliders, std::vector<float>& bases,
                                      std::vector<float>& ceilings) {
    const int size = _settings.gridSize;
    const engine::Vector3 centre = PileGrid::Center(column % size, column / size, size, _settings.pitch);
    _spans.clear();
    for (engine::Collider* collider : colliders) {
        SampleCollider(*collider, centre);
    }
    // Ordered by base, overlapping solids merge in one upward sweep, with `level` the highest top
    // so far. Spans 0 to 0.5, 0.3 to 1 and 2 to 2.5 raise it to 0.5 and 1, leave an air space from
    // 1 to 2, then raise it to 2.5.
    std::sort(_spans.begin(), _spans.end(), [](const Span& a, const Span& b) { return a.base < b.base; });
    float level = 0.0f;
    for (const Span& span : _spans) {
        if (span.base > level + SmallestGap) {
            bases.push_back(level);
            ceilings.push_back(span.base);
        }
        level = std::max(level, span.top);
    }
    // Added unconditionally, so a column with no solid still gets one open air space from 0, and
    // the last ceiling is infinite as the geometry requires.
    bases.push_back(level);
    ceilings.push_back(std::numeric_limits<float>::infinity());
}

void PileSupportSampler::SampleCollider(engine::Collider& collider, const engine::Vector3& centre) {
    const engine::Vector3 down = -_up;
    engine::Vector3 origin = _pile.TransformPoint({centre.x, _height, centre.z});
    float entry = 0.0f;
    // Skips the casts when the column's line misses the collider's box or first meets it below the
    // reach of the down pass.
    if (!collider.WorldBounds().IntersectRay(engine::Ray(origin, down), entry) || entry > _castLength) {
        return;
    }

    _floors.clear();
    engine::RaycastHit hit;
    // Collects floors from the top down, restarting just below each hit. The cast length is not
    // shortened as the origin sinks, so hits can lie below the pile; the height test ends the pass
    // there. The cap bounds the loop for colliders with very many surfaces.
    for (int cast = 0; cast < MaximumCastsPerPass && collider.Raycast(engine::Ray(origin, down), _castLength, hit);
         ++cast) {
        const float height = LocalHeight(hit.point);
        if (height <= 0.0f) {
            break;
        }
        if (glm::dot(hit.normal, _up) >= FloorFacing && HasBroadSupport(collider, hit)) {
            _floors.push_back(height);
        }
        origin = hit.point - _up * CastStepPast;
    }
    // A solid without a usable floor takes no room from the column, even if it has an underside.
    if (_floors.empty()) {
        return;
    }

    _ceilings.clear();
    // Starting below 0 lets an underside lying exactly at the pile's floor be hit; hits slightly
    // under 0 are clamped to it.
    origin = _pile.TransformPoint({centre.x, -CeilingStart, centre.z});
    for (int cast = 0;
         cast < MaximumCastsPerPass && collider.Raycast(engine::Ray(origin, _up), _castLength + CeilingExtra, hit);
         ++cast) {
        const float height = LocalHeight(hit.point);
        if (height > _height) {
            break;
        }
        if (glm::dot(hit.normal, _up) < CeilingFacing) {
            _ceilings.push_back(std::max(height, 0.0f));
        }
        origin = hit.point + _up * CastStepPast;
    }

    for (const float top : _floors) {
        // Without an underside a mesh is a one-sided sheet; any other solid reaches down to the pile's floor.
        float base = _ceilings.empty() && IsMesh(collider) ? std::max(top - ThinFloor, 0.0f) : 0.0f;
        // The highest underside below a floor is the bottom of its solid. With undersides at 0.9
        // and 1.9, the floor at 2.0 gives the span 1.9 to 2.0 and the floor at 1.0 gives 0.9 to
        // 1.0, leaving the room between them open.
        for (const float ceiling : _ceilings) {
            if (ceiling < top - CeilingBelowFloor) {
                base = std::max(base, ceiling);
            }
        }
        _spans.push_back({base, top});
    }
}

bool PileSupportSampler::HasBroadSupport(engine::Collider& collider, const engine::RaycastHit& hit) const {
    const engine::Vector3 down = engine::Vec3::Normalize(-_up);
    // Used as a divisor below, so call this only for hits that passed the floor-facing test, which
    // keeps it at 0.7 or more. Moving a ring point down by its offset's share along the normal,
    // divided by this, puts it on the hit's plane: a share of 0.2 with a facing of 0.8 lowers it
    // by 0.25. Slopes are thus judged along their own surface.
    const float facing = glm::dot(_up, hit.normal);
    int supported = 0;
    engine::RaycastHit ringHit;
    for (const engine::Vector3& offset : _ring) {
        // The ring point on the plane of the hit, lifted a little above it.
        const float along = glm::dot(offset, hit.normal) / facing;
        const engine::Vector3 from = hit.point + offset - _up * along + _up * RingLift;
        // From its lifted start the cast reaches as far below the plane as it began above it, so a
        // ring point past an edge or over a deeper step finds nothing.
        if (collider.Raycast(engine::Ray(from, down), RingCast, ringHit) &&
            glm::dot(ringHit.normal, hit.normal) > RingParallel) {
            ++supported;
        }
    }
    return supported >= RingNeeded;
}

// Undoes the pile's position, rotation and scale, so the result can be compared with `_height` but
// not with `_castLength`.
float PileSupportSampler::LocalHeight(const engine::Vector3& world) const {
    return _pile.InverseTransformPoint(world).y;
}

} // namespace velmora
