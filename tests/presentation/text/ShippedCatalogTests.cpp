// The catalogs the game ships: complete, consistent across languages, real translations in the right scripts.
#include "presentation/text/LocalizationFonts.h"
#include "presentation/text/TranslationCatalog.h"

#include "progression/ItemCatalog.h"

#include "engine/io/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

const char* const Languages[] = {"de", "ru", "zh-Hans"};

// Every text the landed code shows besides the item and tool names, written as the code writes it.
const std::vector<std::string> ShownTexts = {
    // Build stats: row names, notes, units and changes.
    "Tool speed", "Coins per use", "Reach", "Pickup width", "Bag capacity", "Deposit speed", "Movement speed",
    "Heavy-strike strength", "Lightning strength", "How many times your tool collects per second.",
    "Up to this many in one pickup.",
    "Aimed shovel pickups have a hard maximum reach of 5 m. Jackhammer has its own 25 m leap range.",
    "How far away you can collect.", "Width of the area you collect from.", "How much you can carry.",
    "How fast a station empties your bag.", "How fast you move.",
    "Maximum coins per impact with this tool; shovel has full heavy-strike strength.",
    "Coin budget per bounce, shared across simultaneous chains; magnet has full lightning strength.", "Starting value",
    "Not unlocked", "{0} / second", "{0} coin", "{0} coins", "{0} m", "{0} coins / sec", "{0} m / sec", "{0}% faster",
    "{0}% more coins", "{0}% farther", "{0}% wider", "{0}% larger", "{0}% below starting value",
    // Skill lock and requirement texts.
    "Unknown skill", "Learned", "Locked by {0}", "Requires {0}", "Requires {0} or a linked junction",
    "Collect {0} more coins ({1}/{2})", "Need {0} more skill points", "Need {0} more skill point",
    // Save slots and levels.
    "Slot ", "Empty slot", "Save needs recovery", "Newer game version required", "{0} coins · {1} played", "The Vault",
    "The Mine",
    // The vault's deposit stations and final-coin podium.
    "DEPOSIT RELAY OFFLINE  •  REQUIRES NETWORK RANK {0}", "Hopper is buried\nUncover the console to deposit",
    "Recover the remaining spilled gold before delivering the final coin", "Final coin podium rising — stand clear",
    "E  •  Open the final coin lid", "Opening lid…", "E  •  Take the final coin",
    "Bank your carried coins to make room"};

// Texts whose translation may equal the English text in a language.
const std::map<std::string, std::set<std::string>> SameAsEnglish = {{"de", {"MAGNET", "Magnet", "{0} m"}}};

// Words separated by spaces, each with its first letter upper case and the rest lower case.
std::string TitleCase(const std::string& upper) {
    std::string title = upper;
    bool first = true;
    for (char& c : title) {
        c = first ? c : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        first = c == ' ';
    }
    return title;
}

std::vector<std::string> RequiredKeys() {
    std::vector<std::string> keys = ShownTexts;
    for (const ItemDefinition& item : ItemCatalog::All()) {
        keys.push_back(item.Name());
        keys.push_back(TitleCase(item.Name()));
    }
    for (const ToolDefinition& tool : ItemCatalog::CreateToolTuning()) {
        keys.push_back(tool.displayName);
        keys.push_back(TitleCase(tool.displayName));
    }
    return keys;
}

struct ShippedDocument {
    std::string text;
    /// English key to translation, in document order.
    std::vector<std::pair<std::string, std::string>> entries;
};

ShippedDocument Load(const std::string& language) {
    ShippedDocument document;
    const auto asset = engine::Resources::Load<engine::TextAsset>("Localization/" + language);
    if (asset == nullptr) {
        ADD_FAILURE() << "Localization/" << language << " is missing";
        return document;
    }
    document.text = asset->text;
    const std::optional<engine::Json> json = engine::JsonFields::ParseObject(asset->text);
    if (!json) {
        ADD_FAILURE() << "Localization/" << language << " is not a JSON object";
        return document;
    }
    EXPECT_EQ(json->value("id", ""), language);
    for (const engine::Json& item : json->at("items")) {
        document.entries.emplace_back(item.at("en").get<std::string>(), item.at("text").get<std::string>());
    }
    return document;
}

TEST(ShippedCatalogTest, EveryDocumentLoadsWithNoEntryDropped) {
    for (const char* language : Languages) {
        const ShippedDocument document = Load(language);
        const auto catalog = TranslationCatalog::FromJson(document.text, language);
        ASSERT_FALSE(document.entries.empty()) << language;
        for (const auto& [english, translation] : document.entries) {
            EXPECT_EQ(catalog->Translate(english), translation) << language << ": \"" << english << "\" was dropped";
        }
    }
}

TEST(ShippedCatalogTest, TheDocumentsShareOneKeySet) {
    std::map<std::string, std::set<std::string>> keys;
    std::set<std::string> all;
    for (const char* language : Languages) {
        for (const auto& entry : Load(language).entries) {
            EXPECT_TRUE(keys[language].insert(entry.first).second) << language << " repeats \"" << entry.first << "\"";
            all.insert(entry.first);
        }
    }
    for (const char* language : Languages) {
        for (const std::string& key : all) {
            EXPECT_TRUE(keys[language].contains(key)) << language << " has no entry for \"" << key << "\"";
        }
    }
}

TEST(ShippedCatalogTest, EveryShownTextIsTranslatedInEveryLanguage) {
    for (const char* language : Languages) {
        const auto catalog = TranslationCatalog::FromJson(Load(language).text, language);
        const auto allowed = SameAsEnglish.find(language);
        for (const std::string& key : RequiredKeys()) {
            if (allowed != SameAsEnglish.end() && allowed->second.contains(key)) {
                continue;
            }
            EXPECT_NE(catalog->Translate(key), key) << language << " does not translate \"" << key << "\"";
        }
    }
}

TEST(ShippedCatalogTest, TranslationsDifferFromEnglishAndAreWrittenInTheLanguagesScript) {
    for (const char* language : Languages) {
        const auto allowed = SameAsEnglish.find(language);
        for (const auto& [english, translation] : Load(language).entries) {
            if (allowed == SameAsEnglish.end() || !allowed->second.contains(english)) {
                EXPECT_NE(translation, english) << language << " copies \"" << english << "\"";
            }
            if (std::string(language) == "ru") {
                EXPECT_TRUE(LocalizationFonts::ContainsCyrillic(translation)) << "\"" << translation << "\"";
            } else if (std::string(language) == "zh-Hans") {
                EXPECT_TRUE(LocalizationFonts::ContainsChinese(translation)) << "\"" << translation << "\"";
            }
        }
    }
}

struct FilledCase {
    const char* language;
    const char* english;
    const char* expected;
};

TEST(ShippedCatalogTest, FilledTextsTranslateThroughTheirTemplates) {
    const FilledCase cases[] = {
        {"de", "1,234 coins · 0:12:34 played", "1,234 Münzen · 0:12:34 gespielt"},
        {"ru", "1,234 coins · 0:12:34 played", "Монет: 1,234 · в игре 0:12:34"},
        {"zh-Hans", "1,234 coins · 0:12:34 played", "1,234 枚金币 · 已玩 0:12:34"},
        {"de", "v1.2 · 1,234 coins · 0:12:34 played", "v1.2 · 1,234 Münzen · 0:12:34 gespielt"},
        {"de", "Need 3 more skill points", "Noch 3 Fertigkeitspunkte nötig"},
        {"de", "Need 1 more skill point", "Noch 1 Fertigkeitspunkt nötig"},
        {"ru", "Need 3 more skill points", "Нужно ещё очков навыков: 3"},
        {"zh-Hans", "Need 3 more skill points", "还需 3 个技能点"},
        {"de", "1 POINT", "1 PUNKT"},
        {"de", "12 POINTS", "12 PUNKTE"},
        {"ru", "7 POINTS SPENT", "ПОТРАЧЕНО ОЧКОВ: 7"},
        {"zh-Hans", "1 point · Click node to learn", "1 点 · 点击节点习得"},
        {"zh-Hans", "3 OWNED  /  DOUBLE-CLICK A TOOL TO EQUIP", "拥有 3 件  /  双击工具装备"},
        {"de", "Collect 1,250 more coins (750/2,000)", "Sammle noch 1,250 Münzen (750/2,000)"},
        {"de", "Requires Jackhammer or a linked junction", "Benötigt Jackhammer oder einen verbundenen Knotenpunkt"},
        {"de", "Locked by Jackhammer", "Gesperrt durch Jackhammer"},
        {"de", "Requires Shovel", "Benötigt Schaufel"},
        {"de", "25% faster", "25 % schneller"},
        {"ru", "12.5 coins / sec", "12.5 мон./сек"},
        {"de", "1.25 / second", "1.25 pro Sekunde"},
        {"zh-Hans", "2.6 m", "2.6 米"},
        {"de", "DEPOSIT RELAY OFFLINE  •  REQUIRES NETWORK RANK 2",
         "EINZAHLRELAIS OFFLINE  •  BENÖTIGT NETZWERKRANG 2"},
        {"ru", "Hopper is buried\nUncover the console to deposit",
         "Приёмник засыпан\nОткопайте пульт, чтобы внести монеты"},
    };
    for (const FilledCase& c : cases) {
        const auto catalog = TranslationCatalog::FromJson(Load(c.language).text, c.language);
        EXPECT_EQ(catalog->Translate(c.english), c.expected) << c.language;
    }
}

} // namespace
} // namespace velmora
