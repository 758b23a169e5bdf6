// Sign lettering and the wall decal: a text without a font, the board's copy following its font's atlas when it
// grows and when it clears, other fonts' boards left alone, switching off, and the decal's tint.
#include "vault/BoardLettering.h"
#include "vault/DedudireWallDecal.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/gui/TextMesh.h"
#include "engine/gui/text/Font.h"
#include "engine/gui/text/GlyphAtlas.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmora::test {
namespace {

class BoardLetteringTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneManager::Reset();
        engine::gui::Font::RegisterResourceLoader();
        paint = std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
        paint->SetName("Sign paint");
        paint->EnableKeyword("_ALPHATEST_ON");
    }
    void TearDown() override { engine::SceneManager::Reset(); }

    struct Board {
        engine::gui::TextMesh* text;
        BoardLettering* lettering;
    };

    /// A sign with `words` in `font` (null: none) and its lettering drawn with the paint.
    Board MakeBoard(const std::string& words, std::shared_ptr<engine::gui::Font> font) {
        engine::GameObject& object = engine::GameObject::Create("Sign " + words);
        auto& text = object.AddComponent<engine::gui::TextMesh>();
        text.SetText(words);
        text.SetFont(std::move(font));
        auto& lettering = object.AddComponent<BoardLettering>();
        lettering.Configure(paint);
        text.GeneratedMesh();
        return {&text, &lettering};
    }

    static std::shared_ptr<engine::Texture> BaseMap(const Board& board) {
        return board.lettering->Instance()->MainTexture();
    }

    static std::shared_ptr<engine::gui::Font> LoadFont(const std::string& path) {
        return engine::Resources::Load<engine::gui::Font>(path);
    }

    std::shared_ptr<engine::Material> paint;
};

TEST_F(BoardLetteringTest, ATextWithoutAFontIsDrawnInTheDefaultFontWithTheBoardsCopy) {
    ASSERT_NE(engine::gui::Font::Default(), nullptr);
    const Board board = MakeBoard("WORKSHOP", nullptr);
    EXPECT_EQ(board.text->GetFont(), engine::gui::Font::Default());
    ASSERT_NE(board.lettering->Instance(), nullptr);
    EXPECT_NE(board.lettering->Instance(), paint);
    EXPECT_EQ(board.text->SharedMaterial(), board.lettering->Instance());
    EXPECT_EQ(BaseMap(board), engine::gui::Font::Default()->Texture());
    // Further rebuilds keep the copy.
    board.text->SetText("FLOOR 00");
    board.text->GeneratedMesh();
    EXPECT_EQ(board.text->SharedMaterial(), board.lettering->Instance());
}

TEST_F(BoardLetteringTest, TheCopyFollowsItsFontsAtlasWhenItGrowsAndWhenItClears) {
    const std::shared_ptr<engine::gui::Font> grown = LoadFont("UI/Fonts/DejaVuSans-Bold");
    const std::shared_ptr<engine::gui::Font> other = LoadFont("UI/Fonts/DejaVuSans");
    ASSERT_NE(grown, nullptr);
    ASSERT_NE(other, nullptr);
    const Board board = MakeBoard("FLOOR 01", grown);
    const Board bystander = MakeBoard("FLOOR 02", other);
    const std::shared_ptr<engine::Texture> bystanderMap = BaseMap(bystander);

    // Large glyphs no longer fit the first texture: the atlas grows into a new one.
    const std::shared_ptr<engine::Texture> before = grown->Texture();
    board.text->SetFontSize(180);
    board.text->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    board.text->GeneratedMesh();
    ASSERT_NE(grown->Texture(), before);
    EXPECT_EQ(BaseMap(board), grown->Texture());
    EXPECT_EQ(board.text->SharedMaterial(), board.lettering->Instance());

    // Glyphs beyond even the largest texture clear the atlas at the end of the frame.
    board.text->SetFontSize(900);
    board.text->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    board.text->GeneratedMesh();
    const std::shared_ptr<engine::Texture> full = grown->Texture();
    ASSERT_TRUE(grown->Atlas().ClearIfFull());
    ASSERT_NE(grown->Texture(), full);
    EXPECT_EQ(BaseMap(board), grown->Texture());

    EXPECT_EQ(BaseMap(bystander), bystanderMap);
    EXPECT_EQ(BaseMap(bystander), other->Texture());
}

TEST_F(BoardLetteringTest, SwitchingOffGivesTheBoardItsMaterialBackAndDropsTheCopy) {
    const Board board = MakeBoard("WORKSHOP", nullptr);
    const std::weak_ptr<engine::Material> copy = board.lettering->Instance();
    board.lettering->SetEnabled(false);
    EXPECT_EQ(board.lettering->Instance(), nullptr);
    EXPECT_EQ(board.text->SharedMaterial(), paint);
    board.text->GeneratedMesh();
    EXPECT_EQ(board.text->SharedMaterial(), paint);
    EXPECT_TRUE(copy.expired());

    board.lettering->SetEnabled(true);
    ASSERT_NE(board.lettering->Instance(), nullptr);
    EXPECT_EQ(board.text->SharedMaterial(), board.lettering->Instance());
}

class DedudireWallDecalTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SceneManager::Reset(); }
    void TearDown() override { engine::SceneManager::Reset(); }
};

TEST_F(DedudireWallDecalTest, TheTintReachesBothColourNamesAndKeepsTheBlocksOtherValues) {
    engine::GameObject& wall = engine::GameObject::Create("Wall decal");
    auto& renderer = wall.CreateChild("Stencil").AddComponent<engine::MeshRenderer>();
    engine::MaterialPropertyBlock existing;
    existing.SetFloat("_Smoothness", 0.25f);
    renderer.SetPropertyBlock(existing);

    const engine::Color red{0.9f, 0.1f, 0.1f, 1.0f};
    wall.AddComponent<DedudireWallDecal>().Configure(red, nullptr);
    engine::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_BaseColor"), red);
    EXPECT_EQ(block.GetColor("_Color"), red);
    EXPECT_FLOAT_EQ(block.GetFloat("_Smoothness"), 0.25f);
}

TEST_F(DedudireWallDecalTest, ADecalWithoutARendererDoesNothing) {
    engine::GameObject& wall = engine::GameObject::Create("Bare wall");
    auto& decal = wall.AddComponent<DedudireWallDecal>();
    EXPECT_NO_THROW(decal.Configure(engine::Color{1.0f, 0.0f, 0.0f, 1.0f}, nullptr));
    EXPECT_EQ(wall.GetComponentInChildren<engine::Renderer>(), nullptr);
}

} // namespace
} // namespace velmora::test
