#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// A loaded scene: its path, and the root game objects it owns.
class Scene {
public:
    Scene(std::string path, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// The path the scene was registered and loaded by, e.g. "Scenes/Vault".
    const std::string& Path() const { return _path; }
    /// The last component of the path.
    std::string Name() const;
    /// Unique per load in this process.
    int Handle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }

    GameObject& CreateGameObject(std::string name);
    std::vector<GameObject*> RootGameObjects() const;
    /// Destroys every root (behaviours hear OnDisable and OnDestroy) and marks the scene unloaded. The scene
    /// manager calls it; game code loads scenes instead.
    void Unload();

    /// Components of type T beneath the roots, depth first in hierarchy order.
    template <class T> std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : _roots) {
            std::vector<T*> part = root->GetComponentsInChildren<T>(includeInactive);
            found.insert(found.end(), part.begin(), part.end());
        }
        return found;
    }

private:
    friend class GameObject;
    friend class SceneManager;
    void AdoptRoot(std::unique_ptr<GameObject> root);
    std::string _path;
    int _handle;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

} // namespace engine
