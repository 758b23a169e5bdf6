#include "input/touch/MobileControlLayout.h"

#include "engine/io/Json.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace velmora {

namespace {

/// Gap kept between a control and the safe area's edge, canvas units.
constexpr float EdgeMargin = 8.0f;
/// Units by which the first rectangle grows before two controls count as overlapping.
constexpr float OverlapMargin = 4.0f;
/// How far the old tool dock's centre sat above the bag dock's, canvas units at scale 1.
constexpr float ToolDockDrop = -61.041096f;

/// The number under `name`: a missing member reads as 0 (as every stored record does), anything that is not a
/// number a float can hold reads as NaN so that the entry is dropped.
float Number(const engine::Json& entry, const char* name) {
    const auto found = entry.find(name);
    if (found == entry.end()) {
        return 0.0f;
    }
    if (!found->is_number()) {
        return NAN;
    }
    const double value = found->get<double>();
    return std::isfinite(value) && engine::JsonFields::FitsFloat(value) ? static_cast<float>(value) : NAN;
}

} // namespace

MobileLayoutProfile MobileControlLayout::Parse(std::string_view text, bool legacy) {
    MobileLayoutProfile result;
    if (text.empty()) {
        return result;
    }
    const std::optional<engine::Json> document = engine::JsonFields::ParseObject(text);
    if (!document) {
        return result;
    }
    const auto version = document->find("version");
    const int wanted = legacy ? 1 : 2;
    if (version == document->end() || !version->is_number_integer() || version->get<std::int64_t>() != wanted) {
        return result;
    }
    const auto entries = document->find("entries");
    if (entries == document->end() || !entries->is_array()) {
        return result;
    }
    std::set<std::string, std::less<>> seen;
    for (const engine::Json& entry : *entries) {
        if (result.entries.size() >= MaxEntries) {
            break;
        }
        if (!entry.is_object()) {
            continue;
        }
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string() || id->get_ref<const std::string&>().empty()) {
            continue;
        }
        if (!seen.insert(id->get<std::string>()).second) {
            continue;
        }
        const float x = Number(entry, "x");
        const float y = Number(entry, "y");
        const float scale = Number(entry, "scale");
        if (!Finite(x) || !Finite(y) || !Finite(scale)) {
            continue;
        }
        result.entries.push_back(MobileLayoutEntry{id->get<std::string>(), std::clamp(x, 0.0f, 1.0f),
                                                   std::clamp(y, 0.0f, 1.0f), std::clamp(scale, MinScale, MaxScale)});
    }
    return result;
}

MobileLayoutProfile MobileControlLayout::MigrateLegacy(std::string_view text, engine::Vector2 area) {
    MobileLayoutProfile result;
    for (MobileLayoutEntry& entry : Parse(text, true).entries) {
        if (entry.id == "ToolPicker" || entry.id == "PreviousTool" || entry.id == "NextTool") {
            continue;
        }
        if (entry.id == "ToolDock") {
            entry.id = "BagDock";
            entry.y = std::clamp(entry.y + entry.scale * ToolDockDrop / std::max(area.y, 1.0f), 0.0f, 1.0f);
        }
        result.entries.push_back(std::move(entry));
    }
    return result;
}

std::string MobileControlLayout::ToJson(const MobileLayoutProfile& profile) {
    engine::Json entries = engine::Json::array();
    for (const MobileLayoutEntry& entry : profile.entries) {
        engine::Json element = engine::Json::object();
        element["id"] = entry.id;
        element["x"] = engine::JsonFields::FloatValue(entry.x);
        element["y"] = engine::JsonFields::FloatValue(entry.y);
        element["scale"] = engine::JsonFields::FloatValue(entry.scale);
        entries.push_back(std::move(element));
    }
    engine::Json document = engine::Json::object();
    document["version"] = profile.version;
    document["entries"] = std::move(entries);
    return engine::JsonFields::Dump(document);
}

MobileLayoutProfile MobileControlLayout::Copy(const MobileLayoutProfile& profile) {
    return Parse(ToJson(profile), false);
}

MobileLayoutEntry* MobileControlLayout::Find(MobileLayoutProfile& profile, std::string_view id) {
    const auto found = std::ranges::find(profile.entries, id, &MobileLayoutEntry::id);
    return found == profile.entries.end() ? nullptr : &*found;
}

const MobileLayoutEntry* MobileControlLayout::Find(const MobileLayoutProfile& profile, std::string_view id) {
    const auto found = std::ranges::find(profile.entries, id, &MobileLayoutEntry::id);
    return found == profile.entries.end() ? nullptr : &*found;
}

engine::Vector2 MobileControlLayout::ClampCentre(engine::Vector2 position, engine::Vector2 size, engine::Vector2 area) {
    engine::Vector2 result = position;
    for (int axis = 0; axis < 2; ++axis) {
        const float half = std::min(size[axis] / 2.0f + EdgeMargin, area[axis] / 2.0f);
        result[axis] = std::clamp(position[axis], half, area[axis] - half);
    }
    return result;
}

engine::Rect MobileControlLayout::Bounds(engine::Vector2 centre, engine::Vector2 size) {
    return engine::Rect{centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y};
}

bool MobileControlLayout::Overlap(const engine::Rect& a, const engine::Rect& b) {
    const engine::Rect grown{a.x - OverlapMargin, a.y - OverlapMargin, a.width + 2.0f * OverlapMargin,
                             a.height + 2.0f * OverlapMargin};
    return b.XMax() > grown.XMin() && b.XMin() < grown.XMax() && b.YMax() > grown.YMin() && b.YMin() < grown.YMax();
}

bool MobileControlLayout::Finite(float value) {
    return std::isfinite(value);
}

} // namespace velmora
