#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/render/ShaderSourceParser.h"
#include "engine/resources/Resources.h"

#include <set>

namespace engine {
namespace {

PropertySheet& GlobalSheet() {
    static PropertySheet globals;
    return globals;
}

// Shaders already reported missing: every material of a missing shader asks again, and one line says it all.
std::set<std::string>& ReportedMissing() {
    static std::set<std::string> names;
    return names;
}

std::string SearchedFolders() {
    std::string folders;
    for (const std::filesystem::path& root : Resources::RootPaths()) {
        folders += (folders.empty() ? "" : ", ") + root.string();
    }
    return folders;
}

} // namespace

std::shared_ptr<Shader> Shader::FromSource(std::string name, std::string_view source) {
    ParsedShaderSource parsed;
    if (std::string error = ParseShaderSource(source, false, parsed); !error.empty()) {
        Log::Warning("Shader '" + name + "' is malformed, " + error);
        return nullptr;
    }
    std::shared_ptr<Shader> shader(new Shader());
    shader->_name = std::move(name);
    shader->_state = parsed.state;
    shader->_properties = std::move(parsed.properties);
    shader->_keywords = std::move(parsed.keywords);
    shader->_stages = std::move(parsed.stages);
    shader->_gpuId = NewGpuId();
    return shader;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    RenderSystem::RegisterResourceLoaders();
    std::shared_ptr<Shader> shader = Resources::Load<Shader>("Shaders/" + name);
    if (!shader && ReportedMissing().insert(name).second) {
        Log::Warning("Shader not found: " + name + " (searched the resource folders " + SearchedFolders() + ")");
    }
    return shader;
}

Shader::~Shader() {
    ForgetGpuResource(_gpuId);
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (const ShaderProperty& property : _properties) {
        if (property.id == id) {
            return &property;
        }
    }
    return nullptr;
}

bool Shader::IsSupported() const {
    return ActiveDevice().IsSupported(*this);
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    GlobalSheet().SetFloat(ShaderPropertyId::Of(name), value);
}
void Shader::SetGlobalInt(std::string_view name, int value) {
    GlobalSheet().SetInt(ShaderPropertyId::Of(name), value);
}
void Shader::SetGlobalColor(std::string_view name, const Color& value) {
    GlobalSheet().SetColor(ShaderPropertyId::Of(name), value);
}
void Shader::SetGlobalVector(std::string_view name, const Vector4& value) {
    GlobalSheet().SetVector(ShaderPropertyId::Of(name), value);
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    GlobalSheet().SetMatrix(ShaderPropertyId::Of(name), value);
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    GlobalSheet().SetTexture(ShaderPropertyId::Of(name), std::move(texture));
}
void Shader::SetGlobalBuffer(std::string_view name, std::shared_ptr<GraphicsBuffer> buffer) {
    GlobalSheet().SetBuffer(ShaderPropertyId::Of(name), std::move(buffer));
}
const PropertySheet& Shader::Globals() {
    return GlobalSheet();
}
void Shader::ResetGlobals() {
    GlobalSheet().Clear();
    ReportedMissing().clear();
}

} // namespace engine
