#include "engine/resources/Resources.h"

#include "engine/core/PlayerLoop.h"
#include "engine/resources/TextAsset.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

struct GeneratedMesh {
    int vertices = 0;
};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("Localization/de.json", R"({"Play":"Spielen"})");
        Write("Localization/ru.json", "{}");
        Write("Localization/notes.md", "not a resource type");
        Write("secret.txt", "outside");
        setenv("VELMORA_RESOURCES_DIR", (_root / "Resources").c_str(), 1);
        engine::Resources::Reset();
    }
    void TearDown() override { engine::Resources::Reset(); }

    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path file = relative == "secret.txt" ? _root / relative : _root / "Resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    velmora::test::TempDir _root;
};

TEST_F(ResourcesTest, LoadsPackagedTextByPathWithoutExtensionAndCachesIt) {
    auto german = engine::Resources::Load<engine::TextAsset>("Localization/de");
    ASSERT_NE(german, nullptr);
    EXPECT_EQ(german->name, "de");
    EXPECT_EQ(german->text, R"({"Play":"Spielen"})");
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Localization/de"), german);
}

TEST_F(ResourcesTest, MissingAndEscapingPathsAnswerNothing) {
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Localization/xx"), nullptr);
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("../secret"), nullptr);
    EXPECT_EQ(engine::Resources::Load<GeneratedMesh>("Localization/de"), nullptr) << "no loader for the type";
}

TEST_F(ResourcesTest, GeneratorsAnswerTheirPathAndJoinLoadAll) {
    engine::Resources::RegisterGenerator<engine::TextAsset>("Localization/zh", [] {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->name = "zh";
        return asset;
    });
    engine::Resources::RegisterGenerator<GeneratedMesh>(
        "Mobile/Coin8", [] { return std::make_shared<GeneratedMesh>(GeneratedMesh{8}); });
    ASSERT_NE(engine::Resources::Load<GeneratedMesh>("Mobile/Coin8"), nullptr);
    EXPECT_EQ(engine::Resources::Load<GeneratedMesh>("Mobile/Coin8")->vertices, 8);

    std::vector<std::string> names;
    for (const auto& asset : engine::Resources::LoadAll<engine::TextAsset>("Localization")) {
        names.push_back(asset->name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"de", "ru", "zh"}));
}

TEST_F(ResourcesTest, ClearedGeneratorsLeaveTheirPathsToPackagedFiles) {
    engine::Resources::RegisterGenerator<engine::TextAsset>("Localization/de", [] {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->text = "generated";
        return asset;
    });
    ASSERT_EQ(engine::Resources::Load<engine::TextAsset>("Localization/de")->text, "generated");
    engine::Resources::RegisterGenerator<GeneratedMesh>("Mobile/Coin8",
                                                        [] { return std::make_shared<GeneratedMesh>(); });

    engine::Resources::ClearGenerators();

    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Localization/de")->text, R"({"Play":"Spielen"})");
    EXPECT_EQ(engine::Resources::Load<GeneratedMesh>("Mobile/Coin8"), nullptr);
    EXPECT_TRUE(engine::Resources::ListPaths(typeid(GeneratedMesh), "Mobile").empty());
}

TEST_F(ResourcesTest, AsynchronousRequestFinishesOnALaterFrame) {
    auto request = engine::Resources::LoadAsync<engine::TextAsset>("Localization/ru");
    auto missing = engine::Resources::LoadAsync<engine::TextAsset>("Localization/none");
    EXPECT_FALSE(request->IsDone());
    engine::PlayerLoop::RunFrame(0.016);
    ASSERT_TRUE(request->IsDone());
    ASSERT_NE(request->Asset(), nullptr);
    EXPECT_EQ(request->Asset()->text, "{}");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->Asset(), nullptr);
}

TEST_F(ResourcesTest, SeveralRootsAreSearchedInOrderAndListedTogether) {
    const std::filesystem::path copied = _root / "Build" / "Resources";
    std::filesystem::create_directories(copied / "Localization");
    std::ofstream(copied / "Localization" / "de.json") << R"({"Play":"Los"})";
    std::ofstream(copied / "Localization" / "fr.json") << "{}";
    setenv("VELMORA_RESOURCES_DIR", (copied.string() + ":" + (_root / "Resources").string()).c_str(), 1);
    engine::Resources::Reset();

    ASSERT_EQ(engine::Resources::RootPaths().size(), 2u);
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Localization/de")->text, R"({"Play":"Los"})");
    EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Localization/ru")->text, "{}");
    EXPECT_EQ(engine::Resources::ListPaths(typeid(engine::TextAsset), "Localization"),
              (std::vector<std::string>{"Localization/de", "Localization/fr", "Localization/ru"}));
}

TEST_F(ResourcesTest, LinkedFoldersAndFilesAreListedByTheirNamesUnderTheRoot) {
    const std::filesystem::path elsewhere = _root / "Elsewhere";
    std::filesystem::create_directories(elsewhere / "Levels");
    std::ofstream(elsewhere / "Levels" / "vault.json") << "{}";
    std::ofstream(elsewhere / "mine.json") << "{}";
    const std::filesystem::path linked = _root / "Linked" / "Resources";
    std::filesystem::create_directories(linked);
    std::filesystem::create_directory_symlink(elsewhere / "Levels", linked / "Levels");
    std::filesystem::create_symlink(elsewhere / "mine.json", elsewhere / "Levels" / "mine.json");
    setenv("VELMORA_RESOURCES_DIR", linked.c_str(), 1);
    engine::Resources::Reset();

    const std::vector<std::string> listed = engine::Resources::ListPaths(typeid(engine::TextAsset), "Levels");
    EXPECT_EQ(listed, (std::vector<std::string>{"Levels/mine", "Levels/vault"}));
    for (const std::string& path : listed) {
        EXPECT_NE(engine::Resources::Load<engine::TextAsset>(path), nullptr) << path;
    }
}

} // namespace
