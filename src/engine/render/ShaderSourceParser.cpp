#include "engine/render/ShaderSourceParser.h"

#include "engine/render/ShaderPropertyId.h"

#include <charconv>
#include <map>
#include <optional>
#include <sstream>

namespace engine {
namespace {

// Splits at white space, so a carriage return at the line's end is dropped. A comment ends the
// list only where it starts a word: `Back // x` gives one word, `Back`, but `Back//x` is kept
// whole.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    for (std::string word; in >> word;) {
        if (word.starts_with("//")) {
            break;
        }
        words.push_back(word);
    }
    return words;
}

std::optional<float> Number(const std::string& word) {
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be a number: `2.5` passes, while `2.5f` stops before its end and is
    // refused.
    if (error != std::errc() || end != word.data() + word.size()) {
        return std::nullopt;
    }
    return value;
}

// A state word: a name from `names`, or "[_Property]" read from a material float.
std::optional<ShaderStateValue> StateValue(const std::string& word, const std::map<std::string, int>& names) {
    // Empty brackets fall through to the name lookup. The value 0 holds until ParseShaderSource
    // finds a declared default for the property.
    if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
        return ShaderStateValue{0, ShaderPropertyId::Of(word.substr(1, word.size() - 2))};
    }
    if (auto named = names.find(word); named != names.end()) {
        return ShaderStateValue{named->second, -1};
    }
    return std::nullopt;
}

const std::map<std::string, int>& BlendNames() {
    // The numbers must match BlendFactor, whose values are the defaults of the same state fields.
    static const std::map<std::string, int> names{{"Zero", 0},
                                                  {"One", 1},
                                                  {"DstColor", 2},
                                                  {"SrcColor", 3},
                                                  {"OneMinusDstColor", 4},
                                                  {"SrcAlpha", 5},
                                                  {"OneMinusSrcColor", 6},
                                                  {"DstAlpha", 7},
                                                  {"OneMinusDstAlpha", 8},
                                                  {"SrcAlphaSaturate", 9},
                                                  {"OneMinusSrcAlpha", 10}};
    return names;
}

const std::map<std::string, int>& CompareNames() {
    static const std::map<std::string, int> names{{"Never", 1},        {"Less", 2},    {"Equal", 3},
                                                  {"LessEqual", 4},    {"Greater", 5}, {"NotEqual", 6},
                                                  {"GreaterEqual", 7}, {"Always", 8}};
    return names;
}

const std::map<std::string, int>& QueueNames() {
    static const std::map<std::string, int> names{
        {"Background", 1000}, {"Geometry", 2000}, {"AlphaTest", 2450}, {"Transparent", 3000}, {"Overlay", 4000}};
    return names;
}

// `words` starts at the directive: [0] is `property`, [1] the name, [2] the type, and the default
// begins at [3], hence the minimum of 4.
std::optional<ShaderProperty> Property(const std::vector<std::string>& words) {
    static const std::map<std::string, ShaderPropertyType> types{{"Float", ShaderPropertyType::Float},
                                                                 {"Int", ShaderPropertyType::Int},
                                                                 {"Color", ShaderPropertyType::Color},
                                                                 {"Vector", ShaderPropertyType::Vector},
                                                                 {"Texture", ShaderPropertyType::Texture}};
    if (words.size() < 4) {
        return std::nullopt;
    }
    auto type = types.find(words[2]);
    if (type == types.end()) {
        return std::nullopt;
    }
    ShaderProperty property;
    property.name = words[1];
    // The id is made before the default is checked, so the name stays interned even if the line is
    // refused.
    property.id = ShaderPropertyId::Of(property.name);
    property.type = type->second;
    if (property.type == ShaderPropertyType::Texture) {
        property.defaultTexture = words[3];
        return property.defaultTexture == "white" || property.defaultTexture == "black" ||
                       property.defaultTexture == "gray" || property.defaultTexture == "bump"
                   ? std::optional(property)
                   : std::nullopt;
    }
    // `property _Tint Color 1 0 0 1` has 7 words, 3 plus the 4 wanted; a Float or Int needs
    // exactly 4. Extra numbers are refused just like missing ones.
    const std::size_t wanted =
        property.type == ShaderPropertyType::Color || property.type == ShaderPropertyType::Vector ? 4 : 1;
    if (words.size() != 3 + wanted) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < wanted; ++i) {
        std::optional<float> value = Number(words[3 + i]);
        if (!value) {
            return std::nullopt;
        }
        property.defaultValue[static_cast<int>(i)] = *value;
    }
    return property;
}

// Sizes left out keep the struct's 1, so `kernel Main 8 8` gives 8 x 8 x 1.
std::optional<ComputeKernel> Kernel(const std::vector<std::string>& words) {
    if (words.size() < 2 || words.size() > 5) {
        return std::nullopt;
    }
    ComputeKernel kernel;
    kernel.name = words[1];
    int* sizes[] = {&kernel.groupSizeX, &kernel.groupSizeY, &kernel.groupSizeZ};
    for (std::size_t i = 2; i < words.size(); ++i) {
        std::optional<float> size = Number(words[i]);
        // A size must be a whole number of at least 1: 8 passes, while 8.5 is cut to 8, differs
        // and is refused.
        if (!size || *size < 1.0f || *size != static_cast<float>(static_cast<int>(*size))) {
            return std::nullopt;
        }
        *sizes[i - 2] = static_cast<int>(*size);
    }
    return kernel;
}

enum class Section { Common, Vertex, Fragment };

} // namespace

std::string ParseShaderSource(std::string_view text, bool compute, ParsedShaderSource& parsed) {
    parsed = ParsedShaderSource{};
    Section section = Section::Common;
    std::string* target = &parsed.stages.common;
    std::size_t start = 0;
    int lineNumber = 0;
    // `<=` lets the empty line after a final newline through and gives empty text one line. On the
    // last line `end` is the text size, so `start` moves past it and the loop stops.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::vector<std::string> words = Words(line);
        const bool pragma = words.size() >= 2 && words[0] == "#pragma";
        const std::string directive = pragma ? words[1] : std::string();
        const std::vector<std::string> arguments =
            pragma ? std::vector<std::string>(words.begin() + 1, words.end()) : std::vector<std::string>();
        const auto fail = [lineNumber](const std::string& what) {
            return "line " + std::to_string(lineNumber) + ": " + what;
        };
        // `directive` is empty for ordinary lines, so they fall through to the last branch.
        bool consumed = true;
        if (compute && directive == "kernel") {
            std::optional<ComputeKernel> kernel = Kernel(arguments);
            if (!kernel) {
                return fail("expected \"#pragma kernel Function [x [y [z]]]\"");
            }
            parsed.kernels.push_back(*kernel);
        } else if (!compute && (directive == "vertex" || directive == "fragment")) {
            const Section next = directive == "vertex" ? Section::Vertex : Section::Fragment;
            // Common is 0, Vertex 1 and Fragment 2. A second vertex asks for 1 after 1, and a
            // fragment without a vertex for 2 after 0, so both fail here.
            if (static_cast<int>(next) != static_cast<int>(section) + 1) {
                return fail("\"#pragma vertex\" must come once, before \"#pragma fragment\"");
            }
            section = next;
            target = next == Section::Vertex ? &parsed.stages.vertex : &parsed.stages.fragment;
            (next == Section::Vertex ? parsed.stages.vertexLine : parsed.stages.fragmentLine) = lineNumber;
        } else if (!compute && directive == "queue" && arguments.size() == 2) {
            // A queue is a name or a number, never a material property. A fraction is cut off:
            // 2450.9 becomes 2450.
            if (auto named = QueueNames().find(arguments[1]); named != QueueNames().end()) {
                parsed.state.queue = named->second;
            } else if (std::optional<float> number = Number(arguments[1])) {
                parsed.state.queue = static_cast<int>(*number);
            } else {
                return fail("unknown render queue " + arguments[1]);
            }
        } else if (!compute && directive == "blend" && arguments.size() == 3) {
            std::optional<ShaderStateValue> source = StateValue(arguments[1], BlendNames());
            std::optional<ShaderStateValue> destination = StateValue(arguments[2], BlendNames());
            if (!source || !destination) {
                return fail("unknown blend factor");
            }
            parsed.state.sourceBlend = *source;
            parsed.state.destinationBlend = *destination;
        } else if (!compute && directive == "zwrite" && arguments.size() == 2) {
            std::optional<ShaderStateValue> value = StateValue(arguments[1], {{"On", 1}, {"Off", 0}});
            if (!value) {
                return fail("zwrite takes On, Off or [_Property]");
            }
            parsed.state.depthWrite = *value;
        } else if (!compute && directive == "ztest" && arguments.size() == 2) {
            std::optional<ShaderStateValue> value = StateValue(arguments[1], CompareNames());
            if (!value) {
                return fail("unknown depth test " + arguments[1]);
            }
            parsed.state.depthTest = *value;
        } else if (!compute && directive == "cull" && arguments.size() == 2) {
            std::optional<ShaderStateValue> value = StateValue(arguments[1], {{"Off", 0}, {"Front", 1}, {"Back", 2}});
            if (!value) {
                return fail("cull takes Back, Front, Off or [_Property]");
            }
            parsed.state.cull = *value;
        } else if (directive == "keywords") {
            // Skips the directive itself. Repeated lines add to the list, and duplicates are kept.
            parsed.keywords.insert(parsed.keywords.end(), arguments.begin() + 1, arguments.end());
        } else if (directive == "property") {
            std::optional<ShaderProperty> property = Property(arguments);
            if (!property) {
                return fail("expected \"#pragma property _Name Float|Int|Color|Vector|Texture default...\"");
            }
            parsed.properties.push_back(*property);
        } else if (directive == "queue" || directive == "blend" || directive == "zwrite" || directive == "ztest" ||
                   directive == "cull" || directive == "vertex" || directive == "fragment" || directive == "kernel") {
            // Catches a known directive with the wrong argument count, such as `blend One`, or in
            // the wrong kind of file, such as a kernel in a graphics file. Without this branch the
            // line would pass into the GLSL text.
            return fail("malformed or misplaced \"#pragma " + directive + "\"");
        } else {
            consumed = false;
        }
        // Consumed pragmas leave an empty line, so compiler messages keep the file's line numbers.
        target->append(consumed ? std::string_view() : line);
        target->push_back('\n');
    }
    // A compute file never leaves the Common section, so it must return before the stage check.
    if (compute) {
        return parsed.kernels.empty() ? std::string("a compute file names at least one \"#pragma kernel\"")
                                      : std::string();
    }
    // Fragment can only follow Vertex, so this one test proves that both sections were there.
    if (section != Section::Fragment) {
        return "a shader file needs \"#pragma vertex\" and \"#pragma fragment\" sections";
    }
    // Render-state values read from a material fall back to the property's declared default.
    for (ShaderStateValue* value : {&parsed.state.sourceBlend, &parsed.state.destinationBlend, &parsed.state.depthWrite,
                                    &parsed.state.depthTest, &parsed.state.cull}) {
        // Fixed states have propertyId -1 and match nothing. With `cull [_Cull]` and `property
        // _Cull Float 2`, cull ends with value 2 and keeps its id, whichever line comes first. If
        // a name is declared twice, the last default wins; an undeclared one leaves 0.
        for (const ShaderProperty& property : parsed.properties) {
            if (value->propertyId == property.id) {
                value->value = static_cast<int>(property.defaultValue.x);
            }
        }
    }
    return {};
}

} // namespace engine
