#pragma once

// Engine-internal: reads the engine's pragmas out of a GLSL shader file.
//
// File layout: GLSL 4.50 without "#version". Lines before "#pragma vertex" are shared by both stages; the
// vertex stage runs to "#pragma fragment", the fragment stage to the end. The engine's own pragmas:
//   #pragma queue <number | Background | Geometry | AlphaTest | Transparent | Overlay>
//   #pragma blend <source> <destination>      factors by name (One, SrcAlpha, OneMinusSrcAlpha, ...) or [_Float]
//   #pragma zwrite <On | Off | [_Float]>
//   #pragma ztest <Less | LessEqual | Equal | GreaterEqual | Greater | NotEqual | Always | Never | [_Float]>
//   #pragma cull <Back | Front | Off | [_Float]>
//   #pragma keywords <NAME ...>               keywords materials may enable; each becomes a #define
//   #pragma property <_Name> <Float | Int | Color | Vector | Texture> <default ...>
// Compute files instead name their kernels, each a void function of the file, with its thread-group size:
//   #pragma kernel <Function> [x [y [z]]]
// Every other line, other pragmas included, is passed to the GLSL compiler unchanged. The loader expands the
// `#include "Folder/Name.glsli"` lines of a file before it is parsed (ShaderIncludes.h).

#include "engine/render/ShaderTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ParsedShaderSource {
    ShaderRenderState state;
    std::vector<ShaderProperty> properties;
    std::vector<std::string> keywords;
    ShaderStages stages;
    std::vector<ComputeKernel> kernels;
};

/// Parses `text`; returns an empty string on success, else what is wrong and on which line.
std::string ParseShaderSource(std::string_view text, bool compute, ParsedShaderSource& parsed);

} // namespace engine
