/*
 * Builds a new lit material from a colour, a metallic value and an optional emission colour, with
 * smoothness fixed at one half.
 */
#include "vault/VaultMaterials.h"

#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace velmora {

std::shared_ptr<engine::Material> VaultMaterials::Lit(const char* name, const engine::Color& color, float metallic,
                                                      const engine::Color* emission) {
    std::shared_ptr<engine::Shader> shader = engine::Shader::Find("Velmora/Lit");
    // Callers must expect null when the shader cannot be found.
    if (shader == nullptr) {
        return nullptr;
    }
    auto material = std::make_shared<engine::Material>(std::move(shader));
    material->SetName(name);
    material->SetMainColor(color);
    material->SetFloat("_Metallic", metallic);
    material->SetFloat("_Smoothness", 0.5f);
    // Without an emission colour, the keyword and the colour property are both left untouched.
    if (emission != nullptr) {
        material->EnableKeyword("_EMISSION");
        material->SetColor("_EmissionColor", *emission);
    }
    return material;
}

} // namespace velmora
