/*
 * Pins down which air-space layouts a pile accepts. A layout is three flat vectors, in which the
 * starts slice the bases and ceilings into columns, bottom space first. The rejection cases each
 * feed one broken layout to the constructor and compare the exception's whole text. The other
 * tests cover spaces that touch and the SingleSurface factory, which gives each column one open
 * space.
 */
#include "coins/PileSupportGeometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Ceiling of a column's topmost air space, which has nothing above it; a finite value there is
// refused, as the ClosedTop case shows.
constexpr float Open = std::numeric_limits<float>::infinity();

// Column c owns the entries from starts[c] up to but not including starts[c + 1], so starts has
// one element more than there are columns: {0, 2} is a single column with two air spaces.
struct LayoutCase {
    const char* name;
    std::vector<int> starts;
    std::vector<float> bases;
    std::vector<float> ceilings;
    const char* message;
};
void PrintTo(const LayoutCase& layout, std::ostream* out) {
    *out << layout.name;
}

class PileSupportGeometryRejects : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PileSupportGeometryRejects, LayoutsThatBreakARule) {
    const LayoutCase& layout = GetParam();
    try {
        PileSupportGeometry geometry(layout.starts, layout.bases, layout.ceilings);
        FAIL() << "accepted " << layout.name;
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), layout.message);
    }
}

// ColumnWithoutAirSpace repeats a start: in {0, 1, 1, 2} column 1 runs from 1 to 1 and owns
// nothing. The lambda's result becomes part of each test's name, so the case names must be unique
// and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PileSupportGeometryRejects,
    ::testing::Values(
        LayoutCase{"TooFewStarts", {0}, {}, {}, "Invalid pile air spaces."},
        LayoutCase{"BasesAndCeilingsDiffer", {0, 1}, {0.0f}, {}, "Invalid pile air spaces."},
        LayoutCase{"FirstStartNotZero", {1, 2}, {0.0f, 0.0f}, {1.0f, Open}, "Invalid pile air spaces."},
        LayoutCase{"LastStartNotLayerCount", {0, 1}, {0.0f, 1.0f}, {1.0f, Open}, "Invalid pile air spaces."},
        LayoutCase{
            "ColumnWithoutAirSpace", {0, 1, 1, 2}, {0.0f, 0.0f}, {Open, Open}, "Every column needs an air space."},
        LayoutCase{"BaseBelowFloor", {0, 1}, {-0.5f}, {Open}, "Invalid pile layer."},
        LayoutCase{"OverlappingAirSpaces", {0, 2}, {0.0f, 0.5f}, {1.0f, Open}, "Invalid pile layer."},
        LayoutCase{"CeilingNotAboveBase", {0, 2}, {0.0f, 1.0f}, {0.0f, Open}, "Invalid pile layer."},
        LayoutCase{"NotANumberCeiling",
                   {0, 2},
                   {0.0f, 1.0f},
                   {std::numeric_limits<float>::quiet_NaN(), Open},
                   "Invalid pile layer."},
        LayoutCase{"ClosedTop", {0, 1}, {0.0f}, {2.0f}, "Final air space must be open."}),
    [](const auto& info) { return std::string(info.param.name); });

// The boundary case: base 1.0 equals the ceiling below it and passes, while base 0.5 under a
// ceiling of 1.0 is refused as an overlap.
TEST(PileSupportGeometry, AcceptsAirSpacesThatTouch) {
    const std::vector<int> starts{0, 2};
    const std::vector<float> bases{0.0f, 1.0f};
    const std::vector<float> ceilings{1.0f, Open};
    const PileSupportGeometry geometry(starts, bases, ceilings);
    EXPECT_EQ(geometry.Starts().size(), 2u);
    EXPECT_EQ(geometry.Bases()[1], 1.0f);
}

TEST(PileSupportGeometry, SingleSurfaceGivesEveryColumnOneOpenAirSpace) {
    const std::vector<float> supports{0.0f, 0.25f, 0.5f};
    const PileSupportGeometry geometry = PileSupportGeometry::SingleSurface(3, std::span<const float>(supports));
    EXPECT_EQ(std::vector<int>(geometry.Starts().begin(), geometry.Starts().end()), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(geometry.Bases()[2], 0.5f);
    EXPECT_EQ(geometry.Ceilings()[1], Open);
}

TEST(PileSupportGeometry, SingleSurfaceWithoutSupportsIsAFlatFloor) {
    const PileSupportGeometry geometry = PileSupportGeometry::SingleSurface(4);
    for (const float base : geometry.Bases()) {
        EXPECT_EQ(base, 0.0f);
    }
}

TEST(PileSupportGeometry, SingleSurfaceRejectsSupportsOfTheWrongLength) {
    const std::vector<float> supports{0.0f, 0.0f};
    try {
        PileSupportGeometry::SingleSurface(3, std::span<const float>(supports));
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()), "Invalid support grid.");
    }
}

} // namespace
} // namespace velmora
