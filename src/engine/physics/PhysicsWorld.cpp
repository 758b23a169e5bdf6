/*
 * Mirrors colliders and rigid bodies into one Bullet world through hosts, each owning one
 * collision object. A solid collider beneath a body becomes a child of that body's compound shape;
 * characters, triggers and colliders without a body get a host of their own. Attaching and
 * detaching bodies moves colliders between these two forms, and a collider must leave one host
 * before it joins another. A collider's state and its host's list refer to each other, so they are
 * changed together. Queries walk the broadphase and hand over candidates that the caller still has
 * to test exactly.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine::physics_detail {
namespace {

PhysicsWorld*& WorldSlot() {
    // Never deleted at exit: scene objects torn down by later static destructors would otherwise detach from a
    // dead world. `Physics::Reset` deletes it once nothing is left in it.
    static PhysicsWorld* world = nullptr;
    return world;
}

// AddHost sets the user pointer before the object enters the Bullet world, so a proxy leads back
// to its host.
Host& HostOf(const btBroadphaseProxy* proxy) {
    return *static_cast<Host*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

/// A broadphase callback (ray or box, by `Callback`) that hands every collider of each proxy's host to `visitor`.
template <typename Callback> class ColliderVisitor final : public Callback {
public:
    // The function is held by reference and must outlive the visitor; the queries below keep the
    // visitor on the stack for a single call.
    explicit ColliderVisitor(const std::function<void(Collider&)>& visitor) : _visitor(visitor) {}
    bool process(const btBroadphaseProxy* proxy) override {
        for (Collider* collider : HostOf(proxy).colliders) {
            _visitor(*collider);
        }
        return true;
    }

private:
    const std::function<void(Collider&)>& _visitor;
};

// Bullet asks this when two boxes start to overlap; a refusal means that no pair is made, so
// neither contacts nor an algorithm exist for it.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld& world) : _world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return _world.MayCollide(HostOf(a), HostOf(b));
    }

private:
    const PhysicsWorld& _world;
};

void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // Layers, the matrix and the bodies' switches can change after a pair was made; such a pair keeps no contacts.
    const PhysicsWorld* world = PhysicsWorld::Existing();
    if (world != nullptr && world->MayCollide(HostOf(pair.m_pProxy0), HostOf(pair.m_pProxy1))) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // A pair without an algorithm has not been through contact generation and has nothing to
    // clear. Otherwise only the contact points go and the pair stays, so contacts can form again
    // once the two may collide.
    if (pair.m_algorithm != nullptr) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) {
            manifolds[i]->clearManifold();
        }
    }
}

} // namespace

// Kinematic bodies, characters and static colliders are placed by code, not by forces, so they do
// not count.
bool Host::Simulated() const {
    return type == HostType::Body && !body->IsKinematic();
}

PhysicsSettings& PhysicsSettings::Current() {
    static PhysicsSettings settings;
    return settings;
}

PhysicsWorld& PhysicsWorld::Get() {
    PhysicsWorld*& world = WorldSlot();
    if (world == nullptr) {
        world = new PhysicsWorld();
    }
    return *world;
}

PhysicsWorld* PhysicsWorld::Existing() {
    return WorldSlot();
}

void PhysicsWorld::Destroy() {
    PhysicsWorld*& world = WorldSlot();
    if (world == nullptr) {
        return;
    }
    // Colliders and bodies keep raw pointers to their hosts, which would dangle if the world went
    // first. The throw comes before the delete, so a refused call changes nothing.
    if (!world->_hosts.empty()) {
        throw std::logic_error("Physics::Reset needs every collider and rigid body to be gone first.");
    }
    delete world;
    world = nullptr;
}

// The dynamics world only borrows the dispatcher, broadphase, solver and configuration, so they
// are made first. The pair filter receives a world still under construction, but it merely stores
// the reference until objects are added.
PhysicsWorld::PhysicsWorld()
    : _configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      _dispatcher(std::make_unique<btCollisionDispatcher>(_configuration.get())),
      _broadphase(std::make_unique<btDbvtBroadphase>()),
      _solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      _pairFilter(std::make_unique<PairFilter>(*this)),
      _dynamics(std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                          _configuration.get())) {
    _dispatcher->setNearCallback(NearCallback);
    _dynamics->getPairCache()->setOverlapFilterCallback(_pairFilter.get());
    _dynamics->setGravity(PhysicsSettings::Current().gravity);
    // Static colliders update their boxes when they move; nothing else needs Bullet to refresh every box each step.
    _dynamics->setForceUpdateAllAabbs(false);
    // Both hooks capture this world and must not outlive it. Steps run in the fixed phase with the
    // fixed time step, while interpolation runs in the Update phase.
    _stepHook = PlayerLoop::AddHook(FramePhase::FixedUpdate, [this] { Step(Time::fixedDeltaTime()); });
    _interpolationHook = PlayerLoop::AddHook(FramePhase::Update, [this] { Interpolate(); });
}

// The hosts own the objects and Bullet holds plain pointers, so the objects leave the dynamics
// world first. Its removeCollisionObject passes rigid bodies on to removeRigidBody, so one call
// serves every host type.
PhysicsWorld::~PhysicsWorld() {
    for (const auto& host : _hosts) {
        _dynamics->removeCollisionObject(host->object.get());
    }
}

ColliderState& PhysicsWorld::StateOf(const Collider& collider) {
    return *collider._state;
}

BodyState& PhysicsWorld::StateOf(const Rigidbody& body) {
    return *body._state;
}

// Keeps `slot` equal to the host's index in the list. Hosts are held by pointer, so their
// addresses survive growth of the vector and can be stored in states and user pointers.
Host& PhysicsWorld::AddHost(std::unique_ptr<Host> host) {
    host->slot = _hosts.size();
    host->object->setUserPointer(host.get());
    _hosts.push_back(std::move(host));
    return *_hosts.back();
}

// Constant-time removal: the last host fills the gap. Removing slot 1 of four moves the host from
// slot 3 to 1 and renumbers it; removing the last swaps it with itself. The host is destroyed
// here, so its object must already be out of Bullet and the reference is dead afterwards.
void PhysicsWorld::RemoveHost(Host& host) {
    const std::size_t slot = host.slot;
    std::swap(_hosts[slot], _hosts.back());
    _hosts[slot]->slot = slot;
    _hosts.pop_back();
}

// At least one side has to be simulated: a character against a wall, or two kinematic bodies, make
// no contacts here. Triggers are refused against everything.
bool PhysicsWorld::MayCollide(const Host& a, const Host& b) const {
    if (&a == &b || a.trigger || b.trigger || (!a.Simulated() && !b.Simulated())) {
        return false;
    }
    if ((a.type == HostType::Body && !a.body->DetectCollisions()) ||
        (b.type == HostType::Body && !b.body->DetectCollisions())) {
        return false;
    }
    return LayersCollide(a.owner->Layer(), b.owner->Layer());
}

// Searches from the collider's own object upwards and returns the nearest body that is in the
// world. Bodies without a host are skipped, which AttachBody and DetachBody rely on.
Rigidbody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const GameObject* node = &collider.GetGameObject(); node != nullptr; node = node->Parent()) {
        for (Rigidbody* body : node->GetComponents<Rigidbody>()) {
            if (StateOf(*body).host != nullptr) {
                return body;
            }
        }
    }
    return nullptr;
}

// Does nothing when the collider is already attached or has no usable shape, so it can be called
// again without harm.
void PhysicsWorld::AttachCollider(Collider& collider) {
    ColliderState& state = StateOf(collider);
    if (state.host != nullptr || !BuildShape(collider, state)) {
        return;
    }
    Rigidbody* body = collider.Kind() == ColliderKind::Character ? nullptr : FindBody(collider);
    if (body != nullptr && !collider.IsTrigger()) {
        AddChild(*StateOf(*body).host, collider, state);
        return;
    }
    AddStaticHost(collider, state);
    // A trigger keeps a host of its own even beneath a body and just remembers which body it
    // belongs to; for other colliders this is null.
    state.body = body;
}

void PhysicsWorld::AddStaticHost(Collider& collider, ColliderState& state) {
    auto host = std::make_unique<Host>();
    const bool character = collider.Kind() == ColliderKind::Character;
    host->type = character ? HostType::Character : HostType::Static;
    host->owner = &collider.GetGameObject();
    host->colliders = {&collider};
    host->trigger = collider.IsTrigger();
    host->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *host->object;
    object.setCollisionShape(state.shape);
    object.setWorldTransform(ShapePose(collider, state));
    int flags = character ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (host->trigger) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    if (character) {
        object.setActivationState(DISABLE_DEACTIVATION);
    } else if (!host->trigger) {
        // Bullet refreshes the box of every awake object each step; a static collider's box is set when it is added
        // or moved, so it sleeps, as Bullet's own static bodies do. Triggers stay awake to keep reporting what sleeps
        // inside them.
        object.setActivationState(ISLAND_SLEEPING);
    }
    // Moving the host pointer does not move what it owns, so the `object` reference stays valid
    // below.
    host->syncedStamp = collider.GetGameObject().GetTransform().ChangeStamp();
    Host& added = AddHost(std::move(host));
    state.host = &added;
    state.localInHost = btTransform::getIdentity();
    state.childIndex = -1;
    state.syncedStamp = added.syncedStamp;
    _dynamics->addCollisionObject(&object);
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // A sleeping body would not notice a collider appearing against it.
    WakeBodiesNear(min, max);
}

// The new child's index is the child count before it is added, and it is also its position in
// `colliders`; the two lists must stay parallel. The local pose undoes the body's pose: with no
// rotation, a body at x = 10 and a shape at x = 12 give an offset of 2.
void PhysicsWorld::AddChild(Host& bodyHost, Collider& collider, ColliderState& state) {
    state.host = &bodyHost;
    state.body = bodyHost.body;
    state.localInHost = ObjectPose(*bodyHost.owner).inverse() * ShapePose(collider, state);
    state.childIndex = bodyHost.compound->getNumChildShapes();
    state.syncedStamp = collider.GetGameObject().GetTransform().ChangeStamp();
    bodyHost.compound->addChildShape(state.localInHost, state.shape);
    bodyHost.colliders.push_back(&collider);
    RebuildBody(bodyHost);
}

void PhysicsWorld::RemoveChild(Host& bodyHost, Collider& collider) {
    const int index = StateOf(collider).childIndex;
    // Bullet moves the last child into the freed slot; the collider list follows it.
    bodyHost.compound->removeChildShapeByIndex(index);
    bodyHost.colliders[index] = bodyHost.colliders.back();
    bodyHost.colliders.pop_back();
    // With children A, B and C, removing A puts C at index 0, and its stored index changes from 2
    // to 0. If the last child was removed, `index` equals the new size and nobody needs
    // renumbering.
    if (index < static_cast<int>(bodyHost.colliders.size())) {
        StateOf(*bodyHost.colliders[index]).childIndex = index;
    }
    RebuildBody(bodyHost);
}

void PhysicsWorld::DetachCollider(Collider& collider) {
    ColliderState& state = StateOf(collider);
    Host* host = state.host;
    if (host == nullptr) {
        return;
    }
    ForgetContacts(collider);
    if (host->type == HostType::Body) {
        RemoveChild(*host, collider);
    } else {
        // The box is read before RemoveHost destroys the object; bodies that rested on the
        // collider are woken once it is gone.
        btVector3 min;
        btVector3 max;
        host->object->getCollisionShape()->getAabb(host->object->getWorldTransform(), min, max);
        _dynamics->removeCollisionObject(host->object.get());
        RemoveHost(*host);
        WakeBodiesNear(min, max);
    }
    state.host = nullptr;
    state.childIndex = -1;
    state.body = nullptr;
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
    ColliderState& state = StateOf(collider);
    Host* host = state.host;
    // Only a static triangle mesh whose trigger setting is unchanged can keep its host. Any other
    // change may need another kind of host or flags, so the collider is detached and attached
    // afresh.
    const bool replaceInPlace = host != nullptr && host->type == HostType::Static &&
                                collider.Kind() == ColliderKind::TriangleMesh && collider.IsTrigger() == host->trigger;
    if (!replaceInPlace) {
        DetachCollider(collider);
        if (collider._enabledInScene) {
            AttachCollider(collider);
        }
        return;
    }
    // A rebuilt mesh keeps its collision object: out of the world while the tree is rebuilt, then back in, so the
    // broadphase and every cached contact start from the new triangles.
    btCollisionObject& object = *host->object;
    // Read while the object still has its old shape and pose.
    btVector3 oldMin;
    btVector3 oldMax;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), oldMin, oldMax);
    _dynamics->removeCollisionObject(&object);
    // Without a shape, for instance after the mesh was cleared, the host goes too. The object is
    // already out of Bullet, so DetachCollider's removal is not repeated.
    if (!BuildShape(collider, state)) {
        ForgetContacts(collider);
        RemoveHost(*host);
        state.host = nullptr;
        state.body = nullptr;
        WakeBodiesNear(oldMin, oldMax);
        return;
    }
    object.setCollisionShape(state.shape);
    object.setWorldTransform(ShapePose(collider, state));
    _dynamics->addCollisionObject(&object);
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    // Joins the old and new boxes: x from 0 to 2 and from 1 to 5 gives 0 to 5. Bodies that rested
    // on vanished triangles wake as well as those near new ones.
    min.setMin(oldMin);
    max.setMax(oldMax);
    WakeBodiesNear(min, max);
}

void PhysicsWorld::AttachBody(Rigidbody& body) {
    BodyState& state = StateOf(body);
    if (state.host != nullptr) {
        return;
    }
    auto host = std::make_unique<Host>();
    host->type = HostType::Body;
    host->owner = &body.GetGameObject();
    host->body = &body;
    host->compound = std::make_unique<btCompoundShape>();
    // The empty shape lives in the heap-allocated host, so its address holds when the host pointer
    // is moved into the list.
    const btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, &host->emptyShape);
    auto rigidBody = std::make_unique<btRigidBody>(info);
    const btTransform pose = ObjectPose(*host->owner);
    rigidBody->setWorldTransform(pose);
    rigidBody->setInterpolationWorldTransform(pose);
    host->previousPose = host->currentPose = pose;
    host->syncedStamp = host->owner->GetTransform().ChangeStamp();
    host->object = std::move(rigidBody);
    Host& added = AddHost(std::move(host));
    // Must be set before the loop below, because FindBody passes over bodies without a host.
    state.host = &added;
    // This is what puts the body into the dynamics world.
    RebuildBody(added);
    if (!body.IsKinematic()) {
        // Restores the velocities held while the body was out of the world, such as those
        // DetachBody saved.
        added.RigidBody()->setLinearVelocity(ToBullet(state.pendingVelocity));
        added.RigidBody()->setAngularVelocity(ToBullet(state.pendingAngularVelocity));
    }
    // Colliders already in the scene beneath the body now move with it.
    for (Collider* collider : body.GetGameObject().GetComponentsInChildren<Collider>()) {
        ColliderState& colliderState = StateOf(*collider);
        // Skips colliders outside the scene, those already in this host, characters, and those
        // that belong to a nearer body.
        if (colliderState.host == nullptr || colliderState.host == &added ||
            collider->Kind() == ColliderKind::Character || FindBody(*collider) != &body) {
            continue;
        }
        if (collider->IsTrigger()) {
            colliderState.body = &body;
            continue;
        }
        // Changing from a static host to a compound child takes a full detach, since attaching
        // ignores a collider that still has a host.
        DetachCollider(*collider);
        AttachCollider(*collider);
    }
}

void PhysicsWorld::DetachBody(Rigidbody& body) {
    BodyState& state = StateOf(body);
    Host* host = state.host;
    if (host == nullptr) {
        return;
    }
    state.pendingVelocity = FromBullet(host->RigidBody()->getLinearVelocity());
    state.pendingAngularVelocity = FromBullet(host->RigidBody()->getAngularVelocity());
    // A copy, because RemoveHost destroys the host and its list before the children are attached
    // again.
    const std::vector<Collider*> children = host->colliders;
    for (Collider* child : children) {
        ForgetContacts(*child);
        ColliderState& childState = StateOf(*child);
        // The compound disappears with the host, so the states are cleared directly instead of
        // removing children one by one and rebuilding the body each time.
        childState.host = nullptr;
        childState.childIndex = -1;
        childState.body = nullptr;
    }
    _dynamics->removeRigidBody(host->RigidBody());
    RemoveHost(*host);
    // Cleared before reattaching, so that FindBody passes over this body; the children then join a
    // body further up or become static.
    state.host = nullptr;
    for (Collider* child : children) {
        AttachCollider(*child);
    }
    // A static host holds exactly one collider. Solid ones have no body recorded, so the match
    // finds just the triggers of the departing body.
    for (const auto& other : _hosts) {
        Collider* trigger = other->type == HostType::Static ? other->colliders.front() : nullptr;
        if (trigger != nullptr && StateOf(*trigger).body == &body) {
            StateOf(*trigger).body = FindBody(*trigger);
        }
    }
}

void PhysicsWorld::RefreshBody(Rigidbody& body) {
    // A body outside the world needs no refresh, as AttachBody reads its current settings.
    if (Host* host = StateOf(body).host) {
        RebuildBody(*host);
    }
}

// Bullet sorts a body by its flags and hands it gravity when it is added, so the body is taken
// out, changed and put back. Everything that addRigidBody reads must be set before that call.
void PhysicsWorld::RebuildBody(Host& bodyHost) {
    btRigidBody& rigidBody = *bodyHost.RigidBody();
    const Rigidbody& body = *bodyHost.body;
    if (rigidBody.isInWorld()) {
        _dynamics->removeRigidBody(&rigidBody);
    }
    btCompoundShape& compound = *bodyHost.compound;
    // Adding a child only grows the compound's box; recomputing lets it shrink after a removal.
    compound.recalculateLocalAabb();
    btCollisionShape* shape =
        compound.getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(&compound) : &bodyHost.emptyShape;
    rigidBody.setCollisionShape(shape);
    int flags = rigidBody.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.IsKinematic()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigidBody.setMassProps(0.0f, btVector3(0.0f, 0.0f, 0.0f));
        rigidBody.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A solid ball's moment is 2/5 of mass times radius squared: radius 0.5 gives 0.4 × 0.25 =
        // 0.1, so 20 kg gets 2 about each axis.
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (shape == &compound) {
            compound.calculateLocalInertia(body.Mass(), inertia);
        } else {
            // A body without colliders spins like a solid ball of half a metre.
            inertia.setValue(0.1f * body.Mass(), 0.1f * body.Mass(), 0.1f * body.Mass());
        }
        rigidBody.setMassProps(body.Mass(), inertia);
        // Forced, because setActivationState does not leave DISABLE_DEACTIVATION; a body that had
        // been kinematic could otherwise never sleep.
        rigidBody.forceActivationState(ACTIVE_TAG);
    }
    if (!body.DetectCollisions()) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    // Written after setMassProps, which marks a body of zero mass as static. The flags were read
    // before that call, so the mark is dropped and a kinematic body is not put to sleep as a
    // static one.
    rigidBody.setCollisionFlags(flags);
    // Depends on the inertia set above and the current rotation.
    rigidBody.updateInertiaTensor();
    if (body.UseGravity()) {
        rigidBody.setFlags(rigidBody.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        // With this flag addRigidBody leaves the body's gravity alone, so the zero set next
        // survives; without it the body receives the world's gravity there.
        rigidBody.setFlags(rigidBody.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigidBody.setGravity(btVector3(0.0f, 0.0f, 0.0f));
    }
    // Continuous collision for bodies that could cross their own thickness in one step (thin coins, fast bars).
    btVector3 min;
    btVector3 max;
    shape->getAabb(btTransform::getIdentity(), min, max);
    const btVector3 size = max - min;
    // Half the smallest side: a box of 0.4 by 0.1 by 0.4 gives 0.05. Motion beyond 0.05 in a step
    // is then swept with a sphere of radius 0.045, which fits inside the box.
    const float thinnest = 0.5f * std::min({size.x(), size.y(), size.z()});
    rigidBody.setCcdMotionThreshold(thinnest);
    rigidBody.setCcdSweptSphereRadius(0.9f * thinnest);
    rigidBody.setInterpolationWorldTransform(rigidBody.getWorldTransform());
    _dynamics->addRigidBody(&rigidBody);
    rigidBody.activate(true);
}

void PhysicsWorld::PlaceCharacter(CharacterController& character) {
    ColliderState& state = StateOf(character);
    if (state.host == nullptr) {
        return;
    }
    btCollisionObject& object = *state.host->object;
    object.setWorldTransform(ShapePose(character, state));
    // Updates the box at once, so a query made before the next step finds the character in its new
    // place.
    _dynamics->updateSingleAabb(&object);
    // Both stamps record that this version of the transform has been applied.
    state.host->syncedStamp = state.syncedStamp = character.GetGameObject().GetTransform().ChangeStamp();
}

void PhysicsWorld::SetGravity(const btVector3& gravity) {
    _dynamics->setGravity(gravity);
    for (const auto& host : _hosts) {
        if (host->type == HostType::Body) {
            host->RigidBody()->activate(true);
        }
    }
}

// Checks every simulated body's box against the given one. Boxes that merely touch count, so a
// body resting exactly on the surface wakes too.
void PhysicsWorld::WakeBodiesNear(const btVector3& min, const btVector3& max) {
    for (const auto& host : _hosts) {
        if (!host->Simulated()) {
            continue;
        }
        btVector3 bodyMin;
        btVector3 bodyMax;
        host->RigidBody()->getAabb(bodyMin, bodyMax);
        if (TestAabbAgainstAabb2(min, max, bodyMin, bodyMax)) {
            host->RigidBody()->activate(true);
        }
    }
}

// Visits the colliders of every host whose box the path meets. The two extents widen the path:
// zero for a ray, minus and plus the radius for a sphere. A compound yields all its colliders,
// even those far from the path.
void PhysicsWorld::ForEachColliderAlong(const btVector3& from, const btVector3& to, const btVector3& aabbMin,
                                        const btVector3& aabbMax, const std::function<void(Collider&)>& visit) {
    ColliderVisitor<btBroadphaseRayCallback> candidates(visit);
    const btVector3 path = to - from;
    const float length = path.length();
    // A path of no length has no direction, so the x axis is used instead of dividing by zero.
    const btVector3 direction = length > 0.0f ? path / length : btVector3(1.0f, 0.0f, 0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        // From the origin to (0, 0, -10) the direction is (0, 0, -1); the inverse is
        // BT_LARGE_FLOAT on x and y and -1 on z, and just the z sign is set. Bullet uses the signs
        // to pick each box's near and far sides.
        candidates.m_rayDirectionInverse[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
    }
    candidates.m_signs[0] = candidates.m_rayDirectionInverse[0] < 0.0f;
    candidates.m_signs[1] = candidates.m_rayDirectionInverse[1] < 0.0f;
    candidates.m_signs[2] = candidates.m_rayDirectionInverse[2] < 0.0f;
    // The direction has unit length, so the limit is in metres.
    candidates.m_lambda_max = length;
    _broadphase->rayTest(from, to, candidates, aabbMin, aabbMax);
}

// Like the path query, this compares boxes only and yields all colliders of a matching compound.
void PhysicsWorld::ForEachColliderInBox(const btVector3& min, const btVector3& max,
                                        const std::function<void(Collider&)>& visit) {
    ColliderVisitor<btBroadphaseAabbCallback> candidates(visit);
    _broadphase->aabbTest(min, max, candidates);
}

float PhysicsWorld::ReachFrom(const btVector3& origin) {
    btVector3 min;
    btVector3 max;
    _broadphase->getBroadphaseAabb(min, max);
    // Takes the farther side on each axis, giving the farthest corner of the world's box. From the
    // origin, a box of -10 to 30 on x and -5 to 5 on y and z gives (30, 5, 5), about 30.8 away.
    const btVector3 farthest((std::fabs(min.x() - origin.x()) > std::fabs(max.x() - origin.x()) ? min : max).x(),
                             (std::fabs(min.y() - origin.y()) > std::fabs(max.y() - origin.y()) ? min : max).y(),
                             (std::fabs(min.z() - origin.z()) > std::fabs(max.z() - origin.z()) ? min : max).z());
    // The extra metre carries the cast past that corner, so a surface right at the edge is still
    // within reach.
    return (farthest - origin).length() + 1.0f;
}

} // namespace engine::physics_detail
