/*
 * Lets the player set down a portable bank that gathers coins from the world around it and also
 * takes coins from the bag. HandleBankPlacement turns press, hold and release into a tinted
 * preview and then a placement; from there TickPocketBank drives the deposit, the visual, the
 * packing hold and a gathering pulse about once a second. The run owns whether and where the bank
 * stands, and is asked anew on each call. Kept here are the timers, the placement state, the
 * handles to the visuals and the counters of the current deposit, where a non-zero starting amount
 * means that a deposit is under way.
 */
#include "tools/kinds/PocketBank.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/ToolController.h"
#include "tools/ToolReadoutState.h"
#include "tools/coins/ThrowableObject.h"
#include "tools/kinds/ToolContext.h"
#include "tools/visuals/AuthoredToolVisual.h"

#include "presentation/audio/GameAudio.h"
#include "presentation/audio/MenuAudio.h"
#include "run/DepositTiming.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

/// How near the eye must be to pack the bank or pump the bag into it, metres.
constexpr float BankHandlingDistance = 3.0f;
constexpr float PackSeconds = 1.0f;
/// A surface the bank stands on faces up at least this much.
constexpr float LeastUpwardNormal = 0.25f;
/// How far below a steep face solid ground is looked for, metres.
constexpr float SteepFaceDrop = 1.5f;
/// Coins a station banks per second before its multipliers.
constexpr float StationBaseRate = 6.0f;

} // namespace

PocketBank::PocketBank(ToolContext& context) : _context(context) {}

PocketBank::~PocketBank() = default;

// Slows small deposits so that they last at least their minimum duration before the speed fraction
// applies. For 30 coins with a minimum of 2 s, the pace is 15 per second; a station rate of 60 is
// cut to that, and a fraction of 0.5 leaves 7.5. Without a minimum, the station rate stands.
float PocketBank::PocketDepositRate(float stationRate, int amount, float speedFraction) {
    const float minimum = DepositTiming::MinimumDuration(amount);
    const float paced = minimum > 0.0f ? static_cast<float>(amount) / minimum : stationRate;
    return std::min(stationRate, paced) * speedFraction;
}

// Pressing starts a placement, holding previews it and releasing tries to place. A hold that began
// without a press seen here does nothing.
void PocketBank::HandleBankPlacement(const ToolDefinition& tool, bool pressed, bool held, bool released) {
    if (_context.run == nullptr || !_context.run->IsToolUnlocked(tool.id)) {
        CancelBankPlacement();
        return;
    }
    // One bank at a time: while it stands, a press just explains how to get it back.
    if (_context.run->StationDeployed()) {
        CancelBankPlacement();
        if (pressed) {
            _context.tools.SetEquipmentMessage("Hold F beside the mini-bank to pack it up");
        }
        return;
    }
    if (pressed) {
        _bankPlacing = true;
    }
    if (!_bankPlacing) {
        return;
    }
    // The button is up but no release was reported, so the gesture was interrupted; it is dropped
    // without placing anything.
    if (!held && !released) {
        CancelBankPlacement();
        return;
    }
    // Searched again on the release frame too, so the bank lands where the player aims now and not
    // where the last preview stood.
    _bankPlacementValid = FindBankPlacement(tool.reach, _bankPlacementPoint);
    if (!released) {
        ShowBankPreview();
        return;
    }
    // The run may still refuse a valid spot; that ends in the same message as a bad surface.
    if (_bankPlacementValid && _context.run->PlacePocketBank(_bankPlacementPoint)) {
        // Makes the first pulse due at once instead of a second after placing.
        _nextBankPulse = _context.Now();
        MenuAudio::Equip();
        CancelBankPlacement();
        // The return tool may be locked, in which case the hands take over.
        _context.tools.Select(_context.tools.IsUnlocked(_bankReturnTool) ? _bankReturnTool : ToolId::Hands);
        return;
    }
    _context.tools.SetEquipmentMessage("Aim above a solid surface");
    CancelBankPlacement();
}

// Forgets a half-finished packing hold as well as the placement. A running deposit is not touched.
void PocketBank::CancelBankHandling() {
    _packTime = 0.0f;
    CancelBankPlacement();
}

// Also used after a successful placement, to clear the flags and hide the preview. The preview
// object is kept for the next time.
void PocketBank::CancelBankPlacement() {
    _bankPlacing = false;
    _bankPlacementValid = false;
    if (_bankPreview) {
        _bankPreview->SetActive(false);
    }
}

// With a camera, `point` is written even when the result is false, because the preview needs
// somewhere to stand while it shows red.
bool PocketBank::FindBankPlacement(float reach, engine::Vector3& point) {
    if (_context.camera == nullptr) {
        return false;
    }
    const engine::Ray aim = _context.Aim();
    engine::RaycastHit hit;
    if (!_context.casts->Cast(_context.Body(), aim, reach, engine::QueryTriggerInteraction::Ignore, hit, 0.0f, false,
                              false)) {
        // Nothing was hit, so the preview hangs at the end of the aim ray.
        point = aim.GetPoint(reach);
        return false;
    }
    point = hit.point + engine::Vec3::Up * 0.08f;
    if (!StableBankSurface(*hit.collider)) {
        return false;
    }
    // An upward part of 0.25 accepts slopes up to about 75 degrees from level.
    if (hit.normal.y >= LeastUpwardNormal) {
        return true;
    }
    // On a steeper face, looks for ground at its foot. The ray starts 0.08 m off the face, so as
    // not to begin inside it, and 0.5 m higher, so its 1.5 m reach to about 1 m below the hit.
    const engine::Ray down(hit.point + hit.normal * 0.08f + engine::Vec3::Up * 0.5f, engine::Vec3::Down);
    engine::RaycastHit ground;
    if (_context.casts->Cast(_context.Body(), down, SteepFaceDrop, engine::QueryTriggerInteraction::Ignore, ground,
                             0.0f, false, false) &&
        StableBankSurface(*ground.collider) && ground.normal.y >= LeastUpwardNormal) {
        point = ground.point + engine::Vec3::Up * 0.08f;
        return true;
    }
    return false;
}

// Refuses surfaces that may move or be picked up from under the bank. Parents are searched because
// the collider hit may belong to a child of a throwable object or of a character.
bool PocketBank::StableBankSurface(const engine::Collider& collider) {
    const engine::GameObject& object = collider.GetGameObject();
    return !PlayerWorldRaycast::IsCoin(collider) && !PlayerWorldRaycast::IsPickupFixture(collider) &&
           collider.AttachedRigidbody() == nullptr && object.GetComponentInParent<ThrowableObject>() == nullptr &&
           object.GetComponentInParent<engine::CharacterController>() == nullptr;
}

// The order matters: the deposit runs first, then packing, which returns once complete so that a
// bank just packed does not pulse again in the same tick.
void PocketBank::TickPocketBank(float dt, bool packHeld, bool depositHeld) {
    if (_context.run == nullptr) {
        return;
    }
    if (!_context.run->StationDeployed()) {
        if (_bankVisual) {
            _bankVisual->SetActive(false);
        }
        // The bank can vanish by other ways than packing here, so leftovers of a hold or a deposit
        // are cleared whenever none is deployed.
        _packTime = 0.0f;
        ResetPocketDeposit();
        return;
    }
    // Packing wins when both keys are held, and the deposit is then reset rather than paused.
    TickPocketDeposit(dt, depositHeld && !packHeld);
    EnsureBankVisual();
    // Taken from the run on every tick, so the visual needs no notice when a bank is placed or
    // restored.
    _bankVisual->GetTransform().SetPosition(_context.run->StationPosition());
    _bankVisual->SetActive(true);
    // The hold must be unbroken: letting go, stepping out of range or losing the clear line to the
    // bank starts the second over.
    if (packHeld && CanPackPocketBank()) {
        _packTime += dt;
        if (_packTime >= PackSeconds) {
            _context.run->PackPocketBank();
            MenuAudio::Equip();
            _bankVisual->SetActive(false);
            _packTime = 0.0f;
            _context.tools.Select(ToolId::Cyclone);
            return;
        }
    } else {
        _packTime = 0.0f;
    }
    const float now = _context.Now();
    if (now < _nextBankPulse) {
        return;
    }
    // Counted from now and not from the time it was due, so a long frame brings no burst of
    // catch-up pulses: due at 10.0 but run at 10.3, the next comes at 11.3. The pulse is used up
    // even if it finds no coins.
    _nextBankPulse = now + 1.0f;
    const ToolDefinition row = _context.tools.GetEffectiveTool(ToolId::Cyclone);
    // The row's strength is the most one pulse may take, cut to what is unclaimed: strength 40
    // with 25 coins left asks for 25.
    const int maximum = std::min(row.strength, _context.run->UnclaimedWorldCoins());
    if (maximum <= 0) {
        return;
    }
    const int taken = _context.tools.Collection().ExtractSpecialAt(_context.run->StationPosition(), row, maximum, true);
    if (taken <= 0) {
        return;
    }
    // Longer than the pause between pulses, so the working state does not flicker while each pulse
    // finds coins.
    _bankWorkingUntil = now + 1.2f;
    _context.run->BankWorldCoins(taken);
    _context.tools.Flights().StartUseFeedback();
    _context.tools.Flights().FlySpecialFeedback(row, BankIntake());
}

// Every condition is checked on each tick, and the first one to fail throws away the counters and
// the fractional credit. Taking up the key again starts a new deposit with what is then in the
// bag.
void PocketBank::TickPocketDeposit(float dt, bool held) {
    const bool running =
        held && _context.run->StationDeployed() && _context.run->PocketBankDeposits() &&
        _context.run->ActiveDeposit() == nullptr && _context.run->CarriedCoins() > 0 && _context.camera != nullptr &&
        engine::Vec3::Distance(_context.camera->GetTransform().Position(), _context.run->StationPosition()) <=
            BankHandlingDistance &&
        _context.tools.Flights().ClearPath(_context.camera->GetTransform().Position(), _context.run->StationPosition());
    if (!running) {
        ResetPocketDeposit();
        return;
    }
    // Fixes the load and the capacity at the start, so coins picked up while pumping change
    // neither the pace nor the amount the completion check looks at.
    if (_pocketDepositAmount == 0) {
        _pocketDepositAmount = _context.run->CarriedCoins();
        _pocketDepositCapacity = _context.run->CarryCapacity();
        _pocketDeposited = 0;
    }
    const float stationRate = _context.run->DepositSpeedMultiplier() * StationBaseRate *
                              _context.run->DepositInfrastructureMultiplier() * _context.run->ItemDepositMultiplier() *
                              _context.run->InfrastructureThroughputMultiplier();
    const float rate = PocketDepositRate(stationRate, _pocketDepositAmount, _context.run->PocketDepositSpeedFraction());
    // Gathers fractions of a coin between ticks. At 30 per second and ticks of 0.05 s, the first
    // tick earns 1.5, pumps 1 and keeps 0.5; the second has 2.0 and pumps 2. A negative time step
    // earns nothing.
    _pocketDepositCredit += std::max(0.0f, dt) * rate;
    const int pumped = _context.run->PumpCarriedCoins(static_cast<int>(std::floor(_pocketDepositCredit)));
    _pocketDeposited += pumped;
    // Takes off what the run really accepted, so credit for refused coins stays for the next tick.
    _pocketDepositCredit -= static_cast<float>(pumped);
    if (pumped <= 0) {
        return;
    }
    _bankWorkingUntil = _context.Now() + 0.5f;
    if (_context.audio != nullptr) {
        _context.audio->PlayCollection(pumped, ToolId::Cyclone);
    }
    // Under this balance an empty bag closes the deposit here, and it counts as complete if the
    // starting load met the requirement for the starting capacity. Otherwise the empty bag stops
    // the pumping at the next tick, which resets the counters.
    if (_context.run->UsesV12Balance() && _context.run->CarriedCoins() == 0) {
        if (_pocketDepositAmount >= GameProgressManager::CashFlowRequiredDeposit(_pocketDepositCapacity)) {
            _context.run->CompletePocketBankDeposit(_pocketDeposited, _pocketDepositCapacity);
        }
        ResetPocketDeposit();
    }
}

void PocketBank::ResetPocketDeposit() {
    _pocketDepositAmount = 0;
    _pocketDeposited = 0;
    _pocketDepositCapacity = 0;
    _pocketDepositCredit = 0.0f;
}

void PocketBank::ResetBank(float now) {
    _nextBankPulse = now;
    _bankWorkingUntil = 0.0f;
    _bankReturnTool = ToolId::Hands;
    // A bank restored with the run rests where it lies and pulses at once.
    if (_bankVisual) {
        _bankVisual->SetActive(_context.run != nullptr && _context.run->StationDeployed());
    }
}

// The renderer list holds plain pointers into the preview, so it has to be emptied together with
// it. Both visuals are made again on demand.
void PocketBank::DestroyBankVisuals() {
    ToolController::DestroyEquipmentObject(_bankPreview.Get());
    _bankPreview.Reset();
    _bankPreviewRenderers.clear();
    ToolController::DestroyEquipmentObject(_bankVisual.Get());
    _bankVisual.Reset();
}

// Asks for the same distance and clear line as the deposit does, measured from the camera and not
// from the player's body.
bool PocketBank::CanPackPocketBank() {
    if (_context.run == nullptr || !_context.run->StationDeployed() || _context.camera == nullptr) {
        return false;
    }
    const engine::Vector3 eye = _context.camera->GetTransform().Position();
    return engine::Vec3::Distance(eye, _context.run->StationPosition()) <= BankHandlingDistance &&
           _context.tools.Flights().ClearPath(eye, _context.run->StationPosition());
}

bool PocketBank::PocketBankWorking() const {
    return _context.run != nullptr && _context.run->StationDeployed() && _context.Now() < _bankWorkingUntil;
}

// Tools stay blocked from the first deposit tick until the counters are reset, even on ticks that
// pump no whole coin, unless the run has unlocked working while depositing.
bool PocketBank::PocketDepositBlocksTools() const {
    return _pocketDepositAmount > 0 && _context.run != nullptr && !_context.run->WorkingDepositUnlocked();
}

float PocketBank::PocketDepositProgress() const {
    if (_pocketDepositAmount <= 0 || _context.run == nullptr) {
        return 0.0f;
    }
    // Measured by what is left in the bag: 150 of 200 coins left gives 0.25. Coins picked up
    // meanwhile lower it, and the clamp keeps it from going negative.
    return std::clamp(
        1.0f - static_cast<float>(_context.run->CarriedCoins()) / static_cast<float>(_pocketDepositAmount), 0.0f, 1.0f);
}

// Makes the visual when there is none, also after DestroyBankVisuals. The tool context is handed
// to the deployed bank alone, not to the preview.
void PocketBank::EnsureBankVisual() {
    if (!_bankVisual) {
        _bankVisual = &CreateBankVisual("Deployed pocket bank");
        if (auto* art = _bankVisual->GetComponent<AuthoredToolVisual>()) {
            art->SetContext(&_context.tools, true);
        }
    }
}

// Uses the template if one is set, known and can be instantiated; any failure falls through to a
// stand built from four primitives.
engine::GameObject& PocketBank::CreateBankVisual(const std::string& name) {
    if (!_bankTemplate.empty() && engine::SceneManager::HasTemplate(_bankTemplate)) {
        if (engine::GameObject* model = engine::SceneManager::Instantiate(_bankTemplate)) {
            model->SetName(name);
            return *model;
        }
    }
    engine::GameObject& root = _context.Player().GetScene().CreateGameObject(name);
    BankPart(root, engine::PrimitiveType::Cube, {0.0f, 0.23f, 0.0f}, {0.65f, 0.46f, 0.5f});
    BankPart(root, engine::PrimitiveType::Cylinder, {0.0f, 0.55f, 0.0f}, {0.8f, 0.1f, 0.8f});
    BankPart(root, engine::PrimitiveType::Cube, {-0.32f, -0.02f, 0.0f}, {0.15f, 0.12f, 0.65f});
    BankPart(root, engine::PrimitiveType::Cube, {0.32f, -0.02f, 0.0f}, {0.15f, 0.12f, 0.65f});
    return root;
}

void PocketBank::BankPart(engine::GameObject& root, engine::PrimitiveType type, const engine::Vector3& position,
                          const engine::Vector3& scale) {
    engine::GameObject& part = engine::Primitives::CreatePrimitive(type, "Mini-bank part");
    part.SetParent(&root, false);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    if (auto* collider = part.GetComponent<engine::Collider>()) {
        // Primitives may come with a collider; it is switched off so that the stand does not get
        // in the way of the player or of the aim that places it.
        collider->SetEnabled(false);
    }
    if (auto* renderer = part.GetComponent<engine::MeshRenderer>()) {
        renderer->SetSharedMaterial(_context.tools.Effects().EquipmentMaterial());
    }
}

// Builds the preview once, then just moves and recolours it. The renderers are collected at that
// time, so parts added later would stay untinted.
void PocketBank::ShowBankPreview() {
    if (!_bankPreview) {
        engine::GameObject& preview = CreateBankVisual("Mini-bank placement preview");
        _bankPreview = &preview;
        _bankPreviewRenderers = preview.GetComponentsInChildren<engine::Renderer>(true);
        for (engine::Renderer* renderer : _bankPreviewRenderers) {
            renderer->SetShadowCasting(engine::ShadowCastingMode::Off);
        }
        _previewTint = std::make_unique<engine::MaterialPropertyBlock>();
    }
    _bankPreview->GetTransform().SetPosition(_bankPlacementPoint);
    _bankPreview->SetActive(true);
    // The tint goes through a property block because the fallback parts share their material with
    // the deployed bank, which would otherwise turn green or red as well.
    _previewTint->Clear();
    _previewTint->SetColor("_BaseColor", _bankPlacementValid ? engine::Color{0.15f, 1.0f, 0.35f, 1.0f}
                                                             : engine::Color{1.0f, 0.15f, 0.12f, 1.0f});
    _previewTint->SetColor("_EmissionColor", _bankPlacementValid ? engine::Color{0.015f, 0.1f, 0.035f, 1.0f}
                                                                 : engine::Color{0.1f, 0.015f, 0.012f, 1.0f});
    for (engine::Renderer* renderer : _bankPreviewRenderers) {
        renderer->SetPropertyBlock(*_previewTint);
    }
}

// Coins fly to the intake socket if the model has one, or else to the bank's root, as with the
// stand of primitives. The result is null until a visual exists.
engine::GameObject* PocketBank::BankIntake() const {
    if (!_bankVisual) {
        return nullptr;
    }
    engine::GameObject* intake = _bankVisual->FindDescendant("SOCKET_Intake");
    return intake != nullptr ? intake : _bankVisual.Get();
}

void PocketBank::Readout(ToolReadoutState& state) const {
    state.packTime = _packTime;
    state.pocketDepositAmount = _pocketDepositAmount;
    state.pocketDepositProgress = PocketDepositProgress();
    state.bankPlacing = _bankPlacing;
    state.bankPlacementValid = _bankPlacementValid;
    state.pocketBankWorking = PocketBankWorking();
}

} // namespace velmora
