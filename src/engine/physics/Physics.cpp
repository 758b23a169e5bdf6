/*
 * Fronts the physics settings and the world with static calls. The settings exist without a world,
 * so gravity and layer rules can be set at any time. A world that already exists is told of new
 * gravity at once, and syncing without one does nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/BulletConversions.h"
#include "engine/physics/PhysicsWorld.h"

#include <stdexcept>

namespace engine {

using physics_detail::PhysicsSettings;
using physics_detail::PhysicsWorld;

namespace {

void RequireLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("A layer is a number from 0 to 31.");
    }
}

} // namespace

Vector3 Physics::Gravity() {
    return physics_detail::FromBullet(PhysicsSettings::Current().gravity);
}

void Physics::SetGravity(const Vector3& metresPerSecondSquared) {
    PhysicsSettings::Current().gravity = physics_detail::ToBullet(metresPerSecondSquared);
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->SetGravity(PhysicsSettings::Current().gravity);
    }
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    RequireLayer(layerA);
    RequireLayer(layerB);
    auto& matrix = PhysicsSettings::Current().layerCollisions;
    const auto set = [&matrix, ignore](int row, int column) {
        // A set bit means the layers collide. Ignoring layers 2 and 5 clears bit 5 (32) in row 2
        // and bit 2 (4) in row 5, so both orders read the same.
        matrix[row] = ignore ? matrix[row] & ~(1u << column) : matrix[row] | (1u << column);
    };
    set(layerA, layerB);
    set(layerB, layerA);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    RequireLayer(layerA);
    RequireLayer(layerB);
    return !PhysicsSettings::Current().LayersCollide(layerA, layerB);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Existing()) {
        world->SyncTransforms();
    }
}

void Physics::Reset() {
    // Throws while hosts remain, before the settings are touched.
    PhysicsWorld::Destroy();
    PhysicsSettings::Current() = PhysicsSettings{};
}

} // namespace engine
