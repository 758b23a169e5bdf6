/*
 * Exercises the level sound player in two areas: the looping suction motor and the four volume
 * settings. Both fixtures build on the shared level setup. The tests call the player's public
 * methods, advance time with fixed frames, and then read the resulting state from the audio
 * sources, the listener, the preference store or the preferences file. The motor behaves as a
 * small state machine (start clip, loop, end clip, or a bare magnet loop) that moves on only when
 * frames run. Volume setters take effect at once, while the file write waits for a quiet period or
 * for the player to be disabled.
 */
#include "GameAudioTest.h"

#include "presentation/audio/GameMusic.h"

#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::test {
namespace {

// A sixteenth of a second is an exact binary fraction, so sums of frames land exactly on times
// such as 0.5 s and tests can check the frame on either side of a boundary.
constexpr double Step = 1.0 / 16.0;

class SuctionTest : public GameAudioTest {
protected:
    // Finds the motor's child object by name at every call, so a test depends on that exact name
    // and on the source sitting directly on that child.
    engine::AudioSource& Motor() const {
        engine::GameObject* motor = audio->GetGameObject().FindChild("Vacuum Motor Audio");
        EXPECT_NE(motor, nullptr);
        return *motor->GetComponent<engine::AudioSource>();
    }
};

TEST_F(SuctionTest, TheVacuumSpinsUpIntoItsLoopAndSpinsDownWhenStopped) {
    audio->SetVacuumRunning(true);
    engine::AudioSource& motor = Motor();
    EXPECT_EQ(motor.Clip(), vacuumStart);
    EXPECT_FALSE(motor.Loop());
    // The expected 0.4 is the default effects volume of 0.8 times the motor's own share of 0.5. A
    // change to either number has to be repeated here.
    EXPECT_FLOAT_EQ(motor.Volume(), 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(motor.SpatialBlend(), 0.0f);
    // Eight frames of 1/16 s make exactly 0.5 s, the length of the start clip. The switch to the
    // loop is expected on the frame after that, not on the one that reaches the end.
    Frames(8, Step);
    EXPECT_EQ(motor.Clip(), vacuumStart) << "0.5 s: the start clip has just run out";
    Frame(Step);
    EXPECT_EQ(motor.Clip(), vacuumLoop);
    EXPECT_TRUE(motor.Loop());
    EXPECT_TRUE(motor.IsPlaying());
    audio->SetVacuumRunning(true);
    EXPECT_EQ(motor.Clip(), vacuumLoop) << "running again changes nothing";
    audio->SetVacuumRunning(false);
    EXPECT_EQ(motor.Clip(), vacuumEnd);
    EXPECT_FALSE(motor.Loop());
    EXPECT_TRUE(motor.IsPlaying());
}

TEST_F(SuctionTest, SwitchingToOrFromTheMagnetRestartsTheSoundAndOtherSwitchesChangeNothing) {
    audio->SetSuctionRunning(ToolId::Magnet, true);
    engine::AudioSource& motor = Motor();
    EXPECT_EQ(motor.Clip(), magnet);
    EXPECT_TRUE(motor.Loop());
    audio->SetSuctionRunning(ToolId::Vacuum, true);
    EXPECT_EQ(motor.Clip(), vacuumStart) << "the magnet gave way to the vacuum's start";
    // Three frames move the start clip 0.1875 s forward, so a restart by the next call would show
    // up as a changed playback position. Without them the position could be 0 both before and
    // after.
    Frames(3, Step);
    const float position = motor.Time();
    audio->SetSuctionRunning(ToolId::DrillVac, true);
    EXPECT_EQ(motor.Clip(), vacuumStart);
    EXPECT_FLOAT_EQ(motor.Time(), position) << "another suction tool left the sound alone";
    audio->SetSuctionRunning(ToolId::Magnet, true);
    EXPECT_EQ(motor.Clip(), magnet);
    audio->SetSuctionRunning(ToolId::Magnet, false);
    EXPECT_FALSE(motor.IsPlaying()) << "the magnet stops in silence";
    // Twenty frames are 1.25 s, well past the 0.5 s of the start clip, so a loop still pending
    // from the earlier vacuum run would have begun by now.
    Frames(20, Step);
    EXPECT_FALSE(motor.IsPlaying()) << "and no loop follows";
}

TEST_F(SuctionTest, WithoutAStartClipTheLoopBeginsOnTheNextFrame) {
    // A null start clip is valid configuration: the motor stays silent at the call and the loop is
    // picked up by the next frame's update, not by the setter itself.
    audio->ConfigureVacuum(nullptr, vacuumLoop, vacuumEnd);
    audio->SetVacuumRunning(true);
    EXPECT_FALSE(Motor().IsPlaying());
    Frame(Step);
    EXPECT_EQ(Motor().Clip(), vacuumLoop);
    EXPECT_TRUE(Motor().IsPlaying());
}

TEST_F(SuctionTest, PowerSetsTheMotorsPitch) {
    audio->SetVacuumPower(1.0f);
    audio->SetVacuumRunning(true);
    // Pitch is linear in power clamped to 0..1: 0.86 + 0.22 * power. Power 0.5 gives 0.97, while 3
    // counts as 1 (1.08) and -1 counts as 0 (0.86).
    const std::vector<std::pair<float, float>> cases{
        {0.0f, 0.86f}, {0.5f, 0.97f}, {1.0f, 1.08f}, {3.0f, 1.08f}, {-1.0f, 0.86f}};
    for (const auto& [power, pitch] : cases) {
        audio->SetVacuumPower(power);
        EXPECT_FLOAT_EQ(Motor().Pitch(), pitch) << power;
    }
}

TEST_F(SuctionTest, DisablingThePlayerStopsSuctionAndDropsThePendingPickups) {
    audio->SetVacuumRunning(true);
    audio->PlayCollection(30, ToolId::Vacuum);
    audio->SetEnabled(false);
    EXPECT_FALSE(Motor().IsPlaying());
    audio->SetEnabled(true);
    // Ten frames are 0.625 s, longer than the 0.5 s start clip, so a loop left pending by the
    // disable would have started by now.
    Frames(10, Step);
    EXPECT_FALSE(Motor().IsPlaying()) << "no loop is pending any more";
    EXPECT_TRUE(Playing().empty()) << "the batch was dropped";
    audio->SetVacuumRunning(true);
    EXPECT_EQ(Motor().Clip(), vacuumStart) << "suction starts afresh";
}

// Adds access to the preferences file on disk, because the debounced save can only be observed
// there: the in-memory store already holds a new value as soon as a setter returns.
class VolumeTest : public GameAudioTest {
protected:
    static std::filesystem::path PreferencesFile() { return engine::Application::ConfigPath() / "preferences.json"; }
    /// The stored effects volume as the file holds it, or none when the file is missing.
    static std::string StoredFile() {
        std::ifstream file(PreferencesFile());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Removes a file left by an earlier test, which would otherwise make the check that nothing
    // has been saved yet fail. The base setup comes first because it prepares the engine and the
    // player.
    void SetUp() override {
        GameAudioTest::SetUp();
        std::filesystem::remove(PreferencesFile());
    }
};

TEST_F(VolumeTest, StoredVolumesAreReadClampedAndApplied) {
    // The fixture has already added the player, so these values are written first and then read by
    // the explicit Initialize call. Out-of-range values are clamped to 0..1 on reading: 1.5
    // becomes 1 and -2 becomes 0. The chute volume has no stored value and falls back to 1.
    engine::PlayerPrefs::SetFloat("audio.masterVolume", 0.4f);
    engine::PlayerPrefs::SetFloat("audio.effectsVolume", 1.5f);
    engine::PlayerPrefs::SetFloat("audio.musicVolume", -2.0f);
    audio->Initialize();
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.4f);
    EXPECT_FLOAT_EQ(audio->EffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio->ChuteVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.4f);
}

TEST_F(VolumeTest, TheDefaultsAreTheDesignedOnes) {
    audio->Initialize();
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio->MusicVolume(), 0.18f);
    EXPECT_FLOAT_EQ(audio->EffectsVolume(), 0.8f);
    EXPECT_FLOAT_EQ(audio->ChuteVolume(), 1.0f);
}

TEST_F(VolumeTest, LoweringTheEffectsFromPointEightToPointFourHalvesEveryPlayingVoiceAtOnce) {
    // The lightning clip has to be registered before the bounce is played, since the fixture
    // provides none under that folder.
    Provide("Sounds/Lightning/A", Clip(1.0f));
    audio->PlayShopBuy();
    audio->PlayFootstep(true, true);
    audio->SetVacuumRunning(true);
    audio->PlayLightningBounce({});
    auto* lightning = audio->GetGameObject().FindChild("Lightning bounce audio")->GetComponent<engine::AudioSource>();
    auto* motor = audio->GetGameObject().FindChild("Vacuum Motor Audio")->GetComponent<engine::AudioSource>();
    // The voices have different shares of the effects volume, so ratios are compared instead of
    // absolute values. Going from the default 0.8 to 0.4 must halve all four, including sounds
    // that started before the change.
    const float before[] = {pool[0]->Volume(), pool[1]->Volume(), motor->Volume(), lightning->Volume()};
    audio->SetEffectsVolume(0.4f);
    const float after[] = {pool[0]->Volume(), pool[1]->Volume(), motor->Volume(), lightning->Volume()};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(after[i], before[i] / 2.0f) << i;
    }
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("audio.effectsVolume"), 0.4f);
}

TEST_F(VolumeTest, TheStoreIsSavedPointThreeFiveSecondsAfterTheLastChange) {
    audio->SetEffectsVolume(0.5f);
    // The second change restarts the wait. After 4 frames (0.25 s) and 5 more (0.3125 s), 0.5625 s
    // have passed since the first change but only 0.3125 s since the second, so there is no file
    // yet. The sixth frame brings it to 0.375 s, past the 0.35 s limit.
    Frames(4, Step);
    audio->SetEffectsVolume(0.4f);
    Frames(5, Step);
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile())) << "0.31 s after the last change";
    Frame(Step);
    EXPECT_NE(StoredFile().find("0.4"), std::string::npos) << "0.375 s after it";
}

TEST_F(VolumeTest, DisablingThePlayerSavesAPendingChangeAtOnce) {
    audio->SetChuteVolume(0.25f);
    // No frame runs between the setter and the file check, so only the disable itself can have
    // written the value.
    audio->SetEnabled(false);
    EXPECT_NE(StoredFile().find("0.25"), std::string::npos);
}

TEST_F(VolumeTest, EachSetterClampsAppliesAndStores) {
    audio->SetMasterVolume(1.4f);
    EXPECT_FLOAT_EQ(audio->MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("audio.masterVolume"), 1.0f);
    audio->SetChuteVolume(-0.3f);
    EXPECT_FLOAT_EQ(audio->ChuteVolume(), 0.0f);
    // The fallback of 9 tells a stored 0 from a missing key, which a fallback of 0 would hide.
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("audio.chuteVolume", 9.0f), 0.0f);
}

TEST_F(VolumeTest, TheMusicVolumeReachesTheMusicPlayer) {
    // The music player keeps static state and this fixture does not reset it, so the test does so
    // before and after. The track must be registered before Bootstrap, because without music the
    // player makes no voices and there would be no front element to read.
    GameMusic::Reset();
    Provide("Music/One", Clip(30.0f));
    GameMusic::Bootstrap();
    engine::AudioSource* front = engine::SceneManager::FindObjectOfType<GameMusic>()
                                     ->GetGameObject()
                                     .GetComponentsInChildren<engine::AudioSource>(true)
                                     .front();
    audio->SetMusicVolume(0.6f);
    EXPECT_FLOAT_EQ(front->Volume(), 0.6f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("audio.musicVolume"), 0.6f);
    GameMusic::Reset();
}

} // namespace
} // namespace velmora::test
