#include "mine/MineSupport.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"

namespace velmora {

namespace {

constexpr float StartAbove = 3.0f;
constexpr float CastLength = 5.0f;
constexpr float HighestFloorAbove = 1.5f;
constexpr float SteepestNormalY = 0.5f;

} // namespace

bool FindMineSupport(std::span<engine::Collider* const> colliders, const engine::Vector3& point, float& floor,
                     engine::Vector3& normal) {
    floor = -engine::Mathf::Infinity;
    normal = engine::Vec3::Up;
    const engine::Ray ray{point + engine::Vector3{0.0f, StartAbove, 0.0f}, engine::Vec3::Down};
    for (engine::Collider* collider : colliders) {
        if (collider == nullptr || !collider->IsActiveAndEnabled() || collider->IsTrigger()) {
            continue;
        }
        const engine::Bounds box = collider->WorldBounds();
        const engine::Vector3 low = box.Min();
        const engine::Vector3 high = box.Max();
        if (point.x < low.x || point.x > high.x || point.z < low.z || point.z > high.z) {
            continue;
        }
        if (ray.origin.y > low.y && ray.origin.y < high.y) {
            return false;
        }
        engine::RaycastHit hit;
        if (!collider->Raycast(ray, CastLength, hit) || hit.normal.y < SteepestNormalY) {
            continue;
        }
        if (hit.point.y > point.y + HighestFloorAbove) {
            return false;
        }
        if (hit.point.y > floor) {
            floor = hit.point.y;
            normal = hit.normal;
        }
    }
    return floor > -engine::Mathf::Infinity;
}

} // namespace velmora
