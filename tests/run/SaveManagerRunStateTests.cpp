#include "run/GameProgressManager.h"
#include "run/GameProgressSavedRun.h"
#include "run/SaveManager.h"
#include "run/SaveServices.h"

#include "run/SaveManagerFakes.h"

#include "support/TempDir.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using test::FakeCoinStock;

// The save manager over the real run state of a vault scene; each scene is built fresh, as a reload would.
class SaveManagerRunStateTests : public testing::Test {
protected:
    void SetUp() override {
        NewScene();
        SaveServices::Reset();
        engine::PlayerPrefs::Reset();
    }

    void TearDown() override {
        SaveServices::Reset();
        engine::SceneManager::Reset();
    }

    GameProgressManager& NewScene() {
        engine::SceneManager::Reset();
        LevelCatalog::Reset();
        _run = &engine::GameObject::Create("Run state").AddComponent<GameProgressManager>();
        _run->ConfigureLevel(LevelCatalog::Vault());
        return *_run;
    }

    std::filesystem::path Path() const { return _scratch / "saves" / "bunker-save.json"; }

    test::TempDir _scratch;
    GameProgressManager* _run = nullptr;
};

TEST_F(SaveManagerRunStateTests, ARealRunSavesAndLoadsBackIdentically) {
    GameProgressManager& first = *_run;
    ASSERT_EQ(first.CollectCoinsImmediately(20), 20);
    ASSERT_GT(first.DepositCoins(20, true), 0);
    ASSERT_EQ(first.CollectCoinsImmediately(7), 7);
    ASSERT_TRUE(first.RecordUnstuck());
    FakeCoinStock stock;
    stock.remaining = FakeCoinStock::FullPile - first.CollectedCoins();
    {
        GameProgressSavedRun saved(first);
        SaveManager writer;
        writer.Initialize(&stock, &saved, Path());
        ASSERT_TRUE(writer.Save());
    }
    const std::string text = engine::File::ReadAllText(Path()).value_or("");
    const std::optional<GameSaveData> written = GameSaveData::FromJson(text);
    ASSERT_TRUE(written.has_value());

    GameProgressManager& second = NewScene();
    FakeCoinStock loadedStock;
    GameProgressSavedRun loaded(second);
    SaveManager reader;
    reader.Initialize(&loadedStock, &loaded, Path());
    EXPECT_FALSE(reader.StatusMessage());
    EXPECT_EQ(second.CollectedCoins(), 27);
    EXPECT_EQ(second.CarriedCoins(), 7);
    EXPECT_EQ(second.UnstuckUses(), 1);

    GameSaveData again = second.Capture(std::string());
    again.statisticsRunId = written->statisticsRunId;
    again.statisticsOwnerId = written->statisticsOwnerId;
    again.statisticsReceipt = written->statisticsReceipt;
    again.granularPileBase64 = written->granularPileBase64;
    again.pileProfileVersion = written->pileProfileVersion;
    EXPECT_EQ(again.ToJson(), text);
}

TEST_F(SaveManagerRunStateTests, AVaultSceneWithoutItsCoinFieldNeverWritesASave) {
    SaveManager manager;
    manager.Initialize(static_cast<CoinFieldManager*>(nullptr), _run, Path());
    EXPECT_EQ(manager.SavePath(), Path());
    EXPECT_FALSE(manager.Save());
    EXPECT_FALSE(std::filesystem::exists(Path()));
}

} // namespace
} // namespace velmora
