#include "engine/core/Object.h"

#include "engine/core/Time.h"

#include <vector>

namespace engine {
namespace {

std::uint64_t NextInstanceId() {
    static std::uint64_t next = 0;
    return ++next;
}

struct PendingDestroy {
    Object* object;
    std::weak_ptr<const void> life;
    double dueTime; // scaled game time
};

std::vector<PendingDestroy>& Pending() {
    static std::vector<PendingDestroy> pending;
    return pending;
}

} // namespace

Object::Object() : _life(std::make_shared<int>(0)), _instanceId(NextInstanceId()) {}

Object::~Object() = default;

void Object::Destroy(Object& object, float delaySeconds) {
    const double due = Time::time() + (delaySeconds > 0.0f ? delaySeconds : 0.0);
    for (PendingDestroy& pending : Pending()) {
        if (pending.object == &object && !pending.life.expired()) {
            pending.dueTime = std::min(pending.dueTime, due);
            return;
        }
    }
    object._destroyPending = true;
    Pending().push_back(PendingDestroy{&object, object.LifeToken(), due});
}

void Object::DestroyImmediate(Object& object) {
    object._destroyPending = true;
    object.DestroyNow();
}

void Object::ProcessPendingDestroys() {
    std::vector<PendingDestroy> due;
    std::erase_if(Pending(), [&due](const PendingDestroy& pending) {
        if (pending.life.expired()) {
            return true;
        }
        if (pending.dueTime <= Time::time()) {
            due.push_back(pending);
            return true;
        }
        return false;
    });
    // Destroying a parent deletes its children, so each entry is checked again just before it goes.
    for (const PendingDestroy& pending : due) {
        if (!pending.life.expired()) {
            pending.object->DestroyNow();
        }
    }
}

} // namespace engine
