/*
 * Hands out one material per built-in pass, loading each the first time it is asked for. Get uses
 * the pass number as an index into a table shared by the whole program, and Reset empties that
 * table so that the next Get looks the shader up again.
 */
#include "engine/render/BuiltinShaders.h"

#include "engine/render/Material.h"

#include <array>
#include <memory>

namespace engine {
namespace {

// The order must match the BuiltinPass values, because Get indexes with them: Composite is 6, the
// seventh name.
constexpr std::array<const char*, 7> ShaderNames{"Hidden/Velmora/Copy",           "Hidden/Velmora/ShadowCaster",
                                                 "Hidden/Velmora/BloomPrefilter", "Hidden/Velmora/BloomDownsample",
                                                 "Hidden/Velmora/BloomUpsample",  "Hidden/Velmora/AmbientOcclusion",
                                                 "Hidden/Velmora/Composite"};

struct Loaded {
    std::array<std::unique_ptr<Material>, ShaderNames.size()> materials;
    std::array<bool, ShaderNames.size()> tried{};
};

Loaded& State() {
    static Loaded loaded;
    return loaded;
}

} // namespace

Material* BuiltinShaders::Get(BuiltinPass pass) {
    const auto index = static_cast<std::size_t>(pass);
    Loaded& loaded = State();
    if (!loaded.tried[index]) {
        // Marked before the lookup, so a missing shader is searched for once and then stays null
        // until Reset.
        loaded.tried[index] = true;
        if (std::shared_ptr<Shader> shader = Shader::Find(ShaderNames[index])) {
            loaded.materials[index] = std::make_unique<Material>(std::move(shader));
            loaded.materials[index]->SetName(ShaderNames[index]);
        }
    }
    return loaded.materials[index].get();
}

// Destroys the materials, so pointers obtained from Get earlier must not be used afterwards.
void BuiltinShaders::Reset() {
    State() = Loaded{};
}

} // namespace engine
