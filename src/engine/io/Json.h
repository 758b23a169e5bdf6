#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

/// A JSON document whose objects keep their members in insertion order, so records are written with their fields
/// in declaration order.
using Json = nlohmann::ordered_json;

/// The tolerant field readers and writers behind VELMORA_JSON_RECORD: a value of the wrong kind, or one the
/// field's type cannot hold, reads as the zero value of that type.
namespace JsonFields {

/// A float as the JSON number of its shortest decimal text, so 0.7f is written "0.7" and still reads back exactly.
Json FloatValue(float value);

/// True when `value` rounds to a finite float (the shortest text of the largest float is slightly above it).
constexpr bool FitsFloat(double value) {
    constexpr double overflow = 0x1.ffffffp+127; // halfway between the largest float and 2^128
    return value > -overflow && value < overflow;
}

template <class T> struct IsVector : std::false_type {};
template <class T, class Allocator> struct IsVector<std::vector<T, Allocator>> : std::true_type {};

template <class T> Json Write(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return FloatValue(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (IsVector<T>::value) {
        Json array = Json::array();
        for (const auto& item : value) {
            array.push_back(Write<typename T::value_type>(item));
        }
        return array;
    } else {
        return Json(value);
    }
}

template <std::integral T> T ReadInteger(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        return std::in_range<T>(number) ? static_cast<T>(number) : T{};
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        return std::in_range<T>(number) ? static_cast<T>(number) : T{};
    }
    return T{};
}

template <std::floating_point T> T ReadFloating(const Json& value) {
    if (!value.is_number()) {
        return T{};
    }
    const auto number = value.get<double>();
    if constexpr (std::is_same_v<T, float>) {
        return FitsFloat(number) ? static_cast<float>(number) : 0.0f;
    } else {
        return static_cast<T>(number);
    }
}

template <class T> void Read(const Json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        out = value.is_boolean() && value.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out = ReadFloating<T>(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        out = value.is_string() ? value.get<std::string>() : std::string();
    } else if constexpr (IsVector<T>::value) {
        out.clear();
        if (value.is_array()) {
            out.reserve(value.size());
            for (const Json& item : value) {
                typename T::value_type element{};
                Read(item, element);
                out.push_back(std::move(element));
            }
        }
    } else {
        // Records read every field themselves (null reads as all zero); other library types fall back to zero.
        try {
            value.get_to(out);
        } catch (const Json::exception&) {
            out = T{};
        }
    }
}

/// Reads member `name` of `object` into `out`; a missing member reads like null, as the zero value.
template <class T> void ReadMember(const Json& object, const char* name, T& out) {
    static const Json missing;
    if (object.is_object()) {
        if (const auto found = object.find(name); found != object.end()) {
            Read(*found, out);
            return;
        }
    }
    Read(missing, out);
}

/// Compact text of `document`; invalid UTF-8 in strings is written as U+FFFD rather than failing.
std::string Dump(const Json& document);

/// The deepest nesting of arrays and objects a document may have, the root counting as one. Copying, comparing and
/// writing a document recurse once per level (and an object's members are copied whenever it grows), so a hostile
/// file nested a hundred thousand levels deep would overflow the stack; the game's own documents stay below 10.
inline constexpr int MaxDepth = 64;

/// Parses `text`; an empty optional (and a warning) when it is not well-formed JSON, nests deeper than `MaxDepth`
/// or its root is not an object. The depth is enforced while parsing, so no deeper value is ever built. Every
/// document read from outside the program goes through here.
std::optional<Json> ParseObject(std::string_view text);

} // namespace JsonFields

/// Records to and from JSON text, in the manner of a game engine's JSON utility.
namespace JsonUtility {

/// Compact JSON text of a record declared with VELMORA_JSON_RECORD, fields in declaration order.
template <class T> std::string ToJson(const T& record) {
    return JsonFields::Dump(JsonFields::Write(record));
}

/// The record read from `text`: missing fields read as zero, unknown names are ignored, wrong-typed fields read as
/// zero. Empty optional (and a warning) when the text is malformed or its root is not an object. Never throws.
template <class T> std::optional<T> FromJson(std::string_view text) {
    const std::optional<Json> document = JsonFields::ParseObject(text);
    if (!document) {
        return std::nullopt;
    }
    T record{};
    JsonFields::Read(*document, record);
    return record;
}

} // namespace JsonUtility
} // namespace engine

// One statement per field; NLOHMANN_JSON_PASTE (the library's own field-list expander) repeats it for each.
#define VELMORA_JSON_WRITE_FIELD(field) velmoraJson[#field] = ::engine::JsonFields::Write(velmoraRecord.field);
#define VELMORA_JSON_READ_FIELD(field) ::engine::JsonFields::ReadMember(velmoraJson, #field, velmoraRecord.field);

/// Gives the plain struct `Type` JSON reading and writing of the listed fields, in that order (up to 63 fields).
/// Use it beside the struct, in the struct's namespace. Reading sets every listed field: a field missing from the
/// text, or of the wrong kind, reads as the zero value of its type; unknown names are ignored.
#define VELMORA_JSON_RECORD(Type, ...)                                                                                 \
    [[maybe_unused]] inline void to_json(::engine::Json& velmoraJson, const Type& velmoraRecord) {                     \
        velmoraJson = ::engine::Json::object();                                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VELMORA_JSON_WRITE_FIELD, __VA_ARGS__))                               \
    }                                                                                                                  \
    [[maybe_unused]] inline void from_json(const ::engine::Json& velmoraJson, Type& velmoraRecord) {                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VELMORA_JSON_READ_FIELD, __VA_ARGS__))                                \
    }
