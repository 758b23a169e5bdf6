#pragma once

#include "engine/io/Json.h"
#include "engine/math/Vector.h"

// Saved world positions are objects with "x", "y" and "z" (single precision), read as tolerantly as any record
// field: a missing or wrong-typed component reads as 0.
template <> struct nlohmann::adl_serializer<engine::Vector3> {
    static void to_json(engine::Json& json, const engine::Vector3& value) {
        json = engine::Json::object();
        json["x"] = engine::JsonFields::FloatValue(value.x);
        json["y"] = engine::JsonFields::FloatValue(value.y);
        json["z"] = engine::JsonFields::FloatValue(value.z);
    }

    static void from_json(const engine::Json& json, engine::Vector3& value) {
        engine::JsonFields::ReadMember(json, "x", value.x);
        engine::JsonFields::ReadMember(json, "y", value.y);
        engine::JsonFields::ReadMember(json, "z", value.z);
    }
};
