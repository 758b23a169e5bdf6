#include "engine/render/ComputeShader.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderStatsCounter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/render/ShaderSourceParser.h"
#include "engine/resources/Resources.h"

#include <stdexcept>

namespace engine {

ComputeShader::Program::~Program() {
    ForgetGpuResource(gpuId);
}

std::shared_ptr<ComputeShader> ComputeShader::FromSource(std::string name, std::string_view source) {
    ParsedShaderSource parsed;
    if (std::string error = ParseShaderSource(source, true, parsed); !error.empty()) {
        Log::Warning("Compute shader '" + name + "' is malformed, " + error);
        return nullptr;
    }
    auto program = std::make_shared<Program>();
    program->kernels = std::move(parsed.kernels);
    program->source = std::move(parsed.stages.common);
    program->gpuId = NewGpuId();
    std::shared_ptr<ComputeShader> shader(new ComputeShader());
    shader->_name = std::move(name);
    shader->_bindings.resize(program->kernels.size());
    shader->_program = std::move(program);
    return shader;
}

std::shared_ptr<ComputeShader> ComputeShader::Find(const std::string& name) {
    RenderSystem::RegisterResourceLoaders();
    std::shared_ptr<ComputeShader> shader = Resources::Load<ComputeShader>("Shaders/" + name);
    if (!shader) {
        Log::Warning("Compute shader not found: " + name);
    }
    return shader;
}

bool ComputeShader::IsSupported() {
    return ActiveDevice().SupportsCompute();
}

int ComputeShader::FindKernel(std::string_view name) const {
    for (std::size_t i = 0; i < _program->kernels.size(); ++i) {
        if (_program->kernels[i].name == name) {
            return static_cast<int>(i);
        }
    }
    Log::Warning("Compute shader '" + _name + "' has no kernel " + std::string(name));
    return -1;
}

bool ComputeShader::HasKernel(std::string_view name) const {
    for (const ComputeKernel& kernel : _program->kernels) {
        if (kernel.name == name) {
            return true;
        }
    }
    return false;
}

const ComputeKernel& ComputeShader::Kernel(int kernel) const {
    if (kernel < 0 || kernel >= KernelCount()) {
        throw std::out_of_range("Unknown compute kernel index.");
    }
    return _program->kernels[static_cast<std::size_t>(kernel)];
}

const PropertySheet& ComputeShader::KernelBindings(int kernel) const {
    Kernel(kernel);
    return _bindings[static_cast<std::size_t>(kernel)];
}

void ComputeShader::SetBuffer(int kernel, std::string_view name, std::shared_ptr<GraphicsBuffer> buffer) {
    Kernel(kernel);
    _bindings[static_cast<std::size_t>(kernel)].SetBuffer(ShaderPropertyId::Of(name), std::move(buffer));
}

void ComputeShader::SetTexture(int kernel, std::string_view name, std::shared_ptr<Texture> texture) {
    Kernel(kernel);
    _bindings[static_cast<std::size_t>(kernel)].SetTexture(ShaderPropertyId::Of(name), std::move(texture));
}

void ComputeShader::SetFloat(std::string_view name, float value) {
    _values.SetFloat(ShaderPropertyId::Of(name), value);
}
void ComputeShader::SetInt(std::string_view name, int value) {
    _values.SetInt(ShaderPropertyId::Of(name), value);
}
void ComputeShader::SetVector(std::string_view name, const Vector4& value) {
    _values.SetVector(ShaderPropertyId::Of(name), value);
}
void ComputeShader::SetVectorArray(std::string_view name, std::span<const Vector4> values) {
    _values.SetVectorArray(ShaderPropertyId::Of(name), values);
}
void ComputeShader::SetMatrix(std::string_view name, const Matrix4x4& value) {
    _values.SetMatrix(ShaderPropertyId::Of(name), value);
}

void ComputeShader::Dispatch(int kernel, int groupsX, int groupsY, int groupsZ) {
    Kernel(kernel);
    if (groupsX <= 0 || groupsY <= 0 || groupsZ <= 0) {
        return;
    }
    RenderStatsCounter::CountDispatch();
    ActiveDevice().Dispatch(*this, kernel, Vector3Int{groupsX, groupsY, groupsZ});
}

} // namespace engine
