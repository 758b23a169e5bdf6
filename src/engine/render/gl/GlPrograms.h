#pragma once

// Engine-internal: compiled GL programs per shader variant and compute kernel, with what their uniforms and
// storage blocks read from property sheets.

#include <epoxy/gl.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class ComputeShader;
class GlResources;
class PropertySheet;
class Shader;

struct GlUniform {
    int propertyId = -1;
    GLint location = -1;
    GLenum type = 0;
    GLint arraySize = 1;
    /// For samplers: the texture unit; for "_Name_TexelSize" vectors: read from texture "_Name".
    GLint unit = -1;
    bool texelSize = false;
};

struct GlStorageBlock {
    int propertyId = -1;
    /// For a block "NameCounter": the property "Name", whose buffer's counter the block receives.
    int counterOf = -1;
    GLuint binding = 0;
};

struct GlProgram {
    GLuint program = 0;
    std::vector<GlUniform> uniforms;
    std::vector<GlStorageBlock> blocks;
    GLint hasInstanceColors = -1;
    GLint receiveShadows = -1;
};

class GlProgramCache {
public:
    GlProgramCache() = default;
    ~GlProgramCache();
    GlProgramCache(const GlProgramCache&) = delete;
    GlProgramCache& operator=(const GlProgramCache&) = delete;

    /// The program of `shader` with `keywords` defined, compiled on first use; null (logged once) when it fails.
    const GlProgram* Graphics(const Shader& shader, const std::vector<std::string>& keywords);
    /// The program of one compute kernel; null (logged once) when it fails.
    const GlProgram* Compute(const ComputeShader& shader, int kernel);
    void Forget(std::uint64_t gpuId);

private:
    std::map<std::pair<std::uint64_t, std::string>, GlProgram> _programs;
};

/// Sets the program's uniforms, textures and storage buffers from the first sheet (null sheets skipped) that holds
/// each value, else from `defaults` (the shader's declared defaults: zero, or a white texture).
void ApplyProperties(const GlProgram& program, std::initializer_list<const PropertySheet*> sheets,
                     const Shader* defaults, GlResources& resources);

} // namespace engine
