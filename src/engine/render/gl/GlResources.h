#pragma once

// Engine-internal: the GL objects made for meshes, textures, render targets and graphics buffers, keyed by the
// assets' GPU ids and brought up to date from their revisions when used.

#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

namespace engine {

class GraphicsBuffer;
class Mesh;
class RenderTexture;
class Texture;

class GlResources {
public:
    GlResources();
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    /// The vertex array of `mesh`, uploaded again when the mesh changed.
    GLuint MeshVertexArray(const Mesh& mesh);
    /// The GL texture of a Texture2D (uploaded when changed) or the colour (else depth) texture of a target.
    GLuint TextureObject(const Texture& texture);
    /// The framebuffer drawing into `color` (may be null) and `depth` (its own depth buffer when null).
    GLuint Framebuffer(const RenderTexture* color, const RenderTexture* depth);

    struct Buffer {
        GLuint data = 0;
        GLuint counter = 0;
    };
    /// The GL buffers of `buffer`, made from its CPU copy and counter on first use.
    const Buffer& BufferObjects(const GraphicsBuffer& buffer);
    /// Null when the buffer has not reached the GPU yet.
    const Buffer* FindBuffer(const GraphicsBuffer& buffer) const;

    /// Frees everything made for the asset with this id.
    void Forget(std::uint64_t gpuId);

private:
    struct MeshObjects {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        std::uint64_t revision = 0;
    };
    struct TextureObjects {
        GLuint color = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
        int format = -1;
        std::uint64_t revision = 0;
    };

    void Upload(const Mesh& mesh, MeshObjects& objects);
    const TextureObjects& Target(const RenderTexture& target);

    std::unordered_map<std::uint64_t, MeshObjects> _meshes;
    std::unordered_map<std::uint64_t, TextureObjects> _textures;
    std::map<std::pair<std::uint64_t, std::uint64_t>, GLuint> _framebuffers;
    std::unordered_map<std::uint64_t, Buffer> _buffers;
};

} // namespace engine
