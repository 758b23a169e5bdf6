// The catalogs the game ships: complete, consistent across languages, real translations in the right scripts.
#include "presentation/text/LocalizationFonts.h"
#include "presentation/text/TranslationCatalog.h"

#include "progression/ItemCatalog.h"
#include "progression/SkillCatalog.h"
#include "progression/SkillTreeDefinition.h"
#include "run/LevelCatalog.h"

#include "engine/io/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <span>
#include <sstream>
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

void ExpectInTheLanguagesScript(const std::string& language, const std::string& text, const std::string& english) {
    if (language == "ru") {
        EXPECT_TRUE(LocalizationFonts::ContainsCyrillic(text)) << "\"" << english << "\" reads \"" << text << "\"";
    } else if (language == "zh-Hans") {
        EXPECT_TRUE(LocalizationFonts::ContainsChinese(text)) << "\"" << english << "\" reads \"" << text << "\"";
    }
}

TEST(ShippedCatalogTest, TranslationsDifferFromEnglishAndAreWrittenInTheLanguagesScript) {
    for (const char* language : Languages) {
        const auto allowed = SameAsEnglish.find(language);
        for (const auto& [english, translation] : Load(language).entries) {
            if (allowed == SameAsEnglish.end() || !allowed->second.contains(english)) {
                EXPECT_NE(translation, english) << language << " copies \"" << english << "\"";
            }
            ExpectInTheLanguagesScript(language, translation, english);
        }
    }
}

struct FilledCase {
    const char* language;
    const char* english;
    const char* expected;
};

void ExpectTranslations(std::span<const FilledCase> cases) {
    for (const FilledCase& c : cases) {
        const auto catalog = TranslationCatalog::FromJson(Load(c.language).text, c.language);
        EXPECT_EQ(catalog->Translate(c.english), c.expected) << c.language << ": \"" << c.english << "\"";
    }
}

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
        {"de", "Requires Jackhammer or a linked junction",
         "Benötigt Presslufthammer oder einen verbundenen Knotenpunkt"},
        {"de", "Locked by Jackhammer", "Gesperrt durch Presslufthammer"},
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
    ExpectTranslations(cases);
}

// Every skill tree a run can be played with: the two older vault rulesets made in code and each level's own tree
// (the vault level's stands for the default ruleset).
std::vector<const SkillTreeDefinition*> PlayableTrees() {
    std::vector<const SkillTreeDefinition*> trees{&SkillTreeDefinition::LegacyVault(),
                                                  &SkillTreeDefinition::V11Vault()};
    for (const auto& level : LevelCatalog::All()) {
        if (level->skillTree != nullptr) {
            trees.push_back(level->skillTree.get());
        }
    }
    return trees;
}

// The titles the proficiency screens draw: skill names, the authored trees' branch names and the vault captions.
std::set<std::string> SkillTitles() {
    std::set<std::string> titles;
    for (const SkillTreeDefinition* tree : PlayableTrees()) {
        for (const SkillDefinition& skill : tree->All()) {
            titles.insert(skill.Name());
        }
        for (const SkillTreeBranch& branch : tree->branches) {
            titles.insert(branch.name);
        }
    }
    for (const std::string_view caption : SkillCatalog::BranchNames()) {
        titles.emplace(caption);
    }
    return titles;
}

std::set<std::string> SkillDescriptions() {
    std::set<std::string> descriptions;
    for (const SkillTreeDefinition* tree : PlayableTrees()) {
        for (const SkillDefinition& skill : tree->All()) {
            descriptions.insert(skill.Description());
        }
    }
    for (const std::string_view caption : SkillCatalog::BranchDescriptions()) {
        descriptions.emplace(caption);
    }
    return descriptions;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The input-binding tokens such as "{Primary}" that the prompt formatter fills in after translation.
std::multiset<std::string> BindingTokens(const std::string& text) {
    static const std::regex Token(R"(\{[A-Za-z]+[0-9]*\})");
    std::multiset<std::string> tokens;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), Token); it != std::sregex_iterator(); ++it) {
        tokens.insert(it->str());
    }
    return tokens;
}

TEST(ShippedCatalogTest, EverySkillNameAndBranchTitleOfEveryTreeIsTranslated) {
    const std::set<std::string> titles = SkillTitles();
    ASSERT_GT(titles.size(), 200u);
    for (const char* language : Languages) {
        const auto catalog = TranslationCatalog::FromJson(Load(language).text, language);
        for (const std::string& title : titles) {
            const std::string translated = catalog->Translate(title);
            EXPECT_NE(translated, title) << language << " does not translate \"" << title << "\"";
            ExpectInTheLanguagesScript(language, translated, title);
        }
    }
}

TEST(ShippedCatalogTest, EverySkillDescriptionIsTranslatedLineByLineKeepingItsBindingTokens) {
    const std::set<std::string> descriptions = SkillDescriptions();
    ASSERT_GT(descriptions.size(), 300u);
    for (const char* language : Languages) {
        const auto catalog = TranslationCatalog::FromJson(Load(language).text, language);
        for (const std::string& description : descriptions) {
            const std::string translated = catalog->Translate(description);
            const std::vector<std::string> english = Lines(description);
            const std::vector<std::string> lines = Lines(translated);
            ASSERT_EQ(lines.size(), english.size()) << language << ": \"" << description << "\"";
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_NE(lines[i], english[i]) << language << " does not translate \"" << english[i] << "\"";
                ExpectInTheLanguagesScript(language, lines[i], english[i]);
            }
            EXPECT_EQ(BindingTokens(translated), BindingTokens(description))
                << language << ": \"" << translated << "\"";
        }
    }
}

TEST(ShippedCatalogTest, SkillTextsTranslateThroughTheirTemplates) {
    const FilledCase cases[] = {
        // Numbered names and the lock reasons that name a skill.
        {"de", "Deeper bag 3", "Tieferer Beutel 3"},
        {"ru", "Lower hopper 02", "Нижний приёмник 02"},
        {"zh-Hans", "Tight packing 8", "紧密装填 8"},
        {"ru", "Requires Deeper bag 3", "Требуется «Глубокая сумка 3»"},
        {"zh-Hans", "Locked by Jackhammer", "已被“风镐”锁定"},
        {"de", "Requires Jackhammer  →", "Benötigt Presslufthammer  →"},
        {"de", "Locks Power scoop for this run.", "Sperrt Kraftschaufel für diesen Lauf."},
        // Descriptions built from figures, one template per line.
        {"de", "Bag capacity +15%.\nUnload from 0.15 m farther away.",
         "Beutelkapazität +15 %.\nEntlade aus 0.15 m größerer Entfernung."},
        {"ru", "Bag capacity -22.33%.\nDeposit speed +30.15%.", "Вместимость сумки -22.33%.\nСкорость сдачи +30.15%."},
        {"zh-Hans", "Install wall chutes on floors 2–4.", "在 2–4 层安装墙面滑槽。"},
        // The rows a preview adds for the current build, with and without a change.
        {"ru",
         "Hands \u2022 with your upgrades\nTime between grabs: 0.6 \u2192 0.2s\nHands radius (grip excluded): 0.5 m",
         "Руки \u2022 с вашими улучшениями\nВремя между захватами: 0.6 \u2192 0.2 с\nРадиус рук (без хвата): 0.5 м"},
        {"de", "Shovel \u2022 with your upgrades\nScoop coin limit: 30\nCooldown: 4s\nNormal scoops resume after 1s",
         "Schaufel \u2022 mit deinen Verbesserungen\nMünzgrenze des Schaufelzugs: 30\nAbklingzeit: 4 s\n"
         "Normale Schaufelzüge gehen nach 1 s weiter"},
        {"zh-Hans", "All tool coins per pickup +18.41%", "所有工具每次拾取金币 +18.41%"},
        {"de", "Upgrade effect on Shovel:\nReach: 4.5 \u2192 5 m.",
         "Wirkung der Verbesserung auf Schaufel:\nReichweite: 4.5 \u2192 5 m."},
        // The details panel's status line with the reason a node is still locked.
        {"de", "1 point \u00b7 Requires Shovel\nNeed 2 more proficiency points",
         "1 Punkt \u00b7 Benötigt Schaufel\nNoch 2 Fertigkeitspunkte nötig"},
        {"ru", "3 points \u00b7 Press Enter to learn", "Очков: 3 \u00b7 Нажмите Enter, чтобы изучить"},
    };
    ExpectTranslations(cases);
}

TEST(ShippedCatalogTest, ASkillPromptIsTranslatedBeforeItsBindingIsFilledIn) {
    const auto catalog = TranslationCatalog::FromJson(Load("de").text, "de");
    const TranslationCatalog::Formatter bindings = [](const std::string& text) {
        return std::regex_replace(text, std::regex(R"(\{Primary\})"), "LMB");
    };
    EXPECT_EQ(catalog->Translate("Five ghost hands search nearby gold, even when you are not aiming directly at it. "
                                 "Keep holding {Primary} to collect.",
                                 bindings),
              "Fünf Geisterhände suchen Gold in der Nähe, auch wenn du nicht genau darauf zielst. Halte LMB gedrückt, "
              "um zu sammeln.");
}

} // namespace
} // namespace velmora
