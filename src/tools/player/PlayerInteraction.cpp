#include "tools/player/PlayerInteraction.h"

#include "tools/ICargoLift.h"
#include "tools/IDepositHopper.h"
#include "tools/IFinalCoinPodium.h"
#include "tools/IInfrastructureTerminal.h"
#include "tools/ILiftButton.h"
#include "tools/IPlayerHud.h"
#include "tools/IShopDisplayItem.h"
#include "tools/IUpgradeTerminal.h"
#include "tools/coins/ThrowableObject.h"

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

IDepositHopper* HopperOf(engine::Component& machine) {
    return dynamic_cast<IDepositHopper*>(&machine);
}

} // namespace

void PlayerInteraction::Initialize(engine::Camera* playerCamera, IPlayerHud* hud) {
    _camera = playerCamera;
    _hud = hud;
}

void PlayerInteraction::ReleaseDeposit() {
    if (engine::Component* machine = _heldDeposit.Get()) {
        HopperOf(*machine)->SetInteractionHeld(false);
    }
    _heldDeposit.Reset();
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

template <class Operate>
void PlayerInteraction::Offer(const std::optional<std::string>& prompt, bool pressed, Operate operate) {
    ReleaseDeposit();
    _hud->SetInteractionPrompt(prompt, NoKey);
    if (pressed) {
        operate();
    }
}

void PlayerInteraction::Update() {
    if (_camera == nullptr || _hud == nullptr) {
        ReleaseDeposit();
        return;
    }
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
    if (!_worldRay.CastInteraction(GetTransform(), engine::Ray(eye.Position(), eye.Forward()), depositRadius, hit)) {
        ReleaseDeposit();
        return;
    }
    const engine::GameObject& target = hit.collider->GetGameObject();
    if (auto* bar = target.GetComponent<ThrowableObject>()) {
        ReleaseDeposit();
        _hud->SetInteractionPrompt("E  \u2022  Pick up gold bar", NoKey);
        if (pressed) {
            PickUp(*bar);
        }
    } else if (auto* podium = target.GetComponentInParent<IFinalCoinPodium>()) {
        Offer(podium->Prompt(), pressed, [podium] { podium->Interact(); });
    } else if (auto* item = target.GetComponent<IShopDisplayItem>()) {
        ReleaseDeposit();
        _hud->SetInteractionPrompt(item->HoverPrompt(), NoKey);
        _hud->SetShopPreview(*item);
        if (pressed) {
            _hud->TryBuyTool(*item);
        }
    } else if (auto* upgrades = target.GetComponent<IUpgradeTerminal>()) {
        Offer("E  \u2022  Improve the vault", pressed, [this, upgrades] { upgrades->Interact(*_hud); });
    } else if (auto* hopper = target.GetComponentInParent<IDepositHopper>();
               hopper != nullptr && dynamic_cast<engine::Component*>(hopper) != nullptr) {
        HoldDeposit(*dynamic_cast<engine::Component*>(hopper), hopper->IsUnlocked());
    } else if (auto* infrastructure = target.GetComponent<IInfrastructureTerminal>()) {
        Offer("E  \u2022  Improve your skills", pressed, [this, infrastructure] { infrastructure->Interact(*_hud); });
    } else if (auto* button = target.GetComponent<ILiftButton>()) {
        Offer(button->Prompt(), pressed, [button] { button->Interact(); });
    } else if (auto* lift = target.GetComponent<ICargoLift>()) {
        Offer(lift->IsUnlocked() ? "E  \u2022  Ruroz cargo lift"
                                 : "Lift offline  \u2022  Learn Activate elevator in the proficiencies [Q]",
              pressed, [lift] { lift->Interact(); });
    } else {
        ReleaseDeposit();
    }
}

void PlayerInteraction::HoldDeposit(engine::Component& machine, bool unlocked) {
    if (_heldDeposit.Get() != &machine) {
        ReleaseDeposit();
    }
    _heldDeposit = &machine;
    if (unlocked) {
        const GameProgressManager* run = GameProgressManager::Instance();
        const bool waiting = run != nullptr && run->FinalDeliveryWaitingForGold();
        _hud->SetInteractionPrompt(waiting ? "Recover the spilled gold before final delivery" : "Deposit",
                                   std::string("E"));
    } else {
        _hud->SetInteractionPrompt("Hopper offline", NoKey);
    }
    // Locked or not, the hopper hears the held input and refuses for itself.
    HopperOf(machine)->SetInteractionHeld(GameInput::Held("Interact"));
}

} // namespace velmora
