#include "engine/render/RenderRegistry.h"

namespace engine {

std::vector<Camera*>& RenderRegistry::Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

std::vector<Light*>& RenderRegistry::Lights() {
    static std::vector<Light*> lights;
    return lights;
}

std::vector<Renderer*>& RenderRegistry::Renderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

std::vector<PostProcessVolume*>& RenderRegistry::Volumes() {
    static std::vector<PostProcessVolume*> volumes;
    return volumes;
}

} // namespace engine
