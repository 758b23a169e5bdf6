#pragma once

// Engine-internal: the enabled cameras, lights, renderers and post-processing volumes, kept in the order they
// were enabled, so a frame never searches the scene for them.

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class PostProcessVolume;
class Renderer;

class RenderRegistry {
public:
    static std::vector<Camera*>& Cameras();
    static std::vector<Light*>& Lights();
    static std::vector<Renderer*>& Renderers();
    static std::vector<PostProcessVolume*>& Volumes();

    template <class T> static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
    template <class T> static void Remove(std::vector<T*>& list, T* item) { std::erase(list, item); }
};

} // namespace engine
