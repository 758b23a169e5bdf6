#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmora {

/// One moved or resized touch control: its centre as fractions (0..1) of the safe area's width and height from its
/// bottom-left corner, and its scale (0.8..1.35).
struct MobileLayoutEntry {
    std::string id;
    float x = 0.0f;
    float y = 0.0f;
    float scale = 1.0f;
};

/// The player's touch layout: only controls that were moved or resized have entries; the others sit at their
/// default placement.
struct MobileLayoutProfile {
    int version = 2;
    std::vector<MobileLayoutEntry> entries;
};

/// Reading, writing and migrating the stored touch layout, and the geometry rules the placement and the layout
/// editor share. Lengths are canvas units (1600 × 900 reference, matched on height).
class MobileControlLayout {
public:
    MobileControlLayout() = delete;

    static constexpr std::string_view PreferenceKey = "mobile.controlLayout.v2";
    static constexpr std::string_view LegacyPreferenceKey = "mobile.controlLayout.v1";
    static constexpr engine::Vector2 DefaultMovePosition{222.08333f, 233.75f};
    static constexpr float DefaultMoveScale = 1.3f;
    static constexpr float DefaultBagCenterY = 50.958904f;
    static constexpr float MinScale = 0.8f;
    static constexpr float MaxScale = 1.35f;
    /// Entries kept at most; later ones are dropped.
    static constexpr std::size_t MaxEntries = 32;

    /// The profile stored in `text` (version 1 expected when `legacy`, else 2), always returned as version 2. Text
    /// that is not JSON, has the wrong version or no entry list gives the empty profile; entries with a missing or
    /// repeated id or a non-finite number are dropped, numbers are clamped into range, at most 32 entries remain.
    static MobileLayoutProfile Parse(std::string_view text, bool legacy);
    /// The older layout in `text` as a current profile for a safe area of `area` units: the removed tool buttons
    /// are dropped and the old tool dock becomes the bag dock, lowered to keep its bottom edge.
    static MobileLayoutProfile MigrateLegacy(std::string_view text, engine::Vector2 area);
    /// Compact JSON of `profile`, members in stored order, floats in their shortest exact form.
    static std::string ToJson(const MobileLayoutProfile& profile);
    /// A deep copy under the same limits as `Parse`.
    static MobileLayoutProfile Copy(const MobileLayoutProfile& profile);
    /// The first entry with exactly this id, or null.
    static MobileLayoutEntry* Find(MobileLayoutProfile& profile, std::string_view id);
    static const MobileLayoutEntry* Find(const MobileLayoutProfile& profile, std::string_view id);
    /// `position` kept so that a control of `size` stays 8 units inside an `area` (centred when it cannot).
    static engine::Vector2 ClampCentre(engine::Vector2 position, engine::Vector2 size, engine::Vector2 area);
    /// The rectangle of `size` centred on `centre`.
    static engine::Rect Bounds(engine::Vector2 centre, engine::Vector2 size);
    /// True when `b` reaches strictly into `a` grown by 4 units on every side.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b);
    /// Neither an infinity nor NaN.
    static bool Finite(float value);
};

} // namespace velmora
