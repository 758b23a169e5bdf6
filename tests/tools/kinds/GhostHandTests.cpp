/*
 * Drives the ghost gloves by ticking them with chosen times instead of running frames, so sends
 * and grabs can be checked to the hundredth of a second. Each tick may send a glove to the next
 * slot and returns the coins grabbed in it; a glove grabs 0.22 s after it was sent. The number of
 * gloves and the wait between sends follow from the skills learned, so each case learns its skills
 * before its first tick.
 */
#include "tools/TechniqueScene.h"

#include "run/ToolSkills.h"

#include "tools/GhostGloveVisual.h"

#include "engine/core/GameObject.h"

#include <set>

namespace velmora::test {
namespace {

// The heights at 0.22 and 0.28 are equal, so the glove rests at its lowest point for 0.06 s around
// the grab before it rises.
TEST(GhostGloveHeight, TheGloveDropsFromFortyTwoCentimetresToTwelveAtTheGrabAndRisesToFortySix) {
    struct Case {
        float t;
        float height;
    };
    for (const Case c : {Case{0.0f, 0.42f}, Case{0.22f, 0.12f}, Case{0.28f, 0.12f}, Case{0.56f, 0.46f}}) {
        EXPECT_NEAR(GhostGloveVisual::Height(c.t), c.height, 1e-4f) << c.t;
    }
}

class GhostHands : public TechniqueScene {
protected:
    void Start(std::initializer_list<std::int32_t> nodes) {
        Learn(nodes);
        Stand(1.0f, ToolId::Hands);
        AimAt(PileTop(PileSize / 2, 3));
    }
    // A slot whose glove has not been made yet is null and counts as idle.
    int Busy(float now) const {
        int busy = 0;
        // The full name is needed because this fixture is itself called GhostHands and would hide
        // the tool class.
        for (int slot = 0; slot < velmora::GhostHands::GhostSlots; ++slot) {
            const GhostGloveVisual* glove = tools->Ghosts().Ghost(slot);
            busy += glove != nullptr && glove->Busy(now) ? 1 : 0;
        }
        return busy;
    }
};

TEST_F(GhostHands, WithThreeGlovesOneIsSentEveryFifthOfASecondInTurn) {
    Start({RunSkillNodes::GhostHands, RunSkillNodes::ThreeGhostHands});
    ASSERT_EQ(run().Tools().GhostHandCount(), 3);
    tools->Ghosts().TickGhostHands(10.0f, true);
    EXPECT_EQ(Busy(10.0f), 1);
    tools->Ghosts().TickGhostHands(10.19f, true);
    EXPECT_EQ(Busy(10.19f), 1) << "not before 0.2 s";
    // The first glove, sent at 10.0, is still busy here, so two are counted.
    tools->Ghosts().TickGhostHands(10.2f, true);
    EXPECT_EQ(Busy(10.2f), 2);
    EXPECT_NE(tools->Ghosts().Ghost(1), nullptr) << "the next slot";
    tools->Ghosts().TickGhostHands(10.4f, true);
    EXPECT_NE(tools->Ghosts().Ghost(2), nullptr);
}

// One glove is sent at 10.0: at an age of 0.21 s nothing has been taken, and at 0.22 s the tick
// returns the coins that are then in the bag.
TEST_F(GhostHands, AGloveGrabsAtTwentyTwoHundredthsEvenWithoutItsModelAndEveryCoinIsKept) {
    Start({RunSkillNodes::GhostHands});
    tools->Ghosts().TickGhostHands(10.0f, true);
    EXPECT_EQ(tools->Ghosts().TickGhostHands(10.21f, true), 0);
    const int grabbed = tools->Ghosts().TickGhostHands(10.22f, true);
    EXPECT_GT(grabbed, 0);
    EXPECT_EQ(run().CarriedCoins(), grabbed);
    ExpectConserved();
}

TEST_F(GhostHands, LettingGoBeforeTheGrabTakesNothing) {
    Start({RunSkillNodes::GhostHands, RunSkillNodes::ThreeGhostHands});
    tools->Ghosts().TickGhostHands(10.0f, true);
    tools->Ghosts().TickGhostHands(10.1f, false);
    // The glove would be 0.3 s old by now, past its grab, yet having let go at 0.1 s must have
    // cancelled it.
    EXPECT_EQ(tools->Ghosts().TickGhostHands(10.3f, false), 0);
    EXPECT_EQ(PileCoins(), startCoins);
}

TEST_F(GhostHands, BusyGlovesAimAtLeastFortyCentimetresApartWithoutTheSearch) {
    Start({RunSkillNodes::GhostHands, RunSkillNodes::ThreeGhostHands});
    tools->Ghosts().TickGhostHands(10.0f, true);
    tools->Ghosts().TickGhostHands(10.2f, true);
    tools->Ghosts().TickGhostHands(10.4f, true);
    // The oldest glove is 0.4 s into its flight, so all three have targets and each pair can be
    // compared.
    ASSERT_EQ(Busy(10.4f), 3);
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            EXPECT_GE(engine::Vec3::Distance(tools->Ghosts().Ghost(a)->Target(), tools->Ghosts().Ghost(b)->Target()),
                      0.4f);
        }
    }
}

// A failed search still uses up the interval. The try at 10.0 finds nothing, so at 10.1 no glove
// goes although the pane has been removed, and at 10.13, past 10.12, one does.
TEST_F(GhostHands, WithEveryCoinHiddenFromTheEyeNoGloveGoesAndTheNextWaitsItsInterval) {
    Start({RunSkillNodes::GhostHands, RunSkillNodes::ThreeGhostHands, RunSkillNodes::GhostHandsSearch});
    ASSERT_EQ(run().Tools().GhostHandCount(), 5);
    // A pane just in front of the eye hides the whole pile; the aim's cast meets the pane.
    engine::GameObject& pane = MakeBox("Pane", Eye() + camera->GetTransform().Forward() * 0.3f, {6.0f, 6.0f, 0.05f});
    tools->Ghosts().TickGhostHands(10.0f, true);
    EXPECT_EQ(tools->Ghosts().Ghost(0), nullptr);
    EXPECT_EQ(PileCoins(), startCoins);
    engine::Object::DestroyImmediate(pane);
    tools->Ghosts().TickGhostHands(10.1f, true);
    EXPECT_EQ(tools->Ghosts().Ghost(0), nullptr) << "0.12 s between sends with five gloves";
    tools->Ghosts().TickGhostHands(10.13f, true);
    EXPECT_NE(tools->Ghosts().Ghost(0), nullptr) << "the pane gone";
}

TEST_F(GhostHands, WithoutTheSkillNoGloveGoes) {
    Start({});
    tools->Ghosts().TickGhostHands(10.0f, true);
    EXPECT_EQ(tools->Ghosts().Ghost(0), nullptr);
}

} // namespace
} // namespace velmora::test
