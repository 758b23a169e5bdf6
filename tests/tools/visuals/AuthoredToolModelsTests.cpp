/*
 * Checks the authored tool models as they are registered, instantiated and shown in the hand. The
 * table of tools and their moving parts drives nearly all the tests: a model is made for a row,
 * and its node names, materials and bounds are compared with what the animation needs.
 * Registration must come before a model is made, because models are instantiated by path. A second
 * fixture builds a player with a camera and a held-tool display, hands the models over with Equip
 * and then checks which one is active and where it lies in view.
 */
#include "tools/visuals/models/AuthoredToolModels.h"

#include "tools/ToolController.h"
#include "tools/visuals/AuthoredToolVisual.h"
#include "tools/visuals/HeldToolDisplay.h"
#include "tools/visuals/ToolModels.h"

#include "engine/core/CoreTestFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

/// The moving parts each tool's animation addresses.
struct Row {
    ToolId tool;
    // The handle is left out because each model has one; counts taken from this list therefore add
    // 1.
    std::vector<std::string> parts;
};

// The order matters: it has to equal that of AuthoredToolModels::Tools(), which is compared
// element by element.
const std::vector<Row> Rows{
    {ToolId::Vacuum,
     {"ANIM_VacuumFan", "ANIM_Bellows", "ANIM_PressureNeedle", "ANIM_PressureNeedleRear", "ANIM_ReliefValve"}},
    {ToolId::TinyMagnet, {"ANIM_ChargeNeedle"}},
    {ToolId::Cyclone, {"ANIM_BankRotor"}},
    {ToolId::Vortex, {"ANIM_WinchReel", "ANIM_WinchHook"}},
    {ToolId::Singularity, {"ANIM_Orbit0", "ANIM_Orbit1", "ANIM_Orbit2", "ANIM_Singularity"}},
    {ToolId::CoinRake, {"ANIM_RakeHead"}},
    {ToolId::CoinRailgun, {"ANIM_RailCarriage"}},
    {ToolId::DrillVac, {"ANIM_DrillAuger", "ANIM_DrillFan", "ANIM_HeatNeedle"}},
    {ToolId::VacuumGrenade, {"ANIM_GrenadeRotor", "ANIM_GrenadePin"}},
    {ToolId::CoinShotgun, {"ANIM_Barrel", "ANIM_Pump"}},
    {ToolId::TeslaFork, {"ANIM_PostL", "ANIM_PostR"}},
    {ToolId::SeismicThumper, {"ANIM_ThumperPiston", "ANIM_ThumperSpring"}},
    {ToolId::PrismRail, {"ANIM_PrismCore", "ANIM_PrismRails"}},
    {ToolId::GravityAnchor, {"ANIM_Dish"}},
};

/// Every node of a model, the root first.
void Walk(engine::GameObject& node, const std::function<void(engine::GameObject&)>& visit) {
    visit(node);
    for (std::size_t child = 0; child < node.ChildCount(); ++child) {
        Walk(node.Child(child), visit);
    }
}

// Matches the whole name and counts the root too. Parts are looked up by name, so the tests want
// exactly 1: zero would leave a part still and two would make the lookup ambiguous.
int CountNamed(engine::GameObject& root, const std::string& name) {
    int count = 0;
    Walk(root, [&](engine::GameObject& node) { count += node.Name() == name ? 1 : 0; });
    return count;
}

// Looks for word anywhere in a material's name, with case respected, and skips empty slots. A name
// such as Barrel HeatMetal therefore matches HeatMetal.
bool HasMaterialNamed(const engine::Renderer& renderer, const std::string& word) {
    const auto& slots = renderer.SharedMaterials();
    return std::any_of(slots.begin(), slots.end(), [&](const auto& slot) {
        return slot != nullptr && slot->Name().find(word) != std::string::npos;
    });
}

// Counts renderers and not materials: one with two matching slots still adds 1.
int RenderersWith(engine::GameObject& model, const std::string& word) {
    int count = 0;
    for (engine::Renderer* renderer : model.GetComponentsInChildren<engine::Renderer>(true)) {
        count += HasMaterialNamed(*renderer, word) ? 1 : 0;
    }
    return count;
}

// Climbs from the parent upwards, so a node does not count as lying under itself.
bool Under(const engine::GameObject& node, const std::string& ancestor) {
    for (const engine::GameObject* above = node.Parent(); above != nullptr; above = above->Parent()) {
        if (above->Name() == ancestor) {
            return true;
        }
    }
    return false;
}

class AuthoredModels : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Makes the paths known to the scene manager, which Made depends on.
        AuthoredToolModels::Register();
    }

    // Adds a fresh copy to the scene at each call. It is meant for the tools in Rows; Hands,
    // Shovel and Magnet have an empty path and nothing to instantiate.
    static engine::GameObject& Made(ToolId tool) {
        engine::GameObject* model = engine::SceneManager::Instantiate(AuthoredToolModels::PathOf(tool));
        EXPECT_NE(model, nullptr) << ItemIdName(ToItemId(tool));
        return *model;
    }
};

TEST_F(AuthoredModels, EveryToolTheHandsHoldBesidesTheShovelAndTheMagnetHasAModel) {
    std::vector<ToolId> expected;
    for (const Row& row : Rows) {
        expected.push_back(row.tool);
    }
    // Comparing whole lists catches a missing tool, an extra one and a changed order at once.
    const auto tools = AuthoredToolModels::Tools();
    EXPECT_EQ(std::vector<ToolId>(tools.begin(), tools.end()), expected);
    for (const ToolId plain : {ToolId::Hands, ToolId::Shovel, ToolId::Magnet}) {
        EXPECT_TRUE(AuthoredToolModels::PathOf(plain).empty());
    }
}

TEST_F(AuthoredModels, EveryModelCarriesItsRowsPartsUnderOneHandleWithOneIntake) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(ItemIdName(ToItemId(row.tool)));
        engine::GameObject& model = Made(row.tool);
        EXPECT_EQ(CountNamed(model, "ANIM_Handling"), 1);
        EXPECT_EQ(CountNamed(model, "SOCKET_Intake"), 1);
        for (const std::string& part : row.parts) {
            EXPECT_EQ(CountNamed(model, part), 1) << part;
        }
        const auto* art = model.GetComponent<AuthoredToolVisual>();
        ASSERT_NE(art, nullptr);
        EXPECT_EQ(art->Item(), ToItemId(row.tool));
        // The handle is a moving part as well, hence the 1 added: the vacuum lists 5 parts and
        // must report 6. The intake socket is not counted.
        EXPECT_EQ(art->MovingPartCount(), static_cast<int>(row.parts.size()) + 1);
        ASSERT_NE(art->Intake(), nullptr);
        EXPECT_EQ(art->Intake()->Name(), "SOCKET_Intake");
        // Moving the handle moves the whole tool: every drawn or named part hangs under it.
        Walk(model, [&](engine::GameObject& node) {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            const bool named = node.Name().rfind("ANIM_", 0) == 0 || node.Name().rfind("SOCKET_", 0) == 0;
            // The root and the handle are exempt because neither can hang under the handle. Empty
            // nodes without a prefix are free to stay elsewhere, as they neither move nor draw.
            if (&node != &model && node.Name() != "ANIM_Handling" &&
                (named || node.GetComponent<engine::Renderer>() != nullptr)) {
                EXPECT_TRUE(Under(node, "ANIM_Handling")) << node.Name();
            }
        });
    }
}

TEST_F(AuthoredModels, EveryModelGlowsThroughAnEnergySurfaceAndIsMadeOfAFewToTwentyOddParts) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(ItemIdName(ToItemId(row.tool)));
        engine::GameObject& model = Made(row.tool);
        // The glow is applied to renderers whose material name contains Energy, so a model without
        // one would stay dark while in use.
        EXPECT_GE(RenderersWith(model, "Energy"), 1);
        const auto drawn = model.GetComponentsInChildren<engine::Renderer>(true).size();
        EXPECT_GE(drawn, 5u);
        EXPECT_LE(drawn, 26u);
    }
}

TEST_F(AuthoredModels, OnlyTheDrillVacsBitHeatsAndOnlyThePocketBankHasStatusLamps) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(ItemIdName(ToItemId(row.tool)));
        engine::GameObject& model = Made(row.tool);
        // Comparing the two truth values checks both directions: the drill must have a heating
        // surface and no other tool may have one.
        EXPECT_EQ(RenderersWith(model, "HeatMetal") > 0, row.tool == ToolId::DrillVac);
        int lamps = 0;
        for (engine::Renderer* renderer : model.GetComponentsInChildren<engine::Renderer>(true)) {
            const auto material = renderer->SharedMaterial();
            lamps += material != nullptr && material->Name().find("FTStatus") != std::string::npos ? 1 : 0;
        }
        // The Cyclone tool is the one whose lamps change colour, and it carries two of them.
        EXPECT_EQ(lamps, row.tool == ToolId::Cyclone ? 2 : 0);
    }
}

TEST_F(AuthoredModels, TheSingularityAnchorHoldsASmallNearBlackCore) {
    engine::GameObject& model = Made(ToolId::Singularity);
    engine::GameObject* anchor = model.FindDescendant("ANIM_Singularity");
    ASSERT_NE(anchor, nullptr);
    const auto core = anchor->GetComponentsInChildren<engine::Renderer>(true);
    // Exactly one renderer may sit inside the anchor. The visual forces the anchor's own core off
    // and adds its own event horizon, so this small core stands in for it only until then.
    ASSERT_EQ(core.size(), 1u);
    const engine::Color colour = core[0]->SharedMaterial()->MainColor();
    // Testing the brightest channel bounds the other two as well.
    EXPECT_LT(std::max({colour.r, colour.g, colour.b}), 0.05f);
    EXPECT_LT(core[0]->WorldBounds().Size().x, 0.15f);
}

TEST_F(AuthoredModels, ThePocketBankStandsOnItsBaseSoItsLowestPointIsTheGround) {
    engine::GameObject& model = Made(ToolId::Cyclone);
    // Starts far above the model so that the first bounds replace it; a model with no renderers
    // would keep this value and fail the check. The model stays where it was instantiated, so
    // world height 0 is its base.
    float lowest = 1e9f;
    for (engine::Renderer* renderer : model.GetComponentsInChildren<engine::Renderer>(true)) {
        lowest = std::min(lowest, renderer->WorldBounds().Min().y);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);
}

/// A display under a camera with the plain models and the authored ones handed over.
class EquippedPlayer : public AuthoredModels {
protected:
    void SetUp() override {
        AuthoredModels::SetUp();
        ToolModels::Register();
        // Builds Player, then Player camera, then Held tool as a chain. The display sits on the
        // last node and the controller on the player, so the camera is the display's parent, which
        // the view test relies on.
        engine::GameObject& player = engine::GameObject::Create("Player");
        engine::GameObject& camera = player.CreateChild("Player camera");
        engine::GameObject& node = camera.CreateChild("Held tool");
        display = &node.AddComponent<HeldToolDisplay>();
        // The plain vacuum is built under the display's own node, so it becomes a sibling of the
        // authored models. Equip is left to the tests, because one of them needs a tool shown
        // before it runs.
        display->Configure(nullptr, nullptr, &ToolModels::BuildVacuum(node));
        display->UseResourceMeshes();
        tools = &player.AddComponent<ToolController>();
    }

    /// The held model of `tool`: the display's child named after its template that has a handle (the plain
    /// vacuum shares the vacuum's name).
    engine::GameObject* Listed(ToolId tool) const {
        // Gives null when no child fits, which is the case until Equip has added the models.
        const std::string path = AuthoredToolModels::PathOf(tool);
        const engine::GameObject& node = display->GetGameObject();
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            engine::GameObject& child = node.Child(i);
            // Takes the text after the last slash. In a path without one, rfind gives npos, and
            // adding 1 wraps to 0, so the whole path is compared.
            if (child.Name() == path.substr(path.rfind('/') + 1) && child.FindDescendant("ANIM_Handling") != nullptr) {
                return &child;
            }
        }
        return nullptr;
    }

    HeldToolDisplay* display = nullptr;
    ToolController* tools = nullptr;
};

TEST_F(EquippedPlayer, EachToolShowsItsOwnModelAndTheToolShownBeforeStaysShown) {
    // Shown before the authored models arrive, to prove that Equip does not reset the current
    // tool.
    display->Show(ToolId::DrillVac);
    AuthoredToolModels::Equip(*display, *tools);
    EXPECT_EQ(display->ShownTool(), ToolId::DrillVac);
    for (const Row& row : Rows) {
        SCOPED_TRACE(ItemIdName(ToItemId(row.tool)));
        display->Show(row.tool);
        // Each tool shown is checked against the whole table, so a model that stays active after
        // its turn is caught as well as one that fails to appear.
        for (const Row& other : Rows) {
            engine::GameObject* model = Listed(other.tool);
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->ActiveSelf(), other.tool == row.tool) << ItemIdName(ToItemId(other.tool));
        }
    }
    // The magnet has no authored model, so showing it must switch off the last one without another
    // taking its place.
    display->Show(ToolId::Magnet);
    for (const Row& row : Rows) {
        EXPECT_FALSE(Listed(row.tool)->ActiveSelf());
    }
}

TEST_F(EquippedPlayer, EveryHeldModelLiesBeyondTheNearPlaneAndBelowTheEye) {
    AuthoredToolModels::Equip(*display, *tools);
    for (const Row& row : Rows) {
        SCOPED_TRACE(ItemIdName(ToItemId(row.tool)));
        display->Show(row.tool);
        // The display's parent is the camera, so this transform is the eye.
        const engine::Transform& eye = display->GetGameObject().Parent()->GetTransform();
        for (engine::Renderer* renderer : Listed(row.tool)->GetComponentsInChildren<engine::Renderer>(true)) {
            const engine::Bounds box = renderer->WorldBounds();
            // The centre is taken into eye space and the half depth is subtracted to reach the
            // nearest point. The extents are along world axes, which fits here because the camera
            // is never turned. Each part must start more than 0.05 m ahead.
            EXPECT_GT(eye.InverseTransformPoint(box.center).z - box.extents.z, 0.05f)
                << renderer->GetGameObject().Name();
            // This looks at a part's centre and not its top, so tall parts may reach above the eye
            // line.
            EXPECT_LT(eye.InverseTransformPoint(box.center).y, 0.05f) << renderer->GetGameObject().Name();
        }
    }
}

} // namespace
} // namespace velmora::test
