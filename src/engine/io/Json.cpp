#include "engine/io/Json.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        Log::Warning("The JSON text is malformed.");
        return std::nullopt;
    }
    if (!document.is_object()) {
        Log::Warning("The JSON text is not an object.");
        return std::nullopt;
    }
    return document;
}

} // namespace engine::JsonFields
