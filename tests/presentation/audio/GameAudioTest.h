/*
 * Builds the level scene that the sound-effect tests share. Setup registers clips under the
 * resource paths, creates one object with four child voices, then adds the player to it and hands
 * over the remaining clips through its two configure calls. Tests drive the player through one
 * pointer and compare what the voices hold with the clip members, by identity. Clips thus reach
 * the player by two routes, resource lookup and direct configuration.
 */
#pragma once

#include "PresentationAudioTest.h"

#include "presentation/audio/GameAudio.h"

#include <array>

namespace velmora::test {

/// A level's sound-effect player on an object with four one-shot voices, its clips given by the scene or by test
/// resources under the game's paths.
class GameAudioTest : public PresentationAudioTest {
protected:
    // Clips are registered and the child voices created before the player is added, so both are in
    // place whenever it looks for them. The clip members are initialised before this runs, so the
    // registrations capture real clips, not null pointers.
    void SetUp() override {
        PresentationAudioTest::SetUp();
        Provide("Sounds/Magnet", magnet);
        Provide("Sounds/NewSounds/Notification_2", skillPoint);
        Provide("Sounds/FootStepCoins", coinStep);
        for (std::size_t i = 0; i < stoneSteps.size(); ++i) {
            // Paths count from 1 and the array from 0: stoneSteps[0] answers to
            // "Sounds/FootstepStone1". The shoes below follow the same rule.
            Provide("Sounds/FootstepStone" + std::to_string(i + 1), stoneSteps[i]);
        }
        for (std::size_t i = 0; i < shoes.size(); ++i) {
            Provide("Sounds/MagneticShoes" + std::to_string(i + 1), shoes[i]);
        }
        engine::GameObject& object = engine::GameObject::Create("Level audio");
        for (int i = 0; i < 4; ++i) {
            pool.push_back(
                &object.CreateChild("One-shot " + std::to_string(i + 1)).AddComponent<engine::AudioSource>());
        }
        audio = &object.AddComponent<GameAudio>();
        // The first argument is left empty. The magnet, skill point and footstep clips are not
        // passed here or in the next call, as they come from the registered paths.
        audio->Configure({}, pickup, burst, pileDrop, buy);
        audio->ConfigureVacuum(vacuumStart, vacuumLoop, vacuumEnd);
    }

    /// The pool's voices now playing.
    std::vector<engine::AudioSource*> Playing() const {
        std::vector<engine::AudioSource*> playing;
        for (engine::AudioSource* voice : pool) {
            if (voice->IsPlaying()) {
                playing.push_back(voice);
            }
        }
        return playing;
    }

    void StopAll() const {
        for (engine::AudioSource* voice : pool) {
            voice->Stop();
        }
    }

    // Lengths matter as well as identity: tests count frames against them, for example 8 frames of
    // 1/16 s for the 0.5 s vacuum start. Changing a length shifts those boundaries.
    std::shared_ptr<engine::AudioClip> pickup = Clip(0.3f, "pickup");
    std::shared_ptr<engine::AudioClip> burst = Clip(0.6f, "burst");
    std::shared_ptr<engine::AudioClip> pileDrop = Clip(1.0f, "pile drop");
    std::shared_ptr<engine::AudioClip> buy = Clip(0.8f, "buy");
    std::shared_ptr<engine::AudioClip> vacuumStart = Clip(0.5f, "vacuum start");
    std::shared_ptr<engine::AudioClip> vacuumLoop = Clip(1.0f, "vacuum loop");
    std::shared_ptr<engine::AudioClip> vacuumEnd = Clip(0.5f, "vacuum end");
    std::shared_ptr<engine::AudioClip> magnet = Clip(1.0f, "magnet");
    std::shared_ptr<engine::AudioClip> skillPoint = Clip(1.0f, "skill point");
    std::shared_ptr<engine::AudioClip> coinStep = Clip(0.3f, "coin step");
    std::array<std::shared_ptr<engine::AudioClip>, 3> stoneSteps{Clip(0.2f, "stone 1"), Clip(0.2f, "stone 2"),
                                                                 Clip(0.2f, "stone 3")};
    std::array<std::shared_ptr<engine::AudioClip>, 4> shoes{Clip(0.2f, "shoe 1"), Clip(0.2f, "shoe 2"),
                                                            Clip(0.2f, "shoe 3"), Clip(0.2f, "shoe 4")};
    // Non-owning pointers in creation order; the sources belong to their game objects and are
    // valid only while the level object lives.
    std::vector<engine::AudioSource*> pool;
    GameAudio* audio = nullptr;
};

} // namespace velmora::test
