/*
 * Runs the playable coin pile prototype: Start wires pile, HUD, player, stations and ending from
 * the configured parts, and Update then hands each frame to FrameLoop. A frame passes the menu and
 * focus checks, then save keys, tool choice, E interaction, tool use and landing discovery, in
 * that order. Coins take the path UseTool, TryCollectFromRay, Collect, where a carry reservation
 * bounds what may leave the pile. Configure must come before Start, which reads the parts. In
 * benchmark mode Update does nothing, and Save and Load return at once.
 */
#include "scenes/prototype/GranularPrototypeGame.h"

#include "scenes/GranularPrototypeBenchmark.h"
#include "scenes/prototype/PrototypeSave.h"

#include "screens/hud/ProficiencyScreens.h"
#include "screens/hud/VelmoraHUD.h"
#include "vault/DepositMachine.h"
#include "vault/FinalCoinSequence.h"
#include "vault/PassiveWallChutes.h"
#include "vault/SalvageAutomation.h"
#include "vault/VaultCurseEnding.h"

#include "tools/PlayerWorldRaycast.h"
#include "tools/coins/CosmeticCoinPool.h"
#include "tools/player/FirstPersonController.h"
#include "tools/visuals/HeldToolDisplay.h"

#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "presentation/audio/GameAudio.h"
#include "progression/ItemCatalog.h"
#include "run/CarryReservation.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/Application.h"
#include "engine/core/Cursor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputSystem.h"
#include "engine/io/File.h"
#include "engine/io/InvariantFormat.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace velmora {

namespace {

// How far the E key's ray looks for the podium or a deposit station; tools go by their own reach.
constexpr float InteractionReach = 3.5f;
// Spaces the landing scans, at most about five a second.
constexpr float LandingCheckSeconds = 0.2f;
// Lower bound for the radius in Collect: a skilled radius of 0.2 times 1.2 is 0.24 and is raised
// to 0.27.
constexpr float MinimumPickupRadius = 0.27f;
// World height below which FrameLoop brings the player home.
constexpr float FallLimit = -3.0f;
constexpr float DepositRate = 6.0f;

// True just for the frame of the press, as one-shot acts such as saving need. A missing device or
// control counts as not pressed, so callers need no check of their own.
bool Pressed(engine::InputDevice* device, std::string_view control) {
    engine::InputControl* found = device != nullptr ? device->TryGetControl(control) : nullptr;
    return found != nullptr && found->WasPressedThisFrame();
}

// True for as long as the control is down, which suits banking and continuous tools; missing input
// reads as released.
bool Held(engine::InputDevice* device, std::string_view control) {
    engine::InputControl* found = device != nullptr ? device->TryGetControl(control) : nullptr;
    return found != nullptr && found->IsPressed();
}

// Looks up through the parents of the hit collider, so one on a child object of the pile counts as
// the pile. A null owner matches nothing.
bool BelongsTo(const engine::Collider& collider, const engine::Component* owner) {
    return owner != nullptr && collider.GetGameObject().GetComponentInParent<GranularCoinPile>() ==
                                   dynamic_cast<const GranularCoinPile*>(owner);
}

} // namespace

GranularPrototypeGame::GranularPrototypeGame() : _caster(std::make_unique<PlayerWorldRaycast>()) {
    // Collect passes this one buffer to each extraction; the room set aside here spares it from
    // growing during the first small pickups.
    _feedback.reserve(24);
}

// Defined here because deleting through the unique_ptr needs the complete PlayerWorldRaycast type.
GranularPrototypeGame::~GranularPrototypeGame() = default;

// Only stores the parts. Start does the wiring, so a call after it would swap the pointers without
// wiring the new ones.
void GranularPrototypeGame::Configure(GranularPrototypeParts parts) {
    _parts = std::move(parts);
}

// There is one notice slot, so a new text replaces the old at once. Unscaled time lets it run out
// even while the time scale is zero: 3 seconds set at 10 end at 13.
void GranularPrototypeGame::Notify(std::string text, float seconds) {
    _notice = std::move(text);
    _noticeUntil = engine::Time::unscaledTime() + seconds;
}

std::string GranularPrototypeGame::Notice() const {
    return engine::Time::unscaledTime() < _noticeUntil ? _notice : std::string();
}

// The order matters: the pile is initialised before Load, which needs its model, and the HUD
// before the movement and the stations that receive it. Load precedes the podium, ending, chutes
// and automation, so these are initialised on the restored progress.
void GranularPrototypeGame::Start() {
    // Read first, as Save, Load and Update all test it.
    _benchmark = engine::Application::HasArgument(std::string(GranularPrototypeBenchmark::CommandLineFlag));
    _savePath = engine::Application::PersistentDataPath() / PrototypeSave::FileName;
    _tools = ItemCatalog::CreateToolTuning();
    GranularCoinPile* pile = _parts.pile;
    GameProgressManager* progress = _parts.progress;
    // Without both of these the wiring stops here: no HUD is made, nothing is loaded, and Save
    // returns at once.
    if (pile == nullptr || progress == nullptr) {
        engine::Log::Warning("The pile prototype needs its pile and run state.");
        return;
    }
    pile->Initialize();
    if (_parts.flights != nullptr) {
        _parts.flights->Initialize();
    }
    if (_parts.audioManager != nullptr) {
        _parts.audioManager->Initialize();
    }
    if (_parts.held != nullptr) {
        _parts.held->UseResourceMeshes();
    }
    engine::Transform* player = _parts.movement != nullptr ? &_parts.movement->GetTransform() : nullptr;
    auto& hud = GetGameObject().AddComponent<VelmoraHUD>();
    hud.SetSkillTreeOnly(true);
    hud.Initialize(progress, nullptr, player, nullptr, _parts.audioManager);
    ProficiencyScreens::AttachTo(hud, progress, nullptr);
    _hud = &hud;
    if (_parts.movement != nullptr && _parts.view != nullptr) {
        _parts.movement->Initialize(_parts.view->GetTransform(), &hud, _parts.audioManager, nullptr);
    }
    engine::Transform* eye = _parts.view != nullptr ? &_parts.view->GetTransform() : nullptr;
    for (const GranularLanding& landing : _parts.landings) {
        // A landing may have no station; it still takes part in discovery and in the list of floor
        // heights for the chutes.
        if (landing.deposit == nullptr) {
            continue;
        }
        landing.deposit->Configure(DepositRate, landing.floor);
        landing.deposit->SetAlwaysExposed(true);
        landing.deposit->Initialize(progress, player, &hud);
        landing.deposit->SetFeedback(_parts.flights, _parts.audioManager, eye, nullptr);
    }
    // The callback holds this, so OnDestroy has to drop the subscription.
    _progressChanged = progress->ProgressChanged().Subscribe([this] { RefreshDepositSpawns(); });
    // Floor 0 counts as found from the start, so DiscoverLandings does not announce it.
    _discovered[0] = true;
    // The welcome comes before the load, so a load's own notice (a refused file above all) is the one shown.
    Notify("HOLD TO COLLECT  \u2022  BUILD YOUR PROFICIENCIES WITH Q", 8.0f);

    if (!_benchmark) {
        // Left by a save that a crash cut short; the file it was meant to replace is still whole.
        engine::File::Delete(PrototypeSave::TemporaryPath(_savePath));
        Load();
        engine::GameObject& hatch = GetGameObject().GetScene().CreateGameObject("Final coin vault hatch");
        auto& podium = hatch.AddComponent<FinalCoinSequence>();
        podium.Initialize(progress, nullptr, pile, &hud, _parts.audioManager, player);
        _podium = &podium;
        auto& ending = hatch.AddComponent<VaultCurseEnding>();
        ending.Initialize(progress, pile, &podium, _parts.view, player, &hud, nullptr, _parts.audioManager);
        _ending = &ending;
        std::vector<float> floors;
        for (const GranularLanding& landing : _parts.landings) {
            floors.push_back(landing.height);
        }
        GetGameObject().AddComponent<PassiveWallChutes>().Initialize(progress, pile, nullptr, _parts.flights, &hud,
                                                                     floors, _parts.audioManager, eye);
        if (player != nullptr) {
            GetGameObject().AddComponent<SalvageAutomation>().Initialize(progress, pile, nullptr, player, &hud,
                                                                         _parts.flights, _parts.audioManager);
        }
    }
    // Sets the stations for the state reached so far, without waiting for a first change of
    // progress.
    RefreshDepositSpawns();
    // A loaded run may already be in its ending, which then holds the view; sending the player
    // home or locking the cursor would cut across it.
    if (!_ending || !_ending->OwnsView()) {
        TeleportHome();
        engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
        engine::Cursor::SetVisible(false);
    }
    if (_benchmark) {
        // Keeps the player's own movement from disturbing the measured run.
        if (_parts.movement != nullptr) {
            _parts.movement->SetEnabled(false);
        }
        GetGameObject().AddComponent<GranularPrototypeBenchmark>().Configure(this);
    }
}

// The gate for each frame: the benchmark, missing tools or run state, an ending that owns the view
// and missing input devices all stop play here.
void GranularPrototypeGame::Update() {
    if (_benchmark || _tools.empty() || _parts.progress == nullptr || (_ending && _ending->OwnsView())) {
        return;
    }
    engine::InputDevice* keyboard = engine::InputSystem::CurrentKeyboard();
    engine::InputDevice* mouse = engine::InputSystem::CurrentMouse();
    if (keyboard == nullptr || mouse == nullptr) {
        return;
    }
    FrameLoop();
}

// Uses the mouse and the run state without testing them, so it relies on Update's checks. Later
// steps build on earlier ones: the hint is cleared before interaction and tool use write it, and
// interaction runs first because its result decides whether the tool may work.
void GranularPrototypeGame::FrameLoop() {
    engine::InputDevice* keyboard = engine::InputSystem::CurrentKeyboard();
    engine::InputDevice* mouse = engine::InputSystem::CurrentMouse();
    const bool treeOpen = _hud && _hud->SkillTreeVisible();
    const bool wasOpen = _treeWasOpen;
    _treeWasOpen = treeOpen;
    // The frame after the tree closes is skipped too, so the key or click that closed it does not
    // also act in the world. Q itself is tested because the tree may not yet show as open on the
    // frame of the press.
    if (treeOpen || wasOpen || Pressed(keyboard, "q")) {
        if (_parts.movement != nullptr) {
            _parts.movement->SetEnabled(true);
        }
        ReleaseHeldStation();
        if (_parts.audioManager != nullptr) {
            _parts.audioManager->SetVacuumRunning(false);
        }
        return;
    }
    // Without focus the frame ends here, unless the game is set to run in the background.
    if (!engine::Application::IsFocused() && !engine::Application::RunInBackground()) {
        if (_parts.audioManager != nullptr) {
            _parts.audioManager->SetVacuumRunning(false);
        }
        return;
    }
    if (Pressed(keyboard, "f5")) {
        Save();
    }
    if (Pressed(keyboard, "f9")) {
        // The player goes home even if there is no file or it is refused; after a successful load
        // the restored pile may fill the place where he stood.
        Load();
        TeleportHome();
    }
    if (_parts.movement != nullptr && _parts.movement->GetTransform().Position().y < FallLimit) {
        TeleportHome();
    }
    if (engine::InputControl* wheel = mouse->TryGetControl("scroll")) {
        SwitchToolByWheel(wheel->ReadVector2().y);
    }
    // Read after the wheel, so a tool switched in this frame is shown and used at once.
    const ToolId equipped = _parts.progress->EquippedTool();
    if (_parts.held != nullptr) {
        _parts.held->Show(equipped);
    }
    _hint.clear();
    if (_parts.view == nullptr) {
        return;
    }
    const engine::Transform& eye = _parts.view->GetTransform();
    const engine::Ray view{eye.Position(), eye.Forward()};
    const bool interacting = HandleInteraction(view);
    // Release follows the key and not the aim: looking away with E down keeps the station held.
    if (!Held(keyboard, "e")) {
        ReleaseHeldStation();
    }
    UseTool(view, interacting);
    DiscoverLandings();
}

// Returns true when the view rests on the podium or a station, whether or not E is used, which
// tells UseTool to leave the hint alone and collect nothing. Triggers count as targets here,
// unlike in the tool's aim test.
bool GranularPrototypeGame::HandleInteraction(const engine::Ray& view) {
    engine::InputDevice* keyboard = engine::InputSystem::CurrentKeyboard();
    engine::RaycastHit hit;
    if (!TryWorldRaycast(view, InteractionReach, true, hit)) {
        return false;
    }
    const engine::GameObject& target = hit.collider->GetGameObject();
    if (auto* podium = target.GetComponentInParent<FinalCoinSequence>()) {
        _hint = podium->Prompt().value_or(std::string());
        if (Pressed(keyboard, "e")) {
            podium->Interact();
        }
        return true;
    }
    if (auto* station = target.GetComponentInParent<DepositMachine>()) {
        _hint = "HOLD E  \u2022  BANK YOUR COINS";
        if (Held(keyboard, "e")) {
            // Remembered so that ReleaseHeldStation can end the hold later, when the ray may no
            // longer meet the station.
            _heldStation = station;
            station->SetInteractionHeld(true);
        }
        return true;
    }
    return false;
}

// Sets the aim hint first, then handles the button. Pickups go out at most once per skilled
// interval: with 0.25 s that is four a second, and a click that comes too early is dropped, not
// kept for later.
void GranularPrototypeGame::UseTool(const engine::Ray& view, bool interacting) {
    GameProgressManager& progress = *_parts.progress;
    const ToolId equipped = progress.EquippedTool();
    const auto row = std::find_if(_tools.begin(), _tools.end(),
                                  [equipped](const ToolDefinition& tool) { return tool.id == equipped; });
    if (row == _tools.end()) {
        return;
    }
    const ToolDefinition& tool = *row;
    const float multiplier = progress.ToolRangeMultiplier();
    if (!interacting) {
        engine::RaycastHit hit;
        const float reach = tool.reach * multiplier;
        // The ray runs at least 6 units, so a pile out of reach still gets a hint: with a reach of
        // 4, a hit at 3.5 invites collecting and one at 5 asks the player to move closer.
        if (TryWorldRaycast(view, std::max(6.0f, reach), false, hit) && BelongsTo(*hit.collider, _parts.pile)) {
            if (hit.distance <= reach) {
                _hint = tool.continuous ? "HOLD LMB  \u2022  COLLECT COINS" : "CLICK LMB  \u2022  COLLECT ONCE";
            } else {
                _hint = "MOVE CLOSER TO THE COINS  \u2022  STEP ONTO THE PILE";
            }
        }
    }
    GameAudio* audio = _parts.audioManager;
    engine::InputDevice* mouse = engine::InputSystem::CurrentMouse();
    const bool wanted = tool.continuous ? Held(mouse, "leftButton") : Pressed(mouse, "leftButton");
    if (interacting || !wanted) {
        if (audio != nullptr) {
            audio->SetSuctionRunning(tool.id, false);
        }
        return;
    }
    const bool full = progress.CarriedCoins() >= progress.CarryCapacity();
    if (audio != nullptr) {
        // The suction sound follows the button on each frame, not the pickup interval, and stays
        // off with a full load or a single-click tool.
        audio->SetSuctionRunning(tool.id, tool.continuous && !full);
    }
    const double now = engine::Time::time();
    if (now < _nextPickup) {
        return;
    }
    const ToolDefinition skilled = progress.Tools().ApplyToolSkills(tool);
    // Set before the cast, so a miss uses up the interval as well.
    _nextPickup = now + skilled.interval;
    if (full) {
        _hint = "CARRY FULL  \u2022  RETURN TO A HOPPER";
        return;
    }
    // Passes the plain tool on, because TryCollectFromRay and Collect apply the skills themselves;
    // handing them the skilled one would apply the skills twice.
    TryCollectFromRay(view, tool);
}

void GranularPrototypeGame::DiscoverLandings() {
    const double now = engine::Time::time();
    if (now < _nextLandingCheck) {
        return;
    }
    _nextLandingCheck = now + LandingCheckSeconds;
    for (const GranularLanding& landing : _parts.landings) {
        const auto floor = static_cast<std::size_t>(landing.floor);
        // The cast turns a negative floor into a huge index, so one test against the size rejects
        // both ends. IsClear comes last, so the pile is asked only about floors not yet found.
        if (floor >= _discovered.size() || _discovered[floor] || !IsClear(landing)) {
            continue;
        }
        _discovered[floor] = true;
        _deepestDiscovered = std::max(_deepestDiscovered, landing.floor);
        // Floor 3 reads as "FLOOR 03". If one scan finds two landings, both are recorded, but the
        // second notice replaces the first.
        Notify(engine::Invariant::Format("FLOOR {0:00} UNCOVERED", landing.floor), 6.0f);
        if (_parts.audioManager != nullptr) {
            _parts.audioManager->PlayShopBuy();
        }
    }
}

// Steps through the tool list in the wheel's direction, passing over locked tools and wrapping at
// the ends. Movement of up to 0.1 either way is ignored.
void GranularPrototypeGame::SwitchToolByWheel(float wheel) {
    if (std::abs(wheel) <= 0.1f || _tools.empty()) {
        return;
    }
    const ToolId equipped = _parts.progress->EquippedTool();
    const auto count = static_cast<int>(_tools.size());
    // Stays 0 if the equipped tool is not in the list, so the search then starts from the first
    // entry.
    int index = 0;
    for (int i = 0; i < count; ++i) {
        if (_tools[static_cast<std::size_t>(i)].id == equipped) {
            index = i;
        }
    }
    const int step = wheel > 0.0f ? 1 : -1;
    // Starts at 1 and stops short of a full circle, so the equipped tool is not equipped again; a
    // list of one tool does nothing.
    for (int tried = 1; tried < count; ++tried) {
        // Adding count keeps the index from going negative: with four tools, index 0 and step -1
        // give (-1 % 4 + 4) % 4 = 3, the last tool.
        const ToolId next = _tools[static_cast<std::size_t>(((index + step * tried) % count + count) % count)].id;
        if (_parts.progress->IsToolUnlocked(next)) {
            Equip(next);
            return;
        }
    }
}

// With no station held this changes nothing, so FrameLoop can call it on each frame without E.
void GranularPrototypeGame::ReleaseHeldStation() {
    if (DepositMachine* station = _heldStation.Get()) {
        station->SetInteractionHeld(false);
    }
    _heldStation.Reset();
}

// Gives the first hit, in the order the physics query lists them, that is not part of the player.
// When it returns false, hit is left as it was.
bool GranularPrototypeGame::TryWorldRaycast(const engine::Ray& ray, float distance, bool includeTriggers,
                                            engine::RaycastHit& hit) {
    // Kept between calls to reuse its storage; the chosen hit is copied out, so no caller depends
    // on this list.
    static thread_local std::vector<engine::RaycastHit> hits;
    hits.reserve(16);
    engine::Physics::RaycastAll(ray, distance, hits, engine::Physics::DefaultRaycastLayers,
                                includeTriggers ? engine::QueryTriggerInteraction::Collide
                                                : engine::QueryTriggerInteraction::Ignore);
    const engine::GameObject* body = _parts.movement != nullptr ? &_parts.movement->GetGameObject() : nullptr;
    for (const engine::RaycastHit& candidate : hits) {
        if (candidate.collider == nullptr) {
            continue;
        }
        if (body != nullptr &&
            candidate.collider->GetGameObject().GetComponentInParent<FirstPersonController>() == _parts.movement) {
            continue;
        }
        hit = candidate;
        return true;
    }
    return false;
}

// Casts from the player with the skilled reach and collects only where the hit belongs to the
// pile. A miss, or a hit on anything else, gives 0.
int GranularPrototypeGame::TryCollectFromRay(const engine::Ray& ray, const ToolDefinition& tool) {
    if (_parts.movement == nullptr || _parts.progress == nullptr) {
        return 0;
    }
    const ToolDefinition skilled = _parts.progress->Tools().ApplyToolSkills(tool);
    engine::RaycastHit hit;
    if (!_caster->CastPickup(_parts.movement->GetTransform(), ray, skilled.reach, hit) || hit.collider == nullptr ||
        !BelongsTo(*hit.collider, _parts.pile)) {
        return 0;
    }
    return Collect(hit.point, tool);
}

// Reserves carry room first, asks the pile for at most that many coins, then commits the number
// really taken, so no coin is requested without room for it. Returns the committed count.
int GranularPrototypeGame::Collect(const engine::Vector3& point, const ToolDefinition& tool) {
    GameProgressManager* progress = _parts.progress;
    GranularCoinPile* pile = _parts.pile;
    if (progress == nullptr || pile == nullptr) {
        return 0;
    }
    const ToolDefinition skilled = progress->Tools().ApplyToolSkills(tool);
    CarryReservation carry(*progress, skilled.strength);
    // Nothing could be reserved; leaving before Extract keeps the pile as it is.
    if (!carry) {
        return 0;
    }
    const float radius = std::max(MinimumPickupRadius, skilled.radius * progress->PickupRadiusMultiplier());
    const int taken =
        pile->Extract(point, radius, carry.Reserved(), _feedback, false, -std::numeric_limits<float>::infinity(),
                      std::nullopt, std::numeric_limits<float>::infinity());
    const std::int32_t committed = carry.Commit(taken);
    if (committed > 0) {
        if (_parts.audioManager != nullptr) {
            _parts.audioManager->PlayCollection(committed, skilled.id);
        }
        // The sound gets one total, while a coin flies to the view from each pose in the feedback
        // buffer.
        if (_parts.flights != nullptr && _parts.view != nullptr) {
            for (const GranularCoinPose& pose : _feedback) {
                _parts.flights->FlyCoin(pose.Position, pose.Rotation, &_parts.view->GetGameObject(), skilled.id,
                                        skilled.flightDuration);
            }
        }
    }
    return committed;
}

// Floor 0 is clear even without a pile; other floors count as covered while there is none.
bool GranularPrototypeGame::IsClear(const GranularLanding& landing) const {
    return landing.floor == 0 ||
           (_parts.pile != nullptr && _parts.pile->IsLandingClear(landing.approach, landing.height));
}

// The run state has the last word: if it refuses the tool, neither the held model nor the notice
// changes.
void GranularPrototypeGame::Equip(ToolId id) {
    if (_parts.progress == nullptr || !_parts.progress->TryEquipTool(id)) {
        return;
    }
    if (_parts.held != nullptr) {
        _parts.held->Show(id);
    }
    const ItemDefinition* item = ItemCatalog::Get(id);
    Notify("EQUIPPED " + (item != nullptr ? item->Name() : std::string()), 1.5f);
}

void GranularPrototypeGame::TeleportHome() {
    if (_parts.movement == nullptr) {
        return;
    }
    auto* controller = _parts.movement->GetGameObject().GetComponent<engine::CharacterController>();
    // The character controller is off while the position jumps, so it does not act on the player
    // halfway, and comes back on at the new place.
    if (controller != nullptr) {
        controller->SetEnabled(false);
    }
    _parts.movement->GetTransform().SetPosition(_parts.home);
    if (controller != nullptr) {
        controller->SetEnabled(true);
    }
}

// Called at the end of Start and on each progress change, so the stations shown follow the
// unlocked ones.
void GranularPrototypeGame::RefreshDepositSpawns() {
    if (_parts.progress == nullptr) {
        return;
    }
    for (const GranularLanding& landing : _parts.landings) {
        if (landing.deposit != nullptr) {
            landing.deposit->GetGameObject().SetActive(_parts.progress->IsDepositStationUnlocked(landing.floor));
        }
    }
}

// Serves both F5 and quitting. After a refused load _savingAllowed is false, so the file that
// could not be read is not overwritten; a later successful load lifts the block.
void GranularPrototypeGame::Save() {
    if (_benchmark || !_savingAllowed || _parts.pile == nullptr || _parts.pile->Model() == nullptr ||
        _parts.progress == nullptr) {
        return;
    }
    try {
        PrototypeSave save;
        save.progress = _parts.progress->Capture(std::string());
        save.coins = _parts.pile->Model()->Capture();
        save.discovered = _discovered;
        save.Write(_savePath);
        Notify("PROTOTYPE SAVED", 3.0f);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("The prototype could not be saved: ") + error.what());
        Notify("SAVE FAILED  \u2022  CURRENT RUN IS STILL ACTIVE", 3.0f);
    }
}

// With no file this returns quietly and leaves the run and _savingAllowed as they are. Unreadable,
// unparsable and refused content all end in the same exception, whose handler blocks saving.
void GranularPrototypeGame::Load() {
    std::error_code missing;
    if (_benchmark || !std::filesystem::exists(_savePath, missing) || _parts.progress == nullptr ||
        _parts.pile == nullptr || _parts.pile->Model() == nullptr) {
        return;
    }
    try {
        const std::optional<std::string> text = engine::File::ReadAllText(_savePath);
        const std::optional<PrototypeSave> save = text ? PrototypeSave::Parse(*text) : std::nullopt;
        // The pile restores its coins only from an acceptable record, so a refused one changes nothing.
        if (!save || !save->IsAcceptable() || !_parts.pile->Model()->Restore(save->coins, save->ExpectedPileCoins())) {
            throw std::invalid_argument("Prototype save validation failed.");
        }
        _parts.progress->Restore(*save->progress);
        _deepestDiscovered = 0;
        // Floor 0 is left out, as it stays open. The loop climbs, so the last true entry is the
        // deepest: flags for floors 1 and 3 give 3.
        for (std::size_t floor = 1; floor < _discovered.size(); ++floor) {
            _discovered[floor] = save->discovered[floor];
            if (_discovered[floor]) {
                _deepestDiscovered = static_cast<int>(floor);
            }
        }
        // The model's coins were replaced as a whole, so collision and drawn instances have to be
        // brought up to date with it.
        _parts.pile->RefreshCollision();
        _parts.pile->RefreshInstances();
        _savingAllowed = true;
        Notify("PROTOTYPE LOADED", 3.0f);
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("The prototype save was not loaded: ") + error.what());
        _savingAllowed = false;
        Notify("SAVE COULD NOT BE LOADED  \u2022  EXISTING FILE PRESERVED", 8.0f);
    }
}

void GranularPrototypeGame::OnApplicationQuit() {
    Save();
}

// Gives back what outlasts this object: the time scale and the cursor state are global, and the
// subscription's callback still points to this.
void GranularPrototypeGame::OnDestroy() {
    _progressChanged = engine::Subscription{};
    engine::Time::setTimeScale(1.0f);
    engine::Cursor::SetLockState(engine::CursorLockMode::None);
    engine::Cursor::SetVisible(true);
}

} // namespace velmora
