/*
 * Routes a component's state changes through ComponentLifecycle, relying on an owning game object
 * being set.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) {
        return;
    }
    _enabled = enabled;
    ComponentLifecycle::Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject->ActiveInHierarchy();
}

void Component::DestroyNow() {
    // Retire comes first because it still reaches the owner through _gameObject while delivering
    // the final callbacks.
    ComponentLifecycle::Retire(*this);
    _gameObject->DetachComponent(*this);
}

} // namespace engine
