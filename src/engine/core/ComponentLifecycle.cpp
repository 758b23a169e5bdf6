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

/// What a frame's dispatch needs to know of a component, kept beside the component list so that the dispatch reads
/// only the components it calls. Bits 0-3 are the component's `*Unused` callback flags.
enum EntryState : std::uint8_t {
    /// Started, enabled and not destroyed: its callbacks run.
    Live = 16,
    /// Enabled but not yet started: the next dispatch starts it.
    AwaitingStart = 32,
};

struct Registry {
    std::vector<Component*> components; // creation order; nullptr where one was removed
    // Per entry of `components`: its `EntryState` and the callbacks its class leaves as they are (learnt at their
    // first call).
    std::vector<std::uint8_t> states;
    std::size_t holes = 0;
    int dispatching = 0;
    int buildDepth = 0;
    std::vector<Weak<Component>> awaitingBuild;
    // Set when a component that has not started is enabled, so that a frame's dispatch looks for Start calls only
    // after such a change instead of walking every component for them.
    bool startsPending = false;
};

// Never destroyed: scenes still loaded when the process exits (held by the scene manager's own static) unregister
// their components after this function's statics would be gone.
Registry& State() {
    static auto* registry = new Registry();
    return *registry;
}

} // namespace

template <class Visit> void ComponentLifecycle::ForEachRegistered(Visit visit) {
    Registry& registry = State();
    ++registry.dispatching;
    const std::size_t count = registry.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Component* component = registry.components[i]) {
            visit(*component);
        }
    }
    --registry.dispatching;
    CompactIfIdle();
}

void ComponentLifecycle::CompactIfIdle() {
    Registry& registry = State();
    if (registry.dispatching != 0 || registry.holes == 0) {
        return;
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < registry.components.size(); ++i) {
        if (Component* const component = registry.components[i]) {
            component->_registryIndex = kept;
            registry.components[kept] = component;
            registry.states[kept] = registry.states[i];
            ++kept;
        }
    }
    registry.components.resize(kept);
    registry.states.resize(kept);
    registry.holes = 0;
}

std::ptrdiff_t ComponentLifecycle::IndexOf(const Component& component) {
    const Registry& registry = State();
    const std::size_t index = component._registryIndex;
    return index < registry.components.size() && registry.components[index] == &component
               ? static_cast<std::ptrdiff_t>(index)
               : -1;
}

void ComponentLifecycle::LogException(const char* what, const char* message) {
    if (message != nullptr) {
        Log::Error(std::string("Exception in ") + what + ": " + message);
    } else {
        Log::Error(std::string("Unknown exception in ") + what);
    }
}

void ComponentLifecycle::Register(Component& component) {
    Registry& registry = State();
    component._registryIndex = registry.components.size();
    registry.components.push_back(&component);
    registry.states.push_back(0);
    Track(component);
}

void ComponentLifecycle::Unregister(Component& component) {
    Registry& registry = State();
    if (const std::ptrdiff_t index = IndexOf(component); index >= 0) {
        registry.components[static_cast<std::size_t>(index)] = nullptr;
        ++registry.holes;
    }
    CompactIfIdle();
}

void ComponentLifecycle::Track(const Component& component) {
    Registry& registry = State();
    const std::ptrdiff_t index = IndexOf(component);
    if (index < 0) {
        return;
    }
    std::uint8_t& state = registry.states[static_cast<std::size_t>(index)];
    state &= static_cast<std::uint8_t>(~(Live | AwaitingStart));
    if (component._enableDelivered && !component._destroyed) {
        state |= component._started ? Live : AwaitingStart;
    }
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
        Track(component);
        State().startsPending = State().startsPending || !component._started;
        Guard("OnEnable", [&] { component.OnEnable(); });
    } else if (!wanted && component._enableDelivered) {
        component._enableDelivered = false;
        Track(component);
        Guard("OnDisable", [&] { component.OnDisable(); });
    }
}

void ComponentLifecycle::Retire(Component& component) {
    if (component._destroyed) {
        return;
    }
    component._destroyed = true;
    ++component._gameObject->_componentsRevision;
    const bool wasEnabled = std::exchange(component._enableDelivered, false);
    Track(component);
    if (wasEnabled) {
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
    Registry& registry = State();
    if (std::exchange(registry.startsPending, false)) {
        ++registry.dispatching;
        const std::size_t count = registry.components.size();
        for (std::size_t i = 0; i < count; ++i) {
            if ((registry.states[i] & AwaitingStart) == 0) {
                continue;
            }
            Component* const component = registry.components[i];
            if (component != nullptr && !component->_started && component->_enableDelivered) {
                component->_started = true;
                Track(*component);
                Guard("Start", [&] { component->Start(); });
            }
        }
        --registry.dispatching;
        CompactIfIdle();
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
    ++registry.dispatching;
    // Components registered by a callback wait for the next dispatch, as they did when the list was walked by size.
    const std::size_t count = registry.components.size();
    for (std::size_t i = 0; i < count; ++i) {
        if ((registry.states[i] & (Live | bit)) != Live) {
            continue;
        }
        Component* const component = registry.components[i];
        if (component == nullptr) {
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
            registry.states[i] |= bit;
        }
    }
    --registry.dispatching;
    CompactIfIdle();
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
