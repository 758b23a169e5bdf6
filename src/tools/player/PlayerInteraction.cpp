/*
 * Turns the camera's view ray into at most one target per frame and hands control to it. `Update`
 * clears the prompt, leaves early when play is blocked or a bar is in hand, then casts the ray and
 * resolves the hit to a target, whose `Aim` calls back into `Prompt`, `HoldDeposit` or `PickUp`. A
 * held hopper is state that outlives the frame, so each path through `Update` that does not end at
 * a hopper has to reach `ReleaseDeposit`, directly or through `Prompt`.
 */
#include "tools/player/PlayerInteraction.h"

#include "tools/IDepositHopper.h"
#include "tools/IInteractionTarget.h"
#include "tools/IPlayerHud.h"

#include "input/GameInput.h"
#include "presentation/PresentationSettings.h"
#include "run/GameProgressManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <optional>
#include <string>

namespace velmora {

namespace {

/// The deposit radius without a run state, metres.
constexpr float DefaultDepositRadius = 3.5f;
const std::optional<std::string> NoKey;

/// The one target a hit on `hit` finds (see `IInteractionTarget`), or null.
IInteractionTarget* TargetOf(const engine::GameObject& hit) {
    // This pass runs first so that an ancestor claiming the whole assembly beats a target on the
    // hit object itself. The nearest such ancestor wins.
    for (const engine::GameObject* node = &hit; node != nullptr; node = node->Parent()) {
        auto* target = node->GetComponent<IInteractionTarget>();
        if (target != nullptr && target->Scope() == InteractionScope::WholeAssembly) {
            return target;
        }
    }
    // A target on the hit object counts whatever its scope; the scope matters only for targets
    // further up.
    if (auto* own = hit.GetComponent<IInteractionTarget>()) {
        return own;
    }
    for (const engine::GameObject* node = hit.Parent(); node != nullptr; node = node->Parent()) {
        auto* target = node->GetComponent<IInteractionTarget>();
        if (target != nullptr && target->Scope() == InteractionScope::Parts) {
            return target;
        }
    }
    return nullptr;
}

} // namespace

void PlayerInteraction::Initialize(engine::Camera* playerCamera, IPlayerHud* hud) {
    _camera = playerCamera;
    _hud = hud;
}

void PlayerInteraction::ReleaseDeposit() {
    // The weak handle is tested, not `_heldHopper`: the raw pointer would still be set after the
    // machine is gone.
    if (_heldDeposit) {
        _heldHopper->SetInteractionHeld(false);
    }
    _heldDeposit.Reset();
    _heldHopper = nullptr;
}

void PlayerInteraction::OnDisable() {
    ReleaseDeposit();
    DropHeldObject();
}

void PlayerInteraction::OnApplicationFocus(bool focused) {
    if (!focused) {
        ReleaseDeposit();
    }
}

void PlayerInteraction::Prompt(const std::optional<std::string>& prompt) {
    ReleaseDeposit();
    _hud->SetInteractionPrompt(prompt, NoKey);
}

void PlayerInteraction::Update() {
    if (_camera == nullptr || _hud == nullptr) {
        ReleaseDeposit();
        return;
    }
    // Cleared before anything else is decided, so a prompt lasts only as long as something writes
    // it again each frame.
    _hud->SetInteractionPrompt(std::nullopt, NoKey);
    if (_hud->BlocksGameplay() || !PresentationSettings::WindowHasFocus()) {
        ReleaseDeposit();
        return;
    }
    const bool pressed = GameInput::Pressed("Interact");
    // Nothing else can be targeted while a bar is in hand.
    if (_heldObject) {
        ReleaseDeposit();
        _hud->SetInteractionPrompt("E  \u2022  Throw gold bar", NoKey);
        if (pressed) {
            ThrowHeldObject();
        }
        return;
    }
    const GameProgressManager* run = GameProgressManager::Instance();
    const float depositRadius = run != nullptr ? run->DepositIntakeRadius() : DefaultDepositRadius;
    const engine::Transform& eye = _camera->GetTransform();
    engine::RaycastHit hit;
    // The ray starts at the camera, while the player's own transform and the deposit radius go in
    // as separate arguments.
    if (!_worldRay.CastInteraction(GetTransform(), engine::Ray(eye.Position(), eye.Forward()), depositRadius, hit)) {
        ReleaseDeposit();
        return;
    }
    if (IInteractionTarget* target = TargetOf(hit.collider->GetGameObject())) {
        target->Aim(*this, pressed);
    } else {
        ReleaseDeposit();
    }
}

void PlayerInteraction::HoldDeposit(IDepositHopper& hopper) {
    // Staying on the same hopper keeps the hold; moving from one hopper to another releases the
    // first before the second is stored.
    if (!_heldDeposit || _heldHopper != &hopper) {
        ReleaseDeposit();
        // The machine's handle tells when it is gone; every target the aim finds is a component.
        _heldDeposit = dynamic_cast<engine::Component*>(&hopper);
        _heldHopper = &hopper;
    }
    if (hopper.IsUnlocked()) {
        const GameProgressManager* run = GameProgressManager::Instance();
        // Without a run state the ordinary deposit prompt is shown.
        const bool waiting = run != nullptr && run->FinalDeliveryWaitingForGold();
        _hud->SetInteractionPrompt(waiting ? "Recover the spilled gold before final delivery" : "Deposit",
                                   std::string("E"));
    } else {
        _hud->SetInteractionPrompt("Hopper offline", NoKey);
    }
    // Locked or not, the hopper hears the held input and refuses for itself.
    hopper.SetInteractionHeld(GameInput::Held("Interact"));
}

} // namespace velmora
