/*
 * Property reads look in the material's own sheet first; float, int, colour and vector reads then
 * fall back to the shader's declared default and last to a fixed value. Names become ids through
 * ShaderPropertyId::Of before each lookup. The shader is dereferenced without a check, which holds
 * because the constructor and SetShader both refuse null. Enabled keywords live in a sorted
 * vector, and render state is worked out afresh on each call.
 */
#include "engine/render/Material.h"

#include "engine/render/ShaderPropertyId.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// A state tied to a property takes x of the value set on the material, truncated to an int. When
// the material does not set it, the state's own value is used; the property's declared default is
// not consulted.
int ResolveState(const ShaderStateValue& state, const PropertySheet& properties) {
    if (state.propertyId >= 0) {
        if (const ShaderPropertyValue* value = properties.Find(state.propertyId)) {
            return static_cast<int>(value->vector.x);
        }
    }
    return state.value;
}

// Both ends are inclusive, and a value outside gives the fallback, not the nearest bound: with the
// range 1 to 8, both 0 and 9 become the fallback.
template <class Enum> Enum ClampedEnum(int value, int low, int high, Enum fallback) {
    return value < low || value > high ? fallback : static_cast<Enum>(value);
}

} // namespace

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(std::move(shader));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // Checked before the assignment, so a refused call leaves the current shader in place.
    if (!shader) {
        throw std::invalid_argument("A material needs a shader.");
    }
    _shader = std::move(shader);
}

const ShaderPropertyValue* Material::Value(std::string_view name) const {
    return _properties.Find(ShaderPropertyId::Of(name));
}

float Material::GetFloat(std::string_view name) const {
    return GetVector(name).x;
}

int Material::GetInt(std::string_view name) const {
    // Only a value stored as Int is read exactly. Anything else goes through the float path and is
    // cut towards zero, so 2.7 reads as 2.
    if (const ShaderPropertyValue* value = Value(name); value != nullptr && value->type == ShaderPropertyType::Int) {
        return value->integer;
    }
    return static_cast<int>(GetFloat(name));
}

Color Material::GetColor(std::string_view name) const {
    const ShaderPropertyValue* value = Value(name);
    // White is for names that neither the material nor the shader knows; GetVector alone would
    // give zero in all four channels.
    if (value == nullptr && _shader->FindProperty(ShaderPropertyId::Of(name)) == nullptr) {
        return Color::White;
    }
    const Vector4 v = GetVector(name);
    return Color{v.x, v.y, v.z, v.w};
}

Vector4 Material::GetVector(std::string_view name) const {
    if (const ShaderPropertyValue* value = Value(name)) {
        return value->vector;
    }
    if (const ShaderProperty* declared = _shader->FindProperty(ShaderPropertyId::Of(name))) {
        return declared->defaultValue;
    }
    return Vector4{0.0f};
}

Matrix4x4 Material::GetMatrix(std::string_view name) const {
    const ShaderPropertyValue* value = Value(name);
    // Shader defaults play no part here, since a declared default is read as a vector.
    return value != nullptr ? value->matrix : Matrix4x4{1.0f};
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const ShaderPropertyValue* value = Value(name);
    return value != nullptr ? value->texture : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    const int id = ShaderPropertyId::Of(name);
    return _properties.Has(id) || _shader->FindProperty(id) != nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    auto at = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    // Inserting at the lower bound keeps the vector sorted, which the binary searches rely on, and
    // the comparison keeps a keyword from being stored twice.
    if (at == _keywords.end() || *at != keyword) {
        _keywords.insert(at, std::string(keyword));
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    auto at = std::lower_bound(_keywords.begin(), _keywords.end(), keyword);
    if (at != _keywords.end() && *at == keyword) {
        _keywords.erase(at);
    }
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(_keywords.begin(), _keywords.end(), keyword);
}

MaterialRenderState Material::ResolveRenderState() const {
    const ShaderRenderState& shader = _shader->RenderState();
    MaterialRenderState state;
    state.queue = RenderQueue();
    state.sourceBlend = ClampedEnum(ResolveState(shader.sourceBlend, _properties), 0, 10, BlendFactor::One);
    state.destinationBlend = ClampedEnum(ResolveState(shader.destinationBlend, _properties), 0, 10, BlendFactor::Zero);
    // Any non-zero integer turns depth writes on, but truncation comes first: a property set to
    // 0.5 becomes 0 and turns them off.
    state.depthWrite = ResolveState(shader.depthWrite, _properties) != 0;
    state.depthTest = ClampedEnum(ResolveState(shader.depthTest, _properties), 1, 8, CompareFunction::LessEqual);
    state.cull = ClampedEnum(ResolveState(shader.cull, _properties), 0, 2, CullMode::Back);
    return state;
}

} // namespace engine
