#pragma once

#include "engine/render/PropertySheet.h"
#include "engine/render/ShaderTypes.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A GLSL 4.50 compute program with named kernels ("#pragma kernel CullCoins 64" names a void function and its
/// thread-group size), values shared by every kernel and storage buffers bound per kernel. Copies share the
/// compiled program but keep their own values and bindings.
class ComputeShader {
public:
    /// Parses a compute file's text. Returns nullptr and logs a warning when it is malformed.
    static std::shared_ptr<ComputeShader> FromSource(std::string name, std::string_view source);
    /// The compute shader "Name" from "Resources/Shaders/Name.comp" (cached); nullptr and a warning when missing.
    static std::shared_ptr<ComputeShader> Find(const std::string& name);
    /// True when the device runs compute programs (the null renderer accepts and skips them).
    static bool IsSupported();

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// The index of the kernel `name`, or -1 (with a warning) when the file declares none of that name.
    int FindKernel(std::string_view name) const;
    bool HasKernel(std::string_view name) const;
    int KernelCount() const { return static_cast<int>(_program->kernels.size()); }
    /// Throws std::out_of_range for an index that FindKernel did not return.
    const ComputeKernel& Kernel(int kernel) const;

    /// Binds `buffer` to the storage block `name` of `kernel` (and its counter block, see GraphicsBuffer).
    void SetBuffer(int kernel, std::string_view name, std::shared_ptr<GraphicsBuffer> buffer);
    void SetTexture(int kernel, std::string_view name, std::shared_ptr<Texture> texture);
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetVector(std::string_view name, const Vector4& value);
    void SetVectorArray(std::string_view name, std::span<const Vector4> values);
    void SetMatrix(std::string_view name, const Matrix4x4& value);

    /// Runs `kernel` over groupsX x groupsY x groupsZ thread groups now; later draws and read-backs see its
    /// writes. Counts of 0 or less run nothing. Throws std::out_of_range for an unknown kernel.
    void Dispatch(int kernel, int groupsX, int groupsY = 1, int groupsZ = 1);

    const PropertySheet& Values() const { return _values; }
    const PropertySheet& KernelBindings(int kernel) const;
    /// The program text without the engine's pragmas, and the file line it starts on.
    const std::string& Source() const { return _program->source; }
    int SourceLine() const { return _program->sourceLine; }
    /// Identity of the compiled program on the device, shared by copies.
    std::uint64_t GpuId() const { return _program->gpuId; }

private:
    struct Program {
        std::vector<ComputeKernel> kernels;
        std::string source;
        int sourceLine = 1;
        std::uint64_t gpuId = 0;
        ~Program();
    };

    ComputeShader() = default;

    std::string _name;
    std::shared_ptr<const Program> _program;
    PropertySheet _values;
    std::vector<PropertySheet> _bindings; // per kernel
};

} // namespace engine
