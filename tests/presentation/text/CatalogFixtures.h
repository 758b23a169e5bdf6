#pragma once

#include "engine/io/Json.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace velmora::test {

/// One entry of a catalog document as the tests write it; `match` empty leaves the field out.
struct CatalogEntry {
    CatalogEntry(std::string english, std::string translation, std::string matchKind = {}, bool numberSlots = false,
                 bool nameSlots = false)
        : en(std::move(english)), text(std::move(translation)), match(std::move(matchKind)), numbers(numberSlots),
          names(nameSlots) {}

    std::string en;
    std::string text;
    /// "<empty>" writes an empty match value.
    std::string match;
    bool numbers;
    bool names;
};

/// The text of a catalog document for `id` holding `entries` in order.
inline std::string CatalogDocument(const std::string& id, std::initializer_list<CatalogEntry> entries) {
    engine::Json items = engine::Json::array();
    for (const CatalogEntry& entry : entries) {
        engine::Json item = {{"group", "Tests"}, {"en", entry.en}, {"text", entry.text}};
        if (!entry.match.empty()) {
            item["match"] = entry.match == "<empty>" ? std::string() : entry.match;
        }
        if (entry.numbers) {
            item["numbers"] = true;
        }
        if (entry.names) {
            item["names"] = true;
        }
        items.push_back(item);
    }
    return engine::Json{{"id", id}, {"items", items}}.dump();
}

} // namespace velmora::test
