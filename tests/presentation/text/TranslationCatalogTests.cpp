#include "presentation/text/CatalogFixtures.h"

#include "presentation/text/TranslationCatalog.h"

#include "support/HostileJson.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace velmora {
namespace {

using test::CatalogDocument;

// One German document that holds every kind of entry, good and bad.
std::string GermanDocument() {
    return CatalogDocument("de", {
                                     {"Learned", "Erlernt"},
                                     {"Shovel", "Schaufel"},
                                     {"Open", "Öffnen"},
                                     {"Requires {0}", "Benötigt {0}", "template", false, true},
                                     {"Locked by {0}", "Gesperrt durch {0}", "template"},
                                     {"Collect {0} coins", "Sammle {0} Münzen", "template", true},
                                     {"{0} and {0}", "{0} und {0}", "template"},
                                     {"Need {0} more", "Noch mehr nötig", "template"},
                                     {"Keep {0}", "{0} {0} behalten", "template"},
                                     {"Add", "{0} hinzufügen"},
                                     {"Line one\nLine two", "Zeile eins\nZeile zwei"},
                                     {"Line one", "Erste Zeile"},
                                     {"Slot ", "Platz ", "prefix"},
                                     {"Close", "Schließen", "fuzzy"},
                                     {"Save", "Speichern", "<empty>"},
                                     {"Learned", "Gelernt"},
                                     {"Empty", "   "},
                                     {"First\r\nSecond", "Erste\r\nZweite"},
                                     {"Press {Primary}", "Drücke {Primary}"},
                                 });
}

struct TranslateCase {
    const char* what;
    std::string english;
    std::string expected;
};

// "a names slot holding an exact key" reads "ANamesSlotHoldingAnExactKey" in the test list.
std::string CaseName(const ::testing::TestParamInfo<TranslateCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        }
        upper = *c == ' ';
    }
    return name;
}

class TranslationCatalogTable : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(TranslationCatalogTable, TranslatesAsTheCatalogRulesSay) {
    const auto catalog = TranslationCatalog::FromJson(GermanDocument(), "de");
    EXPECT_EQ(catalog->Translate(GetParam().english), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationCatalogTable,
    ::testing::Values(
        TranslateCase{"an exact key", "Learned", "Erlernt"},
        TranslateCase{"a names slot holding an exact key", "Requires Shovel", "Benötigt Schaufel"},
        TranslateCase{"a names slot translated through the rules", "Requires Requires Shovel",
                      "Benötigt Benötigt Schaufel"},
        TranslateCase{"a names slot keeps a continue arrow", "Requires Shovel →", "Benötigt Schaufel →"},
        TranslateCase{"a names slot that is no key stays English", "Requires Gold Rush", "Benötigt Gold Rush"},
        TranslateCase{"a plain slot holding an exact key", "Locked by Shovel", "Gesperrt durch Schaufel"},
        TranslateCase{"a plain slot is not translated through the rules", "Locked by Requires Shovel",
                      "Gesperrt durch Requires Shovel"},
        TranslateCase{"a template key sent literally", "Requires {0}", "Benötigt {0}"},
        TranslateCase{"a number with thousands separators", "Collect 1,000,000 coins", "Sammle 1,000,000 Münzen"},
        TranslateCase{"a number with a plus sign", "Collect +5 coins", "Sammle +5 Münzen"},
        TranslateCase{"a number led by a minus sign", "Collect \u22123 coins", "Sammle \u22123 Münzen"},
        TranslateCase{"narrow no-break spaces between digit groups", "Collect 1\u202F000\u202F000 coins",
                      "Sammle 1\u202F000\u202F000 Münzen"},
        TranslateCase{"a word where a number belongs", "Collect many coins", "Collect many coins"},
        TranslateCase{"a repeated slot with the same text", "gold and gold", "gold und gold"},
        TranslateCase{"a repeated slot with different texts", "gold and silver", "gold and silver"},
        TranslateCase{"a translation that drops a slot", "Need 3 more", "Need 3 more"},
        TranslateCase{"a dropped template's literal key", "Need {0} more", "Need {0} more"},
        TranslateCase{"a translation that repeats a slot", "Keep {0}", "Keep {0}"},
        TranslateCase{"a translation that adds a slot", "Add", "Add"},
        TranslateCase{"spaces around an exact key", "  Learned \t", "  Erlernt \t"},
        TranslateCase{"a drop-down mark", "Open   \u25BE", "Öffnen   \u25BE"},
        TranslateCase{"an up mark on an unknown text", "Unknown   \u25B4", "Unknown   \u25B4"},
        TranslateCase{"lines that are separate keys", "Learned\nShovel", "Erlernt\nSchaufel"},
        TranslateCase{"a two-line key wins over its lines", "Line one\nLine two", "Zeile eins\nZeile zwei"},
        TranslateCase{"a line run and a single line", "Line one\nShovel", "Erste Zeile\nSchaufel"},
        TranslateCase{"an empty line is kept", "Shovel\n\nLearned", "Schaufel\n\nErlernt"},
        TranslateCase{"untranslated lines keep their spaces", "Shovel\n  Gold  ", "Schaufel\n  Gold  "},
        TranslateCase{"a one-line prefix keeps the rest", "Slot 3 · Anna", "Platz 3 · Anna"},
        TranslateCase{"an unknown match value drops the entry", "Close", "Close"},
        TranslateCase{"an empty match value drops the entry", "Save", "Save"},
        TranslateCase{"the first entry of a key wins over a later one", "Learned", "Erlernt"},
        TranslateCase{"a blank translation drops the entry", "Empty", "Empty"},
        TranslateCase{"line ends written CR LF", "First\nSecond", "Erste\nZweite"},
        TranslateCase{"an unknown text", "Gold Rush", "Gold Rush"}, TranslateCase{"the empty text", "", ""}),
    CaseName);

TEST(TranslationCatalogTest, AFormatterIsAppliedToEveryTranslatedPieceAndToUntranslatedText) {
    const auto catalog = TranslationCatalog::FromJson(GermanDocument(), "de");
    const TranslationCatalog::Formatter bindings = [](const std::string& text) {
        std::string out = text;
        for (std::size_t at = out.find("{Primary}"); at != std::string::npos; at = out.find("{Primary}")) {
            out.replace(at, 9, "LMB");
        }
        return out;
    };
    EXPECT_EQ(catalog->Translate("Press {Primary}", bindings), "Drücke LMB");
    EXPECT_EQ(catalog->Translate("Dig with {Primary}", bindings), "Dig with LMB");
    EXPECT_EQ(catalog->Translate("Requires {Primary}", bindings), "Benötigt LMB");
    EXPECT_EQ(catalog->Translate("Learned\nPress {Primary}", bindings), "Erlernt\nDrücke LMB");
    EXPECT_EQ(catalog->Translate("Press {Primary}"), "Drücke {Primary}") << "without a formatter the token stays";
}

TEST(TranslationCatalogTest, AdditionsAddKeysButNeverOverrideThePrimaryDocument) {
    const std::string additions = CatalogDocument("de", {
                                                            {"Learned", "Gelernt"},
                                                            {"Ready", "Bereit"},
                                                            {"Bring {0}", "Bring {0} mit", "template"},
                                                        });
    const auto catalog = TranslationCatalog::FromJson(GermanDocument(), "de", additions);
    EXPECT_EQ(catalog->Translate("Learned"), "Erlernt");
    EXPECT_EQ(catalog->Translate("Ready"), "Bereit");
    EXPECT_EQ(catalog->Translate("Bring Shovel"), "Bring Schaufel mit") << "slot values from the primary document";
    EXPECT_EQ(catalog->Translate("Bring Shovel →"), "Bring Schaufel → mit");
    EXPECT_EQ(catalog->Translate("Bring Ready"), "Bring Bereit mit");
}

TEST(TranslationCatalogTest, ADocumentForAnotherLanguageOrNotJsonTranslatesNothingAndLoadsNoAdditions) {
    const std::string additions = CatalogDocument("de", {{"Ready", "Bereit"}});
    const std::string documents[] = {
        CatalogDocument("ru", {{"Learned", "Изучено"}}),
        "{\"id\": \"de\", \"items\": [{\"en\": \"Learned\", \"text\": \"Erlernt\"}",
        "{\"id\": \"de\"}",
        "   ",
    };
    for (const std::string& document : documents) {
        const auto catalog = TranslationCatalog::FromJson(document, "de", additions);
        EXPECT_EQ(catalog->Translate("Learned"), "Learned") << document;
        EXPECT_EQ(catalog->Translate("Ready"), "Ready") << document;
    }
}

TEST(TranslationCatalogTest, AHundredThousandItemsTranslateAndOneNestedTooDeepRefusesTheDocument) {
    std::string items;
    for (int item = 0; item < 100000; ++item) {
        const std::string number = std::to_string(item);
        items += std::string(items.empty() ? "" : ",") + R"({"en":"Item )" + number + R"(","text":"Eintrag )" + number +
                 "\"}";
    }
    const std::string document = R"({"id":"de","items":[)" + items + "]}";
    EXPECT_EQ(TranslationCatalog::FromJson(document, "de")->Translate("Item 99999"), "Eintrag 99999");
    const std::string deep = test::WithMember(document, test::NestedJson(engine::JsonFields::MaxDepth, true), false);
    EXPECT_EQ(TranslationCatalog::FromJson(deep, "de")->Translate("Item 99999"), "Item 99999");
}

TEST(TranslationCatalogTest, AByteOrderMarkBeforeTheDocumentIsIgnored) {
    const auto catalog = TranslationCatalog::FromJson("\xEF\xBB\xBF" + GermanDocument(), "de");
    EXPECT_EQ(catalog->Translate("Learned"), "Erlernt");
}

TEST(TranslationCatalogTest, ResultsStayTheSameWhenTheCacheIsEmptiedAtItsCapacity) {
    const auto catalog = TranslationCatalog::FromJson(GermanDocument(), "de");
    EXPECT_EQ(catalog->Translate("Requires Shovel"), "Benötigt Schaufel");
    for (std::size_t i = 0; i <= TranslationCatalog::CacheCapacity; ++i) {
        const std::string number = std::to_string(i);
        ASSERT_EQ(catalog->Translate("Collect " + number + " coins"), "Sammle " + number + " Münzen");
    }
    EXPECT_EQ(catalog->Translate("Requires Shovel"), "Benötigt Schaufel");
    EXPECT_EQ(catalog->Translate("Collect 7 coins"), "Sammle 7 Münzen");
}

TEST(TranslationCatalogTest, TextsOverTheLengthLimitInCharactersComeBackUnchangedEvenWithAFormatter) {
    const auto catalog = TranslationCatalog::FromJson(GermanDocument(), "de");
    const TranslationCatalog::Formatter shout = [](const std::string& text) { return text + "!"; };
    // Ideographic spaces take three bytes each: the limit counts characters, so 32,768 of them still translate.
    std::string atLimit = "Learned";
    for (std::size_t i = atLimit.size(); i < TranslationCatalog::MaximumLength; ++i) {
        atLimit += "\u3000";
    }
    const std::string spaces = atLimit.substr(7);
    EXPECT_EQ(catalog->Translate(atLimit), "Erlernt" + spaces);
    const std::string overLimit = atLimit + " ";
    EXPECT_EQ(catalog->Translate(overLimit), overLimit);
    EXPECT_EQ(catalog->Translate(overLimit, shout), overLimit);
}

TEST(TranslationCatalogTest, ATemplateThatBacktracksPastTheMatchLimitFallsThroughToTheNextRuleEveryTime) {
    const std::string document = CatalogDocument("de", {
                                                           {"{0} {1} {2} {3}!", "{3} {2} {1} {0}!", "template"},
                                                           {"{0}!b", "{0}!B", "template"},
                                                       });
    std::string text;
    while (text.size() < 30'000) {
        text += "a ";
    }
    const std::string english = text + "a!b";
    const std::string expected = text + "a!B";
    for (int run = 0; run < 3; ++run) {
        const auto catalog = TranslationCatalog::FromJson(document, "de");
        EXPECT_EQ(catalog->Translate(english), expected) << "run " << run;
    }
}

struct SlotsCase {
    const char* english;
    const char* translation;
    bool same;
};

class SameSlotsTable : public ::testing::TestWithParam<SlotsCase> {};

TEST_P(SameSlotsTable, ComparesTheSlotTokensOrderAside) {
    EXPECT_EQ(TranslationCatalog::SameSlots(GetParam().english, GetParam().translation), GetParam().same)
        << GetParam().english << " / " << GetParam().translation;
}

INSTANTIATE_TEST_SUITE_P(Cases, SameSlotsTable,
                         ::testing::Values(SlotsCase{"{0} of {1}", "{1} von {0}", true},
                                           SlotsCase{"{0}", "{0} {0}", false}, SlotsCase{"{0}", "kein", false},
                                           SlotsCase{"plain", "schlicht", true}, SlotsCase{"{0}", "{00}", false},
                                           SlotsCase{"{a} {}", "ohne", true},
                                           SlotsCase{"{0} {0} {1}", "{1} {0} {0}", true}),
                         [](const ::testing::TestParamInfo<SlotsCase>& info) {
                             return "Case" + std::to_string(info.index) + (info.param.same ? "Same" : "Different");
                         });

} // namespace
} // namespace velmora
