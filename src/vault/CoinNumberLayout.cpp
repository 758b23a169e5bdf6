/*
 * Turns a number string into stacks of coins that spell it, in a regular or an organic style, and
 * works out how the coins of organic stacks lean. Both layout methods check their input, then walk
 * the characters with a cursor in glyph units and append columns scaled by the coin diameter. One
 * seeded generator runs through the whole walk, so the order and number of draws decide what later
 * places receive. OrganicOffsets runs on finished organic columns and relies on their spacing,
 * height and stored cursor.
 */
#include "vault/CoinNumberFormation.h"

#include "engine/math/Mathf.h"
#include "engine/math/SeededRandom.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace velmora {

namespace {

constexpr float DigitAdvance = 7.6f;
constexpr float StopAdvance = 2.8f;
// Gap after the last digit, taken off the line's width so that the visible glyphs are centred and
// not their advances.
constexpr float LineTrim = 1.2f;
constexpr float GlyphMiddle = 5.4f;
constexpr float RegularPitch = 1.07f;
constexpr float OrganicPitch = 1.06f;
constexpr float MinimumDiameter = 0.02f;
/// The three coins of an organic full stop, coin diameters from its centre.
constexpr std::array<engine::Vector2, 3> StopPlaces{{{-0.52f, -0.3f}, {0.52f, -0.3f}, {0.0f, 0.6f}}};

// Five is also the most OrganicOffsets can serve: one coin at the foot plus four levels above it.
int StackLimit(int stacks) {
    return std::clamp(stacks, 1, 5);
}

/// The first character's origin, glyph units: the line is centred on the component.
float LineStart(std::string_view value) {
    // For "12.5" the width is 3 * 7.6 + 2.8 - 1.2 = 24.4, so the line starts at -12.2.
    float width = -LineTrim;
    for (const char c : value) {
        width += c == '.' ? StopAdvance : DigitAdvance;
    }
    return -width * 0.5f;
}

// Runs before any layout work. The lower bound keeps the diameter above zero, which DiskGrid needs
// because it divides by a spacing derived from it.
void ValidateLayout(std::string_view value, float diameter) {
    CoinNumberFormation::ValidateNumber(value);
    if (!std::isfinite(diameter) || diameter < MinimumDiameter) {
        throw std::out_of_range("diameter");
    }
}

bool IsOdd(int row) {
    // Rows start at -1, and -1 % 2 is -1 in C++, so a comparison with 1 would miss that odd row.
    return row % 2 != 0;
}

/// Stack feet of the organic style by cell, so each clearance test looks at nine cells only.
class DiskGrid {
public:
    explicit DiskGrid(float spacing) : _spacing(spacing) {}

    void Add(const engine::Vector2& point) { _cells[Key(CellOf(point.x), CellOf(point.y))].push_back(point); }

    /// False when a stored point lies closer than the spacing.
    bool Clear(const engine::Vector2& point) const {
        // A cell is as wide as the spacing, so a point closer than the spacing can only lie in the
        // same cell or one of its eight neighbours. Larger spacings than the grid's own would need
        // a wider search.
        const long long cx = CellOf(point.x);
        const long long cy = CellOf(point.y);
        for (long long x = cx - 1; x <= cx + 1; ++x) {
            for (long long y = cy - 1; y <= cy + 1; ++y) {
                const auto found = _cells.find(Key(x, y));
                if (found == _cells.end()) {
                    continue;
                }
                for (const engine::Vector2& stored : found->second) {
                    const engine::Vector2 apart = stored - point;
                    // Squared lengths avoid a root. A point at exactly the spacing still counts as
                    // clear.
                    if (glm::dot(apart, apart) < _spacing * _spacing) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

private:
    // Rounds down on both sides of zero; a plain cast would fold the cells on either side of zero
    // into one double-width cell.
    long long CellOf(float value) const { return static_cast<long long>(std::floor(value / _spacing)); }
    // Two cells that shared a key would only share a list: Clear measures real distances, so the
    // result stays right and merely costs more tests.
    static long long Key(long long x, long long y) { return x * 1000003LL + y; }

    float _spacing;
    std::unordered_map<long long, std::vector<engine::Vector2>> _cells;
};

/// The organic style's height of a stroke stack: taller near the stroke's middle, swelling with noise.
int OrganicHeight(char glyph, const engine::Vector2& q, float cursor, int randomSeed, int heightScale) {
    const float t = std::clamp(CoinNumberFormation::GlyphDistance(glyph, q) / 1.4f, 0.0f, 1.0f);
    const float n =
        engine::Mathf::PerlinNoise(0.23f * (cursor + q.x) + static_cast<float>(randomSeed % 71), 0.3f * q.y + 17.0f);
    // With a height scale of 4 and noise 0.5, the middle of a stroke gives 0.9 * 1.0 * 4 = 3.6,
    // rounded to 4, hence 5 coins; at distance 1.4 or more it gives 0.9 * 0.6 * 4 = 2.16, hence 3
    // coins.
    const float value = (0.7f + 0.4f * n) * (0.6f + 0.4f * (1.0f - t)) * static_cast<float>(heightScale);
    const int k = static_cast<int>(std::nearbyint(value));
    // The extra coin makes every stack at least one high, and the cap at heightScale keeps it
    // within the stack limit, even when noise pushes the value out of its usual range.
    return k < 0 ? 1 : std::min(k, heightScale) + 1;
}

void AddStrokeStacks(std::vector<CoinNumberFormation::Column>& columns, DiskGrid& grid, engine::SeededRandom& random,
                     char glyph, float cursor, float s, int randomSeed, int heightScale) {
    const float rowPhase = static_cast<float>(randomSeed % 31);
    for (int i = -1; i <= 20; ++i) {
        const float yr = static_cast<float>(i) * OrganicPitch * 0.8660254f;
        const float rowWobble = 0.07f * std::sin(0.4f * yr + rowPhase);
        for (int j = -1; j <= 11; ++j) {
            // Half a pitch of shift on odd rows, with rows 0.866 pitches apart, puts each place at
            // equal distance from its six neighbours.
            const float xj = static_cast<float>(j) * OrganicPitch + (IsOdd(i) ? 0.53f : 0.0f);
            const float placeWobble = 0.07f * std::sin(0.4f * (1.6f * cursor + xj) + 7.0f);
            // Both draws come for every place, so the places after a rejected one keep their numbers.
            const float u = random.Value();
            const float v = random.Value();
            const engine::Vector2 q{(xj + rowWobble + (u - 0.5f) * 0.008f) / CoinNumberFormation::OrganicGlyphScale,
                                    (yr + placeWobble + (v - 0.5f) * 0.008f) / CoinNumberFormation::OrganicGlyphScale};
            if (!CoinNumberFormation::OrganicMask(glyph, q, 1.12f)) {
                continue;
            }
            // OrganicOffsets inverts this mapping to get back to glyph units, so the two must
            // change together.
            const engine::Vector2 foot = s * engine::Vector2{cursor + q.x, q.y - GlyphMiddle};
            if (!grid.Clear(foot)) {
                continue;
            }
            columns.push_back({foot, OrganicHeight(glyph, q, cursor, randomSeed, heightScale), glyph, cursor, false});
            grid.Add(foot);
        }
    }
}

// An ellipse around the middle of the zero; loose coins are kept out of it so that the hole stays
// open.
bool InsideZeroOutline(const engine::Vector2& q) {
    const float x = (q.x - 3.0f) / 2.05f;
    const float y = (q.y - GlyphMiddle) / 4.3f;
    return x * x + y * y < 1.0f;
}

// Scatters up to three single coins in a narrow band just outside the strokes by drawing random
// places and rejecting unsuitable ones. After 300 attempts it settles for fewer. The number of
// draws varies with the rejections, so a change to these tests also shifts the numbers of the
// digits that follow.
void AddLooseCoins(std::vector<CoinNumberFormation::Column>& columns, DiskGrid& grid, engine::SeededRandom& random,
                   char glyph, float cursor, float s) {
    int placed = 0;
    for (int attempt = 0; attempt < 300 && placed < 3; ++attempt) {
        const float u = std::clamp(random.Value(), 0.0f, 1.0f);
        const float v = std::clamp(random.Value(), 0.0f, 1.0f);
        const engine::Vector2 q{u * 8.1f - 1.1f, v * 13.2f - 1.2f};
        const float distance = CoinNumberFormation::GlyphDistance(glyph, q);
        // The limit of 6.1 leaves 1.5 units before the next digit's origin at 7.6.
        if (distance < 1.22f || distance > 1.5f || q.x > 6.1f || (glyph == '0' && InsideZeroOutline(q))) {
            continue;
        }
        const engine::Vector2 foot = s * engine::Vector2{cursor + q.x, q.y - GlyphMiddle};
        if (!grid.Clear(foot)) {
            continue;
        }
        columns.push_back({foot, 1, glyph, cursor, true});
        grid.Add(foot);
        ++placed;
    }
}

} // namespace

// The regular style: one glyph unit is one coin diameter, and a straight triangular lattice is
// kept wherever it falls inside the glyph. Unlike the organic style, it draws numbers only for
// accepted places, so a changed glyph shape alters the jitter and heights after it.
std::vector<CoinNumberFormation::Column> CoinNumberFormation::MakeColumns(std::string_view value, float diameter,
                                                                          int randomSeed, int stacks) {
    ValidateLayout(value, diameter);
    engine::SeededRandom random(randomSeed);
    const int limit = StackLimit(stacks);
    std::vector<Column> columns;
    float cursor = LineStart(value);
    for (const char c : value) {
        if (c == '.') {
            // The upper bound of Range is exclusive, so heights run from 1 to limit.
            const int height = random.Range(0, limit) + 1;
            // The stop sits 0.65 units above the glyph's base line: 0.65 - 5.4 = -4.75 from the
            // middle.
            columns.push_back({diameter * engine::Vector2{cursor + 0.65f, -4.75f}, height});
            cursor += StopAdvance;
            continue;
        }
        for (int r = -1; r <= 12; ++r) {
            const float y = static_cast<float>(r) * RegularPitch * 0.866025f;
            const float shift = IsOdd(r) ? RegularPitch * 0.5f : 0.0f;
            for (int place = -1; place <= 7; ++place) {
                const float x = static_cast<float>(place) * RegularPitch + shift;
                if (!InGlyph(c, {x, y})) {
                    continue;
                }
                const float u = random.Value();
                const float v = random.Value();
                const int height = random.Range(0, limit) + 1;
                columns.push_back(
                    {diameter * engine::Vector2{cursor + x + (u - 0.5f) * 0.02f, y - GlyphMiddle + (v - 0.5f) * 0.02f},
                     height});
            }
        }
        cursor += DigitAdvance;
    }
    return columns;
}

std::vector<CoinNumberFormation::Column> CoinNumberFormation::MakeOrganicColumns(std::string_view value, float diameter,
                                                                                 int randomSeed, int stacks) {
    ValidateLayout(value, diameter);
    engine::SeededRandom random(randomSeed);
    const int limit = StackLimit(stacks);
    // One grid serves the whole line, so coins of neighbouring characters keep their distance too.
    // The spacing is slightly over a diameter.
    DiskGrid grid(1.025f * diameter);
    const float s = diameter * OrganicGlyphScale;
    const int dotHeight = std::min(limit, 3);
    const int heightScale = limit - 1;
    std::vector<Column> columns;
    float cursor = LineStart(value);
    for (const char c : value) {
        if (c == '.') {
            for (const engine::Vector2& place : StopPlaces) {
                // The stop's centre scales with the glyph but its three coins are placed in plain
                // diameters, so they stay about 1.04 diameters apart at any glyph scale, just
                // above the grid's 1.025.
                const engine::Vector2 foot{s * (cursor + 0.65f) + place.x * diameter, place.y * diameter - 4.75f * s};
                if (!grid.Clear(foot)) {
                    throw std::logic_error("A loose coin blocked the full stop.");
                }
                columns.push_back({foot, dotHeight, '.', cursor, false});
                grid.Add(foot);
            }
            cursor += StopAdvance;
            continue;
        }
        AddStrokeStacks(columns, grid, random, c, cursor, s, randomSeed, heightScale);
        AddLooseCoins(columns, grid, random, c, cursor, s);
        cursor += DigitAdvance;
    }
    return columns;
}

// Returns for each column the sideways shift of every coin, measured from the column's foot and
// not from the coin below. Each level moves as a whole by one drift, and single coins then vary a
// little around it.
CoinNumberFormation::Offsets CoinNumberFormation::OrganicOffsets(const std::vector<Column>& columns, float diameter,
                                                                 int randomSeed) {
    engine::SeededRandom random(randomSeed ^ 0x1F37);
    const float s = diameter * OrganicGlyphScale;
    // The factor applies to the square, so the centres of two coins must be about 1.001 diameters
    // apart.
    const float separationSquared = 1.002f * diameter * diameter;
    const float largestLean = 0.45f * diameter;
    const float baseAngle = static_cast<float>(randomSeed % 360) + 30.0f;
    Offsets offsets(columns.size(), std::vector<engine::Vector2>{engine::Vector2{0.0f}});
    std::vector<engine::Vector2> feet(columns.size());
    std::vector<std::size_t> taking;
    for (int level = 1; level <= 4; ++level) {
        // The drift turns by 120 degrees a level: for seed 0 it points to 30, 150, 270 and again
        // 30 degrees, so a stack winds around its foot instead of leaning further out.
        const float theta = (baseAngle + 120.0f * static_cast<float>(level - 1)) * std::numbers::pi_v<float> / 180.0f;
        const engine::Vector2 drift = 0.22f * diameter * engine::Vector2{std::cos(theta), std::sin(theta)};
        taking.clear();
        for (std::size_t i = 0; i < columns.size(); ++i) {
            // All coins start at the plain drift position, which keeps the spacing of the feet.
            // Each candidate is tested against these positions, including those of coins not yet
            // settled, so a coin that finds no candidate can keep its drift without touching
            // another.
            feet[i] = columns[i].position + drift;
            if (columns[i].height > level && offsets[i].size() == static_cast<std::size_t>(level)) {
                taking.push_back(i);
            }
        }
        // Shuffles the order in which coins settle. The condition also handles empty and single
        // lists without wrapping the unsigned counter.
        for (std::size_t k = taking.size(); k-- > 1;) {
            std::swap(taking[k], taking[static_cast<std::size_t>(random.Range(0, static_cast<int>(k) + 1))]);
        }
        for (const std::size_t i : taking) {
            const Column& column = columns[i];
            const engine::Vector2 below = offsets[i][static_cast<std::size_t>(level - 1)];
            engine::Vector2 chosen = drift;
            for (int attempt = 0; attempt < 16; ++attempt) {
                const float angle = 2.0f * std::numbers::pi_v<float> * random.Value();
                const float radius = diameter * random.Value() * 0.06f;
                const engine::Vector2 candidate = drift + radius * engine::Vector2{std::cos(angle), std::sin(angle)};
                // Successive drifts differ by about 0.38 diameters and each coin varies by up to
                // 0.06, so a pair could reach 0.5 and needs this test. The fallback is at most
                // about 0.44 from the coin below, within the limit.
                if (glm::length(candidate - below) > largestLean) {
                    continue;
                }
                const engine::Vector2 world = column.position + candidate;
                // The mask is wider here than for the feet (1.35 against 1.12), since upper coins
                // may overhang the stroke a little. Full stops have no mask test.
                if (column.glyph != '.' &&
                    !OrganicMask(column.glyph, {world.x / s - column.offset, world.y / s + 5.4f}, 1.35f)) {
                    continue;
                }
                const bool crowded = std::any_of(taking.begin(), taking.end(), [&](std::size_t other) {
                    const engine::Vector2 apart = feet[other] - world;
                    return other != i && glm::dot(apart, apart) < separationSquared;
                });
                if (crowded) {
                    continue;
                }
                chosen = candidate;
                feet[i] = world;
                break;
            }
            offsets[i].push_back(chosen);
        }
    }
    return offsets;
}

} // namespace velmora
