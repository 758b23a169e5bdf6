#include "engine/io/JsonDocumentBuilder.h"

#include <string_view>
#include <unordered_map>

namespace engine::JsonFields {

namespace {

// Up to this many members a repeated name is found by looking through the members already placed; beyond it, a
// table of names keeps every member's cost constant.
constexpr std::size_t ScannedMembers = 16;

void Place(Json::object_t& object, std::vector<std::pair<std::string, Json>>& members) {
    object.reserve(members.size());
    std::unordered_map<std::string_view, std::size_t> places;
    const bool indexed = members.size() > ScannedMembers;
    if (indexed) {
        places.reserve(members.size());
    }
    for (auto& [name, value] : members) {
        auto found = object.end();
        if (indexed) {
            const auto place = places.find(name);
            found = place == places.end() ? object.end() : object.begin() + static_cast<std::ptrdiff_t>(place->second);
        } else {
            found = object.find(name);
        }
        if (found != object.end()) {
            found->second = std::move(value);
            continue;
        }
        // The reserve above keeps every placed name where it is, so the table may point into the object.
        object.emplace_back(std::move(name), std::move(value));
        if (indexed) {
            places.emplace(object.back().first, object.size() - 1);
        }
    }
}

} // namespace

bool JsonDocumentBuilder::key(Json::string_t& name) {
    _open[_depth - 1].members.emplace_back(std::move(name), Json());
    return true;
}

bool JsonDocumentBuilder::Open(Json container) {
    // The root is the first level.
    if (_depth >= static_cast<std::size_t>(MaxDepth)) {
        _tooDeep = true;
        return false;
    }
    if (_depth == _open.size()) {
        _open.emplace_back();
    }
    _open[_depth++].value = std::move(container);
    return true;
}

bool JsonDocumentBuilder::Close() {
    // The closed level keeps its list's room for the next container opened at its depth.
    OpenContainer& closed = _open[--_depth];
    Json value = std::move(closed.value);
    if (value.is_object()) {
        Place(value.get_ref<Json::object_t&>(), closed.members);
    }
    closed.members.clear();
    return Add(std::move(value));
}

bool JsonDocumentBuilder::Add(Json value) {
    if (_depth == 0) {
        _document = std::move(value);
    } else if (OpenContainer& parent = _open[_depth - 1]; parent.value.is_array()) {
        parent.value.push_back(std::move(value));
    } else {
        parent.members.back().second = std::move(value);
    }
    return true;
}

} // namespace engine::JsonFields
