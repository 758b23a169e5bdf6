#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/MaterialPropertyBlock.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class AnimationClip;
class GameObject;
class Material;
class Renderer;
} // namespace engine

namespace velmora {

class DepositMachine;
class GameProgressManager;

/// The companion presentation of a deposit station on the same object: the run's banked total on a seven-digit,
/// seven-segment counter, the station's deposit animation while it banks, an activity lamp (green while banking,
/// amber in a gold rush) and small coins run along a path through the machine for the batches the station reports.
/// It changes nothing in the run; it listens and reads. Runs on scaled time.
class DepositMachineVisual : public engine::Component {
public:
    /// Metres between the three coin lanes.
    static constexpr float CoinLaneSpacing = 0.25f;
    /// Segments of the counter: 7 per digit, A to G, most significant digit first.
    static constexpr int SegmentCount = 49;
    /// Coins on the path at once.
    static constexpr int PathCoinCount = 6;
    /// The lit segments of each digit (A top, B upper right, C lower right, D bottom, E lower left, F upper left,
    /// G middle).
    static constexpr std::array<std::string_view, 10> DigitSegments = {
        "ABCDEF", "BC", "ABGED", "ABGCD", "FGBC", "AFGCD", "AFGECD", "ABC", "ABCDEFG", "ABCFGD"};

    /// The points of the coin path, in order.
    struct CoinPath {
        engine::GameObject* drop = nullptr;
        engine::GameObject* tray = nullptr;
        engine::GameObject* intake = nullptr;
        engine::GameObject* throat = nullptr;
        engine::GameObject* hidden = nullptr;
    };

    /// One coin running through the machine.
    struct Coin {
        engine::GameObject* pose = nullptr;
        /// Seconds of its run at presentation speed.
        float age = 0.0f;
        /// Sideways offset along the model's right axis, metres.
        float lane = 0.0f;
        bool active = false;
    };

    /// Scene authoring: the station, its model, the deposit clip, the 49 counter segments, the lit and unlit segment
    /// materials, the lamp, the coin template and the path; shows 0 on the counter.
    void Configure(DepositMachine* owner, engine::GameObject* model, std::shared_ptr<const engine::AnimationClip> loop,
                   std::vector<engine::Renderer*> digitSegments, std::shared_ptr<engine::Material> on,
                   std::shared_ptr<engine::Material> off, engine::Renderer* lamp, engine::GameObject* coin,
                   const CoinPath& path);
    /// Subscribes to the run state's changes and the station's batches (renewing earlier subscriptions), puts the
    /// model at rest and shows the banked total.
    void Bind(GameProgressManager* progress);
    /// One frame of animation, lamp and path coins, `deltaTime` in seconds.
    void AdvancePresentation(float deltaTime);
    /// Shows `total`, clamped to 0..1,000,000, with leading zeros; nothing unless the counter has its 49 segments.
    /// Materials change only when the shown total does.
    void SetCounter(int total);
    /// The pose of a path coin at `fraction` (0..1) of its run in lane `lane` (metres).
    void EvaluateCoinPath(float fraction, float lane, engine::Vector3& position, engine::Quaternion& rotation) const;

    /// The total the counter shows; -1 while it shows nothing.
    int DisplayedTotal() const { return _displayedTotal; }
    engine::GameObject* Model() const { return _model.Get(); }
    engine::GameObject* GameCoinTemplate() const { return _gameCoinTemplate.Get(); }
    /// The path coins (empty until the first batch).
    std::span<const Coin> Coins() const { return _coins; }

    /// Scene authoring: seconds between path coins and seconds of a coin's run, both at presentation speed 1.
    void ConfigureCoinTiming(float interval, float duration);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshCounter();
    void LaunchCoin(int count);
    void MakeCoins();
    void PoseModel(float seconds);
    void ApplyLamp(bool active, bool goldRush);
    float Speed() const;
    void HideCoins();

    engine::Weak<DepositMachine> _machine;
    engine::Weak<engine::GameObject> _model;
    std::shared_ptr<const engine::AnimationClip> _depositLoop;
    std::vector<engine::Weak<engine::Renderer>> _segments;
    std::shared_ptr<engine::Material> _segmentOn;
    std::shared_ptr<engine::Material> _segmentOff;
    engine::Weak<engine::Renderer> _activityLamp;
    engine::Weak<engine::GameObject> _gameCoinTemplate;
    std::array<engine::Weak<engine::GameObject>, 5> _path;
    float _coinInterval = 0.2f;
    float _coinDuration = 1.1f;

    engine::Weak<GameProgressManager> _progress;
    engine::Subscription _progressChanged;
    engine::Subscription _coinsTransferred;
    float _phase = 0.0f;
    float _sinceCoin = 1.0f;
    bool _wasActive = false;
    int _lane = 0;
    engine::MaterialPropertyBlock _lampBlock;
    std::vector<Coin> _coins;
    int _displayedTotal = -1;
};

} // namespace velmora
