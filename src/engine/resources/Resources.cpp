#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/resources/TextAsset.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {

struct Loader {
    std::vector<std::string> extensions;
    Resources::ErasedLoader load;
};

struct ResourceState {
    std::map<std::type_index, Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, Resources::ErasedGenerator> generators;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;
    std::vector<std::function<void()>> queued; // completed on the next frame's loading phase
    std::optional<std::vector<std::filesystem::path>> roots;
    Subscription frameHook;
};

std::shared_ptr<TextAsset> ReadTextAsset(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    auto asset = std::make_shared<TextAsset>();
    asset->name = file.stem().string();
    asset->text = buffer.str();
    return asset;
}

ResourceState& State() {
    static ResourceState state = [] {
        ResourceState initial;
        initial.loaders.emplace(
            std::type_index(typeid(TextAsset)),
            Loader{{".txt", ".json", ".bytes", ".csv", ".xml"},
                   [](const std::filesystem::path& file) -> std::shared_ptr<void> { return ReadTextAsset(file); }});
        return initial;
    }();
    return state;
}

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

// Adds `folder` unless it is already a root; with `mustExist` only an existing folder.
void AppendFolder(const std::filesystem::path& folder, bool mustExist, std::vector<std::filesystem::path>& roots) {
    std::error_code error;
    if (mustExist && !std::filesystem::is_directory(folder, error)) {
        return;
    }
    for (const std::filesystem::path& root : roots) {
        if (root == folder || std::filesystem::equivalent(root, folder, error)) {
            return;
        }
    }
    roots.push_back(folder);
}

// The folders of a ':'-separated list, in order.
void AppendFolders(std::string_view list, bool mustExist, std::vector<std::filesystem::path>& roots) {
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (const std::string_view folder = list.substr(0, colon); !folder.empty()) {
            AppendFolder(std::filesystem::path(folder), mustExist, roots);
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
}

// The first root holding `path` with one of the loader's extensions decides; an unreadable file is not retried
// in later roots.
std::shared_ptr<void> LoadFromRoots(const std::string& path, const Loader& loader) {
    for (const std::filesystem::path& root : Resources::RootPaths()) {
        for (const std::string& extension : loader.extensions) {
            std::filesystem::path file = root / (path + extension);
            std::error_code error;
            if (std::filesystem::is_regular_file(file, error)) {
                std::shared_ptr<void> asset = loader.load(file);
                if (!asset) {
                    Log::Warning("Resource '" + path + "' could not be read from " + file.string());
                }
                return asset;
            }
        }
    }
    return nullptr;
}

} // namespace

const std::vector<std::filesystem::path>& Resources::RootPaths() {
    ResourceState& state = State();
    if (state.roots) {
        return *state.roots;
    }
    std::vector<std::filesystem::path> roots;
    if (const char* configured = std::getenv("VELMORA_RESOURCES_DIR"); configured != nullptr && *configured) {
        AppendFolders(configured, false, roots);
    } else {
        const std::filesystem::path executable = ExecutableFolder();
        for (std::filesystem::path folder = executable; !folder.empty(); folder = folder.parent_path()) {
            AppendFolder(folder / "Resources", true, roots);
            if (folder == folder.parent_path()) {
                break;
            }
        }
        const std::filesystem::path installed = (executable / VELMORA_INSTALLED_RESOURCES).lexically_normal();
        std::error_code error;
        if (std::filesystem::is_directory(installed, error)) {
            AppendFolder(installed, true, roots);
        } else {
            AppendFolders(VELMORA_BUILD_RESOURCE_ROOTS, true, roots);
        }
    }
    if (roots.empty()) {
        roots.push_back(ExecutableFolder() / "Resources");
    }
    state.roots = std::move(roots);
    return *state.roots;
}

std::filesystem::path Resources::RootPath() {
    return RootPaths().front();
}

void Resources::RegisterErasedLoader(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
    State().loaders[type] = Loader{std::move(extensions), std::move(loader)};
}

void Resources::RegisterErasedGenerator(std::type_index type, const std::string& path, ErasedGenerator generator) {
    ResourceState& state = State();
    state.generators[{type, path}] = std::move(generator);
    state.cache.erase({type, path});
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
    ResourceState& state = State();
    const auto key = std::make_pair(type, path);
    if (auto cached = state.cache.find(key); cached != state.cache.end()) {
        return cached->second;
    }
    std::shared_ptr<void> asset;
    if (auto generator = state.generators.find(key); generator != state.generators.end()) {
        asset = generator->second();
    } else if (auto loader = state.loaders.find(type); loader != state.loaders.end()) {
        // Resource paths are relative and never climb out of the resources folder.
        if (path.empty() || path.front() == '/' || path.find("..") != std::string::npos) {
            return nullptr;
        }
        asset = LoadFromRoots(path, loader->second);
    }
    if (asset) {
        state.cache[key] = asset;
    }
    return asset;
}

std::vector<std::string> Resources::ListPaths(std::type_index type, const std::string& folder) {
    ResourceState& state = State();
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::set<std::string> paths;
    for (const auto& [key, generator] : state.generators) {
        if (key.first == type && key.second.starts_with(prefix)) {
            paths.insert(key.second);
        }
    }
    auto loader = state.loaders.find(type);
    if (loader == state.loaders.end()) {
        return {paths.begin(), paths.end()};
    }
    for (const std::filesystem::path& root : RootPaths()) {
        const std::filesystem::path base = root / folder;
        std::error_code error;
        if (!std::filesystem::is_directory(base, error)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base, error)) {
            const std::string extension = entry.path().extension().string();
            const auto& accepted = loader->second.extensions;
            if (entry.is_regular_file() && std::find(accepted.begin(), accepted.end(), extension) != accepted.end()) {
                // Lexically: a linked folder or file keeps the name it has under the root.
                std::filesystem::path relative = entry.path().lexically_relative(root);
                paths.insert(relative.replace_extension().generic_string());
            }
        }
    }
    return {paths.begin(), paths.end()};
}

void Resources::QueueAsync(std::function<void()> completion) {
    ResourceState& state = State();
    if (!state.frameHook.IsActive()) {
        state.frameHook = PlayerLoop::AddHook(FramePhase::Loading, [] { CompletePending(); });
    }
    state.queued.push_back(std::move(completion));
}

void Resources::CompletePending() {
    ResourceState& state = State();
    std::vector<std::function<void()>> due;
    due.swap(state.queued);
    for (const auto& complete : due) {
        complete();
    }
}

void Resources::ClearCache() {
    State().cache.clear();
}

void Resources::Reset() {
    ResourceState& state = State();
    state.cache.clear();
    state.queued.clear();
    state.roots.reset();
}

void Resources::ClearGenerators() {
    ResourceState& state = State();
    for (const auto& [key, generator] : state.generators) {
        state.cache.erase(key);
    }
    state.generators.clear();
}

} // namespace engine
