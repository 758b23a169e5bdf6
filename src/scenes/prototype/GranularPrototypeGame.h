#pragma once

#include "coins/GranularCoinPose.h"
#include "progression/ToolDefinition.h"
#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace velmora {

class CosmeticCoinPool;
class DepositMachine;
class FinalCoinSequence;
class FirstPersonController;
class GameAudio;
class GameProgressManager;
class GranularCoinPile;
class HeldToolDisplay;
class PlayerWorldRaycast;
class ShopTerminal;
class VaultCurseEnding;
class VelmoraHUD;

/// One landing of the prototype's shaft.
struct GranularLanding {
    /// The landing's floor number, 0 the workshop floor.
    int floor = 0;
    /// Its retired shop board; may be null.
    ShopTerminal* shop = nullptr;
    DepositMachine* deposit = nullptr;
    /// The world point in front of the landing.
    engine::Vector3 approach{0.0f};
    /// The landing's floor height, world metres.
    float height = 0.0f;
};

/// The prototype scene's parts, set by its builder.
struct GranularPrototypeParts {
    GranularCoinPile* pile = nullptr;
    GameProgressManager* progress = nullptr;
    FirstPersonController* movement = nullptr;
    engine::Camera* view = nullptr;
    HeldToolDisplay* held = nullptr;
    CosmeticCoinPool* flights = nullptr;
    GameAudio* audioManager = nullptr;
    std::vector<GranularLanding> landings;
    /// Where the player is put back, world metres.
    engine::Vector3 home{0.0f};
};

/// The granular pile's developer harness: the pile, the run state, the proficiency tree and the vault machinery run
/// without the vault's composition, driven by a keyboard-and-mouse loop of its own and a small overlay, saved in
/// "granular-prototype-v1.json". With "-granularBenchmark" on the command line it hands the scene to the stress
/// benchmark instead. The pile must stand at the world origin, unrotated and unscaled: pile-local answers are used
/// as world points.
class GranularPrototypeGame : public engine::Component {
public:
    GranularPrototypeGame();
    ~GranularPrototypeGame() override;

    /// Scene authoring: the parts the prototype drives.
    void Configure(GranularPrototypeParts parts);

    /// Writes the run, the pile and the discovered floors (nothing in benchmark mode, while saving is disallowed
    /// after a failed load, or without a pile model); notices tell how it went.
    void Save();
    /// Reads the save file when it exists; a refused or unreadable file is left untouched and disallows saving until
    /// a later load succeeds.
    void Load();
    /// The nearest hit of `ray` within `distance` metres that is not the player's own, triggers included on request.
    bool TryWorldRaycast(const engine::Ray& ray, float distance, bool includeTriggers, engine::RaycastHit& hit);
    /// Collects with `tool` where the player's pickup cast along `ray` hits this pile; coins collected.
    int TryCollectFromRay(const engine::Ray& ray, const ToolDefinition& tool);
    /// Collects with `tool` around the world point; the coins committed to the bag.
    int Collect(const engine::Vector3& point, const ToolDefinition& tool);
    /// Floor 0, or the pile leaves the landing's approach clear at its height.
    bool IsClear(const GranularLanding& landing) const;
    /// Equips the tool when the run allows it, with a notice.
    void Equip(ToolId id);
    /// Puts the player back at `home`.
    void TeleportHome();
    /// Each landing's station is active exactly when the run has unlocked its floor's station.
    void RefreshDepositSpawns();

    bool BenchmarkMode() const { return _benchmark; }
    /// The highest discovered floor.
    int DeepestDiscovered() const { return _deepestDiscovered; }
    bool Discovered(int floor) const { return _discovered.at(static_cast<std::size_t>(floor)); }
    bool SavingAllowed() const { return _savingAllowed; }
    const std::filesystem::path& SavePath() const { return _savePath; }
    /// The notice shown now, empty when none.
    std::string Notice() const;
    /// The interaction or tool hint of this frame, empty when none.
    const std::string& Hint() const { return _hint; }
    const GranularPrototypeParts& Parts() const { return _parts; }

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Notify(std::string text, float seconds);
    void FrameLoop();
    bool HandleInteraction(const engine::Ray& view);
    void UseTool(const engine::Ray& view, bool interacting);
    void DiscoverLandings();
    void SwitchToolByWheel(float wheel);
    void ReleaseHeldStation();
    bool OverlayHidden() const;
    void DrawLandingMarker();

    GranularPrototypeParts _parts;
    std::vector<ToolDefinition> _tools;
    std::vector<GranularCoinPose> _feedback;
    std::array<bool, 6> _discovered{};
    double _nextPickup = 0.0;
    std::string _notice;
    double _noticeUntil = 0.0;
    double _nextLandingCheck = 0.0;
    std::string _hint;
    bool _benchmark = false;
    engine::Weak<VelmoraHUD> _hud;
    engine::Weak<VaultCurseEnding> _ending;
    engine::Weak<FinalCoinSequence> _podium;
    bool _treeWasOpen = false;
    engine::Weak<DepositMachine> _heldStation;
    std::filesystem::path _savePath;
    bool _savingAllowed = true;
    std::unique_ptr<PlayerWorldRaycast> _caster;
    int _deepestDiscovered = 0;
    engine::Subscription _progressChanged;
};

} // namespace velmora
