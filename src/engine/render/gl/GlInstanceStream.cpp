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

GlInstanceStream::GlInstanceStream(std::size_t alignment) : _alignment(std::max<std::size_t>(alignment, 16)) {
    Create(InitialRegionBytes);
}

GlInstanceStream::~GlInstanceStream() {
    for (GLsync& fence : _fences) {
        WaitAndDelete(fence);
    }
    glUnmapNamedBuffer(_buffer);
    glDeleteBuffers(1, &_buffer);
    if (!_retired.empty()) {
        glDeleteBuffers(static_cast<GLsizei>(_retired.size()), _retired.data());
    }
}

void GlInstanceStream::Create(std::size_t regionSize) {
    _regionSize = AlignUp(regionSize, _alignment);
    const GLbitfield flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
    glCreateBuffers(1, &_buffer);
    glNamedBufferStorage(_buffer, static_cast<GLsizeiptr>(_regionSize * Regions), nullptr, flags);
    _mapped = static_cast<std::byte*>(
        glMapNamedBufferRange(_buffer, 0, static_cast<GLsizeiptr>(_regionSize * Regions), flags));
    _region = 0;
    _offset = 0;
}

GlInstanceStream::Allocation GlInstanceStream::Allocate(std::size_t bytes) {
    std::size_t offset = AlignUp(_offset, _alignment);
    if (offset + bytes > _regionSize) {
        // The old buffer may still be read by this frame's and earlier frames' draws; it is deleted at the next
        // frame's end, after which GL keeps it alive only for commands already queued.
        for (GLsync& fence : _fences) {
            WaitAndDelete(fence);
        }
        glUnmapNamedBuffer(_buffer);
        _retired.push_back(_buffer);
        Create(std::max(_regionSize * 2, AlignUp(bytes, _alignment) * 2));
        offset = 0;
    }
    _offset = offset + bytes;
    const std::size_t at = static_cast<std::size_t>(_region) * _regionSize + offset;
    return Allocation{_buffer, at, _mapped + at};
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
