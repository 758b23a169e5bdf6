// The pile prototype loaded headless on scripted input: its save refused and kept, saving through ".tmp" with a
// ".bak", the loop standing still without keyboard and mouse, a dug landing announced, the overlay's count, and a
// benchmark that cannot write its folder ending with code 1.
#include "input/GameInputTestFixture.h"

#include "scenes/GranularPrototypeBenchmark.h"
#include "scenes/prototype/GranularPrototypeGame.h"
#include "scenes/prototype/GranularPrototypeScene.h"
#include "scenes/prototype/PrototypeSave.h"

#include "coins/CoinAssets.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/SoundAssets.h"
#include "run/GameProgressManager.h"
#include "run/LevelCatalog.h"
#include "run/RunServices.h"
#include "tools/player/FirstPersonController.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/gui/GuiSystem.h"
#include "engine/gui/RecordingGuiRenderer.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/File.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// A record is accepted only at version 1, with a run inside, no negative amounts, at most
// 1,000,000 collected coins, and at least as many collected as are carried and banked together.
TEST(PrototypeSaveRule, OnlyRecordsWhoseCoinsAddUpAreAccepted) {
    struct Case {
        const char* name;
        std::int32_t version;
        std::int32_t collected;
        std::int32_t carried;
        std::int32_t banked;
        bool accepted;
    };
    // The sum rule is tested on both sides of its edge: 500 covers 100 + 400 and 499 does not. The
    // negative cases need a check of their own, since 10 collected coins do cover a sum of -1.
    const std::vector<Case> cases{
        {"a fresh run", 1, 0, 0, 0, true},
        {"collected covers bag and bank", 1, 500, 100, 400, true},
        {"collected below carried plus banked", 1, 499, 100, 400, false},
        {"another version", 2, 0, 0, 0, false},
        {"more than the vault holds", 1, 1000001, 0, 0, false},
        {"negative carried", 1, 10, -1, 0, false},
        {"negative banked", 1, 10, 0, -1, false},
    };
    for (const Case& c : cases) {
        PrototypeSave save;
        save.version = c.version;
        save.progress = GameSaveData{};
        save.progress->collectedCoins = c.collected;
        save.progress->carriedCoins = c.carried;
        save.progress->money = c.banked;
        EXPECT_EQ(save.IsAcceptable(), c.accepted) << c.name;
    }
    PrototypeSave without;
    EXPECT_FALSE(without.IsAcceptable()) << "a record without a run";
    // A field of the wrong type does not make the parse fail. It yields a record without a run,
    // which IsAcceptable then refuses.
    const std::optional<PrototypeSave> read = PrototypeSave::Parse(R"({"version":1,"coins":"x"})");
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->progress.has_value());
}

// Runs the prototype scene without window or sound device needs of its own, on scripted keys and a
// save folder emptied before each test.
class GranularPrototypeTest : public GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        // The engine systems and catalogs are static, so they are reset before the assets and the
        // scene are registered anew. The scene can be loaded only after those registrations.
        engine::Physics::Reset();
        engine::Resources::Reset();
        RunServices::Reset();
        LevelCatalog::Reset();
        engine::AudioSystem::Initialize();
        engine::RenderSystem::StartHeadless();
        engine::gui::GuiSystem::StartHeadless();
        SoundAssets::Register();
        CoinAssets::Register();
        GranularPrototypeScene::Register();
        engine::Application::SetCommandLineArgs({"velmora"});
        // Removes any save of an earlier test, which the game would otherwise load. A folder that
        // does not exist is no error here.
        std::filesystem::remove_all(engine::Application::PersistentDataPath());
    }
    void TearDown() override {
        // The scene goes first, while the physics, audio and resources its objects may use are
        // still up, and the base fixture is taken down last.
        engine::SceneManager::Reset();
        engine::Application::SetCommandLineArgs({});
        engine::Application::Reset();
        engine::Physics::Reset();
        engine::AudioSystem::Reset();
        engine::Resources::Reset();
        GameInputTest::TearDown();
    }

    // Loads the scene and runs two frames before handing out the game. A save file or command line
    // that the game should see must be in place before this call. The reference belongs to the
    // scene and ends with it. The checks are EXPECT because ASSERT works only in functions that
    // return void.
    GranularPrototypeGame& LoadPrototype() {
        EXPECT_TRUE(engine::SceneManager::LoadScene(std::string(GranularPrototypeScene::Path)));
        Frames(2);
        auto* game = engine::SceneManager::FindObjectOfType<GranularPrototypeGame>();
        EXPECT_NE(game, nullptr);
        return *game;
    }

    static std::filesystem::path SavePath() {
        return engine::Application::PersistentDataPath() / PrototypeSave::FileName;
    }
    // A missing file reads as "(missing)", so a failed comparison shows plainly that the file was
    // not there.
    static std::string Read(const std::filesystem::path& path) {
        return engine::File::ReadAllText(path).value_or("(missing)");
    }
};

TEST_F(GranularPrototypeTest, ARefusedSaveStaysUntouchedAndF5WaitsForAGoodF9) {
    // Ten collected coins cannot cover twenty banked ones, so this record is well formed but
    // breaks the sum rule.
    PrototypeSave refused;
    refused.progress = GameSaveData{};
    refused.progress->collectedCoins = 10;
    refused.progress->money = 20;
    refused.Write(SavePath());
    const std::string original = Read(SavePath());

    GranularPrototypeGame& game = LoadPrototype();
    EXPECT_FALSE(game.SavingAllowed());
    EXPECT_EQ(game.Notice(), "SAVE COULD NOT BE LOADED  \u2022  EXISTING FILE PRESERVED");
    // Saving is locked after the refused load, so F5 must leave the file exactly as it was and the
    // player's data can still be rescued.
    Tap("f5");
    EXPECT_EQ(Read(SavePath()), original);

    // A good record replaces the bad one outside the game; F9 loads it and saving is allowed again.
    PrototypeSave good;
    // Progress and pile are captured from the running game, so the new record fits the loaded
    // vault and only its discovered floors are set by hand.
    good.progress = game.Parts().progress->Capture(std::string());
    good.coins = game.Parts().pile->Model()->Capture();
    good.discovered = {true, true, false, false, false, false};
    good.Write(SavePath());
    Tap("f9");
    EXPECT_TRUE(game.SavingAllowed());
    EXPECT_TRUE(game.Discovered(1));
    EXPECT_EQ(game.DeepestDiscovered(), 1);
    // Kept for the comparison after F5, when this text must have moved to the backup.
    const std::string loaded = Read(SavePath());

    Tap("f5");
    EXPECT_EQ(game.Notice(), "PROTOTYPE SAVED");
    // The += operator appends to the file name itself, whereas / would start a new path component.
    std::filesystem::path backup = SavePath();
    backup += ".bak";
    std::filesystem::path temp = SavePath();
    temp += ".tmp";
    EXPECT_EQ(Read(backup), loaded) << "the previous file is kept as .bak";
    EXPECT_FALSE(std::filesystem::exists(temp)) << "the .tmp was swapped in";
    const std::optional<PrototypeSave> saved = PrototypeSave::Parse(Read(SavePath()));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->IsAcceptable());
    EXPECT_TRUE(saved->discovered[1]);
}

TEST_F(GranularPrototypeTest, WithoutKeyboardAndMouseTheLoopDoesNothing) {
    GranularPrototypeGame& game = LoadPrototype();
    engine::Transform& body = game.Parts().movement->GetTransform();
    // With both devices the loop puts a fallen player back home.
    body.SetPosition({0.0f, -10.0f, 0.0f});
    // This first half proves that the rescue works, so the unchanged height later can be put down
    // to the missing devices.
    Frame();
    EXPECT_GT(body.Position().y, 0.0f);
    engine::InputSystem::Reset();
    body.SetPosition({0.0f, -10.0f, 0.0f});
    // The controller is switched off so that it cannot move the body itself, which leaves the game
    // loop as the thing under test.
    game.Parts().movement->SetEnabled(false);
    Frames(3);
    EXPECT_FLOAT_EQ(body.Position().y, -10.0f) << "without them the loop does nothing";
}

TEST_F(GranularPrototypeTest, ADugLandingIsAnnouncedWithinAFifthOfASecond) {
    GranularPrototypeGame& game = LoadPrototype();
    // Index 1 is the landing announced as "FLOOR 01", and it has to start buried or the test would
    // prove nothing.
    const GranularLanding& first = game.Parts().landings.at(1);
    ASSERT_FALSE(game.IsClear(first));
    std::vector<GranularCoinPose> feedback;
    GranularCoinPile& pile = *game.Parts().pile;
    int column = 0;
    // Finds the pile column under the landing's approach, and the digging then stays on that
    // column.
    ASSERT_TRUE(pile.Model()->TryCell(first.approach, column));
    // Dig down from the surface over the approach until the landing is bare.
    for (int scoop = 0; scoop < 2000 && !game.IsClear(first); ++scoop) {
        // The centre is read again for each scoop because the surface sinks as coins leave. The
        // limit of 2000 scoops turns a pile that never clears into a failed assertion and not an
        // endless loop.
        pile.Extract(pile.Model()->Center(column), 2.5f, 5000, feedback, false, -std::numeric_limits<float>::infinity(),
                     std::nullopt, std::numeric_limits<float>::infinity());
    }
    ASSERT_TRUE(game.IsClear(first)) << "surface " << pile.Model()->Center(column).y << " landing " << first.height;
    // The coins are held still so they cannot slide back; the landings are looked at every 0.2 s, so the next look
    // comes within twelve frames and one more.
    pile.SetEnabled(false);
    Frames(13);
    EXPECT_EQ(game.Notice(), "FLOOR 01 UNCOVERED");
    EXPECT_TRUE(game.Discovered(1));
}

TEST_F(GranularPrototypeTest, TheOverlayCountsTheCollectedCoinsOfTheVault) {
    LoadPrototype();
    Frames(2);
    // The recorder keeps the drawn text of the headless interface, so labels can be searched
    // without a screen; FindText gives null when a text was not drawn.
    const engine::gui::RecordingGuiRenderer* recorder = engine::gui::GuiSystem::Recorder();
    ASSERT_NE(recorder, nullptr);
    // The total is the same 1,000,000 that the save rule sets as its upper limit.
    EXPECT_NE(recorder->FindText("0 / 1,000,000"), nullptr);
    EXPECT_NE(recorder->FindText("Q proficiencies   \u2022   Wheel switches tools"), nullptr);
    EXPECT_NE(recorder->FindText("HOLD TO COLLECT  \u2022  BUILD YOUR PROFICIENCIES WITH Q"), nullptr);
}

TEST_F(GranularPrototypeTest, ABenchmarkThatCannotWriteItsFolderEndsWithCodeOne) {
    // A plain file takes the place of the parent folder, so "results" cannot be created below it,
    // whatever rights the test runs with.
    const std::filesystem::path blocked = engine::Application::PersistentDataPath() / "blocked";
    std::filesystem::create_directories(blocked.parent_path());
    engine::File::WriteAllText(blocked, "a file where the folder should be");
    // These arguments replace the ones from SetUp and must be set before the scene loads, or the
    // prototype would start without its benchmark.
    engine::Application::SetCommandLineArgs(
        {"velmora", "-granularBenchmark", "-granularBenchmarkOutput", (blocked / "results").string()});
    LoadPrototype();
    Frames(3);
    // Quitting is only recorded as a state here, so the test goes on and can read the exit code.
    EXPECT_TRUE(engine::Application::IsQuitting());
    EXPECT_EQ(engine::Application::ExitCode(), 1);
    EXPECT_FALSE(std::filesystem::exists(blocked / "results" / "results.json"));
}

} // namespace
} // namespace velmora::test
