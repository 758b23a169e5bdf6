#pragma once

#include "engine/io/Regex.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

/// The translations of one language, keyed by the English text exactly as the code writes it. Besides whole texts
/// it knows prefix rules (a fixed English beginning replaced, the rest kept) and template rules (English with slots
/// "{0}", "{1}" matched as a whole, the captured pieces put into the translation); it splits multi-line texts into
/// runs of lines, keeps surrounding white space and the arrow marks of drop-down buttons. A text it cannot
/// translate comes back unchanged. Main thread only; read-only once built, apart from its result cache.
///
/// Document format (UTF-8 JSON, "Localization/<id>.json", optionally "Localization/<id>-additions.json"):
/// `{"id": "de", "items": [{"group": "...", "en": "...", "text": "...", "match": "exact"|"prefix"|"template",
/// "numbers": false, "names": false}, ...]}`. `group` is a free label; `match` defaults to "exact"; `numbers` makes
/// every slot of a template match a number; `names` translates a captured slot value that is itself English. An
/// entry whose `en` and `text` hold different slot tokens is dropped, and so is any later entry for the same key.
class TranslationCatalog {
public:
    /// A function applied to translated pieces, such as the input layer's replacement of binding tokens. It must
    /// leave slot tokens ("{0}") alone.
    using Formatter = std::function<std::string(const std::string&)>;

    /// Texts longer than this many characters (code points) are returned unchanged.
    static constexpr std::size_t MaximumLength = 32'768;
    /// The result cache is emptied whole when it holds this many texts.
    static constexpr std::size_t CacheCapacity = 2'048;

    TranslationCatalog(const TranslationCatalog&) = delete;
    TranslationCatalog& operator=(const TranslationCatalog&) = delete;
    ~TranslationCatalog();

    /// The catalog for `languageId` from the document text `json` and, when `additionalJson` is not blank, its
    /// additions (which never override the primary document). Never null: an unreadable document, one written for
    /// another language or one without `items` gives an empty catalog without additions.
    static std::unique_ptr<TranslationCatalog> FromJson(std::string_view json, std::string_view languageId,
                                                        std::string_view additionalJson = {});

    /// `english` in the catalog's language, cached; untranslated texts come back unchanged.
    std::string Translate(std::string_view english);
    /// `english` translated with `formatter` applied to every piece of the result (not cached). An empty
    /// formatter is the same as none.
    std::string Translate(std::string_view english, const Formatter& formatter);

    /// True when both texts hold the same slot tokens the same number of times, order aside.
    static bool SameSlots(std::string_view english, std::string_view translation);

private:
    /// A compiled prefix or template entry.
    struct Rule {
        std::string English;
        /// The translation, whatever the language.
        std::string German;
        /// Templates: the key's literal text before its first slot token; only texts that begin with it can match.
        std::string Prefix;
        /// Templates: the whole-text matcher, bounded by the regex match limit.
        std::optional<engine::Regex> Pattern;
        /// Templates: captured English values are translated before they are put in.
        bool Names = false;
    };

    TranslationCatalog();

    bool Load(std::string_view json, std::string_view languageId);
    void AddEntry(std::string english, std::string translation, std::string_view match, bool numbers, bool names);
    void AttachAdditions(std::unique_ptr<TranslationCatalog> additions);

    std::string TranslateUncached(std::string_view text, const Formatter& formatter);
    std::optional<std::string> TryWhole(std::string_view text, const Formatter& formatter);
    std::optional<std::string> TryTemplate(const Rule& rule, std::string_view text, const Formatter& formatter);
    std::string SlotValue(const Rule& rule, std::string value, std::string_view whole);
    const std::string* FindExact(std::string_view english) const;

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using TextMap = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

    /// Every accepted entry of any kind, English to translation.
    TextMap _exact;
    /// Finished results of `Translate` without a formatter.
    TextMap _cache;
    /// Longest English key first.
    std::vector<Rule> _templates;
    std::vector<Rule> _prefixes;
    std::unique_ptr<TranslationCatalog> _additional;
    /// In an additions catalog: the exact entries of the catalog it belongs to.
    const TextMap* _primaryExact = nullptr;
};

} // namespace velmora
