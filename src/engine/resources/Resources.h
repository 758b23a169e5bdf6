#pragma once

#include "engine/core/AsyncOperation.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

/// A resource request that finishes on a later frame; `Asset()` is null when the resource is missing.
template <class T> class ResourceRequest : public AsyncOperation {
public:
    const std::shared_ptr<T>& Asset() const { return _asset; }
    void SetAsset(std::shared_ptr<T> asset) { _asset = std::move(asset); }

private:
    std::shared_ptr<T> _asset;
};

/// Packaged resources by path without extension ("UI/Fonts/Rajdhani-Bold", "Sounds/Beep"), loaded from the
/// resource roots (see RootPaths), or made in code by generators registered for a path. Loaded assets are cached
/// and shared. A missing resource is a null pointer, never a throw.
class Resources {
public:
    using ErasedLoader = std::function<std::shared_ptr<void>(const std::filesystem::path& file)>;
    using ErasedGenerator = std::function<std::shared_ptr<void>()>;

    /// The folders resources are read from, searched in order: the ':'-separated folders of
    /// `$VELMORA_RESOURCES_DIR`; else every "Resources" folder beside the executable or above it, nearest first,
    /// then the installed game's resources where the install put them relative to the executable or, when there are
    /// none, the folders the build was configured with (its copied assets, such as the fonts, then the source
    /// tree's), so that a build tree anywhere, or a copy of its executable, runs with every resource while an
    /// installed game reads only what was installed.
    static const std::vector<std::filesystem::path>& RootPaths();
    /// The first of RootPaths.
    static std::filesystem::path RootPath();

    /// Teaches Resources to read files with these extensions (".png", ".json") as T.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions,
                               std::function<std::shared_ptr<T>(const std::filesystem::path& file)> loader) {
        RegisterErasedLoader(typeid(T), std::move(extensions),
                             [loader = std::move(loader)](const std::filesystem::path& file) -> std::shared_ptr<void> {
                                 return loader(file);
                             });
    }

    /// Makes `path` answer with an asset built in code (procedural meshes, textures, sounds). Generators win over
    /// files.
    template <class T>
    static void RegisterGenerator(const std::string& path, std::function<std::shared_ptr<T>()> generator) {
        RegisterErasedGenerator(typeid(T), path,
                                [generator = std::move(generator)]() -> std::shared_ptr<void> { return generator(); });
    }

    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
    }

    /// Every T under `folder` (generated and packaged), sorted by path.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
        std::vector<std::shared_ptr<T>> assets;
        for (const std::string& path : ListPaths(typeid(T), folder)) {
            if (std::shared_ptr<T> asset = Load<T>(path)) {
                assets.push_back(std::move(asset));
            }
        }
        return assets;
    }

    /// Resource paths of every T under `folder`, sorted.
    static std::vector<std::string> ListPaths(std::type_index type, const std::string& folder);

    /// Starts a load that finishes on a later frame.
    template <class T> static std::shared_ptr<ResourceRequest<T>> LoadAsync(const std::string& path) {
        auto request = std::make_shared<ResourceRequest<T>>();
        std::weak_ptr<ResourceRequest<T>> weak = request;
        QueueAsync([weak, path] {
            if (auto alive = weak.lock()) {
                alive->SetAsset(Load<T>(path));
                alive->Finish();
            }
        });
        return request;
    }

    /// Completes the asynchronous requests of the previous frame; hooked into the frame loop on first use.
    static void CompletePending();

    /// Drops cached assets (they live on while someone holds them).
    static void ClearCache();
    /// Drops the cache and pending requests; loaders and generators stay (start-up hooks and tests).
    static void Reset();
    /// Forgets every generator and the assets they made; loaders stay (tests).
    static void ClearGenerators();

private:
    static void RegisterErasedLoader(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
    static void RegisterErasedGenerator(std::type_index type, const std::string& path, ErasedGenerator generator);
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
    static void QueueAsync(std::function<void()> completion);
};

} // namespace engine
