#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

/// A named node of a scene: a transform, components, and children it owns.
/// Root objects are owned by their scene; create them with `Scene::CreateGameObject` or `GameObject::Create`.
class GameObject : public Object {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    /// Creates a root object in the active scene.
    static GameObject& Create(std::string name);
    /// Creates a child of this object.
    GameObject& CreateChild(std::string name);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    /// Active itself and every ancestor active.
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    /// Physics layer 0..31.
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }
    GameObject* Parent() const { return _parent; }
    std::size_t ChildCount() const { return _children.size(); }
    GameObject& Child(std::size_t index) const { return *_children.at(index); }
    /// Moves this object under `parent` (nullptr: a root of its scene). With `worldPositionStays` the world pose is
    /// kept, else the local pose. Reparenting under a descendant of itself is refused (returns false).
    bool SetParent(GameObject* parent, bool worldPositionStays = true);

    /// First descendant (depth first, children in order, inactive ones included) with this name; not itself.
    GameObject* FindDescendant(std::string_view name) const;
    /// Child by a "/"-separated path of names, e.g. "Intake/Open tapered hopper"; inactive ones included.
    GameObject* FindChild(std::string_view path) const;

    /// Adds a component constructed from `args`. Awake and OnEnable run at once when the object is active and no
    /// scene or template build is in progress, else when the build ends or the object becomes active.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <class T> T* GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->_destroyed) {
                return match;
            }
        }
        return nullptr;
    }

    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        CollectComponents(found, false, true);
        return found;
    }

    /// This object's or a descendant's first component of type T (depth first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        std::vector<T*> found = GetComponentsInChildren<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    /// Components of type T on this object and its descendants, depth first.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents(found, true, includeInactive);
        return found;
    }

    /// This object's or the nearest ancestor's component of type T.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* node = this; node != nullptr; node = node->_parent) {
            if (T* match = node->GetComponent<T>()) {
                return match;
            }
        }
        return nullptr;
    }

    /// Every component in attachment order.
    std::vector<Component*> Components() const;
    /// Grows whenever a component is attached, detached or destroyed, so that a component found on the object may
    /// be kept until it changes.
    std::uint32_t ComponentsRevision() const { return _componentsRevision; }

protected:
    void DestroyNow() override;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class ComponentLifecycle;

    void Attach(std::unique_ptr<Component> component);
    void DetachComponent(Component& component);
    void RefreshHierarchyState();
    void MoveToScene(Scene& scene);
    std::unique_ptr<GameObject> Release();

    template <class T> void CollectComponents(std::vector<T*>& found, bool recursive, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) {
            return;
        }
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get()); match != nullptr && !component->_destroyed) {
                found.push_back(match);
            }
        }
        if (recursive) {
            for (const auto& child : _children) {
                child->CollectComponents(found, true, includeInactive);
            }
        }
    }

    std::string _name;
    Scene* _scene;
    GameObject* _parent = nullptr;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<std::unique_ptr<GameObject>> _children;
    bool _activeSelf = true;
    int _layer = 0;
    std::uint32_t _componentsRevision = 1;
};

} // namespace engine
