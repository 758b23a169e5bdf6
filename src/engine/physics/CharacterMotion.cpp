#include "engine/physics/CharacterMotion.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeQueries.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {
namespace {

constexpr int SlideIterations = 4;
constexpr int DepenetrationIterations = 4;
/// Moves shorter than this (metres) are not made.
constexpr float MinimumMove = 1e-5f;
/// Overlaps shallower than this (metres) are left alone: the sweeps treat them as touching.
constexpr float PenetrationSlop = 1e-4f;
/// The surface probe starts this far above a contact and this far beyond it, away from the capsule's axis.
constexpr float ProbeLift = 0.05f;
constexpr float ProbeNudge = 0.01f;
/// Below this cosine between a move and a surface's normal, the approach counts as grazing.
constexpr float MinimumFacing = 0.1f;

/// Keeps the deepest contact of a capsule, with its normal pointing out of the other shape.
struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    explicit DeepestContact(const btCollisionObject& capsule) : capsule(capsule) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < depth) {
            depth = point.getDistance();
            // Bullet's normal points from B towards A.
            normal = a->getCollisionObject() == &capsule ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0.0f;
    }
    const btCollisionObject& capsule;
    float depth = 0.0f;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

float HorizontalDistance(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2{a.x - b.x, a.z - b.z});
}

} // namespace

CharacterMotion::CharacterMotion(PhysicsWorld& world, CharacterController& character)
    : _world(world), _character(character) {}

bool CharacterMotion::Blocks(const Collider& other) const {
    return &other != &_character && other.IsInPhysicsScene() && !other.IsTrigger() &&
           _world.LayersCollide(_character.GetGameObject().Layer(), other.GetGameObject().Layer());
}

bool CharacterMotion::Walkable(const Vector3& normal) const {
    return normal.y >= std::cos(_character.SlopeLimit() * Mathf::Deg2Rad) - 1e-4f;
}

std::optional<RaycastHit> CharacterMotion::Sweep(const Vector3& center, const Vector3& direction,
                                                 float distance) const {
    const ColliderState& state = PhysicsWorld::StateOf(_character);
    const auto& capsule = static_cast<const btConvexShape&>(*state.primitive);
    const btTransform from(btQuaternion::getIdentity(), ToBullet(center));
    const btVector3 extent(state.radius, state.halfSegment + state.radius, state.radius);
    std::optional<RaycastHit> nearest;
    _world.ForEachColliderAlong(from.getOrigin(), from.getOrigin() + ToBullet(direction * distance), -extent, extent,
                                [&](Collider& other) {
                                    if (!Blocks(other)) {
                                        return;
                                    }
                                    auto hit = SweepCollider(other, capsule, from, direction, distance);
                                    if (hit && (!nearest || hit->distance < nearest->distance)) {
                                        nearest = hit;
                                    }
                                });
    return nearest;
}

std::optional<RaycastHit> CharacterMotion::Travel(Vector3& center, const Vector3& direction, float distance,
                                                  float& travelled) const {
    // The skin is a gap measured along the surface normal, so a slanted approach stops further back; the sweep
    // looks far enough ahead to see surfaces a slope's skin away.
    const float skin = _character.SkinWidth();
    std::optional<RaycastHit> contact = Sweep(center, direction, distance + 2.0f * skin);
    float backOff = 0.0f;
    if (contact) {
        backOff = skin / std::max(-glm::dot(direction, contact->normal), MinimumFacing);
        if (contact->distance - backOff > distance) {
            contact.reset();
        }
    }
    travelled = contact ? std::clamp(contact->distance - backOff, 0.0f, distance) : distance;
    center += direction * travelled;
    return contact;
}

Vector3 CharacterMotion::Depenetrate(Vector3 center) const {
    const ColliderState& state = PhysicsWorld::StateOf(_character);
    btCollisionObject capsule;
    capsule.setCollisionShape(state.primitive.get());
    const btVector3 extent(state.radius, state.halfSegment + state.radius, state.radius);
    for (int iteration = 0; iteration < DepenetrationIterations; ++iteration) {
        const btVector3 middle = ToBullet(center);
        capsule.setWorldTransform(btTransform(btQuaternion::getIdentity(), middle));
        float deepest = -PenetrationSlop;
        btVector3 push(0.0f, 0.0f, 0.0f);
        _world.ForEachColliderInBox(middle - extent, middle + extent, [&](Collider& other) {
            if (!Blocks(other)) {
                return;
            }
            const ColliderState& otherState = PhysicsWorld::StateOf(other);
            btCollisionObject placed;
            placed.setCollisionShape(otherState.shape);
            placed.setWorldTransform(WorldPose(otherState));
            DeepestContact contact(capsule);
            _world.Dynamics().contactPairTest(&capsule, &placed, contact);
            if (contact.depth < deepest) {
                deepest = contact.depth;
                push = contact.normal;
            }
        });
        if (deepest >= -PenetrationSlop) {
            break;
        }
        center += FromBullet(push) * (-deepest);
    }
    return center;
}

Vector3 CharacterMotion::SurfaceNormal(const RaycastHit& contact, const Vector3& center) const {
    const Vector3 outward = Vec3::Normalize(Vector3{contact.point.x - center.x, 0.0f, contact.point.z - center.z});
    const Vector3 origin = contact.point + outward * ProbeNudge + Vec3::Up * ProbeLift;
    if (auto probe = RaycastCollider(*contact.collider, origin, Vec3::Down, 2.0f * ProbeLift)) {
        return probe->normal;
    }
    return contact.normal;
}

CharacterMotion::Attempt CharacterMotion::Try(const Vector3& center, const Vector3& motion, float step,
                                              float descent) const {
    Attempt attempt;
    attempt.center = center;
    const float up = std::max(motion.y, 0.0f);
    const float down = std::max(-motion.y, 0.0f);
    float lifted = 0.0f;
    float travelled = 0.0f;
    if (up + step > MinimumMove) {
        const auto ceiling = Travel(attempt.center, Vec3::Up, up + step, travelled);
        if (ceiling && up > 0.0f) {
            attempt.flags |= CollisionFlags::Above;
        }
        lifted = std::clamp(travelled - up, 0.0f, step);
    }
    // Sideways every contact is a wall: slopes and ledges are climbed by the step, never by sliding up them.
    Vector3 side{motion.x, 0.0f, motion.z};
    for (int iteration = 0; iteration < SlideIterations; ++iteration) {
        const float length = glm::length(side);
        if (length < MinimumMove) {
            break;
        }
        const Vector3 direction = side / length;
        const auto wall = Travel(attempt.center, direction, length, travelled);
        if (!wall) {
            break;
        }
        attempt.flags |= CollisionFlags::Sides;
        const Vector3 left = direction * (length - travelled);
        attempt.blockedSideways = attempt.blockedSideways || length - travelled > MinimumMove;
        Vector3 across{wall->normal.x, 0.0f, wall->normal.z};
        if (glm::length(across) < 1e-4f) {
            break;
        }
        across = glm::normalize(across);
        const float into = glm::dot(left, across);
        side = into < 0.0f ? left - across * into : left;
    }
    const float drop = down + lifted;
    if (drop > MinimumMove) {
        attempt.ground = Travel(attempt.center, Vec3::Down, drop, travelled);
        if (attempt.ground) {
            attempt.flags |= CollisionFlags::Below;
        }
    }
    if (!attempt.ground && descent > MinimumMove) {
        // Ground falling away under a walking capsule is followed down by up to the step offset, as a step is
        // climbed; a deeper drop, or ground too steep to stand on, is left to fall.
        Vector3 lowered = attempt.center;
        auto ground = Travel(lowered, Vec3::Down, descent, travelled);
        if (ground && Walkable(SurfaceNormal(*ground, lowered))) {
            attempt.center = lowered;
            attempt.ground = ground;
            attempt.flags |= CollisionFlags::Below;
        }
    }
    return attempt;
}

CharacterMoveResult CharacterMotion::Move(const Vector3& center, const Vector3& motion, bool grounded) const {
    const Vector3 start = Depenetrate(center);
    const bool walking = grounded && motion.y <= 0.0f && HorizontalDistance(motion, Vec3::Zero) > MinimumMove;
    const float step = walking ? _character.StepOffset() : 0.0f;
    const float descent = grounded && motion.y <= 0.0f ? _character.StepOffset() : 0.0f;
    Attempt chosen = Try(start, motion, step, descent);
    if (step > 0.0f) {
        // A step must land on walkable ground no higher than the step offset above the feet it started from.
        const ColliderState& state = PhysicsWorld::StateOf(_character);
        const float startFeet = start.y - state.halfSegment - state.radius;
        const bool climbed = chosen.center.y > start.y + PenetrationSlop;
        const bool steepLanding =
            climbed && (!chosen.ground || chosen.ground->point.y > startFeet + step + PenetrationSlop ||
                        !Walkable(SurfaceNormal(*chosen.ground, chosen.center)));
        if (steepLanding || chosen.blockedSideways) {
            Attempt plain = Try(start, motion, 0.0f, descent);
            if (steepLanding ||
                HorizontalDistance(plain.center, start) > HorizontalDistance(chosen.center, start) + PenetrationSlop) {
                chosen = plain;
            }
        }
    }
    return CharacterMoveResult{chosen.center, chosen.flags};
}

} // namespace engine::physics_detail
