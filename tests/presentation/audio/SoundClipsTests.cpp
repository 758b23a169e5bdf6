/*
 * Checks the generated audio assets themselves, without playing them. Setup registers the clip
 * recipes, and the tests load clips through the resource system and measure their raw samples:
 * length, peak, silent edges, loop joins, frequency content and loudness. One table of paths with
 * length limits and a loop flag drives several of the tests, while the lightning and music clips
 * are found by listing their folders. A sound added to the table is therefore covered by the
 * general checks as well.
 */
#include "presentation/audio/ClipAnalysis.h"

#include "presentation/audio/SoundAssets.h"

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using engine::AudioClip;

// The length limits are inclusive and in seconds. The loop flag decides whether a clip is exempt
// from the rule of silent edges.
struct ClipCase {
    std::string path;
    float shortestSeconds;
    float longestSeconds;
    bool loops;
};

/// Every clip the game plays by path, with the lengths a listener would expect of it.
const std::vector<ClipCase>& SoundCases() {
    // Built once, on first use, and shared by the tests through a const reference. A clip marked
    // as looping here also has to be named in the loop join test, which keeps its own list of
    // paths.
    static const std::vector<ClipCase> cases{
        {"Sounds/FootStepCoins", 0.1f, 0.6f, false},
        {"Sounds/CoinPickedUp", 0.1f, 0.6f, false},
        {"Sounds/NewSounds/Coin_Equip", 0.15f, 1.0f, false},
        {"Sounds/NewSounds/Error", 0.15f, 1.0f, false},
        {"Sounds/CoinBurst", 0.3f, 2.0f, false},
        {"Sounds/DroppingCoinPile", 0.5f, 3.0f, false},
        {"Sounds/ShopBuy", 0.4f, 2.0f, false},
        {"Sounds/VacuumStart", 0.3f, 2.0f, false},
        {"Sounds/VacuumActive", 0.5f, 5.0f, true},
        {"Sounds/VacuumEnd", 0.3f, 2.0f, false},
        {"Sounds/Magnet", 0.5f, 5.0f, true},
        {"Sounds/NewSounds/Notification_2", 0.4f, 2.5f, false},
        {"Sounds/FootstepStone1", 0.1f, 0.6f, false},
        {"Sounds/FootstepStone2", 0.1f, 0.6f, false},
        {"Sounds/FootstepStone3", 0.1f, 0.6f, false},
        {"Sounds/MagneticShoes1", 0.1f, 0.8f, false},
        {"Sounds/MagneticShoes2", 0.1f, 0.8f, false},
        {"Sounds/MagneticShoes3", 0.1f, 0.8f, false},
        {"Sounds/MagneticShoes4", 0.1f, 0.8f, false},
    };
    return cases;
}

class SoundClipsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Leftovers are cleared before the recipes are registered; in the opposite order the
        // clearing would throw the new recipes away.
        engine::Resources::Reset();
        engine::Resources::ClearGenerators();
        SoundAssets::Register();
    }
    void TearDown() override {
        engine::Resources::ClearGenerators();
        engine::Resources::Reset();
    }

    /// Every clip: the ones by path, the lightning folder's and the music folder's.
    static std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> AllClips() {
        std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> clips;
        for (const ClipCase& clip : SoundCases()) {
            clips.emplace_back(clip.path, engine::Resources::Load<AudioClip>(clip.path));
        }
        for (const char* folder : {"Sounds/Lightning", "Music"}) {
            for (const std::string& path : engine::Resources::ListPaths(typeid(AudioClip), folder)) {
                clips.emplace_back(path, engine::Resources::Load<AudioClip>(path));
            }
        }
        return clips;
    }

    // A path outside the table counts as not looping, so lightning and music clips are held to the
    // silent edges of one-shots.
    static bool Loops(const std::string& path) {
        for (const ClipCase& clip : SoundCases()) {
            if (clip.path == path) {
                return clip.loops;
            }
        }
        return false;
    }
};

TEST_F(SoundClipsTest, EverySoundExistsAsAMonoClipAtTheGeneratedRateWithASensibleLength) {
    for (const ClipCase& expected : SoundCases()) {
        SCOPED_TRACE(expected.path);
        const std::shared_ptr<AudioClip> clip = engine::Resources::Load<AudioClip>(expected.path);
        // Ends the whole test at the first missing clip, because the checks below dereference it.
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_GE(clip->Length(), expected.shortestSeconds);
        EXPECT_LE(clip->Length(), expected.longestSeconds);
    }
}

TEST_F(SoundClipsTest, TheLightningFolderHoldsThreeShortZaps) {
    const auto zaps = engine::Resources::LoadAll<AudioClip>("Sounds/Lightning");
    ASSERT_EQ(zaps.size(), 3u);
    for (const auto& zap : zaps) {
        EXPECT_EQ(zap->Channels(), 1);
        EXPECT_GE(zap->Length(), 0.15f);
        EXPECT_LE(zap->Length(), 1.0f);
    }
}

TEST_F(SoundClipsTest, TheMusicFolderHoldsThreeTracksOfOneToOneAndAHalfMinutes) {
    const auto tracks = engine::Resources::LoadAll<AudioClip>("Music");
    ASSERT_EQ(tracks.size(), 3u);
    for (const auto& track : tracks) {
        SCOPED_TRACE(track->Name());
        EXPECT_EQ(track->Channels(), 1);
        EXPECT_EQ(track->Frequency(), 22050);
        EXPECT_GE(track->Length(), 60.0f);
        EXPECT_LE(track->Length(), 90.0f);
    }
    EXPECT_NE(tracks[0]->Length(), tracks[1]->Length());
    EXPECT_NE(tracks[1]->Length(), tracks[2]->Length());
}

TEST_F(SoundClipsTest, EveryClipPeaksBetweenATenthAndFullScale) {
    for (const auto& [path, clip] : AllClips()) {
        SCOPED_TRACE(path);
        ASSERT_NE(clip, nullptr);
        const float peak = Peak(clip->Samples());
        // The lower bound catches a silent or barely audible clip, the upper one samples beyond
        // full scale, which would be clipped on output.
        EXPECT_GE(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
}

TEST_F(SoundClipsTest, OneShotsAndTracksStartAndEndInSilence) {
    for (const auto& [path, clip] : AllClips()) {
        // A loop has no silent edges by design, since fading it out would leave a gap at every
        // repeat. Its ends are checked against each other in the loop test instead.
        if (Loops(path)) {
            continue;
        }
        SCOPED_TRACE(path);
        const std::vector<float>& samples = clip->Samples();
        // An edge far from zero makes the waveform jump when playback starts or stops, which is
        // heard as a click. 0.01 is one percent of full scale.
        EXPECT_LE(std::abs(samples.front()), 0.01f);
        EXPECT_LE(std::abs(samples.back()), 0.01f);
    }
}

TEST_F(SoundClipsTest, LoopsRunFromTheirLastSampleIntoTheirFirstWithoutAClick) {
    for (const char* path : {"Sounds/VacuumActive", "Sounds/Magnet"}) {
        SCOPED_TRACE(path);
        const std::vector<float>& samples = engine::Resources::Load<AudioClip>(path)->Samples();
        // On repeat the last sample is followed directly by the first, so their difference is the
        // step heard at the seam: ends of 0.03 and 0.01 give a step of 0.02.
        const float join = std::abs(samples.front() - samples.back());
        EXPECT_LE(join, LargestStep(samples)) << "the join is a bigger jump than any step inside the loop";
        // The second limit is needed because a single steep step inside the loop would raise the
        // first one and let a large seam through.
        EXPECT_LE(join, 4.0f * TypicalStep(samples)) << "the join stands out from the loop's ordinary steps";
    }
}

TEST_F(SoundClipsTest, TheSameRecipeMakesTheSameClipEveryTime) {
    // Copied into a vector of its own, so the comparison does not depend on the first clip
    // outliving the reset.
    const std::vector<float> first = engine::Resources::Load<AudioClip>("Sounds/CoinBurst")->Samples();
    // Resets the resources but keeps the registered recipes, so the clip can be loaded again.
    // Without this step the test could end up comparing one clip with itself.
    engine::Resources::Reset();
    EXPECT_EQ(engine::Resources::Load<AudioClip>("Sounds/CoinBurst")->Samples(), first);
}

TEST_F(SoundClipsTest, EveryPairOfClipsSoundsDifferentInItsBandEnergies) {
    const auto clips = AllClips();
    std::vector<std::vector<double>> profiles;
    for (const auto& [path, clip] : clips) {
        // Profiles are computed once per clip and kept at the same index as the clip, so the pair
        // loop below compares finished vectors instead of analysing the samples again for each
        // pair.
        profiles.push_back(BandProfile(clip->Samples()));
    }
    for (std::size_t a = 0; a < clips.size(); ++a) {
        // Starting at a + 1 visits each pair once and never compares a clip with itself, which
        // would give a similarity of 1. For 25 clips that makes 300 pairs.
        for (std::size_t b = a + 1; b < clips.size(); ++b) {
            // Cosine similarity ignores overall scale, so a mere louder copy of another clip still
            // counts as the same sound and fails.
            EXPECT_LT(CosineSimilarity(profiles[a], profiles[b]), 0.98) << clips[a].first << " and " << clips[b].first;
        }
    }
}

TEST_F(SoundClipsTest, TheTracksAreWithinThreeDecibelsOfEachOther) {
    std::vector<float> levels;
    for (const auto& track : engine::Resources::LoadAll<AudioClip>("Music")) {
        // Converts the RMS amplitude to decibels, where equal ratios become equal differences. RMS
        // values of 0.10 and 0.14 give -20 and about -17.1 dB, a gap of 2.9 that just passes; 3 dB
        // is a ratio of roughly 1.41.
        levels.push_back(20.0f * std::log10(Rms(track->Samples())));
    }
    // Guards the dereferences below, since the minimum and maximum of an empty list would point
    // past its end.
    ASSERT_EQ(levels.size(), 3u);
    const auto [quietest, loudest] = std::minmax_element(levels.begin(), levels.end());
    EXPECT_LE(*loudest - *quietest, 3.0f);
}

} // namespace
} // namespace velmora::test
