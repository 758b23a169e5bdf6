#include "presentation/text/TranslationCatalog.h"

#include "presentation/text/TranslationSlots.h"
#include "presentation/text/WhiteSpace.h"

#include "engine/io/Json.h"
#include "engine/io/Utf8.h"

#include <algorithm>
#include <stdexcept>

namespace velmora {

namespace {

std::string NormaliseLineEnds(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
        text.erase(at, 1);
    }
    return text;
}

// A document member read as a plain record would read it: a missing or non-string value is null.
std::optional<std::string> StringMember(const engine::Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool BooleanMember(const engine::Json& object, const char* name) {
    const auto found = object.find(name);
    return found != object.end() && found->is_boolean() && found->get<bool>();
}

std::string_view WithoutByteOrderMarks(std::string_view text) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    while (text.starts_with(ByteOrderMark)) {
        text.remove_prefix(ByteOrderMark.size());
    }
    return text;
}

// Longest key first, by characters; keys of equal length keep their authoring order.
template <class Rule> void SortLongestFirst(std::vector<Rule>& rules) {
    std::ranges::stable_sort(rules, std::greater<>{},
                             [](const Rule& rule) { return engine::Utf8::CodePointCount(rule.English); });
}

} // namespace

TranslationCatalog::TranslationCatalog() = default;
TranslationCatalog::~TranslationCatalog() = default;

std::unique_ptr<TranslationCatalog> TranslationCatalog::FromJson(std::string_view json, std::string_view languageId,
                                                                 std::string_view additionalJson) {
    std::unique_ptr<TranslationCatalog> catalog(new TranslationCatalog());
    if (WhiteSpace::IsBlank(json) || !catalog->Load(json, languageId)) {
        return std::unique_ptr<TranslationCatalog>(new TranslationCatalog());
    }
    if (!WhiteSpace::IsBlank(additionalJson)) {
        catalog->AttachAdditions(FromJson(additionalJson, languageId));
    }
    return catalog;
}

bool TranslationCatalog::Load(std::string_view json, std::string_view languageId) {
    const std::optional<engine::Json> document = engine::JsonFields::ParseObject(WithoutByteOrderMarks(json));
    if (!document || StringMember(*document, "id") != languageId) {
        return false;
    }
    const auto items = document->find("items");
    if (items == document->end() || !items->is_array()) {
        return false;
    }
    for (const engine::Json& item : *items) {
        if (!item.is_object()) {
            continue;
        }
        std::optional<std::string> english = StringMember(item, "en");
        std::optional<std::string> translation = StringMember(item, "text");
        const auto match = item.find("match");
        const bool matchGiven = match != item.end() && !match->is_null();
        if (!english || !translation || WhiteSpace::IsBlank(*english) || WhiteSpace::IsBlank(*translation) ||
            !SameSlots(*english, *translation) || (matchGiven && !match->is_string())) {
            continue;
        }
        AddEntry(NormaliseLineEnds(std::move(*english)), NormaliseLineEnds(std::move(*translation)),
                 matchGiven ? match->get_ref<const std::string&>() : std::string_view("exact"),
                 BooleanMember(item, "numbers"), BooleanMember(item, "names"));
    }
    SortLongestFirst(_templates);
    SortLongestFirst(_prefixes);
    return true;
}

void TranslationCatalog::AddEntry(std::string english, std::string translation, std::string_view match, bool numbers,
                                  bool names) {
    const bool exact = match == "exact";
    const bool prefix = match == "prefix";
    const bool isTemplate = match == "template";
    if ((!exact && !prefix && !isTemplate) || _exact.contains(english)) {
        return;
    }
    _exact.emplace(english, translation);
    if (prefix) {
        _prefixes.push_back(Rule{std::move(english), std::move(translation), {}, std::nullopt, false});
    } else if (isTemplate && TranslationSlots::HasSlot(english)) {
        try {
            engine::Regex pattern = TranslationSlots::CompileTemplate(english, numbers);
            std::string literalStart = TranslationSlots::TextBeforeFirstSlot(english);
            _templates.push_back(
                Rule{std::move(english), std::move(translation), std::move(literalStart), std::move(pattern), names});
        } catch (const std::invalid_argument&) {
            // A slot number too long for a group name: the key still translates as an exact text.
        }
    }
}

void TranslationCatalog::AttachAdditions(std::unique_ptr<TranslationCatalog> additions) {
    additions->_primaryExact = &_exact;
    std::erase_if(additions->_exact, [this](const auto& entry) { return _exact.contains(entry.first); });
    const auto dropped = [&additions](const Rule& rule) { return !additions->_exact.contains(rule.English); };
    std::erase_if(additions->_templates, dropped);
    std::erase_if(additions->_prefixes, dropped);
    _additional = std::move(additions);
}

bool TranslationCatalog::SameSlots(std::string_view english, std::string_view translation) {
    std::vector<std::string> first = TranslationSlots::Tokens(english);
    std::vector<std::string> second = TranslationSlots::Tokens(translation);
    std::ranges::sort(first);
    std::ranges::sort(second);
    return first == second;
}

} // namespace velmora
