#include "engine/core/ComponentLifecycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Weak.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace engine {
namespace {

struct Registry {
    std::vector<Component*> components; // creation order; nullptr where one was removed
    // Per entry of `components`, the callbacks its class leaves as they are, learnt at their first call and kept
    // here, so a frame's dispatch skips them without reading the component.
    std::vector<std::uint8_t> unused;
    std::size_t holes = 0;
    int dispatching = 0;
    int buildDepth = 0;
    std::vector<Weak<Component>> awaitingBuild;
    // Set when a component that has not started is enabled, so that a frame's dispatch looks for Start calls only
    // after such a change instead of walking every component for them.
    bool startsPending = false;

    void CompactIfIdle() {
        if (dispatching == 0 && holes > 0) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < components.size(); ++i) {
                if (components[i] != nullptr) {
                    components[kept] = components[i];
                    unused[kept] = unused[i];
                    ++kept;
                }
            }
            components.resize(kept);
            unused.resize(kept);
            holes = 0;
        }
    }
};

// Never destroyed: scenes still loaded when the process exits (held by the scene manager's own static) unregister
// their components after this function's statics would be gone.
Registry& State() {
    static auto* registry = new Registry();
    return *registry;
}

template <class Visit> void ForEachRegistered(Visit visit) {
    Registry& registry = State();
    ++registry.dispatching;
    const std::size_t count = registry.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* component = registry.components[i]) {
            visit(*component);
        }
    }
    --registry.dispatching;
    registry.CompactIfIdle();
}

} // namespace

void ComponentLifecycle::LogException(const char* what, const char* message) {
    if (message != nullptr) {
        Log::Error(std::string("Exception in ") + what + ": " + message);
    } else {
        Log::Error(std::string("Unknown exception in ") + what);
    }
}

void ComponentLifecycle::Register(Component& component) {
    Registry& registry = State();
    registry.components.push_back(&component);
    registry.unused.push_back(0);
}

void ComponentLifecycle::Unregister(Component& component) {
    Registry& registry = State();
    for (Component*& slot : registry.components) {
        if (slot == &component) {
            slot = nullptr;
            ++registry.holes;
            break;
        }
    }
    registry.CompactIfIdle();
}

void ComponentLifecycle::Refresh(Component& component) {
    if (component._destroyed) {
        return;
    }
    const bool active = component.GetGameObject().ActiveInHierarchy();
    if (active && !component._awoken) {
        if (State().buildDepth > 0) {
            State().awaitingBuild.emplace_back(&component);
            return;
        }
        component._awoken = true;
        Guard("Awake", [&] { component.Awake(); });
        if (component._destroyed) {
            return;
        }
    }
    const bool wanted = active && component._awoken && component._enabled;
    if (wanted && !component._enableDelivered) {
        component._enableDelivered = true;
        State().startsPending = State().startsPending || !component._started;
        Guard("OnEnable", [&] { component.OnEnable(); });
    } else if (!wanted && component._enableDelivered) {
        component._enableDelivered = false;
        Guard("OnDisable", [&] { component.OnDisable(); });
    }
}

void ComponentLifecycle::Retire(Component& component) {
    if (component._destroyed) {
        return;
    }
    component._destroyed = true;
    if (component._enableDelivered) {
        component._enableDelivered = false;
        Guard("OnDisable", [&] { component.OnDisable(); });
    }
    if (component._awoken) {
        Guard("OnDestroy", [&] { component.OnDestroy(); });
    }
}

void ComponentLifecycle::BeginBuild() {
    ++State().buildDepth;
}

void ComponentLifecycle::EndBuild() {
    Registry& registry = State();
    if (--registry.buildDepth > 0) {
        return;
    }
    std::vector<Weak<Component>> waiting;
    waiting.swap(registry.awaitingBuild);
    // Awake everything first, then enable, so that OnEnable may rely on every sibling having awoken.
    for (Weak<Component>& weak : waiting) {
        if (Component* component = weak.Get(); component != nullptr && !component->_destroyed && !component->_awoken &&
                                               component->GetGameObject().ActiveInHierarchy()) {
            component->_awoken = true;
            Guard("Awake", [&] { component->Awake(); });
        }
    }
    for (Weak<Component>& weak : waiting) {
        if (Component* component = weak.Get()) {
            Refresh(*component);
        }
    }
}

void ComponentLifecycle::Dispatch(Callback callback) {
    if (std::exchange(State().startsPending, false)) {
        ForEachRegistered([](Component& component) {
            if (!component._started && component._enableDelivered) {
                component._started = true;
                Guard("Start", [&] { component.Start(); });
            }
        });
    }
    // The flag the component's base version of the callback sets.
    std::uint8_t bit = Component::OnGUIUnused;
    switch (callback) {
    case Callback::FixedUpdate:
        bit = Component::FixedUpdateUnused;
        break;
    case Callback::Update:
        bit = Component::UpdateUnused;
        break;
    case Callback::LateUpdate:
        bit = Component::LateUpdateUnused;
        break;
    case Callback::OnGUI:
        break;
    }
    Registry& registry = State();
    ++registry.dispatching;
    // Components registered by a callback wait for the next dispatch, as they did when the list was walked by size.
    const std::size_t count = registry.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if ((registry.unused[i] & bit) != 0) {
            continue;
        }
        Component* const component = registry.components[i];
        if (component == nullptr || !component->_started || !component->_enableDelivered || component->_destroyed) {
            continue;
        }
        switch (callback) {
        case Callback::FixedUpdate:
            Guard("FixedUpdate", [&] { component->FixedUpdate(); });
            break;
        case Callback::Update:
            Guard("Update", [&] { component->Update(); });
            break;
        case Callback::LateUpdate:
            Guard("LateUpdate", [&] { component->LateUpdate(); });
            break;
        case Callback::OnGUI:
            Guard("OnGUI", [&] { component->OnGUI(); });
            break;
        }
        // A component that removed itself during the call is no longer in its slot and is not read again.
        if (registry.components[i] == component && (component->_unusedCallbacks & bit) != 0) {
            registry.unused[i] |= bit;
        }
    }
    --registry.dispatching;
    registry.CompactIfIdle();
}

void ComponentLifecycle::DispatchApplicationFocus(bool focused) {
    ForEachRegistered([focused](Component& component) {
        if (component._enableDelivered) {
            Guard("OnApplicationFocus", [&] { component.OnApplicationFocus(focused); });
        }
    });
}

void ComponentLifecycle::DispatchApplicationPause(bool paused) {
    ForEachRegistered([paused](Component& component) {
        if (component._enableDelivered) {
            Guard("OnApplicationPause", [&] { component.OnApplicationPause(paused); });
        }
    });
}

void ComponentLifecycle::DispatchApplicationQuit() {
    ForEachRegistered([](Component& component) {
        if (component._awoken && !component._destroyed) {
            Guard("OnApplicationQuit", [&] { component.OnApplicationQuit(); });
        }
    });
}

void ComponentLifecycle::ForEach(const std::function<void(Component&)>& visit) {
    ForEachRegistered([&visit](Component& component) {
        if (!component._destroyed) {
            visit(component);
        }
    });
}

std::size_t ComponentLifecycle::Count() {
    return State().components.size() - State().holes;
}

} // namespace engine
