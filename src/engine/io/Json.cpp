#include "engine/io/Json.h"

#include "engine/core/Log.h"
#include "engine/io/JsonDocumentBuilder.h"
#include "engine/io/JsonTextReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine::JsonFields {

Json FloatValue(float value) {
    if (!std::isfinite(value)) {
        return Json(static_cast<double>(value));
    }
    char text[32];
    const std::to_chars_result result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    // The shortest text of the float, read as a double, gives the same float back; the check keeps that promise
    // even for a value whose double reading would round differently.
    const double shortest = std::strtod(text, nullptr);
    return Json(static_cast<float>(shortest) == value ? shortest : static_cast<double>(value));
}

std::string Dump(const Json& document) {
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<Json> ParseObject(std::string_view text) {
    JsonDocumentBuilder builder;
    const bool parsed = JsonTextReader::Read(text, builder);
    if (builder.TooDeep()) {
        Log::Warning("The JSON text nests deeper than " + std::to_string(MaxDepth) + " levels.");
        return std::nullopt;
    }
    if (!parsed) {
        Log::Warning("The JSON text is malformed.");
        return std::nullopt;
    }
    Json document = builder.TakeDocument();
    if (!document.is_object()) {
        Log::Warning("The JSON text is not an object.");
        return std::nullopt;
    }
    return document;
}

} // namespace engine::JsonFields
