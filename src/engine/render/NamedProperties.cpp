/*
 * Each setter turns the name into an id with ShaderPropertyId::Of and hands the value to the
 * shared property sheet. The getters of materials and property blocks convert names the same way,
 * so a value set as "_BaseColor" is found again under the same id.
 */
#include "engine/render/NamedProperties.h"

#include "engine/render/ShaderPropertyId.h"

namespace engine {

void NamedProperties::SetFloat(std::string_view name, float value) {
    _properties.SetFloat(ShaderPropertyId::Of(name), value);
}
void NamedProperties::SetInt(std::string_view name, int value) {
    _properties.SetInt(ShaderPropertyId::Of(name), value);
}
void NamedProperties::SetColor(std::string_view name, const Color& value) {
    _properties.SetColor(ShaderPropertyId::Of(name), value);
}
void NamedProperties::SetVector(std::string_view name, const Vector4& value) {
    _properties.SetVector(ShaderPropertyId::Of(name), value);
}
void NamedProperties::SetMatrix(std::string_view name, const Matrix4x4& value) {
    _properties.SetMatrix(ShaderPropertyId::Of(name), value);
}
// The pointer is taken by value and moved on, so a caller that moves its texture in adds no extra
// reference count change; SetBuffer works alike.
void NamedProperties::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    _properties.SetTexture(ShaderPropertyId::Of(name), std::move(texture));
}
void NamedProperties::SetBuffer(std::string_view name, std::shared_ptr<GraphicsBuffer> buffer) {
    _properties.SetBuffer(ShaderPropertyId::Of(name), std::move(buffer));
}
void NamedProperties::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    _properties.SetVectorArray(ShaderPropertyId::Of(name), values);
}

} // namespace engine
