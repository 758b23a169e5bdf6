#include "engine/core/SceneManager.h"

#include "engine/core/Log.h"

#include <deque>
#include <exception>
#include <map>
#include <optional>

namespace engine {
namespace {

struct PendingLoad {
    std::string path;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> operation;
    bool announced = false; // progress reported on an earlier frame
};

struct SceneState {
    std::map<std::string, SceneManager::SceneBuilder> builders;
    std::map<std::string, SceneManager::TemplateBuilder> templates;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    std::deque<PendingLoad> pending;
    int nextHandle = 1;
};

SceneState& State() {
    static SceneState state;
    return state;
}

Scene& Persistent() {
    SceneState& state = State();
    if (!state.persistent) {
        state.persistent = std::make_unique<Scene>("DontDestroyOnLoad", state.nextHandle++);
    }
    return *state.persistent;
}

void UnloadScene(std::unique_ptr<Scene>& scene) {
    SceneManager::SceneUnloaded().Raise(*scene);
    scene->Unload();
}

// What `build` threw, or nothing when it returned.
template <class Build> std::optional<std::string> BuildFailure(Build&& build) {
    try {
        build();
    } catch (const std::exception& error) {
        return *error.what() != '\0' ? std::string(error.what()) : std::string("an unnamed error");
    } catch (...) {
        return std::string("an exception that is no standard error");
    }
    return std::nullopt;
}

// A builder that throws leaves a scene no one can play; it is taken down before any of its components wakes up.
bool Build(const std::string& path, LoadSceneMode mode) {
    SceneState& state = State();
    if (mode == LoadSceneMode::Single) {
        std::vector<std::unique_ptr<Scene>> old;
        old.swap(state.scenes);
        state.active = nullptr;
        for (auto& scene : old) {
            UnloadScene(scene);
        }
    }
    state.scenes.push_back(std::make_unique<Scene>(path, state.nextHandle++));
    Scene& scene = *state.scenes.back();
    state.active = &scene;
    std::optional<std::string> failure;
    {
        BuildScope building;
        failure = BuildFailure([&] { state.builders.at(path)(scene); });
        if (failure) {
            std::unique_ptr<Scene> broken = std::move(state.scenes.back());
            state.scenes.pop_back();
            state.active = state.scenes.empty() ? nullptr : state.scenes.back().get();
            broken->Unload();
        }
    }
    if (failure) {
        Log::Error("Scene '" + path + "' could not be built: " + *failure);
        SceneManager::SceneLoadFailed().Raise(path, *failure);
        return false;
    }
    SceneManager::SceneLoaded().Raise(scene, mode);
    return true;
}

} // namespace

void SceneManager::RegisterScene(const std::string& path, SceneBuilder builder) {
    State().builders[path] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& path) {
    return State().builders.contains(path);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& path, LoadSceneMode mode) {
    if (!HasScene(path)) {
        Log::Error("Scene '" + path + "' is not registered.");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    State().pending.push_back(PendingLoad{path, mode, operation});
    return operation;
}

bool SceneManager::LoadScene(const std::string& path, LoadSceneMode mode) {
    if (!HasScene(path)) {
        Log::Error("Scene '" + path + "' is not registered.");
        return false;
    }
    return Build(path, mode);
}

bool SceneManager::IsLoading() {
    return !State().pending.empty();
}

Scene& SceneManager::ActiveScene() {
    SceneState& state = State();
    if (state.active == nullptr) {
        if (state.scenes.empty()) {
            state.scenes.push_back(std::make_unique<Scene>("Untitled", state.nextHandle++));
        }
        state.active = state.scenes.back().get();
    }
    return *state.active;
}

void SceneManager::SetActiveScene(Scene& scene) {
    State().active = &scene;
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    std::vector<Scene*> loaded;
    for (const auto& scene : State().scenes) {
        loaded.push_back(scene.get());
    }
    return loaded;
}

Event<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() {
    static Event<Scene&, LoadSceneMode> event;
    return event;
}

Event<const std::string&, const std::string&>& SceneManager::SceneLoadFailed() {
    static Event<const std::string&, const std::string&> event;
    return event;
}

Event<Scene&>& SceneManager::SceneUnloaded() {
    static Event<Scene&> event;
    return event;
}

void SceneManager::DontDestroyOnLoad(GameObject& root) {
    if (root.Parent() != nullptr) {
        Log::Warning("Only root objects can persist across scenes: '" + root.Name() + "' has a parent.");
        return;
    }
    Scene& persistent = Persistent();
    if (&root.GetScene() == &persistent) {
        return;
    }
    persistent.AdoptRoot(root.Release());
}

bool SceneManager::IsPersistent(const GameObject& object) {
    return State().persistent != nullptr && &object.GetScene() == State().persistent.get();
}

void SceneManager::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    State().templates[path] = std::move(builder);
}

bool SceneManager::HasTemplate(const std::string& path) {
    return State().templates.contains(path);
}

GameObject* SceneManager::Instantiate(const std::string& path, GameObject* parent) {
    auto found = State().templates.find(path);
    if (found == State().templates.end()) {
        Log::Warning("Template '" + path + "' is not registered.");
        return nullptr;
    }
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    GameObject& root =
        parent != nullptr ? parent->CreateChild(std::move(name)) : ActiveScene().CreateGameObject(std::move(name));
    BuildScope building;
    ComponentLifecycle::Guard("template builder", [&] { found->second(root); });
    return &root;
}

void SceneManager::Update() {
    SceneState& state = State();
    if (state.pending.empty()) {
        return;
    }
    PendingLoad& load = state.pending.front();
    if (!load.announced) {
        load.announced = true;
        load.operation->SetProgress(0.9f);
        return;
    }
    PendingLoad finished = std::move(load);
    state.pending.pop_front();
    Build(finished.path, finished.mode);
    finished.operation->Finish();
}

void SceneManager::Reset() {
    SceneState& state = State();
    state.pending.clear();
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(state.scenes);
    state.active = nullptr;
    for (auto& scene : old) {
        UnloadScene(scene);
    }
    if (state.persistent) {
        state.persistent->Unload();
        state.persistent.reset();
    }
}

void SceneManager::ClearRegistrations() {
    State().builders.clear();
    State().templates.clear();
}

} // namespace engine
