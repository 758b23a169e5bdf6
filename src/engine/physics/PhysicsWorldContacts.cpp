// Contact reports: after each step the touching collider pairs are compared with those of the step before, and
// each collider of a pair hears enter, stay or exit.
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Weak.h"
#include "engine/physics/BulletConversions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <limits>

namespace engine::physics_detail {
namespace {

enum class Report { Enter = 0, Stay = 1, Exit = 2 };

// One pair may gather points from several manifolds. `first` is the collider with the smaller
// instance id, the same order as the keys of `_touching`.
struct TouchingPair {
    Collider* first = nullptr;
    Collider* second = nullptr;
    /// Contacts as the first collider sees them (normals pointing from the second towards it).
    std::vector<ContactPoint> contacts;
};

// The receiver and the other collider are held weakly because a delivery waits in a list while
// earlier handlers run, and one of those may destroy either of them.
struct Delivery {
    Report report = Report::Enter;
    Weak<Collider> receiver;
    Weak<Collider> other;
    Collision collision;
};

/// Which collider of a host a contact belongs to: a compound child reports its index with part -1; a mesh
/// inside a compound reports its triangle instead, and then the child nearest to the contact point is taken.
Collider* ColliderAt(const Host& host, int part, int index, const btVector3& point) {
    // A host that is not a body carries a single collider, so the part and index need no decoding.
    // The same shortcut serves a body with one child, even when the index is a triangle's.
    if (host.type != HostType::Body || host.colliders.size() == 1) {
        return host.colliders.empty() ? nullptr : host.colliders.front();
    }
    if (part == -1 && index >= 0 && index < static_cast<int>(host.colliders.size())) {
        return host.colliders[index];
    }
    // The distance is measured to each child's bounds, not to its exact surface, and on a tie the
    // earlier child wins. A body without colliders leaves this null, and the caller then skips the
    // manifold.
    Collider* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (Collider* collider : host.colliders) {
        const float distance = ShapeBounds(PhysicsWorld::StateOf(*collider)).SqrDistance(FromBullet(point));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = collider;
        }
    }
    return nearest;
}

// By the time contacts are reported the solver has already changed the velocities, so a simulated
// body answers with the value `Step` saved beforehand. Other bodies give their present velocity,
// and static and character hosts count as still. Spin is not included.
Vector3 VelocityBefore(const Collider& collider) {
    const ColliderState& state = PhysicsWorld::StateOf(collider);
    if (state.host == nullptr || state.host->type != HostType::Body) {
        return Vec3::Zero;
    }
    return FromBullet(state.host->Simulated() ? state.host->velocityBeforeStep
                                              : state.host->RigidBody()->getLinearVelocity());
}

// The velocity is the other collider's as seen from the receiver: a body falling at (0, -5, 0)
// onto a static floor receives (0, 5, 0), while the floor receives (0, -5, 0).
Collision MakeCollision(Collider& other, const Collider& receiver, std::vector<ContactPoint> contacts) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.AttachedRigidbody();
    collision.relativeVelocity = VelocityBefore(other) - VelocityBefore(receiver);
    collision.contacts = std::move(contacts);
    return collision;
}

// Works on its own copy, so the list facing the first collider stays intact.
std::vector<ContactPoint> Flipped(std::vector<ContactPoint> contacts) {
    for (ContactPoint& contact : contacts) {
        contact.normal = -contact.normal;
    }
    return contacts;
}

} // namespace

// Handlers run only after all deliveries are built and `_touching` is replaced. A handler that
// leads to `ForgetContacts` therefore edits the new map and not one that is being walked.
void PhysicsWorld::ReportContacts() {
    std::map<std::pair<std::uint64_t, std::uint64_t>, TouchingPair> now;
    for (int i = 0; i < _dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *_dispatcher->getManifoldByIndexInternal(i);
        // Bullet keeps a manifold while two bounding boxes overlap, even when the shapes inside do
        // not touch.
        if (manifold.getNumContacts() == 0) {
            continue;
        }
        const Host& hostA = *static_cast<const Host*>(manifold.getBody0()->getUserPointer());
        const Host& hostB = *static_cast<const Host*>(manifold.getBody1()->getUserPointer());
        // The first point decides which colliders the whole manifold belongs to.
        const btManifoldPoint& sample = manifold.getContactPoint(0);
        Collider* a = ColliderAt(hostA, sample.m_partId0, sample.m_index0, sample.getPositionWorldOnA());
        Collider* b = ColliderAt(hostB, sample.m_partId1, sample.m_index1, sample.getPositionWorldOnB());
        if (a == nullptr || b == nullptr || a == b) {
            continue;
        }
        // Ordering by id gives a pair the same key whichever body Bullet lists first: ids 7 and 3
        // become {3, 7}, with `b` as the first collider and the normals negated below.
        const bool aFirst = a->InstanceId() < b->InstanceId();
        TouchingPair& pair =
            now[aFirst ? std::pair{a->InstanceId(), b->InstanceId()} : std::pair{b->InstanceId(), a->InstanceId()}];
        pair.first = aFirst ? a : b;
        pair.second = aFirst ? b : a;
        for (int c = 0; c < manifold.getNumContacts(); ++c) {
            const btManifoldPoint& point = manifold.getContactPoint(c);
            // Bullet's normal points from B towards A.
            const Vector3 normal = FromBullet(point.m_normalWorldOnB);
            // The position is halfway between the two surface points: heights of -0.02 and 0 give
            // -0.01. Bullet's distance is negative while the shapes overlap.
            pair.contacts.push_back(
                ContactPoint{FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f),
                             aFirst ? normal : -normal, point.getDistance()});
        }
    }

    std::vector<Delivery> deliveries;
    const auto deliver = [&deliveries](Report report, Collider& first, Collider& second,
                                       const std::vector<ContactPoint>& contacts) {
        deliveries.push_back(Delivery{report, &first, &second, MakeCollision(second, first, contacts)});
        deliveries.push_back(Delivery{report, &second, &first, MakeCollision(first, second, Flipped(contacts))});
    };
    // `_touching` still holds the pairs of the step before, so it must not be refilled until both
    // loops are done.
    for (auto& [key, pair] : now) {
        deliver(_touching.contains(key) ? Report::Stay : Report::Enter, *pair.first, *pair.second, pair.contacts);
    }
    // Exits carry no contact points, but their velocities are read through the stored raw
    // pointers, so colliders in `_touching` must still be alive.
    for (const auto& [key, pair] : _touching) {
        if (!now.contains(key)) {
            deliver(Report::Exit, *pair.first, *pair.second, {});
        }
    }
    _touching.clear();
    for (const auto& [key, pair] : now) {
        _touching.emplace(key, std::pair{pair.first, pair.second});
    }

    // Handlers may disable or destroy colliders; each report checks that both colliders are still there.
    for (Delivery& delivery : deliveries) {
        Collider* receiver = delivery.receiver.Get();
        if (receiver == nullptr || delivery.other.Get() == nullptr) {
            continue;
        }
        Event<const Collision&>& event = delivery.report == Report::Enter  ? receiver->_collisionEnter
                                         : delivery.report == Report::Stay ? receiver->_collisionStay
                                                                           : receiver->_collisionExit;
        ComponentLifecycle::Guard("collision report", [&] { event.Raise(delivery.collision); });
    }
}

// Removes the collider's pairs without reporting an exit. If such a pair touches in a later step,
// it is reported as an enter, not a stay.
void PhysicsWorld::ForgetContacts(const Collider& collider) {
    std::erase_if(_touching, [&collider](const auto& entry) {
        return entry.second.first == &collider || entry.second.second == &collider;
    });
}

} // namespace engine::physics_detail
