// The display's texts are translated in every shipped language, the filled ones through their templates.
#include "presentation/text/TranslationCatalog.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

// An entry names both the asset under Localization/ and the language handed to the catalog, so a
// new one needs a matching asset or both users of Catalog fail.
const char* const Languages[] = {"de", "ru", "zh-Hans"};

// Gives a null catalog when the asset is missing. Callers must check the result with ASSERT_NE
// before they call Translate on it.
std::unique_ptr<TranslationCatalog> Catalog(const std::string& language) {
    const auto asset = engine::Resources::Load<engine::TextAsset>("Localization/" + language);
    // EXPECT_NE is used because the fatal ASSERT form needs a function returning void. The failure
    // is recorded here with the language, and the next line still has to cope with a null asset.
    EXPECT_NE(asset, nullptr) << language;
    return asset != nullptr ? TranslationCatalog::FromJson(asset->text, language) : nullptr;
}

// A text counts as untranslated when Translate hands back its own English. A language whose proper
// wording equals the English would therefore fail here too.
TEST(HudCatalog, EveryTextTheDisplayShowsIsTranslated) {
    // The strings are lookup keys and must match what the display passes in, character for
    // character: the two spaces in "Cancel  [Esc]", the middle dots and the line break in the Keep
    // Playing note all belong to the key.
    const std::vector<std::string> shown{"Bag",
                                         "Bag full",
                                         "Pump: station connected",
                                         "Pump: bag empty",
                                         "Switch tool",
                                         "Proficiencies",
                                         "Proficiency MAX",
                                         "Deposit gold at a hopper",
                                         "Spend your proficiency point",
                                         "GOLD RUSH - stations pull gold, chutes drain twice as fast!",
                                         "FLOW",
                                         "FULL FLOW",
                                         "Paused",
                                         "Resume",
                                         "Settings",
                                         "Main menu",
                                         "Quit Game",
                                         "Save game",
                                         "Save your progress",
                                         "Progress saved",
                                         "Save failed · Please retry",
                                         "Unstuck (+60s penalty)",
                                         "Quit game?",
                                         "Return to the main menu?",
                                         "Save and quit",
                                         "Save and return to menu",
                                         "Cancel  [Esc]",
                                         "Leave without saving",
                                         "Main menu scene is missing from this build.",
                                         "Save failed. Your session is still open; retry saving before leaving.",
                                         "UNSTUCK · +60 seconds to your final time",
                                         "UNSTUCK · +60 seconds · Save failed; please retry saving",
                                         "Ruroz cargo lift",
                                         "Close  [Esc]",
                                         "Every last coin.",
                                         "1,000,000 coins collected. Every one delivered.",
                                         "YOUR COMPLETION TIME",
                                         "Development level · This time is not ranked.",
                                         "Steam is unavailable. This run has not been submitted.",
                                         "NOT SUBMITTED TO LEADERBOARDS",
                                         "Keep Playing refills now.\nFurther clears do not count toward leaderboards.",
                                         "Keep Playing",
                                         "View final build",
                                         "This scene cannot be restarted.",
                                         "Could not start freeplay. Your completed run is still open.",
                                         "Unavailable",
                                         "Over 24 days"};
    for (const char* language : Languages) {
        auto catalog = Catalog(language);
        // Fatal, because the inner loop dereferences the catalog. A language that fails to load
        // ends the test, so those after it are not checked in that run.
        ASSERT_NE(catalog, nullptr);
        for (const std::string& text : shown) {
            // EXPECT keeps the loop going, so one run lists all the untranslated texts of a
            // language it has loaded.
            EXPECT_NE(catalog->Translate(text), text) << language << " does not translate \"" << text << "\"";
        }
    }
}

// These texts carry values filled in at run time, so the finished sentence has to be matched to a
// template and its values carried over into the translation.
TEST(HudCatalog, FilledTextsTranslateThroughTheirTemplates) {
    struct Case {
        const char* language;
        const char* english;
        const char* expected;
    };
    // The cases cover what can go wrong around a value. German separates number and unit, so
    // "2.5s" becomes "2.5 s"; "2 points" and "1 point" need different nouns, Punkte and Punkt;
    // Russian moves the 40 to the end of the sentence. Inserted names such as "Layer 1" and "Vault
    // 3" stay as they are, and "×1.5" keeps its decimal point.
    const Case cases[] = {
        {"de", "Banking · 2.5s", "Einzahlen · 2.5 s"},
        {"de", "Layer 1 · You are here", "Layer 1 · Du bist hier"},
        {"ru", "+70 collected", "+70 собрано"},
        {"zh-Hans", "FREEPLAY · Vault 3 cleared. This time is not ranked.",
         "自由模式 · Vault 3 已清空。此成绩不计入排名。"},
        {"de", "Learn · 2 points", "Lernen · 2 Punkte"},
        {"de", "Learn · 1 point", "Lernen · 1 Punkt"},
        {"ru", "Need 40 more proficiency points", "Нужно ещё очков умений: 40"},
        {"de", "Master grip ×1.5", "Meistergriff ×1.5"},
    };
    for (const Case& c : cases) {
        // Each case loads its own catalog, so no case depends on what an earlier one translated.
        auto catalog = Catalog(c.language);
        ASSERT_NE(catalog, nullptr);
        EXPECT_EQ(catalog->Translate(c.english), c.expected) << c.language << ": " << c.english;
    }
}

} // namespace
} // namespace velmora
