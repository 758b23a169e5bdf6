#pragma once

#include "progression/ToolDefinition.h"
#include "progression/ToolId.h"

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class MaterialPropertyBlock;
enum class PrimitiveType : int;
class Renderer;
} // namespace engine

namespace velmora {

struct ToolContext;
struct ToolReadoutState;

/// The pocket bank: placed on solid ground where the player aims, it takes the gold around it once a second and
/// banks it at once; beside it the player may pump the bag into it, or hold "Relocate" for a second to pack it up
/// again. The run state holds where it stands; this holds its placement, its pump, its pulse and its models.
class PocketBank {
public:
    explicit PocketBank(ToolContext& context);
    ~PocketBank();
    PocketBank(const PocketBank&) = delete;
    PocketBank& operator=(const PocketBank&) = delete;

    /// Scene authoring: the template path of the pocket bank's model (empty or unknown: a model of primitives).
    void ConfigureBankVisual(std::string templatePath) { _bankTemplate = std::move(templatePath); }
    /// The frame's "Primary" edges while the pocket bank is held: preview while held, place on release.
    void HandleBankPlacement(const ToolDefinition& tool, bool pressed, bool held, bool released);
    void CancelBankPlacement();
    /// Ends the placement and any packing under way.
    void CancelBankHandling();
    /// The tool held when the pocket bank is taken up, handed back once it is placed.
    void SetReturnTool(ToolId id) { _bankReturnTool = id; }
    /// The aimed spot the bank may stand on within `reach` metres (8 cm above it); a steep face counts when solid
    /// ground lies within 1.5 m below a point 0.5 m above it.
    bool FindBankPlacement(float reach, engine::Vector3& point);
    /// Not a coin, a fixture, a moving body, a gold bar or the player.
    static bool StableBankSurface(const engine::Collider& collider);
    /// The placed bank's equipment tick: the pump while "Interact" is held beside it, packing while "Relocate" is,
    /// and its pulse once a second.
    void TickPocketBank(float dt, bool packHeld, bool depositHeld);
    void TickPocketDeposit(float dt, bool held);
    void ResetPocketDeposit();
    /// After a load: the bank pulses at `now`, has not worked lately, hands back the hands, and its model shows
    /// when it is placed.
    void ResetBank(float now);
    /// Destroys the preview and the placed bank's model.
    void DestroyBankVisuals();
    /// Coins a second the bag is pumped into the bank: the station rate `stationRate`, but a small bag empties in
    /// the stations' minimum time, times `speedFraction`.
    static float PocketDepositRate(float stationRate, int amount, float speedFraction);
    bool BankPreviewVisible() const { return _bankPlacing; }
    bool BankPlacementValid() const { return _bankPlacing && _bankPlacementValid; }
    /// The bank is placed and took coins lately.
    bool PocketBankWorking() const;
    /// The bank is placed and the eye is within 3 m of it in clear view.
    bool CanPackPocketBank();
    /// A deposit into the bank runs and the working-deposit skill is not learned.
    bool PocketDepositBlocksTools() const;
    /// 0..1 of the bag pumped by the deposit in progress; 0 without one.
    float PocketDepositProgress() const;
    /// The placed bank's model, made on first need.
    void EnsureBankVisual();
    /// Where the bank's coins fly: the model's intake node, else the model; null without a model.
    engine::GameObject* BankIntake() const;
    /// The bank's part of the readout.
    void Readout(ToolReadoutState& state) const;

private:
    engine::GameObject& CreateBankVisual(const std::string& name);
    void BankPart(engine::GameObject& root, engine::PrimitiveType type, const engine::Vector3& position,
                  const engine::Vector3& scale);
    void ShowBankPreview();

    ToolContext& _context;
    std::string _bankTemplate;
    engine::Weak<engine::GameObject> _bankVisual;
    engine::Weak<engine::GameObject> _bankPreview;
    std::vector<engine::Renderer*> _bankPreviewRenderers;
    std::unique_ptr<engine::MaterialPropertyBlock> _previewTint;
    bool _bankPlacing = false;
    bool _bankPlacementValid = false;
    engine::Vector3 _bankPlacementPoint{0.0f};
    ToolId _bankReturnTool = ToolId::Hands;
    float _nextBankPulse = 0.0f;
    float _bankWorkingUntil = 0.0f;
    /// Seconds "Relocate" has been held beside the bank.
    float _packTime = 0.0f;
    /// The deposit in progress: the bag at its start (0: none), coins pumped, capacity at its start, coins owed.
    int _pocketDepositAmount = 0;
    int _pocketDeposited = 0;
    int _pocketDepositCapacity = 0;
    float _pocketDepositCredit = 0.0f;
};

} // namespace velmora
