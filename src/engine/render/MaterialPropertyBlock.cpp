#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/ShaderPropertyId.h"

namespace engine {

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    _properties.SetFloat(ShaderPropertyId::Of(name), value);
}
void MaterialPropertyBlock::SetInt(std::string_view name, int value) {
    _properties.SetInt(ShaderPropertyId::Of(name), value);
}
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    _properties.SetColor(ShaderPropertyId::Of(name), value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
    _properties.SetVector(ShaderPropertyId::Of(name), value);
}
void MaterialPropertyBlock::SetMatrix(std::string_view name, const Matrix4x4& value) {
    _properties.SetMatrix(ShaderPropertyId::Of(name), value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    _properties.SetTexture(ShaderPropertyId::Of(name), std::move(texture));
}
void MaterialPropertyBlock::SetBuffer(std::string_view name, std::shared_ptr<GraphicsBuffer> buffer) {
    _properties.SetBuffer(ShaderPropertyId::Of(name), std::move(buffer));
}
void MaterialPropertyBlock::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    _properties.SetVectorArray(ShaderPropertyId::Of(name), values);
}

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

bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    return _properties.Has(ShaderPropertyId::Of(name));
}

} // namespace engine
