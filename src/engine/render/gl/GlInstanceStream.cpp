#include "engine/render/gl/GlInstanceStream.h"

#include <algorithm>

namespace engine {
namespace {

// Room for about 130,000 instance matrices per frame before the first growth.
constexpr std::size_t InitialRegionBytes = 8u << 20;

std::size_t AlignUp(std::size_t value, std::size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

void WaitAndDelete(GLsync& fence) {
    if (fence == nullptr) {
        return;
    }
    GLenum status = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    while (status == GL_TIMEOUT_EXPIRED) {
        status = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000);
    }
    glDeleteSync(fence);
    fence = nullptr;
}

} // namespace

GlInstanceStream::GlInstanceStream(std::size_t alignment)
    : _alignment(std::max<std::size_t>(alignment, 16)), _regionSize(AlignUp(InitialRegionBytes, _alignment)) {}

GlInstanceStream::~GlInstanceStream() {
    for (GLsync& fence : _fences) {
        WaitAndDelete(fence);
    }
    for (const Region& region : _regions) {
        if (region.buffer != 0) {
            glUnmapNamedBuffer(region.buffer);
            glDeleteBuffers(1, &region.buffer);
        }
    }
    if (!_retired.empty()) {
        glDeleteBuffers(static_cast<GLsizei>(_retired.size()), _retired.data());
    }
}

void GlInstanceStream::CreateRegion(Region& region) const {
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    glCreateBuffers(1, &region.buffer);
    glNamedBufferStorage(region.buffer, static_cast<GLsizeiptr>(_regionSize), nullptr, flags);
    region.mapped =
        static_cast<std::byte*>(glMapNamedBufferRange(region.buffer, 0, static_cast<GLsizeiptr>(_regionSize), flags));
}

GlInstanceStream::Allocation GlInstanceStream::Allocate(std::size_t bytes) {
    std::size_t offset = AlignUp(_offset, _alignment);
    if (offset + bytes > _regionSize) {
        // The old buffers may still be read by this frame's and earlier frames' draws; they are deleted at the next
        // frame's end, after which GL keeps them alive only for commands already queued.
        for (GLsync& fence : _fences) {
            WaitAndDelete(fence);
        }
        for (Region& region : _regions) {
            if (region.buffer != 0) {
                glUnmapNamedBuffer(region.buffer);
                _retired.push_back(region.buffer);
            }
            region = Region{};
        }
        _regionSize = std::max(_regionSize * 2, AlignUp(bytes, _alignment) * 2);
        _region = 0;
        offset = 0;
    }
    Region& region = _regions[static_cast<std::size_t>(_region)];
    if (region.buffer == 0) {
        CreateRegion(region);
    }
    _offset = offset + bytes;
    return Allocation{region.buffer, offset, region.mapped + offset};
}

void GlInstanceStream::EndFrame() {
    if (!_retired.empty()) {
        glDeleteBuffers(static_cast<GLsizei>(_retired.size()), _retired.data());
        _retired.clear();
    }
    _fences[static_cast<std::size_t>(_region)] = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    _region = (_region + 1) % Regions;
    WaitAndDelete(_fences[static_cast<std::size_t>(_region)]);
    _offset = 0;
}

} // namespace engine
