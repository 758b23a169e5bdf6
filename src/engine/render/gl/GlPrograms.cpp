#include "engine/render/gl/GlPrograms.h"

#include "engine/core/Log.h"
#include "engine/render/ComputeShader.h"
#include "engine/render/GraphicsBuffer.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderPropertyId.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/GlslPreamble.h"

#include <glm/gtc/type_ptr.hpp>

#include <string_view>

namespace engine {
namespace {

constexpr GLuint FirstUserStorageBinding = 2;
constexpr std::string_view TexelSizeSuffix = "_TexelSize";
constexpr std::string_view CounterSuffix = "Counter";

std::string JoinKeywords(const std::vector<std::string>& keywords) {
    std::string key;
    for (const std::string& keyword : keywords) {
        key += keyword + ' ';
    }
    return key;
}

GLuint CompileStage(GLenum stage, const std::string& source, const std::string& what) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error("Shader " + what + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(std::initializer_list<GLuint> stages, const std::string& what) {
    for (GLuint stage : stages) {
        if (stage == 0) {
            for (GLuint other : stages) {
                if (other != 0) {
                    glDeleteShader(other);
                }
            }
            return 0;
        }
    }
    const GLuint program = glCreateProgram();
    for (GLuint stage : stages) {
        glAttachShader(program, stage);
    }
    glLinkProgram(program);
    for (GLuint stage : stages) {
        glDetachShader(program, stage);
        glDeleteShader(stage);
    }
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        Log::Error("Shader " + what + " does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

std::string ResourceName(GLuint program, GLenum interface, GLuint index) {
    GLint length = 0;
    const GLenum property = GL_NAME_LENGTH;
    glGetProgramResourceiv(program, interface, index, 1, &property, 1, nullptr, &length);
    std::string name(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramResourceName(program, interface, index, length, nullptr, name.data());
    name.resize(static_cast<std::size_t>(std::max(length - 1, 0)));
    if (name.ends_with("[0]")) {
        name.resize(name.size() - 3);
    }
    return name;
}

bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW;
}

// Reads what the linked program's uniforms and storage blocks are called and gives samplers their units and
// user blocks their bindings.
void Reflect(GlProgram& program) {
    const GLuint id = program.program;
    GLint uniforms = 0;
    glGetProgramInterfaceiv(id, GL_UNIFORM, GL_ACTIVE_RESOURCES, &uniforms);
    GLint unit = 0;
    for (GLint i = 0; i < uniforms; ++i) {
        const GLenum properties[] = {GL_BLOCK_INDEX, GL_TYPE, GL_LOCATION, GL_ARRAY_SIZE};
        GLint values[4] = {};
        glGetProgramResourceiv(id, GL_UNIFORM, static_cast<GLuint>(i), 4, properties, 4, nullptr, values);
        if (values[0] != -1 || values[2] < 0) {
            continue; // a member of a uniform block, or a built-in
        }
        const std::string name = ResourceName(id, GL_UNIFORM, static_cast<GLuint>(i));
        if (name == "_HasInstanceColors") {
            program.hasInstanceColors = values[2];
            continue;
        }
        if (name == "_ReceiveShadows") {
            program.receiveShadows = values[2];
            continue;
        }
        if (name == "_ShadowMap") {
            continue; // bound by the device at its fixed unit
        }
        GlUniform uniform;
        uniform.type = static_cast<GLenum>(values[1]);
        uniform.location = values[2];
        uniform.arraySize = values[3];
        if (name.ends_with(TexelSizeSuffix)) {
            uniform.texelSize = true;
            uniform.propertyId = ShaderPropertyId::Of(name.substr(0, name.size() - TexelSizeSuffix.size()));
        } else {
            uniform.propertyId = ShaderPropertyId::Of(name);
        }
        if (IsSampler(uniform.type)) {
            uniform.unit = unit++;
            glProgramUniform1i(id, uniform.location, uniform.unit);
        }
        program.uniforms.push_back(uniform);
    }
    GLint blocks = 0;
    glGetProgramInterfaceiv(id, GL_SHADER_STORAGE_BLOCK, GL_ACTIVE_RESOURCES, &blocks);
    GLuint binding = FirstUserStorageBinding;
    for (GLint i = 0; i < blocks; ++i) {
        const std::string name = ResourceName(id, GL_SHADER_STORAGE_BLOCK, static_cast<GLuint>(i));
        if (name.starts_with("VelmoraInstance")) {
            continue;
        }
        GlStorageBlock block;
        block.propertyId = ShaderPropertyId::Of(name);
        if (name.ends_with(CounterSuffix) && name.size() > CounterSuffix.size()) {
            block.counterOf = ShaderPropertyId::Of(name.substr(0, name.size() - CounterSuffix.size()));
        }
        block.binding = binding++;
        glShaderStorageBlockBinding(id, static_cast<GLuint>(i), block.binding);
        program.blocks.push_back(block);
    }
}

const ShaderPropertyValue* Lookup(int id, std::initializer_list<const PropertySheet*> sheets) {
    for (const PropertySheet* sheet : sheets) {
        if (sheet != nullptr) {
            if (const ShaderPropertyValue* value = sheet->Find(id)) {
                return value;
            }
        }
    }
    return nullptr;
}

const std::shared_ptr<Texture2D>& DefaultTexture(const Shader* defaults, int id) {
    const ShaderProperty* declared = defaults != nullptr ? defaults->FindProperty(id) : nullptr;
    const std::string name = declared != nullptr ? declared->defaultTexture : "white";
    if (name == "black") {
        return Texture2D::Black();
    }
    if (name == "gray") {
        return Texture2D::Gray();
    }
    if (name == "bump") {
        return Texture2D::Bump();
    }
    return Texture2D::White();
}

} // namespace

GlProgramCache::~GlProgramCache() {
    for (auto& [key, program] : _programs) {
        if (program.program != 0) {
            glDeleteProgram(program.program);
        }
    }
}

const GlProgram* GlProgramCache::Graphics(const Shader& shader, const std::vector<std::string>& keywords) {
    auto [found, created] = _programs.try_emplace({shader.GpuId(), JoinKeywords(keywords)});
    GlProgram& program = found->second;
    if (created) {
        const ShaderStages& stages = shader.Stages();
        const std::string common = "#line " + std::to_string(stages.commonLine) + "\n" + stages.common;
        const std::string vertex = GlslPreamble(GlslStage::Vertex, keywords) + common + "#line " +
                                   std::to_string(stages.vertexLine) + "\n" + stages.vertex;
        const std::string fragment = GlslPreamble(GlslStage::Fragment, keywords) + common + "#line " +
                                     std::to_string(stages.fragmentLine) + "\n" + stages.fragment;
        const std::string what = "'" + shader.Name() + "'";
        program.program = Link({CompileStage(GL_VERTEX_SHADER, vertex, what + " (vertex)"),
                                CompileStage(GL_FRAGMENT_SHADER, fragment, what + " (fragment)")},
                               what);
        if (program.program != 0) {
            Reflect(program);
        }
    }
    return program.program != 0 ? &program : nullptr;
}

const GlProgram* GlProgramCache::Compute(const ComputeShader& shader, int kernel) {
    const ComputeKernel& entry = shader.Kernel(kernel);
    auto [found, created] = _programs.try_emplace({shader.GpuId(), "kernel " + entry.name});
    GlProgram& program = found->second;
    if (created) {
        const std::string source =
            GlslPreamble(GlslStage::Compute, {}) + "#line " + std::to_string(shader.SourceLine()) + "\n" +
            shader.Source() + "\nlayout(local_size_x = " + std::to_string(entry.groupSizeX) +
            ", local_size_y = " + std::to_string(entry.groupSizeY) +
            ", local_size_z = " + std::to_string(entry.groupSizeZ) + ") in;\nvoid main() { " + entry.name + "(); }\n";
        const std::string what = "'" + shader.Name() + "' kernel " + entry.name;
        program.program = Link({CompileStage(GL_COMPUTE_SHADER, source, what)}, what);
        if (program.program != 0) {
            Reflect(program);
        }
    }
    return program.program != 0 ? &program : nullptr;
}

void GlProgramCache::Forget(std::uint64_t gpuId) {
    for (auto program = _programs.begin(); program != _programs.end();) {
        if (program->first.first == gpuId) {
            if (program->second.program != 0) {
                glDeleteProgram(program->second.program);
            }
            program = _programs.erase(program);
        } else {
            ++program;
        }
    }
}

void ApplyProperties(const GlProgram& program, std::initializer_list<const PropertySheet*> sheets,
                     const Shader* defaults, GlResources& resources) {
    const GLuint id = program.program;
    for (const GlUniform& uniform : program.uniforms) {
        const ShaderPropertyValue* value = Lookup(uniform.propertyId, sheets);
        const ShaderProperty* declared = defaults != nullptr ? defaults->FindProperty(uniform.propertyId) : nullptr;
        if (IsSampler(uniform.type) || uniform.texelSize) {
            const Texture* texture = value != nullptr && value->texture
                                         ? value->texture.get()
                                         : DefaultTexture(defaults, uniform.propertyId).get();
            if (uniform.texelSize) {
                const float w = static_cast<float>(texture->Width());
                const float h = static_cast<float>(texture->Height());
                glProgramUniform4f(id, uniform.location, 1.0f / w, 1.0f / h, w, h);
            } else {
                glBindTextureUnit(static_cast<GLuint>(uniform.unit), resources.TextureObject(*texture));
            }
            continue;
        }
        const Vector4 vector =
            value != nullptr ? value->vector : (declared != nullptr ? declared->defaultValue : Vector4{0.0f});
        switch (uniform.type) {
        case GL_FLOAT:
            glProgramUniform1f(id, uniform.location, vector.x);
            break;
        case GL_FLOAT_VEC2:
            glProgramUniform2f(id, uniform.location, vector.x, vector.y);
            break;
        case GL_FLOAT_VEC3:
            glProgramUniform3f(id, uniform.location, vector.x, vector.y, vector.z);
            break;
        case GL_FLOAT_VEC4:
            if (uniform.arraySize > 1 && value != nullptr && value->type == ShaderPropertyType::VectorArray) {
                const GLsizei count = std::min<GLsizei>(uniform.arraySize, static_cast<GLsizei>(value->array.size()));
                if (count > 0) {
                    glProgramUniform4fv(id, uniform.location, count, glm::value_ptr(value->array.front()));
                }
            } else {
                glProgramUniform4f(id, uniform.location, vector.x, vector.y, vector.z, vector.w);
            }
            break;
        case GL_INT:
        case GL_BOOL:
        case GL_UNSIGNED_INT:
            glProgramUniform1i(id, uniform.location,
                               value != nullptr && value->type == ShaderPropertyType::Int ? value->integer
                                                                                          : static_cast<int>(vector.x));
            break;
        case GL_FLOAT_MAT4: {
            const Matrix4x4 matrix = value != nullptr ? value->matrix : Matrix4x4{1.0f};
            glProgramUniformMatrix4fv(id, uniform.location, 1, GL_FALSE, glm::value_ptr(matrix));
            break;
        }
        default:
            break;
        }
    }
    for (const GlStorageBlock& block : program.blocks) {
        if (block.counterOf >= 0) {
            const ShaderPropertyValue* owner = Lookup(block.counterOf, sheets);
            if (owner != nullptr && owner->buffer && owner->buffer->HasCounter()) {
                glBindBufferBase(GL_SHADER_STORAGE_BUFFER, block.binding,
                                 resources.BufferObjects(*owner->buffer).counter);
                continue;
            }
        }
        const ShaderPropertyValue* value = Lookup(block.propertyId, sheets);
        if (value != nullptr && value->buffer) {
            glBindBufferBase(GL_SHADER_STORAGE_BUFFER, block.binding, resources.BufferObjects(*value->buffer).data);
        }
    }
}

} // namespace engine
