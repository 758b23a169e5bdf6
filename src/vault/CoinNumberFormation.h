#pragma once

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Transform;
} // namespace engine

namespace velmora {

/// A number such as "20.000" laid on the floor in stacks of coins: each digit a field of stacks along its strokes,
/// each full stop a small cluster. The regular style is a slightly jittered hexagonal grid of stacks of random
/// height; the organic style leans the stacks, swells their heights along the strokes with noise and scatters a few
/// loose coins beside each digit. The coins are plain mesh objects under one child, "Generated coin number", built
/// once when the component wakes (unless such a child exists) and again on `Rebuild`.
///
/// Digits are stroke polylines in a glyph box 6 units wide and 10.8 high (y up); glyph y maps to local z as y − 5.4
/// and glyph units become metres by × diameter (regular) or × diameter × `OrganicGlyphScale` (organic).
class CoinNumberFormation : public engine::Component {
public:
    /// Glyph units per coin diameter of the organic style.
    static constexpr float OrganicGlyphScale = 1.6f;
    /// Name of the built sculpture's child object.
    static constexpr std::string_view GeneratedName = "Generated coin number";

    /// One coin stack.
    struct Column {
        /// Local x and local z of the stack's foot, metres.
        engine::Vector2 position{0.0f};
        /// Coins.
        int height = 1;
        /// The character the stack belongs to; '\0' in the regular layout.
        char glyph = '\0';
        /// The glyph's origin in glyph units; 0 in the regular layout.
        float offset = 0.0f;
        /// A scattered single coin.
        bool loose = false;
    };

    /// Builds the sculpture anew from the fields. Throws std::invalid_argument for a text `ValidateNumber` refuses,
    /// std::logic_error without mesh or material, for a diameter below 0.02 or not finite, for a coin mesh without
    /// thickness, and for a full stop that a loose coin blocks; every error comes before the old sculpture is touched.
    void Rebuild();
    /// Validates `value` (as `ValidateNumber`), stores it and rebuilds.
    void SetNumber(const std::string& value);
    /// Scene authoring: validates the text; std::invalid_argument "Assign the game coin mesh and material." without
    /// mesh or material, std::out_of_range naming "diameter" for a diameter (metres) not finite or below 0.02;
    /// otherwise stores everything, the stack limit clamped to 1..5. Does not rebuild.
    void Configure(std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material,
                   const std::string& value, float diameter, int stacks, int randomSeed, bool organic);

    /// Throws std::invalid_argument unless `value` is 1..16 characters of digits and full stops with a digit.
    static void ValidateNumber(std::string_view value);
    /// The stacks of the regular layout for the text, coin diameter (metres), seed and stack limit (clamped to 1..5).
    /// Throws as `ValidateNumber`, and std::out_of_range naming "diameter" below 0.02 or not finite.
    static std::vector<Column> MakeColumns(std::string_view value, float diameter, int randomSeed, int stacks);
    /// The stacks of the organic layout, loose coins included; throws as `MakeColumns`, and std::logic_error
    /// "A loose coin blocked the full stop." when a full stop's foot is taken.
    static std::vector<Column> MakeOrganicColumns(std::string_view value, float diameter, int randomSeed, int stacks);

    /// Distance in glyph units from `point` to the nearest point of the character's stroke polyline.
    static float GlyphDistance(char glyph, const engine::Vector2& point);
    /// The point lies on the character's stroke (within 1.05 glyph units).
    static bool InGlyph(char glyph, const engine::Vector2& point);
    /// The organic style's stroke field: within `radius` of the stroke, never inside the hole of the 0.
    static bool OrganicMask(char glyph, const engine::Vector2& point, float radius);

    const std::string& Number() const { return _number; }
    /// Metres.
    float CoinDiameter() const { return _coinDiameter; }
    /// The built sculpture, or null.
    engine::Transform* Generated() const;
    bool OrganicPile() const { return _organicPile; }
    /// Coin objects under the built sculpture; 0 when none.
    int CoinCount() const;

    void Awake() override;

private:
    using Polyline = std::vector<engine::Vector2>;
    /// Per stack, one offset (metres, from the stack's foot) per coin.
    using Offsets = std::vector<std::vector<engine::Vector2>>;

    /// The character's stroke polyline in glyph units, built once per character.
    static const Polyline& Path(char glyph);
    static Offsets OrganicOffsets(const std::vector<Column>& columns, float diameter, int randomSeed);
    void Build();

    std::string _number = "20.000";
    std::shared_ptr<engine::Mesh> _coinMesh;
    std::shared_ptr<engine::Material> _coinMaterial;
    float _coinDiameter = 0.28f;
    int _maximumStack = 3;
    int _seed = 20000;
    bool _organicPile = false;
    engine::Weak<engine::GameObject> _generated;
};

} // namespace velmora
