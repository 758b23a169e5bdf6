/*
 * Implements the render device on OpenGL 4.5. CreateGlDevice checks the version and builds the
 * device, which then takes a pass at a time: BeginPass picks the framebuffer and clears it, the
 * camera and lighting constants go into uniform buffers, and draws follow. Each draw goes through
 * Use, which selects the program and sets its render state and properties. GL objects for meshes,
 * textures and buffers come from the resource cache, programs from the program cache and
 * per-instance data from the instance stream. GL state carries over between calls, so a method has
 * to set whatever it depends on.
 */
#include "engine/render/gl/GlDevice.h"

#include "engine/core/Log.h"
#include "engine/core/Window.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gl/GlInstanceStream.h"
#include "engine/render/gl/GlPrograms.h"
#include "engine/render/gl/GlResources.h"

#include <epoxy/gl.h>

#include <cstring>

namespace engine {
namespace {

// Reserved for the shadow map: the constructor binds the comparison sampler here once and
// SetLightingConstants swaps only the texture. A material texture bound to this unit would be
// sampled with that sampler.
constexpr GLuint ShadowMapUnit = 15;

GLenum BlendFactorOf(BlendFactor factor) {
    switch (factor) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::DstColor:
        return GL_DST_COLOR;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
        return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    }
    // Reached only by a value outside the enum.
    return GL_ONE;
}

GLenum CompareOf(CompareFunction function) {
    switch (function) {
    case CompareFunction::Never:
        return GL_NEVER;
    case CompareFunction::Less:
        return GL_LESS;
    case CompareFunction::Equal:
        return GL_EQUAL;
    case CompareFunction::LessEqual:
        return GL_LEQUAL;
    case CompareFunction::Greater:
        return GL_GREATER;
    case CompareFunction::NotEqual:
        return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual:
        return GL_GEQUAL;
    case CompareFunction::Always:
        return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

class GlDevice final : public RenderDevice {
public:
    // Needs a current GL context, as does every other method that calls GL. The alignment goes to
    // the instance stream, whose offsets are later used to bind buffer ranges.
    explicit GlDevice(std::size_t storageAlignment) : _instances(storageAlignment) {
        _name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        glCreateBuffers(1, &_cameraBlock);
        // Only reserves the space; SetCameraConstants fills it.
        glNamedBufferData(_cameraBlock, sizeof(CameraConstants), nullptr, GL_DYNAMIC_DRAW);
        glCreateBuffers(1, &_lightingBlock);
        glNamedBufferData(_lightingBlock, sizeof(LightingConstants), nullptr, GL_DYNAMIC_DRAW);
        glCreateVertexArrays(1, &_emptyVertexArray);
        const Vector4 white{1.0f};
        glCreateBuffers(1, &_whiteColors);
        // Flags of 0 make the storage immutable to the CPU, which suits a constant that is shared
        // between draws.
        glNamedBufferStorage(_whiteColors, sizeof white, &white, 0);
        const Matrix4x4 identity{1.0f};
        glCreateBuffers(1, &_identityMatrices);
        glNamedBufferStorage(_identityMatrices, sizeof identity, &identity, 0);
        // Everything is lit where no shadow map is drawn: a one-texel map at the far plane.
        const float far = 1.0f;
        glCreateTextures(GL_TEXTURE_2D, 1, &_litShadowMap);
        glTextureStorage2D(_litShadowMap, 1, GL_DEPTH_COMPONENT24, 1, 1);
        glTextureSubImage2D(_litShadowMap, 0, 0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &far);
        glCreateSamplers(1, &_shadowSampler);
        glSamplerParameteri(_shadowSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glSamplerParameteri(_shadowSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(_shadowSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(_shadowSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // A lookup now yields the outcome of reference <= stored depth and not the depth itself.
        // The one-texel map stores 1.0, so a reference of 0.7 passes and counts as lit.
        glSamplerParameteri(_shadowSampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(_shadowSampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        // A sampler bound to a unit overrides the texture's own sampling settings, so any shadow
        // atlas bound here later is compared in the same way.
        glBindSampler(ShadowMapUnit, _shadowSampler);
        glBindTextureUnit(ShadowMapUnit, _litShadowMap);
        // The left-handed world keeps clockwise front faces after projection.
        glFrontFace(GL_CW);
        // glClear ignores the viewport but obeys the scissor, so this is what confines a pass's
        // clear to its own rectangle.
        glEnable(GL_SCISSOR_TEST);
    }

    // Has to run while the context is still current, since it deletes GL objects.
    ~GlDevice() override {
        glBindSampler(ShadowMapUnit, 0);
        glDeleteSamplers(1, &_shadowSampler);
        glDeleteTextures(1, &_litShadowMap);
        glDeleteBuffers(1, &_cameraBlock);
        glDeleteBuffers(1, &_lightingBlock);
        glDeleteBuffers(1, &_whiteColors);
        glDeleteBuffers(1, &_identityMatrices);
        glDeleteVertexArrays(1, &_emptyVertexArray);
    }

    std::string Name() const override { return _name; }
    bool IsNull() const override { return false; }
    bool SupportsCompute() const override { return true; }

    void BeginFrame() override {}
    void EndFrame() override { _instances.EndFrame(); }

    // Reserves room for `count` matrices, and colours if asked, and returns both the memory to
    // fill and the spans that tell Draw where it lies. Without colours the colour span stays empty
    // and BindColors falls back to white.
    InstanceBlock AllocateInstances(int count, bool withColors) override {
        InstanceBlock block;
        const auto matrices = _instances.Allocate(sizeof(Matrix4x4) * static_cast<std::size_t>(count));
        block.matrices = reinterpret_cast<Matrix4x4*>(matrices.memory);
        block.matrixSpan = InstanceSpan{matrices.buffer, matrices.offset, count};
        if (withColors) {
            const auto colors = _instances.Allocate(sizeof(Vector4) * static_cast<std::size_t>(count));
            block.colors = reinterpret_cast<Vector4*>(colors.memory);
            block.colorSpan = InstanceSpan{colors.buffer, colors.offset, count};
        }
        return block;
    }

    void BeginPass(const PassTarget& pass) override {
        // A null target means framebuffer 0, the window.
        const GLuint framebuffer = pass.target != nullptr ? _resources.Framebuffer(pass.target, pass.depthTarget) : 0;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        const PixelRect& v = pass.viewport;
        glViewport(v.x, v.y, v.width, v.height);
        // Two cameras sharing a target side by side can each clear their half, because the scissor
        // matches the viewport.
        glScissor(v.x, v.y, v.width, v.height);
        GLbitfield clear = 0;
        if (pass.clearColor) {
            // glClear obeys the write masks, so colour writes are switched on first.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(pass.clearValue.r, pass.clearValue.g, pass.clearValue.b, pass.clearValue.a);
            clear |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.clearDepth) {
            // A previous material without depth writes leaves the depth mask off, and the clear
            // would then do nothing. Use sets the mask again for each draw.
            glDepthMask(GL_TRUE);
            glClearDepth(1.0);
            clear |= GL_DEPTH_BUFFER_BIT;
        }
        if (clear != 0) {
            glClear(clear);
        }
    }

    void SetCameraConstants(const CameraConstants& constants) override {
        // The struct is copied byte for byte, so its layout must match the uniform block in the
        // shaders.
        glNamedBufferSubData(_cameraBlock, 0, sizeof constants, &constants);
        // Uniform and storage buffers have separate binding points, so this 0 does not clash with
        // the matrices Draw binds at storage point 0.
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, _cameraBlock);
    }

    void SetLightingConstants(const LightingConstants& constants, const RenderTexture* shadowMap) override {
        glNamedBufferSubData(_lightingBlock, 0, sizeof constants, &constants);
        glBindBufferBase(GL_UNIFORM_BUFFER, 1, _lightingBlock);
        // Binding the lit map when there is no shadow map also replaces the atlas a previous
        // camera may have left on the unit.
        glBindTextureUnit(ShadowMapUnit, shadowMap != nullptr ? _resources.TextureObject(*shadowMap) : _litShadowMap);
    }

    // Draws one submesh, either instanced from a span of matrices or with arguments read from a
    // GPU buffer. A material whose program is unavailable is skipped without an error.
    void Draw(const DrawCall& call) override {
        const GlProgram* program = Use(*call.material, call.properties);
        if (program == nullptr) {
            return;
        }
        const SubMeshDescriptor& subMesh = call.mesh->GetSubMesh(call.subMesh);
        glBindVertexArray(_resources.MeshVertexArray(*call.mesh));
        // A negative location means the program has no such uniform.
        if (program->receiveShadows >= 0) {
            glProgramUniform1i(program->program, program->receiveShadows, call.receiveShadows ? 1 : 0);
        }
        // On this path the index range and instance count come from the argument buffer, so
        // neither the submesh's range nor call.matrices is used. A single identity matrix is bound
        // in place of the instance matrices.
        if (call.indirectArguments != nullptr) {
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 0, _identityMatrices);
            BindColors(*program, InstanceSpan{});
            glBindBuffer(GL_DRAW_INDIRECT_BUFFER, _resources.BufferObjects(*call.indirectArguments).data);
            // Arguments or storage data may have been written by shaders just before; without the
            // barrier the draw could read old values.
            glMemoryBarrier(GL_COMMAND_BARRIER_BIT | GL_SHADER_STORAGE_BARRIER_BIT);
            // The pointer parameter is really a byte offset into the bound argument buffer.
            glDrawElementsIndirect(
                GL_TRIANGLES, GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(static_cast<std::uintptr_t>(call.indirectOffsetBytes)));
            return;
        }
        // Matrices come either from a GraphicsBuffer, looked up in the cache, or from a raw GL
        // buffer name such as AllocateInstances returns.
        const GLuint matrices = call.matrices.source != nullptr ? _resources.BufferObjects(*call.matrices.source).data
                                                                : call.matrices.buffer;
        // Binding just this call's slice makes element 0 in the shader its first matrix. The
        // offset must be a multiple of the alignment queried in CreateGlDevice.
        glBindBufferRange(GL_SHADER_STORAGE_BUFFER, 0, matrices, static_cast<GLintptr>(call.matrices.offsetBytes),
                          static_cast<GLsizeiptr>(sizeof(Matrix4x4) * static_cast<std::size_t>(call.matrices.count)));
        BindColors(*program, call.colors);
        // Indices are 32-bit and the start is given in bytes: indexStart 300 becomes offset 1200.
        // The base vertex is added to each index, so submeshes can count from their own first
        // vertex.
        glDrawElementsInstancedBaseVertex(
            GL_TRIANGLES, subMesh.indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(subMesh.indexStart) * sizeof(std::uint32_t)),
            call.matrices.count, subMesh.baseVertex);
    }

    // Draws three vertices without any attributes, so the material's vertex shader has to derive
    // the positions from the vertex number.
    void DrawFullScreen(const Material& material, const PropertySheet* properties) override {
        if (Use(material, properties) == nullptr) {
            return;
        }
        // A core profile refuses to draw without a bound vertex array, even an empty one.
        glBindVertexArray(_emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    void Dispatch(const ComputeShader& shader, int kernel, Vector3Int groups) override {
        const GlProgram* program = _programs.Compute(shader, kernel);
        if (program == nullptr) {
            return;
        }
        glUseProgram(program->program);
        // The property sheets run from the most specific to the most general: this kernel, the
        // shader, then the globals. Use passes its sheets in the same order.
        ApplyProperties(*program, {&shader.KernelBindings(kernel), &shader.Values(), &Shader::Globals()}, nullptr,
                        _resources);
        // Counts are work groups, not threads: 8 groups of a kernel with local size 64 run 512
        // invocations. They must not be negative, as the cast would turn -1 into a huge count.
        glDispatchCompute(static_cast<GLuint>(groups.x), static_cast<GLuint>(groups.y), static_cast<GLuint>(groups.z));
        // Later draws, copies and read-backs see what the kernel wrote.
        glMemoryBarrier(GL_ALL_BARRIER_BITS);
    }

    // Copies from the buffer's CPU data at the same offset, so that data must be current before
    // the call. Without GL objects there is nothing to update.
    void UpdateBuffer(const GraphicsBuffer& buffer, std::size_t offsetBytes, std::size_t sizeBytes) override {
        if (const GlResources::Buffer* objects = _resources.FindBuffer(buffer)) {
            glNamedBufferSubData(objects->data, static_cast<GLintptr>(offsetBytes), static_cast<GLsizeiptr>(sizeBytes),
                                 buffer.CpuData().data() + offsetBytes);
        }
    }

    void SetBufferCounter(const GraphicsBuffer& buffer, std::uint32_t value) override {
        if (const GlResources::Buffer* objects = _resources.FindBuffer(buffer)) {
            // The counter lives in a GL buffer of its own, apart from the elements.
            glNamedBufferSubData(objects->counter, 0, sizeof value, &value);
        }
    }

    // Copies on the GPU, so the count need not travel through the CPU. With offset 4 in an
    // indirect argument buffer it becomes the instance count of a draw.
    void CopyCount(const GraphicsBuffer& source, GraphicsBuffer& destination, std::size_t offsetBytes) override {
        const GLuint counter = _resources.BufferObjects(source).counter;
        const GLuint target = _resources.BufferObjects(destination).data;
        glCopyNamedBufferSubData(counter, target, 0, static_cast<GLintptr>(offsetBytes), sizeof(std::uint32_t));
    }

    bool ReadBuffer(const GraphicsBuffer& buffer, std::span<std::byte> bytes, std::size_t offsetBytes) override {
        const GlResources::Buffer* objects = _resources.FindBuffer(buffer);
        // With no GL objects the GPU cannot have written anything, so the CPU data is the answer.
        if (objects == nullptr) {
            std::memcpy(bytes.data(), buffer.CpuData().data() + offsetBytes, bytes.size());
            return true;
        }
        // Waits for pending GPU writes to the buffer, which can stall the frame.
        glGetNamedBufferSubData(objects->data, static_cast<GLintptr>(offsetBytes),
                                static_cast<GLsizeiptr>(bytes.size()), bytes.data());
        return true;
    }

    // Reads an area measured from the lower left corner, rows from the bottom up, the same order
    // Texture2D keeps. A null source reads the window's back buffer.
    bool ReadPixels(const RenderTexture* source, PixelRect area, std::vector<Color32>& pixels) override {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source != nullptr ? _resources.Framebuffer(source, nullptr) : 0);
        if (source == nullptr) {
            glReadBuffer(GL_BACK);
        }
        pixels.resize(static_cast<std::size_t>(area.width) * area.height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(area.x, area.y, area.width, area.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // Only the read binding is reset; the framebuffer BeginPass bound for drawing stays in
        // place.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return glGetError() == GL_NO_ERROR;
    }

    // Tests the variant without keywords, so it says nothing about the other variants.
    bool IsSupported(const Shader& shader) override { return _programs.Graphics(shader, {}) != nullptr; }

    // The id does not tell what kind of object it belonged to, so both caches are asked.
    void Forget(std::uint64_t gpuId) override {
        _resources.Forget(gpuId);
        _programs.Forget(gpuId);
    }

private:
    // Binds the material's program, render state and values; null when its program does not compile.
    const GlProgram* Use(const Material& material, const PropertySheet* properties) {
        // The enabled keywords choose the variant of the shader.
        const GlProgram* program = _programs.Graphics(*material.GetShader(), material.EnabledKeywords());
        if (program == nullptr) {
            return nullptr;
        }
        glUseProgram(program->program);
        const MaterialRenderState state = material.ResolveRenderState();
        // One and Zero mean source x 1 + destination x 0, a plain overwrite, so blending can be
        // off. With SrcAlpha and OneMinusSrcAlpha, an alpha of 0.25 mixes a quarter of the source
        // with three quarters of the target.
        if (state.sourceBlend == BlendFactor::One && state.destinationBlend == BlendFactor::Zero) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactorOf(state.sourceBlend), BlendFactorOf(state.destinationBlend));
        }
        glDepthMask(state.depthWrite ? GL_TRUE : GL_FALSE);
        // GL writes depth only while the depth test is enabled, so a material that passes always
        // but writes depth must keep it on.
        if (state.depthTest == CompareFunction::Always && !state.depthWrite) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(CompareOf(state.depthTest));
        }
        if (state.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // Which side counts as front follows from the clockwise setting made in the
            // constructor.
            glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
        }
        ApplyProperties(*program, {properties, &material.Properties(), &Shader::Globals()}, material.GetShader().get(),
                        _resources);
        return program;
    }

    void BindColors(const GlProgram& program, const InstanceSpan& colors) {
        if (colors.count > 0) {
            glBindBufferRange(GL_SHADER_STORAGE_BUFFER, 1, colors.buffer, static_cast<GLintptr>(colors.offsetBytes),
                              static_cast<GLsizeiptr>(sizeof(Vector4) * static_cast<std::size_t>(colors.count)));
        } else {
            // White is bound even when there are no colours, so the slot does not keep a range
            // from an earlier draw.
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, 1, _whiteColors);
        }
        // The flag tells the shader whether the slot holds one colour per instance or just the
        // single white one.
        if (program.hasInstanceColors >= 0) {
            glProgramUniform1i(program.program, program.hasInstanceColors, colors.count > 0 ? 1 : 0);
        }
    }

    std::string _name;
    GlResources _resources;
    GlProgramCache _programs;
    GlInstanceStream _instances;
    // The GL names from here on belong to this object: made in the constructor, deleted in the
    // destructor.
    GLuint _cameraBlock = 0;
    GLuint _lightingBlock = 0;
    GLuint _emptyVertexArray = 0;
    GLuint _whiteColors = 0;
    GLuint _identityMatrices = 0;
    GLuint _litShadowMap = 0;
    GLuint _shadowSampler = 0;
};

} // namespace

// Returns null and fills `error` when the context is too old; on success `error` is left alone.
// The context must already be current.
std::unique_ptr<RenderDevice> CreateGlDevice(std::string& error) {
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // The direct state access calls used throughout, such as glCreateBuffers, are core from 4.5
    // on. Version 4.3 is refused, while any higher major version passes whatever its minor number.
    if (major < 4 || (major == 4 && minor < 5)) {
        error = "OpenGL " + std::to_string(major) + "." + std::to_string(minor) + " found, 4.5 needed";
        return nullptr;
    }
    GLint alignment = 16;
    glGetIntegerv(GL_SHADER_STORAGE_BUFFER_OFFSET_ALIGNMENT, &alignment);
    return std::make_unique<GlDevice>(static_cast<std::size_t>(alignment));
}

} // namespace engine
