#pragma once

#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class GameObject;
class Transform;

/// Behaviour attached to a game object. The frame loop calls the callbacks below on components whose object is
/// active in the hierarchy and that are enabled:
///  - `Awake` once, when the object is first active (after a scene or template build has finished);
///  - `OnEnable` / `OnDisable` on every change of "active and enabled" (and `OnDisable` before destruction);
///  - `Start` once, before the component's first `FixedUpdate` or `Update`;
///  - `FixedUpdate` each fixed step, `Update` and `LateUpdate` each frame, `OnGUI` once per GUI pass;
///  - `OnDestroy` once when destroyed, if `Awake` ran;
///  - `OnApplicationFocus`, `OnApplicationPause`, `OnApplicationQuit` on those application notices.
/// Components are wired by explicit `Initialize` calls from a scene's composition root, never from Awake.
class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A class that leaves one of these four as it is has it noted here, so the frame stops calling it.
    virtual void FixedUpdate() { _unusedCallbacks |= FixedUpdateUnused; }
    virtual void Update() { _unusedCallbacks |= UpdateUnused; }
    virtual void LateUpdate() { _unusedCallbacks |= LateUpdateUnused; }
    virtual void OnGUI() { _unusedCallbacks |= OnGUIUnused; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class ComponentLifecycle;

    static constexpr std::uint8_t FixedUpdateUnused = 1;
    static constexpr std::uint8_t UpdateUnused = 2;
    static constexpr std::uint8_t LateUpdateUnused = 4;
    static constexpr std::uint8_t OnGUIUnused = 8;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableDelivered = false; // OnEnable was called and OnDisable not yet
    bool _destroyed = false;
    /// The per-frame callbacks whose base version ran: the class does not override them.
    std::uint8_t _unusedCallbacks = 0;
    /// Where the component lifecycle's registry holds it.
    std::size_t _registryIndex = 0;
};

} // namespace engine
