#include "GameAudioTest.h"

#include "engine/core/Time.h"
#include "engine/math/SeededRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace velmora::test {
namespace {

using EffectsTest = GameAudioTest;

constexpr double Frame60 = 1.0 / 64.0;

/// The report recipe as written down: a tone gliding to a quarter of its base, mixed with seeded noise under a
/// cubic decay.
std::vector<float> ReportByFormula(ToolId tool, double base, double noise, int n) {
    engine::SeededRandom random(static_cast<int>(tool) * 137);
    std::vector<float> samples;
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n;
        phase += 2.0 * std::numbers::pi * base * (1.0 - 0.75 * t) / 22050.0;
        const double r = random.NextUInt() / 4294967296.0;
        samples.push_back(static_cast<float>(std::min(i / 32.0, 1.0) * std::pow(1.0 - t, 3.0) *
                                             ((1.0 - noise) * std::sin(phase) + noise * (2.0 * r - 1.0))));
    }
    return samples;
}

TEST_F(EffectsTest, ToolReportsFollowTheirRecipeAtTheTablesSampleCountsTheSameEveryTime) {
    struct Case {
        ToolId tool;
        const char* name;
        double base;
        double noise;
        int samples;
        float volume;
    };
    const std::vector<Case> cases{
        {ToolId::TinyMagnet, "TinyMagnet mechanical report", 680, 0.12, 1985, 0.16f},
        {ToolId::CoinRake, "CoinRake mechanical report", 180, 0.8, 2205, 0.12f},
        {ToolId::CoinRailgun, "CoinRailgun mechanical report", 1100, 0.25, 3087, 0.22f},
        {ToolId::CoinShotgun, "CoinShotgun mechanical report", 95, 0.85, 4190, 0.3f},
        {ToolId::TeslaFork, "TeslaFork mechanical report", 430, 0.65, 2867, 0.22f},
        {ToolId::PrismRail, "PrismRail mechanical report", 920, 0.08, 3528, 0.2f},
        {ToolId::GravityAnchor, "GravityAnchor mechanical report", 260, 0.18, 4851, 0.24f},
    };
    auto& other = engine::GameObject::Create("Other level audio");
    auto& otherVoice = other.AddComponent<engine::AudioSource>();
    auto& otherAudio = other.AddComponent<GameAudio>();
    for (const Case& report : cases) {
        SCOPED_TRACE(report.name);
        StopAll();
        Frames(8, Frame60);
        audio->PlayToolAction(report.tool);
        const std::vector<engine::AudioSource*> playing = Playing();
        ASSERT_EQ(playing.size(), 1u);
        const std::shared_ptr<engine::AudioClip>& clip = playing[0]->Clip();
        EXPECT_EQ(clip->Name(), report.name);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_EQ(clip->Channels(), 1);
        const std::vector<float> expected = ReportByFormula(report.tool, report.base, report.noise, report.samples);
        ASSERT_EQ(clip->Samples().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); i += 97) {
            EXPECT_NEAR(clip->Samples()[i], expected[i], 1e-5f) << "sample " << i;
        }
        EXPECT_FLOAT_EQ(playing[0]->Volume(), 0.8f * report.volume);
        EXPECT_GE(playing[0]->Pitch(), 0.97f);
        EXPECT_LE(playing[0]->Pitch(), 1.03f);
        otherAudio.PlayToolAction(report.tool);
        EXPECT_EQ(otherVoice.Clip()->Samples(), clip->Samples()) << "another player makes the very same clip";
    }
}

TEST_F(EffectsTest, OneReportSoundsPerTenthOfASecondAcrossToolsAndToolsWithoutOneNeverHoldTheGate) {
    const auto reportsOf = [this](const std::string& name) {
        int count = 0;
        for (engine::AudioSource* voice : Playing()) {
            count += voice->Clip()->Name() == name ? 1 : 0;
        }
        return count;
    };
    audio->PlayToolAction(ToolId::Hands);
    audio->PlayToolAction(ToolId::Shovel);
    EXPECT_TRUE(Playing().empty());
    audio->PlayToolAction(ToolId::CoinRake);
    EXPECT_EQ(reportsOf("CoinRake mechanical report"), 1) << "the tools without a report did not hold the gate";
    Frames(3, Frame60);
    audio->PlayToolAction(ToolId::PrismRail);
    EXPECT_EQ(reportsOf("PrismRail mechanical report"), 0) << "0.047 s later, even for another tool";
    Frames(4, Frame60);
    audio->PlayToolAction(ToolId::PrismRail);
    EXPECT_EQ(reportsOf("PrismRail mechanical report"), 1) << "0.109 s later";
}

TEST_F(EffectsTest, PickupsOfOneFrameSoundOnceForTheirSum) {
    Frame(Frame60);
    audio->PlayCollection(5, ToolId::Magnet);
    audio->PlayCollection(7, ToolId::Magnet);
    audio->PlayCollection(0, ToolId::Shovel);
    audio->PlayCollection(-4, ToolId::Shovel);
    engine::Random::InitState(99);
    const float expectedPitch = engine::Random::Range(0.92f, 1.12f) + 0.035f * std::log10(12.0f);
    engine::Random::InitState(99);
    Frame(Frame60);
    const std::vector<engine::AudioSource*> playing = Playing();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->Clip(), pickup);
    EXPECT_FLOAT_EQ(playing[0]->Pitch(), expectedPitch);
    EXPECT_FLOAT_EQ(playing[0]->Volume(), 0.8f * 0.52f);
}

TEST_F(EffectsTest, TheBatchsToolDecidesItsClipAndVolume) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, ToolId>> pickups;
        std::shared_ptr<engine::AudioClip> clip;
        float volume;
    };
    const std::vector<Case> cases{
        {"vacuum pickups", {{40, ToolId::Vacuum}}, pickup, 0.30f},
        {"a shovel coin in a vacuum batch", {{40, ToolId::Vacuum}, {1, ToolId::Shovel}}, burst, 0.52f},
        {"a vacuum pickup after a shovel", {{1, ToolId::Shovel}, {9, ToolId::Vacuum}}, burst, 0.52f},
        {"the first tool of the batch", {{3, ToolId::Magnet}, {9, ToolId::Vacuum}}, pickup, 0.52f},
    };
    for (const Case& batch : cases) {
        SCOPED_TRACE(batch.what);
        StopAll();
        Frames(8, Frame60);
        for (const auto& [amount, tool] : batch.pickups) {
            audio->PlayCollection(amount, tool);
        }
        Frame(Frame60);
        const std::vector<engine::AudioSource*> playing = Playing();
        ASSERT_EQ(playing.size(), 1u);
        EXPECT_EQ(playing[0]->Clip(), batch.clip);
        EXPECT_FLOAT_EQ(playing[0]->Volume(), 0.8f * batch.volume);
    }
}

TEST_F(EffectsTest, AStreamOfPickupsSoundsAtMostEveryEightyFiveMilliseconds) {
    int sounds = 0;
    for (int frame = 0; frame < 64; ++frame) {
        audio->PlayCollection(3, ToolId::Magnet);
        StopAll();
        Frame(Frame60);
        sounds += static_cast<int>(Playing().size());
    }
    // One second of pickups every frame: a sound at 0, then every sixth frame (0.094 s).
    EXPECT_EQ(sounds, 11);
}

TEST_F(EffectsTest, WithEveryVoiceBusyTheNextEffectCutsOffTheVoiceAfterTheLastOneChosen) {
    for (int i = 0; i < 4; ++i) {
        audio->PlayShopBuy();
    }
    EXPECT_EQ(Playing().size(), 4u);
    audio->PlayProficiencyPoint();
    EXPECT_EQ(pool[0]->Clip(), skillPoint);
    audio->PlayProficiencyPoint();
    EXPECT_EQ(pool[1]->Clip(), skillPoint);
    EXPECT_EQ(pool[2]->Clip(), buy);
}

TEST_F(EffectsTest, AFreeVoiceIsPreferredToCuttingOneOff) {
    audio->PlayShopBuy();
    audio->PlayShopBuy();
    pool[0]->Stop();
    audio->PlayShopBuy();
    audio->PlayShopBuy();
    audio->PlayProficiencyPoint();
    EXPECT_EQ(pool[0]->Clip(), skillPoint) << "voices 2 and 3 were taken after voice 1, then voice 0 was free";
}

TEST_F(EffectsTest, PileImpactsPlayTheBurstByImpactSpeedAndThePileDrop) {
    struct Case {
        float speed;
        float burstPitch;
    };
    for (const Case& impact : std::vector<Case>{{0.0f, 0.82f}, {7.0f, 0.935f}, {12.0f, 1.05f}, {40.0f, 1.05f}}) {
        SCOPED_TRACE(impact.speed);
        StopAll();
        audio->PlayPileImpact(impact.speed);
        const std::vector<engine::AudioSource*> playing = Playing();
        ASSERT_EQ(playing.size(), 2u);
        EXPECT_EQ(playing[0]->Clip(), burst);
        EXPECT_NEAR(playing[0]->Pitch(), impact.burstPitch, 1e-5f);
        EXPECT_FLOAT_EQ(playing[0]->Volume(), 0.8f * 0.7f);
        EXPECT_EQ(playing[1]->Clip(), pileDrop);
        EXPECT_GE(playing[1]->Pitch(), 0.9f);
        EXPECT_LE(playing[1]->Pitch(), 1.05f);
        EXPECT_FLOAT_EQ(playing[1]->Volume(), 0.8f * 0.42f);
    }
}

TEST_F(EffectsTest, FasterDepositsSoundHigherAndSofterUpToThreeAndAQuarter) {
    struct Case {
        float speed;
        float volume;
        float lowestPitch;
        float highestPitch;
    };
    const std::vector<Case> cases{
        {0.5f, 0.18f, 0.75f, 0.85f},
        {1.0f, 0.18f, 0.75f, 0.85f},
        {3.25f, 0.12f, 1.18f * 0.75f, 1.18f * 0.85f},
        {5.0f, 0.12f, 1.18f * 0.75f, 1.18f * 0.85f},
    };
    for (const Case& deposit : cases) {
        SCOPED_TRACE(deposit.speed);
        StopAll();
        audio->PlayDeposit(deposit.speed);
        ASSERT_EQ(Playing().size(), 1u);
        EXPECT_EQ(Playing()[0]->Clip(), pickup);
        EXPECT_NEAR(Playing()[0]->Volume(), 0.8f * deposit.volume, 1e-6f);
        EXPECT_GE(Playing()[0]->Pitch(), deposit.lowestPitch - 1e-5f);
        EXPECT_LE(Playing()[0]->Pitch(), deposit.highestPitch + 1e-5f);
    }
}

TEST_F(EffectsTest, OneShotEffectsPlayTheirClipsAtTheirVolumes) {
    struct Case {
        const char* what;
        std::function<void()> play;
        std::shared_ptr<engine::AudioClip> clip;
        float volume;
    };
    const std::vector<Case> cases{
        {"purchase", [this] { audio->PlayShopBuy(); }, buy, 0.7f},
        {"skill point", [this] { audio->PlayProficiencyPoint(); }, skillPoint, 0.8f},
        {"step on coins", [this] { audio->PlayFootstep(true, false); }, coinStep, 0.68f},
        {"landing on coins", [this] { audio->PlayFootstep(true, true); }, coinStep, 0.92f},
    };
    for (const Case& effect : cases) {
        SCOPED_TRACE(effect.what);
        StopAll();
        effect.play();
        ASSERT_EQ(Playing().size(), 1u);
        EXPECT_EQ(Playing()[0]->Clip(), effect.clip);
        EXPECT_FLOAT_EQ(Playing()[0]->Volume(), 0.8f * effect.volume);
    }
}

TEST_F(EffectsTest, StoneStepsAndMagneticShoesNeverPlayTheSameClipTwiceInARow) {
    std::shared_ptr<engine::AudioClip> lastStep;
    std::shared_ptr<engine::AudioClip> lastShoe;
    for (int i = 0; i < 40; ++i) {
        StopAll();
        audio->PlayFootstep(false, i % 2 == 0);
        ASSERT_EQ(Playing().size(), 1u);
        EXPECT_NE(Playing()[0]->Clip(), lastStep);
        EXPECT_FLOAT_EQ(Playing()[0]->Volume(), 0.8f * (i % 2 == 0 ? 0.76f : 0.56f));
        lastStep = Playing()[0]->Clip();
        StopAll();
        audio->PlayMagneticShoeCollection();
        ASSERT_EQ(Playing().size(), 1u);
        EXPECT_NE(Playing()[0]->Clip(), lastShoe);
        EXPECT_FLOAT_EQ(Playing()[0]->Volume(), 0.8f * 0.225f);
        lastShoe = Playing()[0]->Clip();
    }
}

TEST_F(EffectsTest, ASingleStoneStepRepeatsAndNoneIsSilent) {
    engine::Resources::ClearGenerators();
    Provide("Sounds/FootstepStone2", stoneSteps[1]);
    audio->PlayFootstep(false, false);
    audio->PlayFootstep(false, false);
    EXPECT_EQ(Playing().size(), 2u);
    EXPECT_EQ(Playing()[1]->Clip(), stoneSteps[1]);
    StopAll();
    audio->PlayMagneticShoeCollection();
    EXPECT_TRUE(Playing().empty());
}

TEST_F(EffectsTest, AnEmptyPoolSilencesOneShotsButNotSuction) {
    auto& object = engine::GameObject::Create("Bare audio");
    auto& bare = object.AddComponent<GameAudio>();
    bare.PlayShopBuy();
    bare.PlayFootstep(true, false);
    bare.SetSuctionRunning(ToolId::Magnet, true);
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), 1);
}

class LightningTest : public GameAudioTest {
protected:
    void SetUp() override {
        GameAudioTest::SetUp();
        Provide("Sounds/Lightning/A", zapA);
        Provide("Sounds/Lightning/B", zapB);
    }

    std::vector<engine::AudioSource*> LightningVoices() const {
        std::vector<engine::AudioSource*> voices;
        const engine::GameObject& object = audio->GetGameObject();
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            if (object.Child(i).Name() == "Lightning bounce audio") {
                voices.push_back(object.Child(i).GetComponent<engine::AudioSource>());
            }
        }
        return voices;
    }

    std::shared_ptr<engine::AudioClip> zapA = Clip(0.4f, "zap A");
    std::shared_ptr<engine::AudioClip> zapB = Clip(0.4f, "zap B");
};

TEST_F(LightningTest, BouncesAlternateBetweenTwoClipsOnPositionedVoicesAtATenthOfTheEffectsVolume) {
    std::shared_ptr<engine::AudioClip> last;
    for (int i = 0; i < 6; ++i) {
        audio->PlayLightningBounce({static_cast<float>(i), 0.0f, 0.0f});
        engine::AudioSource* voice = LightningVoices().back();
        EXPECT_NE(voice->Clip(), last);
        last = voice->Clip();
        EXPECT_FLOAT_EQ(voice->Volume(), 0.8f * 0.1f);
        EXPECT_GE(voice->Pitch(), 0.97f);
        EXPECT_LT(voice->Pitch(), 1.03f);
        EXPECT_FLOAT_EQ(voice->SpatialBlend(), 1.0f);
        EXPECT_FLOAT_EQ(voice->MinDistance(), 1.5f);
        EXPECT_FLOAT_EQ(voice->MaxDistance(), 18.0f);
        EXPECT_EQ(voice->Priority(), 170);
        EXPECT_EQ(voice->RolloffMode(), engine::AudioRolloffMode::Logarithmic);
    }
}

TEST_F(LightningTest, TheThirteenthBounceReusesTheFirstVoice) {
    for (int i = 0; i < 13; ++i) {
        audio->PlayLightningBounce({static_cast<float>(i), 2.0f, 0.0f});
    }
    const std::vector<engine::AudioSource*> voices = LightningVoices();
    ASSERT_EQ(voices.size(), 12u);
    EXPECT_FLOAT_EQ(voices[0]->GetTransform().Position().x, 12.0f);
    EXPECT_FLOAT_EQ(voices[1]->GetTransform().Position().x, 1.0f);
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), 12);
}

TEST_F(LightningTest, ABounceStaysWhereItStruckWhenThePlayerMovesOn) {
    audio->PlayLightningBounce({3.0f, 1.0f, -2.0f});
    audio->GetGameObject().GetTransform().SetPosition({40.0f, 0.0f, 0.0f});
    Frame(Frame60);
    const engine::Vector3 position = LightningVoices()[0]->GetTransform().Position();
    EXPECT_FLOAT_EQ(position.x, 3.0f);
    EXPECT_FLOAT_EQ(position.z, -2.0f);
}

TEST_F(LightningTest, ADisabledPlayerOrAnEmptyFolderPlaysNoLightning) {
    audio->SetEnabled(false);
    audio->PlayLightningBounce({});
    EXPECT_TRUE(LightningVoices().empty());
    engine::Resources::ClearGenerators();
    auto& object = engine::GameObject::Create("Other level audio");
    object.AddComponent<GameAudio>().PlayLightningBounce({});
    EXPECT_EQ(engine::AudioSystem::ActiveVoiceCount(), 0);
}

} // namespace
} // namespace velmora::test
