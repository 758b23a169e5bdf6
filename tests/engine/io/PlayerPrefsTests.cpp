#include "engine/io/PlayerPrefs.h"

#include "engine/core/Application.h"
#include "engine/io/File.h"

#include "support/HostileJson.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace engine {
namespace {

class PlayerPrefsTests : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Reset();
        for (const auto& entry : std::filesystem::directory_iterator(Application::ConfigPath())) {
            std::filesystem::remove_all(entry.path());
        }
    }
    void TearDown() override { PlayerPrefs::Reset(); }

    static std::filesystem::path PreferencesFile() { return Application::ConfigPath() / "preferences.json"; }

    static std::vector<std::filesystem::path> UnreadableCopies() {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(Application::ConfigPath())) {
            if (entry.path().filename().string().starts_with("preferences.json.unreadable-")) {
                copies.push_back(entry.path());
            }
        }
        return copies;
    }

    /// An unreadable file is moved aside untouched, the defaults answer, and later saves never touch the copy.
    static void ExpectKeptAsideWithTheDefaults(const std::string& unreadable) {
        ASSERT_TRUE(File::WriteAllText(PreferencesFile(), unreadable));

        EXPECT_EQ(PlayerPrefs::GetInt("Saves.SelectedSlot.v1", 1), 1);
        const std::vector<std::filesystem::path> copies = UnreadableCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(File::ReadAllText(copies[0]), unreadable);

        PlayerPrefs::SetInt("Saves.SelectedSlot.v1", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(File::ReadAllText(copies[0]), unreadable);
        PlayerPrefs::Reset();
        EXPECT_EQ(PlayerPrefs::GetInt("Saves.SelectedSlot.v1"), 2);
    }
};

TEST_F(PlayerPrefsTests, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(PlayerPrefs::GetInt("Saves.SelectedSlot.v1", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetFloat("audio.masterVolume", 0.7f), 0.7f);
    EXPECT_EQ(PlayerPrefs::GetString("localization.language", "en"), "en");
    EXPECT_FALSE(PlayerPrefs::HasKey("audio.masterVolume"));
}

TEST_F(PlayerPrefsTests, ValuesRoundTripThroughSaveAndAFreshLoad) {
    PlayerPrefs::SetInt("Saves.SelectedSlot.v1", 3);
    PlayerPrefs::SetFloat("audio.musicVolume", 0.18f);
    PlayerPrefs::SetString("localization.language", "zh-Hans · 中文");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Saves.SelectedSlot.v1"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("audio.musicVolume"), 0.18f);
    EXPECT_EQ(PlayerPrefs::GetString("localization.language"), "zh-Hans · 中文");
    EXPECT_EQ(File::ReadAllText(PreferencesFile()),
              R"({"Saves.SelectedSlot.v1":3,"audio.musicVolume":0.18,"localization.language":"zh-Hans · 中文"})");
}

TEST_F(PlayerPrefsTests, ChangesWithoutSaveAreNotWritten) {
    PlayerPrefs::SetInt("mobile.targetFPS", 60);
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("mobile.targetFPS"));
    EXPECT_FALSE(File::Exists(PreferencesFile()));
}

TEST_F(PlayerPrefsTests, DeletedKeysStayDeletedAfterSave) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Reset();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST_F(PlayerPrefsTests, AValueOfAnotherKindReadsAsTheDefault) {
    PlayerPrefs::SetString("mobile.quality", "high");
    PlayerPrefs::SetInt("mobile.lookSensitivity", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("mobile.quality", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("mobile.quality", 0.5f), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("mobile.lookSensitivity", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("mobile.lookSensitivity", 1.0f), 2.0f);
}

TEST_F(PlayerPrefsTests, AnIntegerTooLargeForAnIntReadsAsTheDefault) {
    ASSERT_TRUE(File::WriteAllText(PreferencesFile(), R"({"big":4294967296,"small":-5})"));
    EXPECT_EQ(PlayerPrefs::GetInt("big", 9), 9);
    EXPECT_EQ(PlayerPrefs::GetInt("small", 9), -5);
}

class UnreadablePreferencesTests : public PlayerPrefsTests, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadablePreferencesTests, AreKeptAsideAndTheDefaultsAreUsed) {
    ExpectKeptAsideWithTheDefaults(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contents, UnreadablePreferencesTests,
                         ::testing::Values("{\"audio.masterVolume\": 0.", "", "[1, 2]", "\"text\"", "\xFF\xFE{}"));

class DeepPreferencesTests : public PlayerPrefsTests,
                             public ::testing::WithParamInterface<velmora::test::HostileNesting> {};

TEST_P(DeepPreferencesTests, AreKeptAsideAndTheDefaultsAreUsed) {
    ExpectKeptAsideWithTheDefaults(velmora::test::Hostile(R"({"audio.masterVolume":0.5})", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Nestings, DeepPreferencesTests, ::testing::ValuesIn(velmora::test::HostileNestings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTests, AFileNestedUpToTheLimitReads) {
    const std::string deep = velmora::test::NestedJson(JsonFields::MaxDepth - 1, true);
    ASSERT_TRUE(
        File::WriteAllText(PreferencesFile(), velmora::test::WithMember(R"({"audio.masterVolume":0.5})", deep, true)));
    EXPECT_EQ(PlayerPrefs::GetFloat("audio.masterVolume"), 0.5f);
    EXPECT_TRUE(UnreadableCopies().empty());
}

TEST_F(PlayerPrefsTests, AnUnreadableFileFallsBackToItsBackup) {
    PlayerPrefs::SetInt("Saves.SelectedSlot.v1", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("Saves.SelectedSlot.v1", 3);
    ASSERT_TRUE(PlayerPrefs::Save());
    ASSERT_TRUE(File::WriteAllText(PreferencesFile(), "{broken"));

    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("Saves.SelectedSlot.v1"), 2);
    EXPECT_EQ(UnreadableCopies().size(), 1u);
}

} // namespace
} // namespace engine
