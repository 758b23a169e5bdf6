#pragma once

// Engine-internal: the include directive of the shader format.
//
// A line that holds only `#include "Include/Name.glsli"` (white space around it allowed) is replaced by the text of
// that file, taken from the "Shaders" folder of the resource roots, its own includes expanded in turn. A path is
// relative, plain names joined by "/": no root, "..", ".", empty name or backslash. Included files end in ".glsli",
// so they never load as shaders of their own. Line numbers of later errors count the lines of the expanded text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Reads an included file by its path under "Shaders"; empty when there is none.
using ShaderIncludeReader = std::function<std::optional<std::string>(const std::string& path)>;

/// Expands every include of `text` into `expanded`; returns an empty string on success, else what is wrong and on
/// which line of which file.
std::string ExpandShaderIncludes(std::string_view text, const ShaderIncludeReader& read, std::string& expanded);

/// The reader of the resource roots: the first "Shaders/<path>" file found under `Resources::RootPaths`.
std::optional<std::string> ReadShaderInclude(const std::string& path);

} // namespace engine
