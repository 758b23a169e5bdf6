#pragma once

// Engine-internal: the device of headless runs and unit tests. It accepts every call and draws nothing; render
// targets read back the colour they were last cleared to, and buffers keep their data on the CPU (compute
// kernels do not run, CopyCount copies the CPU counter).

#include "engine/render/RenderDevice.h"

#include <unordered_map>

namespace engine {

class NullRenderDevice final : public RenderDevice {
public:
    std::string Name() const override { return "Null device"; }
    bool IsNull() const override { return true; }
    bool SupportsCompute() const override { return true; }

    void BeginFrame() override {}
    void EndFrame() override {}
    InstanceBlock AllocateInstances(int count, bool withColors) override;

    void BeginPass(const PassTarget& pass) override;
    void SetCameraConstants(const CameraConstants&) override {}
    void SetLightingConstants(const LightingConstants&, const RenderTexture*) override {}
    void Draw(const DrawCall&) override {}
    void DrawFullScreen(const Material&, const PropertySheet*) override {}

    void Dispatch(const ComputeShader&, int, Vector3Int) override {}
    void UpdateBuffer(const GraphicsBuffer&, std::size_t, std::size_t) override {}
    void SetBufferCounter(const GraphicsBuffer&, std::uint32_t) override {}
    void CopyCount(const GraphicsBuffer& source, GraphicsBuffer& destination, std::size_t offsetBytes) override;
    bool ReadBuffer(const GraphicsBuffer& buffer, std::span<std::byte> bytes, std::size_t offsetBytes) override;
    bool ReadPixels(const RenderTexture* source, PixelRect area, std::vector<Color32>& pixels) override;

    bool IsSupported(const Shader&) override { return true; }
    void Forget(std::uint64_t gpuId) override { _clearColors.erase(gpuId); }

private:
    std::vector<Matrix4x4> _matrices;
    std::vector<Vector4> _colors;
    std::unordered_map<std::uint64_t, Color> _clearColors;
    Color _screenClear = Color::Black;
};

} // namespace engine
