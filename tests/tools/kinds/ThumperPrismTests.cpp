/*
 * Checks two special tools that act over several frames: the seismic thumper, which harvests when
 * its slam lands, and the prism, whose orbs bounce off walls and burst on gold. The tests start an
 * action by input, by UseSpecialTool or by LaunchRicochet, run frames, and then read the state
 * kept by ThumperPrism(). For the thumper a click must come before an impact, since an impact
 * without an active slam takes nothing. For the prism, RicochetShots() holds orbs and their fading
 * blasts, while RicochetProjectileCount() drops to 0 as soon as the orbs have burst, which is why
 * loops wait on the one or the other.
 */
#include "tools/SpecialToolScene.h"

#include "tools/player/FirstPersonController.h"

#include "engine/core/Time.h"

#include <cmath>
#include <vector>

namespace velmora::test {
namespace {

using engine::Time;

class SeismicThumper : public SpecialToolScene {
protected:
    /// Clicks the thumper and lands its slam at once after `drop` metres.
    void SlamFrom(float drop, const ToolDefinition& row) {
        // The click itself harvests nothing and returns 0. The landing uses the row given here, so
        // a test can pass a changed copy to set the strength.
        ASSERT_EQ(tools->UseSpecialTool(row), 0);
        ASSERT_TRUE(tools->ThumperPrism().ThumperActive());
        tools->ThumperPrism().ResolveThumperImpact(drop);
    }
    /// The shock ring's radius in its last shown frame.
    float FinalRingRadius() {
        float radius = 0.0f;
        // The loop ends at the first frame without the ring, so `radius` keeps the last measured
        // value. It stays 0 if the ring never shows.
        for (int frame = 0; frame < 120; ++frame) {
            Frame();
            const engine::LineRenderer* ring = Line("Thumper ground wave");
            if (!Shown(ring)) {
                break;
            }
            const engine::Vector3 a = ring->GetPosition(0);
            // Points 0 and 24 are taken as opposite ends of a diameter, hence the division by 2.
            const engine::Vector3 b = ring->GetPosition(24);
            radius = engine::Vec3::Distance(a, b) / 2.0f;
        }
        return radius;
    }
};

TEST_F(SeismicThumper, TheHarvestMultiplierGrowsWithTheDropPastTheFirstMetreAndAHalfUpToFortyOne) {
    struct Case {
        float drop;
        float multiplier;
    };
    // Up to 1.5 m the multiplier is 1. From there 10 m add 2.859 and 40 m add 15.091, more than
    // four times as much, so it grows faster than the drop. At 92 m it has reached 41, and 500 m
    // give no more.
    const Case cases[] = {{0.0f, 1.0f},     {1.5f, 1.0f},   {11.5f, 3.859f},
                          {41.5f, 16.091f}, {92.0f, 41.0f}, {500.0f, 41.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(ThumperAndPrism::ThumperMultiplier(c.drop), c.multiplier, 1e-3f) << c.drop << " m";
    }
}

TEST_F(SeismicThumper, TheShockRingGrowsToARadiusSetByTheDropUpToSixteenMetres) {
    StandBeforePile(1.0f, true, false);
    struct Case {
        float drop;
        float radius;
    };
    for (const Case& c : {Case{11.5f, 8.45f}, Case{41.5f, 12.41f}, Case{100.0f, 16.0f}}) {
        // At 1/60 s each, 200 frames are about 3.3 s, enough for the 3 s recharge of the previous
        // slam to end. Otherwise the next click would be refused.
        Frames(200);
        SlamFrom(c.drop, tools->GetEffectiveTool(ToolId::SeismicThumper));
        // The tolerance is wide because the ring is measured in its last shown frame, which may
        // fall just short of its final size.
        EXPECT_NEAR(FinalRingRadius(), c.radius, 0.3f) << c.drop << " m";
    }
}

TEST_F(SeismicThumper, AFlatSlamTakesTheRowsStrengthIntoTheBagAndRechargesFromTheLanding) {
    StandBeforePile(1.0f, true, false);
    Hold(ToolId::SeismicThumper);
    Frames(30);
    PressPrimary();
    Frame();
    ReleasePrimary();
    ASSERT_TRUE(tools->ThumperPrism().ThumperActive());
    // The time limit only keeps a slam that never lands from hanging the test.
    while (tools->ThumperPrism().ThumperActive() && Time::time() < 5.0) {
        Frame();
        ExpectConserved();
    }
    const double landed = Time::time();
    // A drop below 1.5 m has a multiplier of 1, so the harvest is the row's plain strength of
    // 2000.
    EXPECT_LT(tools->ThumperPrism().LastThumperDrop(), 1.5f);
    EXPECT_EQ(tools->ThumperPrism().LastThumperHarvest(), 2000);
    EXPECT_EQ(run().CarriedCoins(), 2000);
    EXPECT_EQ(hud->pickups.back(), 2000);
    const EquipmentReadout line = tools->Readout();
    EXPECT_EQ(line.Label, "Recharging");
    EXPECT_LT(line.Progress, 0.05f);
    // Had the 3 s been counted from the click, the time in the air would have used up part of them
    // and the tool could be ready by now.
    while (Time::time() - landed < 2.9) {
        Frame();
    }
    EXPECT_FALSE(tools->Ready(ToolId::SeismicThumper)) << "3 s counted from the landing, not the click";
    ExpectConserved();
}

TEST_F(SeismicThumper, WithoutABodyTheClickSpendsItsCooldownButNoSlamComes) {
    StandBeforePile(1.0f);
    tools->UseSpecialTool(tools->GetEffectiveTool(ToolId::SeismicThumper));
    EXPECT_FALSE(tools->ThumperPrism().ThumperActive());
    EXPECT_FALSE(tools->Ready(ToolId::SeismicThumper));
    // The landing is forced by hand to show that the click left no slam pending, although its
    // cooldown is running.
    tools->ThumperPrism().ResolveThumperImpact(0.0f);
    EXPECT_EQ(tools->ThumperPrism().LastThumperHarvest(), 0) << "no slam, no harvest";
    EXPECT_EQ(PileCoins(), startCoins);
}

TEST_F(SeismicThumper, ALandingThatTakesMoreThanTheBagHoldsBanksTheRest) {
    StandBeforePile(1.0f, true, false);
    // This leaves room for 1200 coins. Of the 5000 taken, 1200 go into the bag and the other 3800
    // become money one for one, while the harvest figure counts both parts.
    FillBag(run().CarryCapacity() - 1200);
    const int carried = run().CarriedCoins();
    const int money = run().Money();
    ToolDefinition row = tools->GetEffectiveTool(ToolId::SeismicThumper);
    row.strength = 5000;
    SlamFrom(0.0f, row);
    EXPECT_EQ(run().CarriedCoins() - carried, 1200);
    EXPECT_EQ(run().Money() - money, 3800);
    EXPECT_EQ(tools->ThumperPrism().LastThumperHarvest(), 5000);
}

class RicochetPrism : public SpecialToolScene {
protected:
    void SetUp() override {
        SpecialToolScene::SetUp();
        StandBeforePile(4.0f);
    }
    ToolDefinition row() const { return tools->GetEffectiveTool(ToolId::PrismRail); }
    engine::Vector3 Eye() const { return camera->GetTransform().Position(); }
    /// Runs frames until every orb is gone or `seconds` passed.
    void Fly(double seconds) {
        const double until = Time::time() + seconds;
        // This also waits for blasts to fade, because they stay in RicochetShots() after the orb
        // has burst.
        while (!tools->ThumperPrism().RicochetShots().empty() && Time::time() < until) {
            Frame();
        }
    }
};

TEST_F(RicochetPrism, AnOrbFiredStraightAtThePileBurstsWithHalfTheStrengthWithinTwoPointOneMetres) {
    tools->ThumperPrism().LaunchRicochet(engine::Ray(Eye(), middle - Eye()), row());
    while (tools->ThumperPrism().RicochetProjectileCount() > 0 && Time::time() < 2.0) {
        Frame();
    }
    EXPECT_EQ(tools->ThumperPrism().LastRicochetContacts(), 0);
    // Without a wall contact the orb takes half the strength, 900 coins. The test with two
    // contacts expects 1350, three quarters, so the full strength is 1800.
    EXPECT_EQ(tools->ThumperPrism().LastRicochetHarvest(), 900);
    ASSERT_EQ(tools->ThumperPrism().RicochetShots().size(), 1u);
    EXPECT_NEAR(tools->ThumperPrism().RicochetShots()[0].Radius, 2.1f, 1e-4f);
    // The list starts with a made-up entry, so finding it empty also proves that the call clears
    // what it is given.
    std::vector<ThumperAndPrism::RicochetReadout> flying{{7, 7}};
    tools->ThumperPrism().GetRicochetReadouts(flying);
    EXPECT_TRUE(flying.empty()) << "a bursting orb is listed no more";
    Fly(1.0);
    EXPECT_TRUE(tools->ThumperPrism().RicochetShots().empty()) << "the blast shrinks away in 0.24 s";
    ExpectConserved();
}

TEST_F(RicochetPrism, AnOrbThatBouncedTwiceBurstsWiderWithThreeQuartersOfTheStrength) {
    const engine::Vector3 eye = Eye();
    const float front = PileTop(PileSize / 2, 0).z;
    // A corridor between the player and the pile, open toward the pile.
    MakeBox("Left wall", {eye.x - 1.1f, 1.5f, (eye.z + front) / 2.0f - 0.5f}, {0.2f, 3.0f, front - eye.z - 1.0f});
    MakeBox("Right wall", {eye.x + 1.1f, 1.5f, (eye.z + front) / 2.0f - 0.5f}, {0.2f, 3.0f, front - eye.z - 1.0f});
    // The orb moves 0.9 m forward for each metre sideways. Leaving its size aside, it meets the
    // right wall 0.9 m ahead and the left wall 2.7 m ahead. A third contact would need 4.5 m of
    // wall.
    tools->ThumperPrism().LaunchRicochet(engine::Ray(eye, {1.0f, -0.12f, 0.9f}), row());
    while (tools->ThumperPrism().RicochetProjectileCount() > 0 && Time::time() < 3.0) {
        Frame();
    }
    EXPECT_EQ(tools->ThumperPrism().LastRicochetContacts(), 2);
    EXPECT_EQ(tools->ThumperPrism().LastRicochetHarvest(), 1350);
    ASSERT_FALSE(tools->ThumperPrism().RicochetShots().empty());
    EXPECT_NEAR(tools->ThumperPrism().RicochetShots()[0].Radius, 2.7f, 1e-4f);
    ExpectConserved();
}

TEST_F(RicochetPrism, TheFifthWallContactBurstsAtTheWallWithTheFullStrengthWithinThreePointThreeMetres) {
    const engine::Vector3 eye = Eye();
    MakeBox("Back wall", {eye.x, 1.5f, eye.z - 2.0f}, {3.0f, 3.0f, 0.2f});
    MakeBox("Near wall", {eye.x, 1.5f, eye.z + 2.0f}, {3.0f, 3.0f, 0.2f});
    // The wall faces are 1.9 m behind and ahead of the eye, and the orb starts backwards. Contacts
    // 1, 3 and 5 are therefore on the back wall, where it bursts.
    tools->ThumperPrism().LaunchRicochet(engine::Ray(eye, {0.0f, 0.0f, -1.0f}), row());
    std::vector<int> contacts;
    while (tools->ThumperPrism().RicochetProjectileCount() > 0 && Time::time() < 3.0) {
        Frame();
        std::vector<ThumperAndPrism::RicochetReadout> flying;
        tools->ThumperPrism().GetRicochetReadouts(flying);
        // Only changes are recorded. The list ends at 4 because the fifth contact bursts the orb,
        // and a bursting orb is no longer in the readouts.
        if (!flying.empty() && (contacts.empty() || contacts.back() != flying[0].Contacts)) {
            contacts.push_back(flying[0].Contacts);
        }
    }
    EXPECT_EQ(contacts, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(tools->ThumperPrism().LastRicochetContacts(), 5);
    ASSERT_EQ(tools->ThumperPrism().RicochetShots().size(), 1u);
    const ThumperAndPrism::RicochetShot& blast = tools->ThumperPrism().RicochetShots()[0];
    EXPECT_NEAR(blast.Radius, 3.3f, 1e-4f);
    EXPECT_NEAR(blast.Position.z, eye.z - 1.9f + 0.05f, 0.02f) << "at the wall, 0.05 m off it";
    EXPECT_EQ(tools->ThumperPrism().LastRicochetHarvest(), 0) << "no gold within 3.3 m of the wall";
}

TEST_F(RicochetPrism, AtMostEightOrbsFlyAndEachMovesTwentyFourMetresASecondInTicksOfAtMostAQuarter) {
    const engine::Ray sky(Eye(), engine::Vec3::Up);
    for (int orb = 0; orb < 9; ++orb) {
        // Launching directly passes by the tool's cooldown, so nine orbs can be tried in the same
        // frame. The ninth is dropped.
        tools->ThumperPrism().LaunchRicochet(sky, row());
    }
    EXPECT_EQ(tools->ThumperPrism().RicochetProjectileCount(), 8);
    Frame();
    EXPECT_NEAR(tools->ThumperPrism().RicochetShots()[0].Position.y - sky.origin.y, 0.4f, 1e-3f) << "a 1/60 s tick";
    Frame(0.5);
    // The 0.5 s frame counts as 0.25 s, which is 6 m at 24 m/s. Together with the first tick's 0.4
    // m that makes 6.4 m.
    EXPECT_NEAR(tools->ThumperPrism().RicochetShots()[0].Position.y - sky.origin.y, 6.4f, 1e-3f) << "6 m, not 12 m";
    std::vector<ThumperAndPrism::RicochetReadout> flying;
    tools->ThumperPrism().GetRicochetReadouts(flying);
    ASSERT_EQ(flying.size(), 8u);
    EXPECT_EQ(flying.front(), (ThumperAndPrism::RicochetReadout{1, 0}));
    EXPECT_EQ(flying.back(), (ThumperAndPrism::RicochetReadout{8, 0}));
}

TEST_F(RicochetPrism, AnOrbThatNeverMeetsACoinVanishesAfterTenSecondsWithoutAHarvest) {
    tools->ThumperPrism().LaunchRicochet(engine::Ray(Eye(), engine::Vec3::Up), row());
    while (Time::time() < 9.9) {
        Frame();
    }
    EXPECT_EQ(tools->ThumperPrism().RicochetProjectileCount(), 1);
    // Twelve frames are 0.2 s and carry the clock past 10 s. A burst at the end of the orb's life
    // would still show its 0.24 s blast, so the empty list means that it simply vanished.
    Frames(12);
    EXPECT_TRUE(tools->ThumperPrism().RicochetShots().empty());
    EXPECT_TRUE(hud->pickups.empty());
    EXPECT_EQ(PileCoins(), startCoins);
}

TEST_F(RicochetPrism, HoldingThePrismLaunchesAnOrbPerCooldown) {
    Hold(ToolId::PrismRail);
    PressPrimary();
    // 43 frames are about 0.717 s, just past the second launch at 0.7 s and well before a third at
    // 1.4 s.
    Frames(43);
    EXPECT_EQ(Uses(ToolId::PrismRail), 2) << "at 0 s and 0.7 s";
}

} // namespace
} // namespace velmora::test
