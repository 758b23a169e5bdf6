/*
 * Draws a GUI draw list onto the default framebuffer with OpenGL 4.5. Creation compiles and links
 * the shaders and hands the program to a renderer, which owns it along with its buffers and its
 * texture copies. Each Render sweeps unused textures, saves the GL state, uploads the list's
 * geometry in one go, draws its commands in order with their own scissor box and texture, and
 * restores the state. Creation, rendering and destruction all make GL calls, so they need the
 * context current.
 */
#include "engine/gui/gl/GlGuiRenderer.h"

#include "engine/core/Log.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine::gui {
namespace {

// Maps pixels with the origin at the top left to clip space: on a screen 800 wide x 400 becomes 0,
// and y 0 becomes +1, the top edge. The attribute locations must match the vertex array set up in
// the renderer's constructor.
constexpr const char* VertexSource = R"(#version 450 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform vec2 screenSize;
out vec2 fragmentUv;
out vec4 fragmentColor;
void main() {
    fragmentUv = uv;
    fragmentColor = color;
    gl_Position = vec4(position.x / screenSize.x * 2.0 - 1.0, 1.0 - position.y / screenSize.y * 2.0, 0.0, 1.0);
}
)";

// The sampler is fixed to texture unit 0, the unit Render makes active before binding. Vertex
// colour and texel are multiplied, so a white texel leaves the vertex colour as it is.
constexpr const char* FragmentSource = R"(#version 450 core
in vec2 fragmentUv;
in vec4 fragmentColor;
layout(binding = 0) uniform sampler2D image;
out vec4 outputColor;
void main() {
    outputColor = fragmentColor * texture(image, fragmentUv);
}
)";

// Returns 0 with the log in `error` on failure, having deleted the shader; on success the caller
// owns it.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("interface shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLint WrapOf(TextureWrapMode mode) {
    switch (mode) {
    case TextureWrapMode::Repeat:
        return GL_REPEAT;
    case TextureWrapMode::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureWrapMode::Clamp:
        break;
    }
    return GL_CLAMP_TO_EDGE;
}

// The GL state the interface pass changes, taken before and put back after, so the renderer finds its own.
struct SavedState {
    GLint program = 0;
    GLint vertexArray = 0;
    GLint framebuffer = 0;
    GLint texture = 0;
    GLint activeTexture = 0;
    GLint viewport[4] = {};
    GLint scissor[4] = {};
    GLint blendSource = 0;
    GLint blendDestination = 0;
    GLint blendSourceAlpha = 0;
    GLint blendDestinationAlpha = 0;
    GLboolean depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean blend = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLboolean cullFace = GL_FALSE;
    GLboolean scissorTest = GL_FALSE;
    GLboolean srgb = GL_FALSE;

    void Capture() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The active unit is recorded before switching to unit 0, the only unit whose binding the
        // pass changes. In the other order the caller's unit would be lost.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSourceAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDestinationAlpha);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        srgb = glIsEnabled(GL_FRAMEBUFFER_SRGB);
    }

    static void Toggle(GLenum capability, GLboolean on) {
        if (on == GL_TRUE) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    }

    // The element buffer needs no entry of its own, since its binding belongs to the vertex array
    // object.
    void Restore() const {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
        // Unit 0 is still active from the pass, so the texture goes back there before the caller's
        // unit is selected again.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination),
                            static_cast<GLenum>(blendSourceAlpha), static_cast<GLenum>(blendDestinationAlpha));
        glDepthMask(depthMask);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        Toggle(GL_BLEND, blend);
        Toggle(GL_DEPTH_TEST, depthTest);
        Toggle(GL_CULL_FACE, cullFace);
        Toggle(GL_SCISSOR_TEST, scissorTest);
        Toggle(GL_FRAMEBUFFER_SRGB, srgb);
    }
};

// Owns every GL name it holds and keeps textures between frames, keyed by the image's GPU id.
class GlGuiRenderer final : public GuiRenderer {
public:
    GlGuiRenderer(GLuint program, GLint screenSize) : _program(program), _screenSizeLocation(screenSize) {
        glCreateVertexArrays(1, &_vertexArray);
        glCreateBuffers(1, &_vertices);
        glCreateBuffers(1, &_indices);
        // Vertex and index buffers are attached once. Render only replaces their contents under
        // the same names, so the vertex array stays valid.
        glVertexArrayVertexBuffer(_vertexArray, 0, _vertices, 0, sizeof(GuiVertex));
        glVertexArrayElementBuffer(_vertexArray, _indices);
        glEnableVertexArrayAttrib(_vertexArray, 0);
        glVertexArrayAttribFormat(_vertexArray, 0, 2, GL_FLOAT, GL_FALSE, offsetof(GuiVertex, position));
        glVertexArrayAttribBinding(_vertexArray, 0, 0);
        glEnableVertexArrayAttrib(_vertexArray, 1);
        glVertexArrayAttribFormat(_vertexArray, 1, 2, GL_FLOAT, GL_FALSE, offsetof(GuiVertex, uv));
        glVertexArrayAttribBinding(_vertexArray, 1, 0);
        glEnableVertexArrayAttrib(_vertexArray, 2);
        // Normalised bytes: 255 arrives in the shader as 1.0.
        glVertexArrayAttribFormat(_vertexArray, 2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GuiVertex, color));
        glVertexArrayAttribBinding(_vertexArray, 2, 0);

        // A single white texel stands in for commands without a texture, so plain shapes go
        // through the same shader.
        const std::uint8_t white[4] = {255, 255, 255, 255};
        glCreateTextures(GL_TEXTURE_2D, 1, &_white);
        glTextureStorage2D(_white, 1, GL_RGBA8, 1, 1);
        glTextureSubImage2D(_white, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }

    ~GlGuiRenderer() override {
        for (auto& [id, cached] : _textures) {
            glDeleteTextures(1, &cached.name);
        }
        glDeleteTextures(1, &_white);
        glDeleteBuffers(1, &_vertices);
        glDeleteBuffers(1, &_indices);
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteProgram(_program);
    }

    // A copy would delete the same GL names a second time.
    GlGuiRenderer(const GlGuiRenderer&) = delete;
    GlGuiRenderer& operator=(const GlGuiRenderer&) = delete;

    void Render(const GuiDrawList& list, Vector2Int screenSize) override {
        // Runs before the early return, so frames with an empty list also release textures.
        ForgetDeadTextures();
        if (list.Empty() || screenSize.x <= 0 || screenSize.y <= 0) {
            return;
        }
        SavedState saved;
        saved.Capture();

        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, screenSize.x, screenSize.y);
        glEnable(GL_BLEND);
        // Alpha has its own source factor of one, so coverage accumulates properly: alpha 0.5 over
        // an opaque target gives 0.5 + 1 * 0.5 = 1, where a source-alpha factor would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_SCISSOR_TEST);
        // Interface colours are already gamma-encoded.
        glDisable(GL_FRAMEBUFFER_SRGB);
        // Colour and depth masks are set outright, as the caller may have left either in another
        // state.
        glDepthMask(GL_FALSE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

        const auto& vertices = list.Vertices();
        const auto& indices = list.Indices();
        // Replaces the whole store each frame, so the buffer follows the list's size up or down.
        glNamedBufferData(_vertices, static_cast<GLsizeiptr>(vertices.size() * sizeof(GuiVertex)), vertices.data(),
                          GL_STREAM_DRAW);
        glNamedBufferData(_indices, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                          GL_STREAM_DRAW);
        glUseProgram(_program);
        glUniform2f(_screenSizeLocation, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y));
        glBindVertexArray(_vertexArray);
        glActiveTexture(GL_TEXTURE0);

        for (const GuiDrawCommand& command : list.Commands()) {
            // The lookup comes before the clip test, so a texture whose commands are entirely
            // clipped away still counts as used and stays cached.
            const GLuint texture = TextureFor(command.texture.get());
            if (texture == 0 || command.indexCount == 0) {
                continue;
            }
            // Clip rectangles have y running down, so YMin is the top edge. They are cut to the
            // screen first, and empty results are skipped because glScissor rejects negative
            // sizes.
            const float left = std::max(command.clip.XMin(), 0.0f);
            const float top = std::max(command.clip.YMin(), 0.0f);
            const float right = std::min(command.clip.XMax(), static_cast<float>(screenSize.x));
            const float bottom = std::min(command.clip.YMax(), static_cast<float>(screenSize.y));
            if (right <= left || bottom <= top) {
                continue;
            }
            // Scissor boxes count from the bottom-left corner in whole pixels.
            const GLint x = static_cast<GLint>(std::floor(left));
            // Rounds outward so partly covered pixels are kept. Screen height 600 with a clip from
            // 10.5 to 50.25 gives y = floor(549.75) = 549 and a height of ceil(589.5) - 549 = 41.
            const GLint y = static_cast<GLint>(std::floor(static_cast<float>(screenSize.y) - bottom));
            glScissor(x, y, static_cast<GLint>(std::ceil(right)) - x,
                      static_cast<GLint>(std::ceil(static_cast<float>(screenSize.y) - top)) - y);
            glBindTexture(GL_TEXTURE_2D, texture);
            // With an element buffer bound the pointer argument is a byte offset: first index 6
            // starts at byte 24.
            glDrawElements(
                GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(command.firstIndex) * sizeof(std::uint32_t)));
        }
        saved.Restore();
    }

private:
    // The size, format and mipmap fields describe the storage allocated under `name`; `revision`
    // tells which contents were last uploaded.
    struct CachedTexture {
        GLuint name = 0;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::RGBA32;
        bool mipmaps = false;
        // Set by a lookup and cleared by the sweep at the start of the next Render.
        bool used = false;
    };

    // Returns 0 for a texture that cannot be drawn here, which makes Render skip the command.
    GLuint TextureFor(const Texture* texture) {
        if (texture == nullptr) {
            return _white;
        }
        const auto* image = dynamic_cast<const Texture2D*>(texture);
        if (image == nullptr) {
            // Render targets are the renderer's; the interface draws textures it can read.
            return 0;
        }
        // Creates an empty entry on first sight; its name of 0 then forces the upload below.
        CachedTexture& cached = _textures[image->GpuId()];
        cached.used = true;
        if (cached.name != 0 && cached.revision == image->Revision()) {
            return cached.name;
        }
        Upload(*image, cached);
        return cached.name;
    }

    void Upload(const Texture2D& image, CachedTexture& cached) {
        // glTextureStorage2D makes immutable storage, so a changed size, format or mipmap setting
        // needs a new texture name. Otherwise the new texels go into the existing one.
        if (cached.name != 0 && (cached.width != image.Width() || cached.height != image.Height() ||
                                 cached.format != image.Format() || cached.mipmaps != image.HasMipmaps())) {
            glDeleteTextures(1, &cached.name);
            cached.name = 0;
        }
        GLenum internalFormat = GL_RGBA8;
        GLenum format = GL_RGBA;
        // Declared outside the switch because `texels` may point into it until the upload call has
        // copied the data.
        std::vector<Color32> converted;
        const void* texels = image.RawData().data();
        switch (image.Format()) {
        case TextureFormat::Alpha8:
            internalFormat = GL_R8;
            format = GL_RED;
            break;
        case TextureFormat::RGB24:
            internalFormat = GL_RGB8;
            format = GL_RGB;
            break;
        case TextureFormat::RGBA32:
            break;
        // Other formats are expanded to 8-bit RGBA on the CPU, matching the default GL formats
        // chosen above.
        default:
            converted = image.GetPixels32();
            texels = converted.data();
            break;
        }
        if (cached.name == 0) {
            glCreateTextures(GL_TEXTURE_2D, 1, &cached.name);
            glTextureStorage2D(cached.name, image.MipmapCount(), internalFormat, image.Width(), image.Height());
            if (image.Format() == TextureFormat::Alpha8) {
                // Alpha-only textures (glyphs) read as white with their coverage as alpha.
                const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                glTextureParameteriv(cached.name, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
            }
        }
        // Rows are tightly packed: an RGB24 image 3 pixels wide has 9-byte rows, which GL's
        // initial alignment of 4 would read as 12 and skew the image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTextureSubImage2D(cached.name, 0, 0, 0, image.Width(), image.Height(), format, GL_UNSIGNED_BYTE, texels);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        const bool mipmaps = image.MipmapCount() > 1;
        if (mipmaps) {
            // Only level 0 is uploaded, so the smaller levels are rebuilt from it after each
            // upload.
            glGenerateTextureMipmap(cached.name);
        }
        const bool point = image.GetFilterMode() == FilterMode::Point;
        // A mipmapped filter is chosen only when there are levels beyond the first, and point
        // filtering samples level 0 alone.
        glTextureParameteri(cached.name, GL_TEXTURE_MIN_FILTER,
                            point ? GL_NEAREST : (mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
        glTextureParameteri(cached.name, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        glTextureParameteri(cached.name, GL_TEXTURE_WRAP_S, WrapOf(image.WrapMode()));
        glTextureParameteri(cached.name, GL_TEXTURE_WRAP_T, WrapOf(image.WrapMode()));
        cached.revision = image.Revision();
        cached.width = image.Width();
        cached.height = image.Height();
        cached.format = image.Format();
        cached.mipmaps = image.HasMipmaps();
    }

    // Textures no draw used in the last frame are released; a texture in use is uploaded again if it returns.
    void ForgetDeadTextures() {
        // A texture drawn in frame 1 has its mark cleared at the start of frame 2; if frame 2 does
        // not look it up, frame 3 deletes it. Erase returns the next entry, so only the other
        // branch advances.
        for (auto entry = _textures.begin(); entry != _textures.end();) {
            if (!entry->second.used) {
                glDeleteTextures(1, &entry->second.name);
                entry = _textures.erase(entry);
            } else {
                entry->second.used = false;
                ++entry;
            }
        }
    }

    GLuint _program;
    GLint _screenSizeLocation;
    GLuint _vertexArray = 0;
    GLuint _vertices = 0;
    GLuint _indices = 0;
    GLuint _white = 0;
    std::unordered_map<std::uint64_t, CachedTexture> _textures;
};

} // namespace

// Returns null with the reason in `error` when the version, a shader or the link fails.
std::unique_ptr<GuiRenderer> CreateGlGuiRenderer(std::string& error) {
    // epoxy reports the version as major * 10 + minor. The direct state access calls used
    // throughout, such as glCreateBuffers, are core from 4.5.
    if (epoxy_gl_version() < 45) {
        error = "OpenGL 4.5 is required";
        return nullptr;
    }
    const GLuint vertex = Compile(GL_VERTEX_SHADER, VertexSource, error);
    // Skipped when the vertex stage failed, which keeps that stage's message in `error`.
    const GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, FragmentSource, error) : 0;
    if (fragment == 0) {
        // Deleting shader 0 is ignored by GL, so this covers a failure of either stage.
        glDeleteShader(vertex);
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only flagged here; GL frees them together with the program, on the
    // failure path as well.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("interface program: ") + log;
        glDeleteProgram(program);
        return nullptr;
    }
    // The renderer takes over the program and deletes it in its destructor.
    return std::make_unique<GlGuiRenderer>(program, glGetUniformLocation(program, "screenSize"));
}

} // namespace engine::gui
