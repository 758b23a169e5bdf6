#include "engine/core/Scene.h"

namespace engine {

Scene::Scene(std::string path, int handle) : _path(std::move(path)), _handle(handle) {}

Scene::~Scene() {
    Unload();
}

std::string Scene::Name() const {
    const std::size_t slash = _path.find_last_of('/');
    return slash == std::string::npos ? _path : _path.substr(slash + 1);
}

GameObject& Scene::CreateGameObject(std::string name) {
    _roots.push_back(std::make_unique<GameObject>(std::move(name), *this));
    return *_roots.back();
}

std::vector<GameObject*> Scene::RootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) {
        roots.push_back(root.get());
    }
    return roots;
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> root) {
    root->MoveToScene(*this);
    _roots.push_back(std::move(root));
}

void Scene::Unload() {
    while (!_roots.empty()) {
        Object::DestroyImmediate(*_roots.back());
    }
    _loaded = false;
}

} // namespace engine
