#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// What a buffer is used for; flags combine (the numbers are stable).
enum class GraphicsBufferTarget : int {
    Structured = 16,
    Raw = 32,
    /// A structured buffer with a counter that compute kernels append to (see GraphicsBuffer).
    Append = 64,
    Counter = 128,
    IndirectArguments = 256,
};

constexpr GraphicsBufferTarget operator|(GraphicsBufferTarget a, GraphicsBufferTarget b) {
    return static_cast<GraphicsBufferTarget>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasTarget(GraphicsBufferTarget flags, GraphicsBufferTarget target) {
    return (static_cast<int>(flags) & static_cast<int>(target)) != 0;
}

/// The arguments of one indirect indexed draw, in the order the GPU reads them (20 bytes).
struct IndirectDrawIndexedArgs {
    std::uint32_t indexCountPerInstance = 0;
    std::uint32_t instanceCount = 0;
    std::uint32_t startIndex = 0;
    std::uint32_t baseVertexIndex = 0;
    std::uint32_t startInstance = 0;
};

/// A GPU buffer of `count` elements of `stride` bytes, for compute kernels (std430 storage blocks), shaders
/// and indirect draws. The CPU keeps the last data it set; GPU writes are read with GetData.
///
/// Binding by name: a kernel or material that binds the buffer to the storage block "Name" gets its elements;
/// a buffer with the Append or Counter target also binds its 32-bit counter to the block "NameCounter"
/// (`buffer NameCounter { uint count; };`), which kernels raise with atomicAdd to append.
class GraphicsBuffer {
public:
    /// Throws std::invalid_argument unless count > 0 and stride is a positive multiple of 4 bytes.
    GraphicsBuffer(GraphicsBufferTarget target, int count, int stride);
    ~GraphicsBuffer();
    GraphicsBuffer(const GraphicsBuffer&) = delete;
    GraphicsBuffer& operator=(const GraphicsBuffer&) = delete;

    GraphicsBufferTarget Target() const { return _target; }
    int Count() const { return _count; }
    int Stride() const { return _stride; }
    std::size_t SizeBytes() const { return _data.size(); }

    /// Writes `bytes` at `offsetBytes`. Throws std::out_of_range when they do not fit.
    void SetDataBytes(std::span<const std::byte> bytes, std::size_t offsetBytes = 0);
    /// Writes elements starting at element `bufferStart`.
    template <class T> void SetData(std::span<const T> elements, int bufferStart = 0) {
        SetDataBytes(std::as_bytes(elements), static_cast<std::size_t>(bufferStart) * _stride);
    }
    /// Reads the buffer's current contents (waiting for the GPU) from `offsetBytes`. Returns false and logs a
    /// warning when the range does not fit or the device cannot read it.
    bool GetDataBytes(std::span<std::byte> bytes, std::size_t offsetBytes = 0) const;
    template <class T> bool GetData(std::span<T> elements, int bufferStart = 0) const {
        return GetDataBytes(std::as_writable_bytes(elements), static_cast<std::size_t>(bufferStart) * _stride);
    }

    /// Sets the append counter (kernels reset it to 0 before appending). Throws std::logic_error without the
    /// Append or Counter target.
    void SetCounterValue(std::uint32_t value);
    /// Copies the counter of `source` (an Append or Counter buffer) into `destination` at `destinationOffsetBytes`,
    /// e.g. into the instance count of indirect arguments (offset 4). Throws std::logic_error when the source has no
    /// counter, std::out_of_range when four bytes do not fit at the offset.
    static void CopyCount(const GraphicsBuffer& source, GraphicsBuffer& destination,
                          std::size_t destinationOffsetBytes);

    bool HasCounter() const;
    /// The counter as last set from the CPU (the device keeps the live value).
    std::uint32_t CounterValue() const { return _counter; }

    /// The CPU copy: the last data set from the CPU (and, on the null renderer, counts copied in by CopyCount).
    std::span<const std::byte> CpuData() const { return _data; }
    /// For the null renderer, which keeps the buffer's contents on the CPU only.
    std::span<std::byte> CpuDataForDevice() { return _data; }

    std::uint64_t GpuId() const { return _gpuId; }

private:
    GraphicsBufferTarget _target;
    int _count;
    int _stride;
    std::vector<std::byte> _data;
    std::uint32_t _counter = 0;
    std::uint64_t _gpuId;
};

} // namespace engine
