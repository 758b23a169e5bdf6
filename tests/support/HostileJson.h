#pragma once

#include "engine/io/Json.h"

#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

/// `levels` nested arrays ("[[[]]]") or objects ({"n":{"n":{}}}), the innermost one empty.
inline std::string NestedJson(int levels, bool objects) {
    std::string text;
    text.reserve(static_cast<std::size_t>(levels) * 6);
    for (int i = 0; i < levels; ++i) {
        text += objects ? (i + 1 < levels ? "{\"n\":" : "{") : "[";
    }
    text.append(static_cast<std::size_t>(levels), objects ? '}' : ']');
    return text;
}

/// The object text `document` with one more member "deep" holding `value`, as its first or its last member.
inline std::string WithMember(const std::string& document, const std::string& value, bool first) {
    const std::string member = "\"deep\":" + value;
    if (document == "{}") {
        return "{" + member + "}";
    }
    if (first) {
        return "{" + member + "," + document.substr(1);
    }
    return document.substr(0, document.rfind('}')) + "," + member + "}";
}

/// The object text `document` with `count` more members after its own, each a name it does not know holding a
/// small record.
inline std::string WithUnknownMembers(const std::string& document, int count) {
    std::string members;
    for (int i = 0; i < count; ++i) {
        members += ",\"unknown" + std::to_string(i) + R"(":{"x":1.5,"n":[)" + std::to_string(i) + "]}";
    }
    return document == "{}" ? "{" + members.substr(1) + "}" : document.substr(0, document.rfind('}')) + members + "}";
}

/// The deepest nesting of arrays and objects in `document`, the root counting as one (a number reads 0).
inline int JsonDepth(const engine::Json& document) {
    int deepest = 0;
    std::vector<std::pair<const engine::Json*, int>> pending{{&document, 1}};
    while (!pending.empty()) {
        const auto [value, depth] = pending.back();
        pending.pop_back();
        if (!value->is_structured()) {
            continue;
        }
        deepest = std::max(deepest, depth);
        for (const engine::Json& child : *value) {
            pending.emplace_back(&child, depth + 1);
        }
    }
    return deepest;
}

/// The ways a hostile document nests: deep arrays before the real fields, deep objects after them, a document that
/// is nothing but deep objects; each `Levels` deep.
struct HostileNesting {
    const char* name;
    bool objects;
    bool first;
    bool wholeDocument;
};

inline constexpr int HostileLevels = 100000;

inline const HostileNesting HostileNestings[] = {
    {"ArraysBeforeTheFields", false, true, false}, {"ObjectsBeforeTheFields", true, true, false},
    {"ArraysAfterTheFields", false, false, false}, {"ObjectsAfterTheFields", true, false, false},
    {"NothingButObjects", true, false, true},      {"NothingButArrays", false, false, true},
};

/// `good` made hostile as `nesting` says.
inline std::string Hostile(const std::string& good, const HostileNesting& nesting) {
    const std::string deep = NestedJson(HostileLevels, nesting.objects);
    return nesting.wholeDocument ? deep : WithMember(good, deep, nesting.first);
}

} // namespace velmora::test
