#include "engine/render/Shader.h"
#include "engine/render/ShaderIncludes.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace velmora::test {
namespace {

using namespace engine;

/// Included files held in memory by path, and the paths asked for.
struct IncludeFiles {
    std::map<std::string, std::string> files;
    std::vector<std::string> asked;

    ShaderIncludeReader Reader() {
        return [this](const std::string& path) -> std::optional<std::string> {
            asked.push_back(path);
            const auto found = files.find(path);
            return found != files.end() ? std::optional<std::string>(found->second) : std::nullopt;
        };
    }
};

TEST(ShaderIncludes, AnIncludeLineIsReplacedByTheFileWithItsOwnIncludesExpanded) {
    IncludeFiles include;
    include.files["Include/Stage.glsli"] = "out vec2 vUV;\n#include \"Include/Corner.glsli\"\nvoid main() {}\n";
    include.files["Include/Corner.glsli"] = "const float Corner = 2.0;";
    std::string expanded;
    EXPECT_EQ(
        ExpandShaderIncludes("#pragma vertex\n  #include \"Include/Stage.glsli\"  \n#pragma fragment\nvoid main() {}",
                             include.Reader(), expanded),
        "");
    EXPECT_EQ(expanded, "#pragma vertex\nout vec2 vUV;\nconst float Corner = 2.0;\nvoid main() {}\n#pragma fragment\n"
                        "void main() {}");
}

struct RefusedInclude {
    const char* what;
    const char* line;
    const char* error;
};

TEST(ShaderIncludes, IncludesThatCannotBeReadOrLeaveTheShaderFolderAreRefusedWithTheirLine) {
    const RefusedInclude cases[] = {
        {"a missing file", "#include \"Include/Missing.glsli\"",
         "line 2: cannot include \"Include/Missing.glsli\": no such file"},
        {"angle brackets", "#include <Include/Stage.glsli>", "line 2: expected #include \"Folder/Name.glsli\""},
        {"a way up", "#include \"../Secrets/Key.glsli\"",
         "line 2: \"../Secrets/Key.glsli\" is not a relative path of plain names ending in .glsli"},
        {"a root", "#include \"/etc/passwd.glsli\"",
         "line 2: \"/etc/passwd.glsli\" is not a relative path of plain names ending in .glsli"},
        {"a whole shader", "#include \"Velmora/Lit.glsl\"",
         "line 2: \"Velmora/Lit.glsl\" is not a relative path of plain names ending in .glsli"},
    };
    for (const RefusedInclude& entry : cases) {
        IncludeFiles include;
        std::string expanded;
        EXPECT_EQ(ExpandShaderIncludes(std::string("// first\n") + entry.line + "\n", include.Reader(), expanded),
                  entry.error)
            << entry.what;
        for (const std::string& path : include.asked) {
            EXPECT_EQ(path, "Include/Missing.glsli") << entry.what << " must not be read";
        }
    }
}

TEST(ShaderIncludes, AFileThatIncludesItselfStopsWithAnErrorNamingIt) {
    IncludeFiles include;
    include.files["Include/Loop.glsli"] = "// again\n#include \"Include/Loop.glsli\"\n";
    std::string expanded;
    EXPECT_EQ(ExpandShaderIncludes("#include \"Include/Loop.glsli\"", include.Reader(), expanded),
              "line 2 of \"Include/Loop.glsli\": includes nest deeper than 8 files at \"Include/Loop.glsli\"");
}

TEST(ShaderIncludes, TheShadersThatShareStagesLoadThemFromTheIncludeFolder) {
    for (const char* name :
         {"Hidden/Velmora/Copy", "Hidden/Velmora/Composite", "Hidden/Velmora/AmbientOcclusion",
          "Hidden/Velmora/BloomPrefilter", "Hidden/Velmora/BloomDownsample", "Hidden/Velmora/BloomUpsample"}) {
        const std::shared_ptr<Shader> shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_NE(shader->Stages().vertex.find("gl_VertexID"), std::string::npos) << name;
        EXPECT_EQ(shader->Stages().vertex.find("#include"), std::string::npos) << name;
    }
    const std::shared_ptr<Shader> icon = Resources::Load<Shader>("UI/ToonItemIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->Stages().vertex.find("gl_VertexID"), std::string::npos);
    for (const char* name : {"Velmora/Unlit/Color", "Velmora/Unlit/Transparent"}) {
        const std::shared_ptr<Shader> shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_NE(shader->Stages().fragment.find("ApplyFog"), std::string::npos) << name;
    }
    EXPECT_EQ(Shader::Find("Velmora/Unlit/Color")->RenderQueue(), RenderQueue::Geometry);
    EXPECT_EQ(Shader::Find("Velmora/Unlit/Transparent")->RenderQueue(), RenderQueue::Transparent);
}

} // namespace
} // namespace velmora::test
