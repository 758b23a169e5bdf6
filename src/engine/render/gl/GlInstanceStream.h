#pragma once

// Engine-internal: per-instance data streamed to the GPU through three persistently mapped frame regions, one
// buffer each. Each frame writes its region directly (no copy at draw time); at the end of a frame a fence marks
// the region, and the region is reused only after that fence signals, three frames later. A region's buffer is made
// on its first use, so the first drawn frame pays for one region's memory, not for all three.

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

class GlInstanceStream {
public:
    struct Allocation {
        GLuint buffer = 0;
        std::size_t offset = 0;
        std::byte* memory = nullptr;
    };

    explicit GlInstanceStream(std::size_t alignment);
    ~GlInstanceStream();
    GlInstanceStream(const GlInstanceStream&) = delete;
    GlInstanceStream& operator=(const GlInstanceStream&) = delete;

    /// `bytes` of writable memory, aligned for storage-buffer binding. Grows into larger regions when the frame's
    /// region is full; draws already made this frame keep using the old buffers, which are freed a frame later.
    Allocation Allocate(std::size_t bytes);
    /// Fences the frame's region and moves to the next one, waiting until the GPU has finished with it.
    void EndFrame();

private:
    static constexpr int Regions = 3;

    struct Region {
        GLuint buffer = 0;
        std::byte* mapped = nullptr;
    };

    void CreateRegion(Region& region) const;

    std::size_t _alignment;
    std::size_t _regionSize;
    std::array<Region, Regions> _regions{};
    int _region = 0;
    std::size_t _offset = 0;
    std::array<GLsync, Regions> _fences{};
    std::vector<GLuint> _retired;
};

} // namespace engine
