#pragma once

// Engine-internal: the renderer's own shaders ("Resources/Shaders/Hidden/Velmora/...") as ready materials,
// loaded on first use. Null when a file is missing (that pass is then skipped).

namespace engine {

class Material;

enum class BuiltinPass : int {
    Copy = 0,
    ShadowCaster = 1,
    BloomPrefilter = 2,
    BloomDownsample = 3,
    BloomUpsample = 4,
    AmbientOcclusion = 5,
    Composite = 6,
};

class BuiltinShaders {
public:
    static Material* Get(BuiltinPass pass);
    static const Material* CopyMaterial() { return Get(BuiltinPass::Copy); }
    /// Drops the loaded materials (tests and shutdown).
    static void Reset();
};

} // namespace engine
