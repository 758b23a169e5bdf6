#include "engine/io/JsonTextReader.h"

#include <simdjson.h>

#include <string>

namespace engine::JsonFields {
namespace {

// Reports `element` and everything in it to `builder`; false as soon as the builder stops.
bool Report(const simdjson::dom::element& element, JsonDocumentBuilder& builder) {
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT: {
        if (!builder.start_object(0)) {
            return false;
        }
        for (const simdjson::dom::key_value_pair member : simdjson::dom::object(element)) {
            std::string name(member.key);
            if (!builder.key(name) || !Report(member.value, builder)) {
                return false;
            }
        }
        return builder.end_object();
    }
    case simdjson::dom::element_type::ARRAY: {
        if (!builder.start_array(0)) {
            return false;
        }
        for (const simdjson::dom::element item : simdjson::dom::array(element)) {
            if (!Report(item, builder)) {
                return false;
            }
        }
        return builder.end_array();
    }
    case simdjson::dom::element_type::STRING: {
        std::string value{element.get_string().value_unsafe()};
        return builder.string(value);
    }
    case simdjson::dom::element_type::INT64: {
        // The library keeps every integer without a sign as unsigned.
        const std::int64_t value = std::int64_t(element);
        return value >= 0 ? builder.number_unsigned(static_cast<Json::number_unsigned_t>(value))
                          : builder.number_integer(value);
    }
    case simdjson::dom::element_type::UINT64:
        return builder.number_unsigned(std::uint64_t(element));
    case simdjson::dom::element_type::DOUBLE:
        return builder.number_float(double(element), {});
    case simdjson::dom::element_type::BOOL:
        return builder.boolean(bool(element));
    case simdjson::dom::element_type::NULL_VALUE:
        return builder.null();
    }
    return false;
}

} // namespace

bool JsonTextReader::Read(std::string_view text, JsonDocumentBuilder& builder) {
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS) {
        return Report(root, builder);
    }
    // Nothing reached the builder yet: the library decides, and says why through the builder's depth check.
    return Json::sax_parse(text, &builder);
}

} // namespace engine::JsonFields
