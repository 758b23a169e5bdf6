#pragma once

#include "tools/EquipmentReadout.h"
#include "tools/PlayerWorldRaycast.h"

#include "coins/GranularCoinPose.h"
#include "coins/SurfaceCoinRenderer.h"
#include "progression/ToolDefinition.h"
#include "progression/ToolId.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/math/Ray.h"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {
class Camera;
class Collider;
class GameObject;
} // namespace engine

namespace velmora {

class CoinFieldManager;
class CosmeticCoinPool;
class GameAudio;
class GameProgressManager;
class HeldToolDisplay;
class IPlayerHud;
struct ToolReadoutState;

/// Everything the player does with tools, on the player's object beside the body: the table of seventeen tool rows,
/// which one is held and its selection by shortcut or cycling, and the firing of the held tool under the shared
/// cooldown, each frame after the input snapshot. Coins move only through the run state's bag reservations and the
/// coin field's extractions. Tool timing reads the game clock once per frame. Main thread only.
class ToolController : public engine::Component {
public:
    /// Shortest cooldown of a scoop, seconds.
    static constexpr float MinimumUseInterval = 0.02f;
    /// Longest reach of a shovel scoop, metres.
    static constexpr float ShovelReachCap = 5.0f;
    /// How far off the aimed surface a scoop is centred, metres along the hit normal.
    static constexpr float ScoopSurfaceOffset = 0.015f;

    ToolController();

    /// Wiring, once after creation, by the scene's composition root: binds the run state (following its restores)
    /// and the services, and holds the hands. Any service may be null; without a run state no tool fires.
    void Initialize(engine::Camera* playerCamera, CoinFieldManager* coinField, GameProgressManager* progress,
                    GameAudio* audio, IPlayerHud* hud);

    /// Equips the first row with that id when the run allows it (the error sound and the display's flash when it
    /// refuses); an id missing from the table does nothing.
    void Select(ToolId id);
    /// The held row, without skills.
    const ToolDefinition& CurrentTool() const { return _tools[_selectedIndex]; }
    /// The first row with that id after the run's skills (the plain row without a run state, an all-zero row when
    /// the table has none).
    ToolDefinition GetEffectiveTool(ToolId id) const;
    /// The table in use, in slot order.
    std::span<const ToolDefinition> ToolTuning() const { return _tools; }
    /// True while the run's active deposit station runs a manually started deposit.
    bool ToolUseBlockedByDeposit() const;
    /// A run state is bound, the tool is unlocked in it, and it is not the pocket bank while that is placed.
    bool IsUnlocked(ToolId id) const;
    /// Before the body goes back to its spawn point: ends what the held tool is doing.
    void CancelForUnstuck();

    /// The scoop of a scoop tool on the granular pile along `ray`, at game time `now` (s): the coins taken, which
    /// also feed the hands' rhythm.
    int CollectActiveGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool, float now);
    /// The extraction part of the scoop: reserve bag space for the row's strength, take coins around the aimed
    /// point, else one exposed coin along the ray, else one near the aimed point, and commit what was taken.
    int CollectGranularFromRay(const engine::Ray& ray, const ToolDefinition& tool);
    /// The shovel's scoop along the aim: only when the aimed hit within its reach is a coin, at most `budget`
    /// coins within reach of the eye.
    int CollectSpecialRay(const engine::Ray& ray, const ToolDefinition& tool, int budget);
    /// Commits a reservation with the coins removed; a pickup plays the collection sound and shows on the display.
    int FinishSpecial(int reserved, int removed, const ToolDefinition& tool);

    // ---- Flights and loose coins (ToolControllerFlights.cpp) ----

    /// Wiring by the composition root: the flying coins that show scooped coins entering the tool (null: none).
    void SetCoinPool(CosmeticCoinPool* pool);
    /// The held-tool display found under the camera at initialisation, or null.
    HeldToolDisplay* Display() const { return _display; }
    /// Cosmetic flights from the poses of the last extraction into `target`, at most the use's feedback limit (24
    /// with an excavation centre) in total over the use; nothing without a coin pool.
    void FlySpecialFeedback(const ToolDefinition& tool, engine::GameObject* target,
                            const std::optional<engine::Vector3>& excavationCenter = std::nullopt);
    /// Starts the pickup of the loose and burst coins within `radius` metres of `center` that the eye sees, at most
    /// `maximumCoins`; they are credited when their flights land. Returns how many started.
    int CollectLooseCoins(const engine::Vector3& center, float radius, const ToolDefinition& tool, int maximumCoins);
    /// Nothing but coins and fixtures lies between the two points.
    bool ClearPath(const engine::Vector3& from, const engine::Vector3& to);
    /// Where collected coins fly: the held model's intake when tool `id` is held and shows one, else the camera.
    engine::GameObject* ToolIntake(ToolId id) const;
    /// Where loose and burst coins fly: the tool's intake for the magnets, the camera (the eye) otherwise.
    engine::GameObject* PickupIntake(ToolId id) const;
    /// Cosmetic coins one use may launch: for the magnets ceil(max(interval, 0.02) x 48) within 1..8, else 24.
    static int PickupFeedbackLimit(const ToolDefinition& tool);
    /// The row's flight time raised to 0.75 s for the shovel and 0.9 s for the magnets, seconds.
    static float PickupFlightDuration(const ToolDefinition& tool);
    /// The magnet and the tiny magnet.
    static bool IsMagnetic(ToolId id);

    // ---- The heightfield branch (ToolControllerHeightfield.cpp) ----

    /// One heightfield use whose surface coins are in flight.
    class SurfacePickupBatch;
    /// The hands on the heightfield: a loose or burst coin under the aim, else one surface coin along the ray that
    /// flies to the eye and is charged on landing, else one coin straight from the aimed column.
    void UseHands(const engine::Ray& ray, const ToolDefinition& tool);
    /// Every other scoop use on the heightfield: loose coins around the aimed point, then a batch of surface coins
    /// that fly into the tool, the stock charged when the last one lands (or at once when none can fly).
    void UseSurfaceBatch(const engine::Ray& ray, const ToolDefinition& tool);

    // ---- Readouts (ToolControllerReadout.cpp) ----

    /// The heads-up display's line for the held tool.
    EquipmentReadout Readout() const;
    /// The technique line of the hands, shovel or magnet, when the run has the technique.
    bool TryProficiencyReadout(ToolId id, EquipmentReadout& readout) const;
    /// The aim (within the held tool's reach) rests on a coin; refreshed each frame.
    bool CoinTargetInRange() const { return _coinTargetInRange; }
    /// What the authored model of `item` animates from.
    ToolMotionState MotionState(ItemId item, bool deployed, bool triggerHeld) const;

    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

private:
    void ResetEquipmentActions();
    void HandleToolSelection();
    void SelectIndex(std::size_t index);
    void RejectSelection(ToolId id);
    void RecordToolAction(ToolId id);
    void UseTool(const ToolDefinition& tool);
    void StopVacuumSound();
    float Now() const;
    engine::Ray Aim() const;
    void RefreshCoinTarget();
    ToolReadoutState ReadoutState() const;
    /// Finds the held-tool display among the player's nodes, loads its resource models and shows the held row.
    void BindDisplay();
    /// Shows the held row on the display, when there is one.
    void ShowHeldTool();
    SurfacePickupBatch& TakeBatch();
    void ReleaseBatch(SurfacePickupBatch& batch);
    /// Charges the stock for a landed batch and commits or releases its surface coins.
    void ResolveBatch(SurfacePickupBatch& batch);
    SurfaceCoinRenderer* SurfaceCoins() const;
    /// The pickup sound and the display's counter for `amount` coins, when above 0.
    void CreditPickup(int amount, ToolId tool);
    /// Starts the pickup of the loose or burst coin `hit` found, toward `target`; false when it is neither.
    bool BeginLoosePickup(const engine::RaycastHit& hit, const ToolDefinition& tool, engine::GameObject* target);

    std::vector<ToolDefinition> _tools;
    std::size_t _selectedIndex = 0;
    /// Game time before which the held tool does not fire, seconds.
    float _nextUseTime = 0.0f;

    engine::Camera* _camera = nullptr;
    CoinFieldManager* _coinField = nullptr;
    GameProgressManager* _progress = nullptr;
    GameAudio* _audio = nullptr;
    IPlayerHud* _hud = nullptr;
    engine::Subscription _runRestored;

    PlayerWorldRaycast _worldRay;
    /// Poses of the coins the last extraction removed.
    std::vector<GranularCoinPose> _granularFeedback;
    /// Cosmetic coins launched by the current use.
    int _specialVisuals = 0;
    /// Colliders of one loose-coin overlap.
    std::array<engine::Collider*, 128> _nearbyColliders{};
    engine::Weak<CosmeticCoinPool> _coinPool;
    HeldToolDisplay* _display = nullptr;
    bool _coinTargetInRange = false;
    /// Every batch made, and those waiting for a use.
    std::vector<std::shared_ptr<SurfacePickupBatch>> _batches;
    std::vector<SurfacePickupBatch*> _batchPool;
    /// Surface coins one batch reserved.
    std::vector<SurfaceCoinRenderer::CoinHit> _reservedCoins;
};

} // namespace velmora
