#include "presentation/text/LocalizationTestSupport.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::PlayerPrefs;

class GameLocalizationTest : public LocalizationTest {};

TEST_F(GameLocalizationTest, TheFourLanguagesInOrderWithTheirOwnNames) {
    std::vector<std::pair<std::string, std::string>> languages;
    for (const auto& option : GameLocalization::SupportedLanguages()) {
        languages.emplace_back(option.Id(), option.NativeName());
    }
    EXPECT_EQ(languages, (std::vector<std::pair<std::string, std::string>>{
                             {"en", "English"}, {"de", "Deutsch"}, {"ru", "Русский"}, {"zh-Hans", "简体中文"}}));
    EXPECT_EQ(GameLocalization::SupportedLanguages().front().Catalog(), nullptr) << "English has no catalog";
}

TEST_F(GameLocalizationTest, AStoredUnsupportedLanguageReadsEnglishAndSettingItChangesNothing) {
    PlayerPrefs::SetString(GameLocalization::PreferenceKey, "fr");
    EXPECT_EQ(GameLocalization::Language(), "en");
    int changes = 0;
    const engine::Subscription listening = GameLocalization::Changed().Subscribe([&changes] { ++changes; });
    GameLocalization::SetLanguage("fr");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(GameLocalization::Revision(), 0);
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile())) << "nothing is saved";
    EXPECT_EQ(PlayerPrefs::GetString(GameLocalization::PreferenceKey), "fr");
}

TEST_F(GameLocalizationTest, ChangingTheLanguageStoresItRaisesTheRevisionAndChangedOnce) {
    int changes = 0;
    const engine::Subscription listening = GameLocalization::Changed().Subscribe([&changes] { ++changes; });
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(GameLocalization::Revision(), 1);
    EXPECT_TRUE(GameLocalization::IsGerman());
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(changes, 1) << "the current language again changes nothing";
    EXPECT_EQ(GameLocalization::Revision(), 1);

    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetString(GameLocalization::PreferenceKey), "de") << "saved at once";
    GameLocalization::SetLanguage("klingon");
    EXPECT_EQ(GameLocalization::Language(), "en");
    EXPECT_EQ(changes, 2);
}

TEST_F(GameLocalizationTest, TextsFollowTheCurrentLanguage) {
    const std::pair<const char*, const char*> languages[] = {
        {"en", "Learned"}, {"de", "Erlernt"}, {"ru", "Изучено"}, {"zh-Hans", "已学会"}};
    for (const auto& [language, learned] : languages) {
        GameLocalization::SetLanguage(language);
        EXPECT_EQ(GameLocalization::Text("Learned"), learned) << language;
        EXPECT_EQ(GameLocalization::Text("A line no catalog knows"), "A line no catalog knows") << language;
    }
}

TEST_F(GameLocalizationTest, BindingTokensAreFilledInAfterTheTranslation) {
    const TranslationCatalog::Formatter brackets = [](const std::string& text) { return "[" + text + "]"; };
    EXPECT_EQ(GameLocalization::WithBindings("Learned", brackets), "[Learned]");
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(GameLocalization::WithBindings("Learned", brackets), "[Erlernt]");
    EXPECT_EQ(GameLocalization::WithBindings("Learned", {}), "Erlernt");
}

TEST_F(GameLocalizationTest, SaveSlotTextsAreTranslatedOnceTheServiceIsPrepared) {
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(SaveServices::Text("Empty slot"), "Empty slot");
    GameLocalization::Initialize();
    EXPECT_EQ(SaveServices::Text("Empty slot"), "Leerer Platz");
    EXPECT_EQ(SaveServices::Text("Slot ") + "2", "Platz 2");
    GameLocalization::ResetRuntime();
    EXPECT_EQ(SaveServices::Text("Empty slot"), "Empty slot");
}

TEST_F(GameLocalizationTest, TheStartupResetForgetsTheLanguageListenersAndCatalogs) {
    GameLocalization::SetLanguage("ru");
    const engine::Subscription listening = GameLocalization::Changed().Subscribe([] { FAIL() << "dropped"; });
    ASSERT_NE(GameLocalization::CurrentLanguage().Catalog(), nullptr);

    GameLocalization::ResetRuntime();
    EXPECT_EQ(GameLocalization::Revision(), 0);
    EXPECT_EQ(GameLocalization::Changed().Count(), 0u);
    PlayerPrefs::SetString(GameLocalization::PreferenceKey, "zh-Hans");
    EXPECT_EQ(GameLocalization::Language(), "zh-Hans") << "read from the preferences again";
    GameLocalization::SetLanguage("de");
    EXPECT_EQ(GameLocalization::Revision(), 1);
}

} // namespace
} // namespace velmora::test
