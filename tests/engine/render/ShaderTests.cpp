#include "engine/render/Material.h"
#include "engine/render/ShaderPropertyId.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

using namespace engine;

constexpr const char* GlowShader = R"(// a test glow
#pragma queue Transparent
#pragma blend [_SrcBlend] [_DstBlend]
#pragma zwrite Off
#pragma cull Off
#pragma keywords _PULSE
#pragma property _BaseColor Color 1 0.5 0.25 1
#pragma property _SrcBlend Float 5
#pragma property _DstBlend Float 1
#pragma property _Glow Float 2.5
uniform vec4 shared;
#pragma vertex
void main() {}
#pragma fragment
void main() {}
)";

TEST(ShaderTest, PragmasSetTheQueueRenderStateKeywordsAndPropertyDefaults) {
    std::shared_ptr<Shader> shader = Shader::FromSource("Glow", GlowShader);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->RenderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(shader->Keywords(), std::vector<std::string>{"_PULSE"});
    ASSERT_NE(shader->FindProperty(ShaderPropertyId::Of("_Glow")), nullptr);
    EXPECT_FLOAT_EQ(shader->FindProperty(ShaderPropertyId::Of("_Glow"))->defaultValue.x, 2.5f);
    EXPECT_NE(shader->Stages().common.find("uniform vec4 shared;"), std::string::npos);
    EXPECT_EQ(shader->Stages().vertex.find("#pragma"), std::string::npos);
    EXPECT_EQ(shader->Stages().fragmentLine, 14);
}

TEST(ShaderTest, MaterialFloatsChooseTheBlendFactorsTheShaderReadsFromThem) {
    Material material(Shader::FromSource("Glow", GlowShader));
    MaterialRenderState state = material.ResolveRenderState();
    EXPECT_EQ(state.sourceBlend, BlendFactor::SrcAlpha);
    EXPECT_EQ(state.destinationBlend, BlendFactor::One);
    EXPECT_FALSE(state.depthWrite);
    EXPECT_EQ(state.cull, CullMode::Off);
    EXPECT_TRUE(state.IsTransparent());
    material.SetFloat("_DstBlend", 10.0f);
    EXPECT_EQ(material.ResolveRenderState().destinationBlend, BlendFactor::OneMinusSrcAlpha);
}

struct MalformedCase {
    const char* what;
    const char* source;
};

TEST(ShaderTest, MalformedFilesAreRefused) {
    const MalformedCase cases[] = {
        {"no fragment stage", "#pragma vertex\nvoid main() {}\n"},
        {"stages in the wrong order", "#pragma fragment\n#pragma vertex\n"},
        {"an unknown blend factor", "#pragma blend One Sometimes\n#pragma vertex\n#pragma fragment\n"},
        {"a property without a default", "#pragma property _Tint Color\n#pragma vertex\n#pragma fragment\n"},
        {"an unknown queue", "#pragma queue Later\n#pragma vertex\n#pragma fragment\n"},
    };
    for (const MalformedCase& entry : cases) {
        EXPECT_EQ(Shader::FromSource("Broken", entry.source), nullptr) << entry.what;
    }
}

TEST(ShaderTest, TheBuiltInShadersLoadFromTheResources) {
    for (const char* name : {"Velmora/Lit", "Velmora/Unlit/Color", "Velmora/Unlit/Transparent", "Velmora/Unlit/HDR",
                             "Hidden/Velmora/ShadowCaster", "Hidden/Velmora/Composite"}) {
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    }
    EXPECT_EQ(Shader::Find("Velmora/Unlit/Transparent")->RenderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(Shader::Find("Velmora/Missing"), nullptr);
}

TEST(MaterialTest, UnsetPropertiesReadTheShaderDefaults) {
    Material material(Shader::FromSource("Glow", GlowShader));
    EXPECT_EQ(material.GetColor("_BaseColor"), (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_FLOAT_EQ(material.GetFloat("_Glow"), 2.5f);
    EXPECT_FLOAT_EQ(material.GetFloat("_Undeclared"), 0.0f);
    EXPECT_TRUE(material.HasProperty("_Glow"));
    EXPECT_FALSE(material.HasProperty("_Undeclared"));
    material.SetFloat("_Undeclared", 3.0f);
    EXPECT_TRUE(material.HasProperty("_Undeclared"));
}

TEST(MaterialTest, ACopyChangesWithoutTouchingItsOriginal) {
    Material original(Shader::FromSource("Glow", GlowShader));
    original.SetColor("_BaseColor", Color::Red);
    original.EnableKeyword("_PULSE");
    Material copy(original);
    copy.SetColor("_BaseColor", Color::Blue);
    copy.DisableKeyword("_PULSE");
    EXPECT_EQ(original.GetColor("_BaseColor"), Color::Red);
    EXPECT_TRUE(original.IsKeywordEnabled("_PULSE"));
    EXPECT_EQ(copy.GetColor("_BaseColor"), Color::Blue);
    EXPECT_EQ(copy.GetShader(), original.GetShader());
}

TEST(MaterialTest, KeywordsStaySortedAndUnique) {
    Material material(Shader::FromSource("Glow", GlowShader));
    material.EnableKeyword("_B");
    material.EnableKeyword("_A");
    material.EnableKeyword("_B");
    EXPECT_EQ(material.EnabledKeywords(), (std::vector<std::string>{"_A", "_B"}));
}

TEST(MaterialTest, AMaterialNeedsAShader) {
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
}

TEST(MaterialTest, ItsOwnQueueOverridesTheShadersUntilReset) {
    Material material(Shader::FromSource("Glow", GlowShader));
    material.SetRenderQueue(RenderQueue::Geometry + 10);
    EXPECT_EQ(material.RenderQueue(), 2010);
    material.SetRenderQueue(-1);
    EXPECT_EQ(material.RenderQueue(), RenderQueue::Transparent);
}

} // namespace
} // namespace velmora::test
