#include "presentation/text/LocalizationTestSupport.h"

#include "presentation/text/LocalizedWorldText.h"

#include "engine/core/GameObject.h"
#include "engine/core/PlayerLoop.h"
#include "engine/gui/TextMesh.h"
#include "engine/gui/text/Font.h"
#include "engine/render/Shader.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::Material;
using engine::gui::TextMesh;

constexpr const char* SignScene = "Tests/Signs";

class LocalizedWorldTextTest : public LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        GameLocalization::Initialize();
        _decal = std::make_shared<Material>(engine::Shader::Find("Velmora/Unlit/Color"));
        _sourceFont = LoadFont("UI/Fonts/DejaVuSans");
        engine::SceneManager::RegisterScene(SignScene, [this](engine::Scene& scene) {
            AddSign(scene, "Learned sign", "Learned", true);
            AddSign(scene, "Gold sign", "Gold", true);
            AddSign(scene, "Stored sign", "Shovel", false);
        });
    }
    void TearDown() override {
        engine::SceneManager::ClearRegistrations();
        LocalizationTest::TearDown();
    }

    // A sign with its own font and two materials of its own, the second a decal the rebuilds keep.
    void AddSign(engine::Scene& scene, const char* name, const char* text, bool active) {
        engine::GameObject& object = scene.CreateGameObject(name);
        auto& mesh = object.AddComponent<TextMesh>();
        mesh.SetFont(_sourceFont);
        mesh.SetText(text);
        mesh.GeneratedMesh();
        mesh.SetSharedMaterials({mesh.SharedMaterial(), _decal});
        object.SetActive(active);
    }

    static TextMesh& Sign(const std::string& name) {
        for (TextMesh* mesh : engine::SceneManager::FindObjectsOfType<TextMesh>(true)) {
            if (mesh->GetGameObject().Name() == name) {
                return *mesh;
            }
        }
        throw std::runtime_error("no sign " + name);
    }

    static bool Localized(const std::string& name) {
        return Sign(name).GetGameObject().GetComponent<LocalizedWorldText>() != nullptr;
    }

    std::shared_ptr<Material> _decal;
    std::shared_ptr<engine::gui::Font> _sourceFont;
};

TEST_F(LocalizedWorldTextTest, ALoadedSceneShowsItsTranslatableSignsInTheLanguageAndItsScript) {
    GameLocalization::SetLanguage("ru");
    ASSERT_TRUE(engine::SceneManager::LoadScene(SignScene));
    TextMesh& learned = Sign("Learned sign");
    EXPECT_EQ(learned.Text(), "Изучено");
    ASSERT_NE(learned.GetFont(), nullptr);
    EXPECT_EQ(learned.GetFont()->Name(), "Oswald-Regular");
    ASSERT_EQ(learned.SharedMaterials().size(), 1u) << "the font's own material only";
    EXPECT_NE(learned.SharedMaterials()[0], _decal);
    EXPECT_FALSE(Localized("Gold sign")) << "a text without translation gets no component";
    EXPECT_EQ(Sign("Gold sign").Text(), "Gold");

    EXPECT_TRUE(Localized("Stored sign")) << "inactive signs are found too";
    EXPECT_EQ(Sign("Stored sign").Text(), "Shovel") << "it takes over once enabled";
    Sign("Stored sign").GetGameObject().SetActive(true);
    EXPECT_EQ(Sign("Stored sign").Text(), "Лопата");
}

TEST_F(LocalizedWorldTextTest, SwitchingToEnglishRestoresTextFontAndMaterials) {
    GameLocalization::SetLanguage("zh-Hans");
    ASSERT_TRUE(engine::SceneManager::LoadScene(SignScene));
    TextMesh& learned = Sign("Learned sign");
    EXPECT_EQ(learned.Text(), "已学会");
    EXPECT_EQ(learned.GetFont()->Name(), "NotoSansSC-Regular");

    GameLocalization::SetLanguage("en");
    EXPECT_EQ(learned.Text(), "Learned");
    EXPECT_EQ(learned.GetFont(), _sourceFont);
    ASSERT_EQ(learned.SharedMaterials().size(), 2u);
    EXPECT_EQ(learned.SharedMaterials()[1], _decal);
    EXPECT_EQ(learned.SharedMaterials()[0]->Name(), "Text Mesh Atlas");

    GameLocalization::SetLanguage("de");
    EXPECT_EQ(learned.Text(), "Erlernt") << "the component follows every change";
    EXPECT_EQ(learned.GetFont(), _sourceFont) << "German keeps the sign's own font";
    EXPECT_EQ(learned.SharedMaterials().size(), 2u);
}

TEST_F(LocalizedWorldTextTest, ASceneLoadedInEnglishGetsComponentsWhenTheLanguageChanges) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(SignScene));
    EXPECT_FALSE(Localized("Learned sign"));
    EXPECT_EQ(Sign("Learned sign").Text(), "Learned");

    GameLocalization::SetLanguage("de");
    EXPECT_TRUE(Localized("Learned sign"));
    EXPECT_EQ(Sign("Learned sign").Text(), "Erlernt");
}

TEST_F(LocalizedWorldTextTest, ATextAnotherComponentWritesIsTranslatedAfterTheFramesUpdates) {
    GameLocalization::SetLanguage("de");
    ASSERT_TRUE(engine::SceneManager::LoadScene(SignScene));
    TextMesh& learned = Sign("Learned sign");
    learned.SetText("Empty slot");
    engine::PlayerLoop::RunFrame(1.0 / 60.0);
    EXPECT_EQ(learned.Text(), "Leerer Platz");

    GameLocalization::SetLanguage("en");
    EXPECT_EQ(learned.Text(), "Empty slot") << "the new English text is what English restores";
}

TEST_F(LocalizedWorldTextTest, DisablingTheComponentGivesTheSignBackItsEnglish) {
    GameLocalization::SetLanguage("ru");
    ASSERT_TRUE(engine::SceneManager::LoadScene(SignScene));
    TextMesh& learned = Sign("Learned sign");
    learned.GetGameObject().GetComponent<LocalizedWorldText>()->SetEnabled(false);
    EXPECT_EQ(learned.Text(), "Learned");
    EXPECT_EQ(learned.GetFont(), _sourceFont);
    EXPECT_EQ(learned.SharedMaterials().size(), 2u);
}

} // namespace
} // namespace velmora::test
