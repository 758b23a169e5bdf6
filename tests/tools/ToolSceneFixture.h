#pragma once

// Scenes for the player's tools and body on real physics with scripted input: a run state on a small level whose
// skills grant the tools, a floor, a small granular pile under its coin field, and the player's parts, each added
// as a case needs them; a heads-up display and motion reports that record what they are told.

#include "input/GameInputTestFixture.h"

#include "tools/IPlayerHud.h"
#include "tools/IToolMotionImpacts.h"

#include "progression/ItemId.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class CharacterController;
class GameObject;
} // namespace engine

namespace velmora {
class CoinFieldManager;
class FirstPersonController;
class GameAudio;
class GameProgressManager;
class GranularCoinPile;
class PlayerInteraction;
class ToolController;
} // namespace velmora

namespace velmora::test {

/// A heads-up display whose blocking rules the case sets and which keeps what it was shown.
class RecordingHud : public engine::Component, public IPlayerHud {
public:
    bool BlocksGameplay() const override { return blocksGameplay; }
    bool BlocksSimulation() const override { return blocksSimulation; }
    bool CanLookDuringLift() const override { return canLookDuringLift; }
    void ShowPickup(int amount) override { pickups.push_back(amount); }
    void ShowToolUnavailable(ToolId tool) override { unavailable.push_back(tool); }
    void SetInteractionPrompt(const std::optional<std::string>& text,
                              const std::optional<std::string>& inputOnlyKey) override {
        prompt = text;
        key = text ? inputOnlyKey : std::nullopt;
        preview = nullptr;
    }
    void SetShopPreview(IShopDisplayItem& item) override { preview = &item; }
    bool TryBuyTool(IShopDisplayItem&) override {
        ++buys;
        return false;
    }

    bool blocksGameplay = false;
    bool blocksSimulation = false;
    bool canLookDuringLift = false;
    std::vector<int> pickups;
    std::vector<ToolId> unavailable;
    std::optional<std::string> prompt;
    std::optional<std::string> key;
    IShopDisplayItem* preview = nullptr;
    int buys = 0;
};

/// Keeps every slam and leap ending the body reports.
class RecordingImpacts : public engine::Component, public IToolMotionImpacts {
public:
    void ResolveThumperImpact(float drop) override { thumperDrops.push_back(drop); }
    void CancelThumperImpact() override { ++thumperCancels; }
    void ResolveJackhammerImpact(const engine::Vector3& point, float now, float drop) override {
        leapPoints.push_back(point);
        leapTimes.push_back(now);
        leapDrops.push_back(drop);
    }
    void CancelJackhammerImpact() override { ++leapCancels; }

    std::vector<float> thumperDrops;
    int thumperCancels = 0;
    std::vector<engine::Vector3> leapPoints;
    std::vector<float> leapTimes;
    std::vector<float> leapDrops;
    int leapCancels = 0;
};

/// Each case starts from a clean engine with the input service on scripted devices, a fresh physics world, the
/// game's sounds registered and a run state on the tools' test level (bag of 25, no tool but the hands owned).
class ToolScene : public GameInputTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Learns the skills of the test level that grant `items` (any of the tools, the pocket bank, the balloon rig, the
    /// Wormhole Coil).
    void Unlock(std::initializer_list<ItemId> items);

    /// A static box: centre, full size.
    static engine::GameObject& MakeBox(const std::string& name, const engine::Vector3& center,
                                       const engine::Vector3& size);
    /// A floor of 40 x 40 m whose top is at height 0.
    static void MakeFloor();
    /// A coin field at `position` running a settled granular pile of `size` x `size` columns with the vault's pitch
    /// and coin height, holding `coinsPerColumn` on average, that sees through the player's casts.
    void MakePile(int size, int coinsPerColumn, const engine::Vector3& position);
    /// The player's object (on the layer casts skip) with the capsule of 1.8 m x 0.35 m standing at `feet` and
    /// the camera 1.6 m above them; the tool controller and, with `withBody`, the body before it, the interaction
    /// after it and (with `recordImpacts`) a recorder of the body's motion reports, all initialised. Without the
    /// recorder the body reports its slams to the tool controller.
    void MakePlayer(const engine::Vector3& feet, bool withBody, bool recordImpacts = true);
    /// A sound-effect player with eight voices of its own.
    void MakeAudio();

    /// World top of the pile's column (x, z), counted from the pile's corner.
    engine::Vector3 PileTop(int x, int z) const;
    /// Coins left in the pile.
    int PileCoins() const;
    /// Points the camera from where it is at `target`.
    void AimAt(const engine::Vector3& target);
    /// The number of the sound-effect player's voices given `clip` since they were last cleared (each play takes
    /// the next voice).
    int VoicesGiven(const std::shared_ptr<engine::AudioClip>& clip) const;
    /// True while a voice of the interface sounds plays `clip`.
    static bool MenuPlaying(const std::shared_ptr<engine::AudioClip>& clip);
    /// Stops every voice of both players and clears the sound-effect player's clips.
    void SilenceVoices();
    static std::shared_ptr<engine::AudioClip> Clip(const char* path);

    GameProgressManager& run() { return *_run; }

    RecordingHud* hud = nullptr;
    CoinFieldManager* field = nullptr;
    GranularCoinPile* pile = nullptr;
    engine::GameObject* player = nullptr;
    engine::CharacterController* capsule = nullptr;
    engine::Camera* camera = nullptr;
    ToolController* tools = nullptr;
    FirstPersonController* body = nullptr;
    PlayerInteraction* interaction = nullptr;
    RecordingImpacts* impacts = nullptr;
    GameAudio* audio = nullptr;

private:
    GameProgressManager* _run = nullptr;
    std::vector<engine::AudioSource*> _voices;
};

} // namespace velmora::test
