/*
 * Checks that buffers return what was written, that an append counter can be copied into indirect
 * draw arguments, and that wrong use throws. The copy is what lets a draw take its instance count
 * from a counter. The tests run on the shared render fixture.
 */
#include "RenderTestFixture.h"

#include "engine/render/GraphicsBuffer.h"

namespace velmora::test {
namespace {

using namespace engine;

using GraphicsBufferTest = RenderTest;

TEST_F(GraphicsBufferTest, DataWrittenIsReadBack) {
    GraphicsBuffer buffer(GraphicsBufferTarget::Structured, 4, 8);
    const std::uint32_t values[] = {1, 2, 3, 4};
    buffer.SetData(std::span<const std::uint32_t>(values), 1);
    std::uint32_t read[4] = {};
    ASSERT_TRUE(buffer.GetData(std::span<std::uint32_t>(read), 1));
    EXPECT_EQ(read[3], 4u);
    // The start is in buffer elements of 8 bytes, and the buffer holds 32 bytes. Four integers are
    // 16 bytes: from element 1 they end at byte 24, but from element 3 they would end at 40.
    EXPECT_THROW(buffer.SetData(std::span<const std::uint32_t>(values), 3), std::out_of_range);
}

TEST_F(GraphicsBufferTest, CopyCountWritesTheCounterIntoTheInstanceCountOfIndirectArguments) {
    GraphicsBuffer visible(GraphicsBufferTarget::Structured | GraphicsBufferTarget::Append, 64, 32);
    GraphicsBuffer arguments(GraphicsBufferTarget::IndirectArguments, 1, sizeof(IndirectDrawIndexedArgs));
    IndirectDrawIndexedArgs initial;
    initial.indexCountPerInstance = 384;
    arguments.SetData(std::span<const IndirectDrawIndexedArgs>(&initial, 1));
    visible.SetCounterValue(17);
    // The offset is in bytes and skips the index count, the first 32-bit field. That the 384
    // survives shows that the copy touches just the instance count.
    GraphicsBuffer::CopyCount(visible, arguments, 4);
    IndirectDrawIndexedArgs read;
    ASSERT_TRUE(arguments.GetData(std::span<IndirectDrawIndexedArgs>(&read, 1)));
    EXPECT_EQ(read.indexCountPerInstance, 384u);
    EXPECT_EQ(read.instanceCount, 17u);
}

TEST_F(GraphicsBufferTest, MisusedBuffersThrow) {
    GraphicsBuffer plain(GraphicsBufferTarget::Structured, 1, 4);
    GraphicsBuffer arguments(GraphicsBufferTarget::IndirectArguments, 1, 20);
    // A buffer created without a counter or append target has no counter to set or copy.
    EXPECT_THROW(plain.SetCounterValue(0), std::logic_error);
    EXPECT_THROW(GraphicsBuffer::CopyCount(plain, arguments, 4), std::logic_error);
    GraphicsBuffer counted(GraphicsBufferTarget::Counter, 1, 4);
    // The arguments buffer is 20 bytes long, so an offset of 20 leaves no room for the count.
    EXPECT_THROW(GraphicsBuffer::CopyCount(counted, arguments, 20), std::out_of_range);
    EXPECT_THROW(GraphicsBuffer(GraphicsBufferTarget::Structured, 0, 4), std::invalid_argument);
    // A stride of 6 is not a whole number of 4-byte words.
    EXPECT_THROW(GraphicsBuffer(GraphicsBufferTarget::Structured, 1, 6), std::invalid_argument);
}

} // namespace
} // namespace velmora::test
