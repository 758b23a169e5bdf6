#pragma once

#include "engine/core/AsyncOperation.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single = 0, Additive = 1 };

/// Scenes registered by path as builder functions, loaded asynchronously; persistent objects; templates.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using TemplateBuilder = std::function<void(GameObject& root)>;

    /// Registers (or replaces) the builder of the scene at `path`.
    static void RegisterScene(const std::string& path, SceneBuilder builder);
    static bool HasScene(const std::string& path);

    /// Starts loading `path`; the scene is built on a later frame (progress 0.9 on the first frame after the
    /// request, built and done on the next). In Single mode every other scene is unloaded first, persistent objects
    /// excepted. An unknown path logs an error and returns nullptr. A builder that throws logs an error, leaves no
    /// scene behind and raises SceneLoadFailed instead of SceneLoaded; the operation is done either way.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// Builds `path` now (boot and tests). Returns false for an unknown path or a builder that threw.
    static bool LoadScene(const std::string& path, LoadSceneMode mode = LoadSceneMode::Single);
    /// True while a requested load has not finished.
    static bool IsLoading();

    /// The scene new objects go to: the last loaded one, or an empty start-up scene.
    static Scene& ActiveScene();
    static void SetActiveScene(Scene& scene);
    /// Loaded scenes in load order, the persistent scene excluded.
    static std::vector<Scene*> LoadedScenes();

    /// Raised after a scene has been built and its behaviours awoken.
    static Event<Scene&, LoadSceneMode>& SceneLoaded();
    /// Raised when the builder of a scene threw, with the scene's path and what it threw; the scene is gone.
    static Event<const std::string&, const std::string&>& SceneLoadFailed();
    /// Raised just before a scene is unloaded.
    static Event<Scene&>& SceneUnloaded();

    /// Moves a root object into the persistent scene, which survives every scene change.
    static void DontDestroyOnLoad(GameObject& root);
    static bool IsPersistent(const GameObject& object);

    /// Registers the template ("prefab") at a resource path, e.g. "Infrastructure/WallChute".
    static void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    static bool HasTemplate(const std::string& path);
    /// A new copy of the template: a root of the active scene, or a child of `parent`. nullptr when unknown.
    static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    /// Components of type T in every loaded scene and the persistent scene, in creation order. Without
    /// `includeInactive` only those whose object is active in the hierarchy.
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> found;
        ComponentLifecycle::ForEach([&](Component& component) {
            if (auto* match = dynamic_cast<T*>(&component);
                match != nullptr && !component.IsDestroyPending() &&
                (includeInactive || component.GetGameObject().ActiveInHierarchy())) {
                found.push_back(match);
            }
        });
        return found;
    }

    template <class T> static T* FindObjectOfType(bool includeInactive = false) {
        std::vector<T*> found = FindObjectsOfType<T>(includeInactive);
        return found.empty() ? nullptr : found.front();
    }

    /// Advances pending loads; called by the frame loop once per frame.
    static void Update();
    /// Unloads every scene, the persistent one included, and cancels pending loads; registrations stay.
    static void Reset();
    /// Forgets every registered scene and template (tests).
    static void ClearRegistrations();
};

} // namespace engine
