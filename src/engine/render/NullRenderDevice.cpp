/*
 * Stands in for a graphics device by keeping just enough state to answer reads. Instance data goes
 * to scratch vectors, passes record only their clear colours, and pixel reads return those
 * colours. Buffer reads and counter copies work directly on the buffers' CPU data.
 */
#include "engine/render/NullRenderDevice.h"

#include "engine/render/GraphicsBuffer.h"
#include "engine/render/RenderTexture.h"

#include <cstring>

namespace engine {

InstanceBlock NullRenderDevice::AllocateInstances(int count, bool withColors) {
    // One scratch area reused by every draw: nobody reads instances back from the null device.
    if (_matrices.size() < static_cast<std::size_t>(count)) {
        _matrices.resize(static_cast<std::size_t>(count));
    }
    if (withColors && _colors.size() < static_cast<std::size_t>(count)) {
        _colors.resize(static_cast<std::size_t>(count));
    }
    InstanceBlock block;
    block.matrices = _matrices.data();
    block.colors = withColors ? _colors.data() : nullptr;
    block.matrixSpan.count = count;
    block.colorSpan.count = withColors ? count : 0;
    return block;
}

void NullRenderDevice::BeginPass(const PassTarget& pass) {
    // A pass that does not clear leaves the remembered colour as it was.
    if (!pass.clearColor) {
        return;
    }
    if (pass.target == nullptr) {
        _screenClear = pass.clearValue;
    } else {
        _clearColors[pass.target->GpuId()] = pass.clearValue;
    }
}

void NullRenderDevice::CopyCount(const GraphicsBuffer& source, GraphicsBuffer& destination, std::size_t offsetBytes) {
    const std::uint32_t count = source.CounterValue();
    // Writes four bytes at the offset, so the destination must hold at least offsetBytes + 4
    // bytes.
    std::memcpy(destination.CpuDataForDevice().data() + offsetBytes, &count, sizeof count);
}

bool NullRenderDevice::ReadBuffer(const GraphicsBuffer& buffer, std::span<std::byte> bytes, std::size_t offsetBytes) {
    // The size of the given span decides how much is copied; the buffer must hold that many bytes
    // from the offset on.
    std::memcpy(bytes.data(), buffer.CpuData().data() + offsetBytes, bytes.size());
    return true;
}

bool NullRenderDevice::ReadPixels(const RenderTexture* source, PixelRect area, std::vector<Color32>& pixels) {
    Color color = _screenClear;
    if (source != nullptr) {
        auto cleared = _clearColors.find(source->GpuId());
        // A target with no recorded clear, or one dropped by Forget, reads as Color::Clear, while
        // the screen starts out black.
        color = cleared != _clearColors.end() ? cleared->second : Color::Clear;
    }
    // Only the size of the area matters, since the colour is uniform: 4 by 2 gives 8 equal pixels,
    // replacing what the vector held.
    pixels.assign(static_cast<std::size_t>(area.width) * area.height, Color32::FromColor(color));
    return true;
}

} // namespace engine
