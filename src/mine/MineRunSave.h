#pragma once

#include "run/GameSaveData.h"
#include "run/Vector3Json.h"

#include "engine/io/Json.h"
#include "engine/math/Vector.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// One cart's flag in the mine's run save.
struct MineCartSave {
    /// The cart's stable id.
    std::string id{};
    bool active = false;
};

/// The mine's run save record, written as compact JSON with these fields in this order. Reading is tolerant: a
/// missing or wrong-typed field reads as the zero value of its type.
struct MineRunSave {
    /// The `format` of every mine save.
    static constexpr std::string_view Format = "Carrowmere.Mine";
    /// The `version` every mine save is written with.
    static constexpr std::int32_t CurrentVersion = 1;

    std::string format{};
    std::string levelId{};
    std::int32_t version = 0;
    /// The run state; never eligible for the boards.
    GameSaveData progress{};
    /// The coin model's inventory text.
    std::string inventory{};
    /// The player's world position (m) and heading about the vertical axis (degrees).
    engine::Vector3 playerPosition{};
    float playerYaw = 0.0f;
    /// One entry per cart of the scene, in the scene's cart order.
    std::vector<MineCartSave> carts{};

    std::string ToJson() const { return engine::JsonUtility::ToJson(*this); }
    static std::optional<MineRunSave> FromJson(std::string_view text) {
        return engine::JsonUtility::FromJson<MineRunSave>(text);
    }
};

VELMORA_JSON_RECORD(MineCartSave, id, active)
VELMORA_JSON_RECORD(MineRunSave, format, levelId, version, progress, inventory, playerPosition, playerYaw, carts)

} // namespace velmora
