#pragma once

#include <cstdint>
#include <memory>

namespace engine {

/// Base of everything that lives in a scene (game objects and components): a creation serial that orders
/// searches stably, and a life token that `Weak<T>` watches so a reference never dangles.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Creation serial, unique in the process and increasing with creation order.
    std::uint64_t InstanceId() const { return _instanceId; }
    /// True once `Destroy` was requested, before the object is actually gone at the end of the frame.
    bool IsDestroyPending() const { return _destroyPending; }

    /// Destroys `object` at the end of the current frame, or `delaySeconds` of scaled time later.
    /// Destroying a game object destroys its components and children. Repeated requests keep the earliest time.
    static void Destroy(Object& object, float delaySeconds = 0.0f);
    /// Destroys `object` now (scene authoring and tests; never from inside its own callbacks).
    static void DestroyImmediate(Object& object);
    /// Carries out the destructions that are due; called by the frame loop at the end of each frame.
    static void ProcessPendingDestroys();

    /// The token `Weak<T>` observes; it expires when this object is deleted.
    std::weak_ptr<const void> LifeToken() const { return _life; }

protected:
    /// Detaches and deletes the object (game object: from its parent or scene; component: from its game object).
    virtual void DestroyNow() = 0;

private:
    std::shared_ptr<const void> _life;
    std::uint64_t _instanceId;
    bool _destroyPending = false;
};

} // namespace engine
