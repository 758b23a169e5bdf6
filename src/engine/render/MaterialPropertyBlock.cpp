/*
 * Reads are answered from the block's own sheet alone, with no shader to fall back on. Float and
 * colour reads go through GetVector, so they share its lookup and its zero for unset names.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/ShaderPropertyId.h"

namespace engine {

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    return GetVector(name).x;
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    const Vector4 v = GetVector(name);
    return Color{v.x, v.y, v.z, v.w};
}

Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    const ShaderPropertyValue* value = _properties.Find(ShaderPropertyId::Of(name));
    return value != nullptr ? value->vector : Vector4{0.0f};
}

std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const ShaderPropertyValue* value = _properties.Find(ShaderPropertyId::Of(name));
    return value != nullptr ? value->texture : nullptr;
}

// Tells a value that was set to zero from one that was never set, which the getters cannot do.
bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    return _properties.Has(ShaderPropertyId::Of(name));
}

} // namespace engine
