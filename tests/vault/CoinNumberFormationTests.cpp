// The coin-number sculpture: the line layout of the default "20.000", the text and size errors, the stack limit,
// repeatable builds and their hierarchy, a coin mesh laid flat, and every valid text building for any seed.
#include "vault/CoinNumberFormation.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using Column = CoinNumberFormation::Column;

constexpr float Diameter = 0.28f;

/// A box mesh of the given full size around the origin.
std::shared_ptr<engine::Mesh> BoxMesh(const engine::Vector3& size) {
    auto mesh = std::make_shared<engine::Mesh>("Test coin");
    const engine::Vector3 h = size * 0.5f;
    mesh->SetVertices({{-h.x, -h.y, -h.z},
                       {h.x, -h.y, -h.z},
                       {h.x, h.y, -h.z},
                       {-h.x, h.y, -h.z},
                       {-h.x, -h.y, h.z},
                       {h.x, -h.y, h.z},
                       {h.x, h.y, h.z},
                       {-h.x, h.y, h.z}});
    const std::vector<std::uint32_t> triangles{0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                               3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    mesh->SetTriangles(triangles);
    return mesh;
}

std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

class CoinNumberFormationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SceneManager::Reset(); }
    void TearDown() override { engine::SceneManager::Reset(); }

    /// A sculpture configured with a flat coin mesh (thin along y) and a lit material.
    CoinNumberFormation& MakeSculpture(const std::string& number, int seed, bool organic,
                                       std::shared_ptr<engine::Mesh> mesh = BoxMesh({1.0f, 0.1f, 1.0f})) {
        engine::GameObject& object = engine::GameObject::Create("Sculpture");
        auto& sculpture = object.AddComponent<CoinNumberFormation>();
        sculpture.Configure(std::move(mesh), material, number, Diameter, 3, seed, organic);
        return sculpture;
    }

    /// Every stack's name and its coins' local poses, in build order.
    static std::vector<std::string> Describe(const CoinNumberFormation& sculpture) {
        std::vector<std::string> lines;
        const engine::GameObject& generated = sculpture.Generated()->GetGameObject();
        lines.push_back(generated.Name());
        for (std::size_t i = 0; i < generated.ChildCount(); ++i) {
            const engine::GameObject& stack = generated.Child(i);
            const engine::Vector3 foot = stack.GetTransform().LocalPosition();
            lines.push_back(stack.Name() + " " + std::to_string(foot.x) + " " + std::to_string(foot.z));
            for (std::size_t k = 0; k < stack.ChildCount(); ++k) {
                const engine::Transform& coin = stack.Child(k).GetTransform();
                const engine::Vector3 p = coin.LocalPosition();
                const engine::Quaternion q = coin.LocalRotation();
                lines.push_back(stack.Child(k).Name() + " " + std::to_string(p.x) + " " + std::to_string(p.y) + " " +
                                std::to_string(p.z) + " " + std::to_string(q.w) + " " + std::to_string(q.y));
            }
        }
        return lines;
    }

    std::shared_ptr<engine::Material> material =
        std::make_shared<engine::Material>(engine::Shader::Find("Velmora/Lit"));
};

TEST_F(CoinNumberFormationTest, TheDefaultNumberIsFortyGlyphUnitsWideAndCentred) {
    // 7.6 per digit times five, 2.8 for the stop, less 1.2: 39.6, so the first glyph starts at -19.8.
    std::set<float> origins;
    for (const Column& column : CoinNumberFormation::MakeOrganicColumns("20.000", Diameter, 20000, 3)) {
        origins.insert(column.offset);
    }
    const std::vector<float> expected{-19.8f, -12.2f, -4.6f, -1.8f, 5.8f, 13.4f};
    ASSERT_EQ(origins.size(), expected.size());
    std::size_t i = 0;
    for (const float origin : origins) {
        EXPECT_NEAR(origin, expected[i++], 1e-4f);
    }
    // The regular full stop stands 0.65 units into its advance and 4.75 below the line's middle.
    const std::vector<Column> regular = CoinNumberFormation::MakeColumns("20.000", Diameter, 20000, 3);
    const auto stop = std::find_if(regular.begin(), regular.end(), [](const Column& column) {
        return std::abs(column.position.y + 4.75f * Diameter) < 1e-5f;
    });
    ASSERT_NE(stop, regular.end());
    EXPECT_NEAR(stop->position.x, (-4.6f + 0.65f) * Diameter, 1e-5f);
}

TEST_F(CoinNumberFormationTest, BadTextsAndSizesAreRefusedWithTheirMessages) {
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases{
        {"", "Use 1\u201316 characters: digits with optional full stops."},
        {"   ", "Use 1\u201316 characters: digits with optional full stops."},
        {"12345678901234567", "Use 1\u201316 characters: digits with optional full stops."},
        {"12a4", "Coin numbers support digits and full stops only."},
        {"1,000", "Coin numbers support digits and full stops only."},
        {"...", "The number must contain a digit."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageOf([&] { CoinNumberFormation::ValidateNumber(c.text); }), c.message) << c.text;
        EXPECT_THROW(CoinNumberFormation::MakeColumns(c.text, Diameter, 1, 3), std::invalid_argument) << c.text;
    }
    EXPECT_NO_THROW(CoinNumberFormation::ValidateNumber("1234567890123456"));
    EXPECT_THROW(CoinNumberFormation::MakeColumns("1", 0.01f, 1, 3), std::out_of_range);
    EXPECT_THROW(CoinNumberFormation::MakeOrganicColumns("1", NAN, 1, 3), std::out_of_range);

    engine::GameObject& object = engine::GameObject::Create("Sculpture");
    auto& sculpture = object.AddComponent<CoinNumberFormation>();
    EXPECT_EQ(MessageOf([&] { sculpture.Rebuild(); }), "Assign a coin mesh and material before rebuilding.");
    EXPECT_EQ(MessageOf([&] { sculpture.Configure(nullptr, material, "1", Diameter, 3, 1, false); }),
              "Assign the game coin mesh and material.");
    EXPECT_THROW(sculpture.Configure(BoxMesh({1, 0.1f, 1}), material, "1", 0.0f, 3, 1, false), std::out_of_range);
    sculpture.Configure(BoxMesh({1.0f, 0.0f, 1.0f}), material, "1", Diameter, 3, 1, false);
    EXPECT_EQ(MessageOf([&] { sculpture.Rebuild(); }), "The coin mesh has no thickness.");
    EXPECT_EQ(sculpture.Generated(), nullptr);
    EXPECT_THROW(sculpture.SetNumber("x"), std::invalid_argument);
    EXPECT_EQ(sculpture.Number(), "1");
}

TEST_F(CoinNumberFormationTest, TheStackLimitIsClampedToOneToFive) {
    for (const bool organic : {false, true}) {
        const auto make = organic ? CoinNumberFormation::MakeOrganicColumns : CoinNumberFormation::MakeColumns;
        for (const Column& column : make("88", Diameter, 5, 0)) {
            EXPECT_EQ(column.height, 1);
        }
        for (const Column& column : make("88", Diameter, 5, -3)) {
            EXPECT_EQ(column.height, 1);
        }
        int tallest = 0;
        for (const Column& column : make("88", Diameter, 5, 9)) {
            tallest = std::max(tallest, column.height);
        }
        EXPECT_EQ(tallest, 5) << organic;
    }
}

TEST_F(CoinNumberFormationTest, TheSameFieldsBuildTheSameSculpture) {
    for (const bool organic : {false, true}) {
        CoinNumberFormation& first = MakeSculpture("20.000", 77, organic);
        first.Rebuild();
        const std::vector<std::string> once = Describe(first);
        first.Rebuild();
        EXPECT_EQ(Describe(first), once);
        CoinNumberFormation& second = MakeSculpture("20.000", 77, organic);
        second.Rebuild();
        EXPECT_EQ(Describe(second), once);
        EXPECT_EQ(first.GetGameObject().ChildCount(), 1u) << "the old sculpture left at once";
        EXPECT_GT(first.CoinCount(), 0);
        EXPECT_EQ(once.at(1).rfind("Stack 0 ", 0), 0u);
        EXPECT_EQ(once.at(2).rfind("Coin 0 ", 0), 0u);
    }
}

TEST_F(CoinNumberFormationTest, ANewSeedKeepsWhichGridPlacesBelongToADigit) {
    const std::vector<Column> first = CoinNumberFormation::MakeColumns("20.000", Diameter, 1, 3);
    const std::vector<Column> second = CoinNumberFormation::MakeColumns("20.000", Diameter, 2, 3);
    ASSERT_EQ(first.size(), second.size());
    bool heightsDiffer = false;
    for (std::size_t i = 0; i < first.size(); ++i) {
        // The jitter is at most a hundredth of a glyph unit either way on each axis.
        EXPECT_LE(glm::length(first[i].position - second[i].position), 0.03f * Diameter);
        heightsDiffer = heightsDiffer || first[i].height != second[i].height;
    }
    EXPECT_TRUE(heightsDiffer);
}

TEST_F(CoinNumberFormationTest, ACoinMeshThinAlongZIsLaidFlat) {
    CoinNumberFormation& sculpture = MakeSculpture("1", 3, false, BoxMesh({2.0f, 2.0f, 0.2f}));
    sculpture.Rebuild();
    const engine::GameObject& stack = sculpture.Generated()->GetGameObject().Child(0);
    const engine::Transform& coin = stack.Child(0).GetTransform();
    EXPECT_NEAR(coin.LocalScale().x, Diameter / 2.0f, 1e-6f);
    const engine::Vector3 thinAxis = coin.LocalRotation() * engine::Vec3::Forward;
    EXPECT_NEAR(std::abs(thinAxis.y), 1.0f, 1e-4f);
    // The bottom coin's middle lies half a coin's thickness (0.2 x 0.14) above the floor.
    EXPECT_NEAR(coin.LocalPosition().y, 0.014f, 1e-5f);
}

TEST_F(CoinNumberFormationTest, EveryValidTextBuildsOrganicallyForEverySeed) {
    std::vector<int> seeds{INT_MIN, INT_MIN + 1, INT_MAX, -1, -7, -360, -7991};
    for (int seed = 0; seed < 500; ++seed) {
        seeds.push_back(seed);
    }
    for (const std::string text : {"20.000", ".5", "5.", "1..2", "0.0.0.0", "1234567890123456"}) {
        for (const int seed : seeds) {
            EXPECT_NO_THROW(CoinNumberFormation::MakeOrganicColumns(text, Diameter, seed, 3)) << text << " " << seed;
        }
    }
}

} // namespace
} // namespace velmora::test
