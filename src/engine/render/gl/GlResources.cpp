#include "engine/render/gl/GlResources.h"

#include "engine/render/GraphicsBuffer.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderStatsCounter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

#include <cstring>
#include <vector>

namespace engine {
namespace {

// Interleaved vertex: position, normal, uv, colour as four normalised bytes (36 bytes).
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
static_assert(sizeof(PackedVertex) == RenderStatsCounter::PackedVertexBytes);

struct TexelLayout {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

TexelLayout LayoutOf(TextureFormat format) {
    switch (format) {
    case TextureFormat::Alpha8:
        return {GL_R8, GL_RED, GL_UNSIGNED_BYTE};
    case TextureFormat::RGB24:
        return {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
    case TextureFormat::RGBA32:
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    case TextureFormat::RFloat:
        return {GL_R32F, GL_RED, GL_FLOAT};
    case TextureFormat::RGFloat:
        return {GL_RG32F, GL_RG, GL_FLOAT};
    case TextureFormat::RGBAFloat:
        return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    }
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

void ApplySampler(GLuint texture, const Texture& settings, bool mipmaps) {
    GLint minFilter = GL_NEAREST;
    GLint magFilter = GL_NEAREST;
    switch (settings.GetFilterMode()) {
    case FilterMode::Point:
        minFilter = mipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        break;
    case FilterMode::Bilinear:
        minFilter = mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
        magFilter = GL_LINEAR;
        break;
    case FilterMode::Trilinear:
        minFilter = mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
        magFilter = GL_LINEAR;
        break;
    }
    GLint wrap = GL_REPEAT;
    if (settings.WrapMode() == TextureWrapMode::Clamp) {
        wrap = GL_CLAMP_TO_EDGE;
    } else if (settings.WrapMode() == TextureWrapMode::Mirror) {
        wrap = GL_MIRRORED_REPEAT;
    }
    glTextureParameteri(texture, GL_TEXTURE_MIN_FILTER, minFilter);
    glTextureParameteri(texture, GL_TEXTURE_MAG_FILTER, magFilter);
    glTextureParameteri(texture, GL_TEXTURE_WRAP_S, wrap);
    glTextureParameteri(texture, GL_TEXTURE_WRAP_T, wrap);
}

void DeleteTexture(GLuint& texture) {
    if (texture != 0) {
        glDeleteTextures(1, &texture);
        texture = 0;
    }
}

} // namespace

GlResources::GlResources() = default;

GlResources::~GlResources() {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, objects] : _meshes) {
        ids.push_back(id);
    }
    for (const auto& [id, objects] : _textures) {
        ids.push_back(id);
    }
    for (const auto& [id, objects] : _buffers) {
        ids.push_back(id);
    }
    for (std::uint64_t id : ids) {
        Forget(id);
    }
}

void GlResources::Upload(const Mesh& mesh, MeshObjects& objects) {
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs();
    const auto& colors = mesh.Colors();
    std::vector<PackedVertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        PackedVertex& vertex = vertices[i];
        const Vector3 normal = normals.empty() ? Vec3::Up : normals[i];
        const Vector2 uv = uvs.empty() ? Vec2::Zero : uvs[i];
        const Color32 color = colors.empty() ? Color32{255, 255, 255, 255} : Color32::FromColor(colors[i]);
        std::memcpy(vertex.position, &positions[i], sizeof vertex.position);
        std::memcpy(vertex.normal, &normal, sizeof vertex.normal);
        std::memcpy(vertex.uv, &uv, sizeof vertex.uv);
        vertex.color[0] = color.r;
        vertex.color[1] = color.g;
        vertex.color[2] = color.b;
        vertex.color[3] = color.a;
    }
    const GLenum usage = mesh.IsDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Re-specifying the whole store lets the driver hand a fresh one to a mesh that draws may still be reading.
    glNamedBufferData(objects.vertices, static_cast<GLsizeiptr>(vertices.size() * sizeof(PackedVertex)),
                      vertices.empty() ? nullptr : vertices.data(), usage);
    const auto& indices = mesh.Indices();
    glNamedBufferData(objects.indices, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                      indices.empty() ? nullptr : indices.data(), usage);
    objects.revision = mesh.Revision();
}

GLuint GlResources::MeshVertexArray(const Mesh& mesh) {
    auto [found, created] = _meshes.try_emplace(mesh.GpuId());
    MeshObjects& objects = found->second;
    if (created) {
        glCreateVertexArrays(1, &objects.vertexArray);
        glCreateBuffers(1, &objects.vertices);
        glCreateBuffers(1, &objects.indices);
        const GLuint array = objects.vertexArray;
        glVertexArrayVertexBuffer(array, 0, objects.vertices, 0, sizeof(PackedVertex));
        glVertexArrayElementBuffer(array, objects.indices);
        const struct {
            GLuint location;
            GLint size;
            GLenum type;
            GLboolean normalised;
            GLuint offset;
        } attributes[] = {{0, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, position)},
                          {1, 3, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, normal)},
                          {2, 2, GL_FLOAT, GL_FALSE, offsetof(PackedVertex, uv)},
                          {3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(PackedVertex, color)}};
        for (const auto& attribute : attributes) {
            glEnableVertexArrayAttrib(array, attribute.location);
            glVertexArrayAttribFormat(array, attribute.location, attribute.size, attribute.type, attribute.normalised,
                                      attribute.offset);
            glVertexArrayAttribBinding(array, attribute.location, 0);
        }
    }
    if (objects.revision != mesh.Revision()) {
        Upload(mesh, objects);
    }
    return objects.vertexArray;
}

const GlResources::TextureObjects& GlResources::Target(const RenderTexture& target) {
    TextureObjects& objects = _textures[target.GpuId()];
    if (objects.color == 0 && objects.depth == 0) {
        objects.width = target.Width();
        objects.height = target.Height();
        if (target.HasColor()) {
            glCreateTextures(GL_TEXTURE_2D, 1, &objects.color);
            glTextureStorage2D(objects.color, 1,
                               target.Format() == RenderTextureFormat::ARGBHalf ? GL_RGBA16F : GL_RGBA8, objects.width,
                               objects.height);
        }
        if (target.DepthBits() > 0) {
            glCreateTextures(GL_TEXTURE_2D, 1, &objects.depth);
            glTextureStorage2D(objects.depth, 1, GL_DEPTH_COMPONENT24, objects.width, objects.height);
            glTextureParameteri(objects.depth, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTextureParameteri(objects.depth, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTextureParameteri(objects.depth, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTextureParameteri(objects.depth, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    if (objects.revision != target.Revision()) {
        if (objects.color != 0) {
            ApplySampler(objects.color, target, false);
        } else if (objects.depth != 0) {
            ApplySampler(objects.depth, target, false);
        }
        objects.revision = target.Revision();
    }
    return objects;
}

GLuint GlResources::TextureObject(const Texture& texture) {
    if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        const TextureObjects& objects = Target(*target);
        return objects.color != 0 ? objects.color : objects.depth;
    }
    const auto& image = static_cast<const Texture2D&>(texture);
    TextureObjects& objects = _textures[image.GpuId()];
    if (objects.revision == image.Revision() && objects.color != 0) {
        return objects.color;
    }
    const TexelLayout layout = LayoutOf(image.Format());
    const int format = static_cast<int>(image.Format());
    const bool created = objects.color == 0 || objects.width != image.Width() || objects.height != image.Height() ||
                         objects.format != format;
    if (created) {
        DeleteTexture(objects.color);
        glCreateTextures(GL_TEXTURE_2D, 1, &objects.color);
        glTextureStorage2D(objects.color, image.MipmapCount(), layout.internalFormat, image.Width(), image.Height());
        if (image.Format() == TextureFormat::Alpha8) {
            const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTextureParameteriv(objects.color, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        objects.width = image.Width();
        objects.height = image.Height();
        objects.format = format;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTextureSubImage2D(objects.color, 0, 0, 0, image.Width(), image.Height(), layout.format, layout.type,
                        image.RawData().data());
    // A new mip chain has no smaller levels yet; later uploads rebuild them only when asked to.
    if (image.HasMipmaps() && (created || image.MipmapsPending())) {
        glGenerateTextureMipmap(objects.color);
    }
    ApplySampler(objects.color, image, image.HasMipmaps());
    objects.revision = image.Revision();
    return objects.color;
}

GLuint GlResources::Framebuffer(const RenderTexture* color, const RenderTexture* depth) {
    const std::uint64_t colorId = color != nullptr ? color->GpuId() : 0;
    const std::uint64_t depthId = depth != nullptr ? depth->GpuId() : 0;
    auto [found, created] = _framebuffers.try_emplace({colorId, depthId}, 0);
    if (!created) {
        return found->second;
    }
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    GLuint depthTexture = 0;
    if (color != nullptr) {
        const TextureObjects& objects = Target(*color);
        if (objects.color != 0) {
            glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, objects.color, 0);
            glNamedFramebufferDrawBuffer(framebuffer, GL_COLOR_ATTACHMENT0);
        } else {
            glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
            glNamedFramebufferReadBuffer(framebuffer, GL_NONE);
        }
        depthTexture = objects.depth;
    }
    if (depth != nullptr) {
        depthTexture = Target(*depth).depth;
    }
    if (depthTexture != 0) {
        glNamedFramebufferTexture(framebuffer, GL_DEPTH_ATTACHMENT, depthTexture, 0);
    }
    found->second = framebuffer;
    return framebuffer;
}

const GlResources::Buffer& GlResources::BufferObjects(const GraphicsBuffer& buffer) {
    auto [found, created] = _buffers.try_emplace(buffer.GpuId());
    Buffer& objects = found->second;
    if (created) {
        glCreateBuffers(1, &objects.data);
        glNamedBufferData(objects.data, static_cast<GLsizeiptr>(buffer.SizeBytes()), buffer.CpuData().data(),
                          GL_DYNAMIC_DRAW);
        if (buffer.HasCounter()) {
            const std::uint32_t counter = buffer.CounterValue();
            glCreateBuffers(1, &objects.counter);
            glNamedBufferData(objects.counter, sizeof counter, &counter, GL_DYNAMIC_DRAW);
        }
    }
    return objects;
}

const GlResources::Buffer* GlResources::FindBuffer(const GraphicsBuffer& buffer) const {
    auto found = _buffers.find(buffer.GpuId());
    return found != _buffers.end() ? &found->second : nullptr;
}

void GlResources::Forget(std::uint64_t gpuId) {
    if (auto mesh = _meshes.find(gpuId); mesh != _meshes.end()) {
        glDeleteVertexArrays(1, &mesh->second.vertexArray);
        glDeleteBuffers(1, &mesh->second.vertices);
        glDeleteBuffers(1, &mesh->second.indices);
        _meshes.erase(mesh);
    }
    if (auto texture = _textures.find(gpuId); texture != _textures.end()) {
        DeleteTexture(texture->second.color);
        DeleteTexture(texture->second.depth);
        _textures.erase(texture);
        for (auto framebuffer = _framebuffers.begin(); framebuffer != _framebuffers.end();) {
            if (framebuffer->first.first == gpuId || framebuffer->first.second == gpuId) {
                glDeleteFramebuffers(1, &framebuffer->second);
                framebuffer = _framebuffers.erase(framebuffer);
            } else {
                ++framebuffer;
            }
        }
    }
    if (auto buffer = _buffers.find(gpuId); buffer != _buffers.end()) {
        glDeleteBuffers(1, &buffer->second.data);
        if (buffer->second.counter != 0) {
            glDeleteBuffers(1, &buffer->second.counter);
        }
        _buffers.erase(buffer);
    }
}

} // namespace engine
