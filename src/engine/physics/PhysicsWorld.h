#pragma once

// Engine-internal: the Bullet world behind `Physics`, the colliders and bodies it holds, the transform sync, the
// fixed step and the contact reports.

#include "engine/core/Event.h"
#include "engine/physics/ColliderState.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
} // namespace engine

namespace engine::physics_detail {

enum class HostType { Static = 0, Body = 1, Character = 2 };

/// One collision object in the Bullet world and the colliders it carries: a static collider (or any trigger) on its
/// own, a rigid body with its colliders as children of a compound shape, or a character capsule.
struct Host {
    HostType type = HostType::Static;
    /// The object whose transform places the collision object.
    GameObject* owner = nullptr;
    /// A body without colliders still falls; Bullet needs a shape for it that touches nothing.
    btEmptyShape emptyShape;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object; // a btRigidBody for bodies
    /// Body hosts: the compound's children in child order. Other hosts: their one collider.
    std::vector<Collider*> colliders;
    Rigidbody* body = nullptr;
    bool trigger = false;
    std::uint64_t syncedStamp = 0;
    std::size_t slot = 0;
    /// Simulated bodies: poses after the last two steps (for interpolation) and the velocity before the last step.
    btTransform previousPose = btTransform::getIdentity();
    btTransform currentPose = btTransform::getIdentity();
    btVector3 velocityBeforeStep{0.0f, 0.0f, 0.0f};

    btRigidBody* RigidBody() const { return static_cast<btRigidBody*>(object.get()); }
    bool Simulated() const;
};

/// Gravity and the layer-collision matrix; they outlive the world and are applied when it is made.
struct PhysicsSettings {
    btVector3 gravity{0.0f, -9.81f, 0.0f};
    /// Bit b of entry a: layer a collides with layer b.
    std::array<std::uint32_t, 32> layerCollisions;

    PhysicsSettings() { layerCollisions.fill(0xFFFFFFFFu); }
    bool LayersCollide(int a, int b) const { return ((layerCollisions[a] >> b) & 1u) != 0; }
    static PhysicsSettings& Current();
};

class PhysicsWorld {
public:
    /// The world, made on first use.
    static PhysicsWorld& Get();
    /// The world if one exists (queries without one find nothing).
    static PhysicsWorld* Existing();
    /// Destroys the world; std::logic_error while colliders or bodies are still in it.
    static void Destroy();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static ColliderState& StateOf(const Collider& collider);
    static BodyState& StateOf(const Rigidbody& body);

    void AttachCollider(Collider& collider);
    void DetachCollider(Collider& collider);
    /// Rebuilds a collider after its shape or trigger flag changed (detach, then attach while enabled).
    void RefreshCollider(Collider& collider);
    /// A triangle mesh was replaced: rebuild it in place and wake bodies around it.
    void ReplaceMesh(Collider& collider);
    void AttachBody(Rigidbody& body);
    void DetachBody(Rigidbody& body);
    /// Applies a body's mass, kinematic, gravity and collision switches.
    void RefreshBody(Rigidbody& body);
    /// Puts a character capsule where its transform now is.
    void PlaceCharacter(CharacterController& character);

    /// Brings every collision object up to date with its transform when any transform changed since the last sync.
    void SyncTransforms();
    /// True when bodies or characters on these two layers collide.
    bool LayersCollide(int a, int b) const { return PhysicsSettings::Current().LayersCollide(a, b); }
    void SetGravity(const btVector3& gravity);

    /// Every in-scene collider whose collision object's box the swept box meets: the box `aabbMin`..`aabbMax`
    /// (relative to the path) moved from `from` to `to`. A zero box follows a ray.
    void ForEachColliderAlong(const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                              const btVector3& aabbMax, const std::function<void(Collider&)>& visit);
    /// Every in-scene collider whose collision object's box overlaps the box.
    void ForEachColliderInBox(const btVector3& min, const btVector3& max, const std::function<void(Collider&)>& visit);
    /// How far a cast can usefully reach from `origin`: just past the farthest corner of everything in the world.
    float ReachFrom(const btVector3& origin);

    btDiscreteDynamicsWorld& Dynamics() { return *_dynamics; }
    bool MayCollide(const Host& a, const Host& b) const;

private:
    Host& AddHost(std::unique_ptr<Host> host);
    void RemoveHost(Host& host);
    Rigidbody* FindBody(const Collider& collider) const;
    void AddStaticHost(Collider& collider, ColliderState& state);
    void AddChild(Host& bodyHost, Collider& collider, ColliderState& state);
    void RemoveChild(Host& bodyHost, Collider& collider);
    /// Gives a body its compound (or empty) shape, mass and flags, and puts it back into the world.
    void RebuildBody(Host& bodyHost);
    void SyncHost(Host& host, std::vector<Collider*>& rescaled);
    void WriteBodyPose(Host& host, const btTransform& pose);
    void WakeBodiesNear(const btVector3& min, const btVector3& max);

    void Step(float seconds);
    void Interpolate();
    void ReportContacts();
    void ForgetContacts(const Collider& collider);

    std::unique_ptr<btDefaultCollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btOverlapFilterCallback> _pairFilter;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::vector<std::unique_ptr<Host>> _hosts;
    std::uint64_t _syncedUpTo = 0;
    bool _syncedOnce = false;

    /// Touching collider pairs after the last step, keyed by the two colliders' instance ids (smaller first).
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::pair<Collider*, Collider*>> _touching;

    Subscription _stepHook;
    Subscription _interpolationHook;
};

} // namespace engine::physics_detail
