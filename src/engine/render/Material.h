#pragma once

#include "engine/render/NamedProperties.h"
#include "engine/render/Shader.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The fixed-function state of a material: its shader's state with material floats filled in.
struct MaterialRenderState {
    int queue = RenderQueue::Geometry;
    BlendFactor sourceBlend = BlendFactor::One;
    BlendFactor destinationBlend = BlendFactor::Zero;
    bool depthWrite = true;
    CompareFunction depthTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;

    /// True when the queue draws with the transparent objects (back to front).
    bool IsTransparent() const { return queue >= RenderQueue::GeometryLast; }
};

/// A shader with values for its named properties (floats, ints, colours, vectors, matrices, textures, buffers),
/// enabled keywords and a render queue. Copying a material copies all of it; the shader stays shared.
/// Render state follows the shader's pragmas, whose [_Property] entries read this material's floats (so
/// SetFloat("_DstBlend", 10) switches to one-minus-source-alpha blending when the shader reads it).
class Material : public NamedProperties {
public:
    /// Throws std::invalid_argument without a shader.
    explicit Material(std::shared_ptr<Shader> shader);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    /// Throws std::invalid_argument for a null shader.
    void SetShader(std::shared_ptr<Shader> shader);

    /// The value set on this material, else the shader's declared default, else zero (white for colours).
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    Matrix4x4 GetMatrix(std::string_view name) const;
    /// The texture set on this material, or nullptr.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    /// True when the material sets the property or its shader declares it.
    bool HasProperty(std::string_view name) const;

    /// "_BaseColor", the colour the built-in shaders tint with.
    Color MainColor() const { return GetColor("_BaseColor"); }
    void SetMainColor(const Color& color) { SetColor("_BaseColor", color); }
    /// "_BaseMap", the built-in shaders' colour texture.
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_BaseMap"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_BaseMap", std::move(texture)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    /// Enabled keywords, sorted.
    const std::vector<std::string>& EnabledKeywords() const { return _keywords; }

    /// The queue this material draws in: its own when set, else its shader's.
    int RenderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->RenderQueue(); }
    /// A negative queue returns to the shader's.
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    /// Every draw of the engine is instanced; the flag is kept for callers that ask for it.
    bool EnableInstancing() const { return _enableInstancing; }
    void SetEnableInstancing(bool enable) { _enableInstancing = enable; }

    /// The shader's render state with this material's floats applied.
    MaterialRenderState ResolveRenderState() const;

private:
    const ShaderPropertyValue* Value(std::string_view name) const;

    std::shared_ptr<Shader> _shader;
    std::string _name;
    std::vector<std::string> _keywords;
    int _renderQueue = -1;
    bool _enableInstancing = false;
};

} // namespace engine
