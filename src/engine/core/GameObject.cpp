#include "engine/core/GameObject.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

GameObject::~GameObject() {
    for (auto& component : _components) {
        ComponentLifecycle::Unregister(*component);
    }
}

GameObject& GameObject::Create(std::string name) {
    return SceneManager::ActiveScene().CreateGameObject(std::move(name));
}

GameObject& GameObject::CreateChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name), *_scene);
    child->_parent = this;
    child->_layer = _layer;
    GameObject& created = *child;
    _children.push_back(std::move(child));
    return created;
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* node = this; node != nullptr; node = node->_parent) {
        if (!node->_activeSelf) {
            return false;
        }
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    _activeSelf = active;
    RefreshHierarchyState();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("A layer is a number from 0 to 31.");
    }
    _layer = layer;
}

void GameObject::RefreshHierarchyState() {
    // Components are visited before children so that a parent's behaviour is enabled first and disabled first.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        ComponentLifecycle::Refresh(*_components[i]);
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        _children[i]->RefreshHierarchyState();
    }
}

bool GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == _parent) {
        return true;
    }
    for (const GameObject* node = parent; node != nullptr; node = node->_parent) {
        if (node == this) {
            return false;
        }
    }
    const Vector3 worldPosition = _transform.Position();
    const Quaternion worldRotation = _transform.Rotation();
    const Vector3 worldScale = _transform.LossyScale();
    const bool wasActive = ActiveInHierarchy();

    std::unique_ptr<GameObject> self = Release();
    if (parent != nullptr) {
        MoveToScene(*parent->_scene);
        _parent = parent;
        parent->_children.push_back(std::move(self));
    } else {
        _scene->AdoptRoot(std::move(self));
    }
    if (worldPositionStays) {
        _transform.SetPositionAndRotation(worldPosition, worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->_transform.LossyScale() : Vec3::One;
        _transform.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vector3(1e-9f)) * glm::sign(parentScale));
    }
    _transform.Touch();
    if (wasActive != ActiveInHierarchy()) {
        RefreshHierarchyState();
    }
    return true;
}

std::unique_ptr<GameObject> GameObject::Release() {
    std::vector<std::unique_ptr<GameObject>>& siblings = _parent != nullptr ? _parent->_children : _scene->_roots;
    auto found =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& node) { return node.get() == this; });
    if (found == siblings.end()) {
        throw std::logic_error("A game object is missing from its parent.");
    }
    std::unique_ptr<GameObject> self = std::move(*found);
    siblings.erase(found);
    _parent = nullptr;
    return self;
}

void GameObject::MoveToScene(Scene& scene) {
    _scene = &scene;
    for (auto& child : _children) {
        child->MoveToScene(scene);
    }
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) {
            return child.get();
        }
        if (GameObject* deeper = child->FindDescendant(name)) {
            return deeper;
        }
    }
    return nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : node->_children) {
            if (child->_name == name) {
                next = child.get();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> all;
    for (const auto& component : _components) {
        if (!component->_destroyed) {
            all.push_back(component.get());
        }
    }
    return all;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->_gameObject = this;
    Component& attached = *component;
    _components.push_back(std::move(component));
    ++_componentsRevision;
    ComponentLifecycle::Register(attached);
    ComponentLifecycle::Refresh(attached);
}

void GameObject::DetachComponent(Component& component) {
    auto found = std::find_if(_components.begin(), _components.end(),
                              [&component](const auto& owned) { return owned.get() == &component; });
    if (found == _components.end()) {
        return;
    }
    ComponentLifecycle::Unregister(component);
    std::unique_ptr<Component> doomed = std::move(*found);
    _components.erase(found);
    ++_componentsRevision;
}

void GameObject::DestroyNow() {
    // Every behaviour of the subtree hears OnDisable/OnDestroy before any memory goes away.
    std::vector<GameObject*> subtree{this};
    for (std::size_t i = 0; i < subtree.size(); ++i) {
        for (const auto& child : subtree[i]->_children) {
            subtree.push_back(child.get());
        }
    }
    for (GameObject* node : subtree) {
        for (std::size_t i = 0; i < node->_components.size(); ++i) {
            ComponentLifecycle::Retire(*node->_components[i]);
        }
    }
    std::unique_ptr<GameObject> self = Release();
}

} // namespace engine
