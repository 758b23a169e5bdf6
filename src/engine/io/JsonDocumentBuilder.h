#pragma once

#include "engine/io/Json.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine::JsonFields {

/// Builds a document from the JSON reader's events in time linear in its size, refusing it at the first container
/// nested deeper than `MaxDepth`. The library's own builders are quadratic for large objects: the filtering one
/// rescans the enclosing container after every object it closes, and both look every name up among the members
/// already read before adding it. Here an open object gathers its members in a plain list and becomes an object
/// only when it closes, all at once. A name given twice keeps its first place and its last value, as it does in
/// the library's reading.
class JsonDocumentBuilder {
public:
    bool null() { return Add(Json()); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(Json(value)); }
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Add(Json(std::move(value))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool key(Json::string_t& name);
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    /// The parser stopped because a container was opened past `MaxDepth`.
    bool TooDeep() const { return _tooDeep; }
    /// The whole document, once the parser has accepted it.
    Json TakeDocument() { return std::move(_document); }

private:
    struct OpenContainer {
        /// An array as it fills, or an empty object until it closes.
        Json value;
        std::vector<std::pair<std::string, Json>> members;
    };

    bool Open(Json container);
    bool Close();
    bool Add(Json value);

    /// The containers open now, the first `_depth` of these.
    std::vector<OpenContainer> _open;
    std::size_t _depth = 0;
    Json _document;
    bool _tooDeep = false;
};

} // namespace engine::JsonFields
