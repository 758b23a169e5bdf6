/*
 * Keeps a CPU copy of a buffer's bytes beside the device's storage, tied together by a GPU id that
 * is taken at construction and given up in the destructor. Writes go to the copy first and then to
 * the active device, while reads ask the device, since kernels change contents the copy never
 * sees. The append counter is separate from the elements and has its own calls.
 */
#include "engine/render/GraphicsBuffer.h"

#include "engine/core/Log.h"
#include "engine/render/GpuResource.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderStatsCounter.h"

#include <cstring>
#include <stdexcept>

namespace engine {

GraphicsBuffer::GraphicsBuffer(GraphicsBufferTarget target, int count, int stride)
    : _target(target), _count(count), _stride(stride), _gpuId(NewGpuId()) {
    // Checked before the resize, where a negative count cast to an unsigned size would ask for a
    // huge allocation.
    if (count <= 0 || stride <= 0 || stride % 4 != 0) {
        throw std::invalid_argument("A graphics buffer needs a positive count and a stride that is a multiple of 4.");
    }
    _data.resize(static_cast<std::size_t>(count) * stride);
}

GraphicsBuffer::~GraphicsBuffer() {
    ForgetGpuResource(_gpuId);
}

bool GraphicsBuffer::HasCounter() const {
    return HasTarget(_target, GraphicsBufferTarget::Append) || HasTarget(_target, GraphicsBufferTarget::Counter);
}

void GraphicsBuffer::SetDataBytes(std::span<const std::byte> bytes, std::size_t offsetBytes) {
    // Testing the offset first keeps the subtraction from wrapping below zero. In a 100-byte
    // buffer at offset 96, 4 bytes fit and 8 throw.
    if (offsetBytes > _data.size() || bytes.size() > _data.size() - offsetBytes) {
        throw std::out_of_range("Graphics buffer data does not fit the buffer.");
    }
    if (bytes.empty()) {
        return;
    }
    // The device call gets only this buffer and a range, so the copy must already hold the new
    // bytes.
    std::memcpy(_data.data() + offsetBytes, bytes.data(), bytes.size());
    RenderStatsCounter::CountUpload(bytes.size());
    ActiveDevice().UpdateBuffer(*this, offsetBytes, bytes.size());
}

bool GraphicsBuffer::GetDataBytes(std::span<std::byte> bytes, std::size_t offsetBytes) const {
    if (offsetBytes > _data.size() || bytes.size() > _data.size() - offsetBytes) {
        Log::Warning("Graphics buffer read outside the buffer.");
        return false;
    }
    return ActiveDevice().ReadBuffer(*this, bytes, offsetBytes);
}

void GraphicsBuffer::SetCounterValue(std::uint32_t value) {
    if (!HasCounter()) {
        throw std::logic_error("Only Append or Counter buffers have a counter.");
    }
    _counter = value;
    ActiveDevice().SetBufferCounter(*this, value);
}

void GraphicsBuffer::CopyCount(const GraphicsBuffer& source, GraphicsBuffer& destination,
                               std::size_t destinationOffsetBytes) {
    if (!source.HasCounter()) {
        throw std::logic_error("CopyCount needs an Append or Counter source buffer.");
    }
    // With one 20-byte indirect record, offset 4 passes (4 + 4 <= 20) and 16 is the last offset
    // accepted.
    if (destinationOffsetBytes % 4 != 0 || destinationOffsetBytes + 4 > destination.SizeBytes()) {
        throw std::out_of_range("CopyCount's destination offset must be 4-aligned and inside the buffer.");
    }
    ActiveDevice().CopyCount(source, destination, destinationOffsetBytes);
}

} // namespace engine
