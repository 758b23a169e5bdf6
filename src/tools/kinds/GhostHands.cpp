// The ghost hands: while "Primary" is held, translucent gloves are sent one after another to coins near the aimed
// point; each grabs its coins into the bag, or with ghost delivery beside a placed pocket bank banks them at once.
#include "tools/kinds/GhostHands.h"

#include "tools/GhostGloveVisual.h"
#include "tools/ToolController.h"
#include "tools/kinds/ToolContext.h"

#include "coins/CoinFieldManager.h"
#include "coins/GranularCoinPile.h"
#include "coins/GranularPileModel.h"
#include "run/GameProgressManager.h"
#include "run/ToolSkills.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <string>

namespace velmora {

// Runs in two stages: first every existing glove is posed and due grabs are completed, then at
// most one new glove is sent. The first stage runs even when the hands are inactive, so that
// gloves already out are cancelled.
int GhostHands::TickGhostHands(float now, bool collecting) {
    _lastGhostCoins = 0;
    const bool active = collecting && _context.run != nullptr && _context.run->Tools().GhostHandsUnlocked() &&
                        !_context.tools.ToolTuning().empty() && _context.tools.CurrentTool().id != ToolId::Cyclone &&
                        !_context.tools.ToolUseBlockedByDeposit() && _context.camera != nullptr &&
                        _context.coinField != nullptr && _context.coinField->UsesGranularPile();
    // A count above zero implies that the run, the camera and the coin field exist, which the
    // sending code below relies on. An inactive frame gives zero, which cancels every slot.
    const int count = active ? std::clamp(_context.run->Tools().GhostHandCount(), 0, GhostSlots) : 0;
    for (int slot = 0; slot < GhostSlots; ++slot) {
        GhostGloveVisual* glove = _ghosts[static_cast<std::size_t>(slot)].Get();
        if (glove == nullptr) {
            continue;
        }
        // A slot beyond the count loses its pending grab, so a glove being cancelled takes no
        // coins.
        if (slot >= count) {
            _ghostPending[static_cast<std::size_t>(slot)] = false;
            glove->Cancel(now);
        }
        glove->Pose(now);
        // The flag is cleared before the grab, so each send is completed at most once, and a glove
        // that is no longer busy when its time comes takes nothing.
        if (_ghostPending[static_cast<std::size_t>(slot)] && now >= _ghostGrabAt[static_cast<std::size_t>(slot)]) {
            _ghostPending[static_cast<std::size_t>(slot)] = false;
            if (glove->Busy(now)) {
                _lastGhostCoins += CompleteGhostGrab(*glove, now);
            }
        }
    }
    if (count <= 0 || now < _ghostReady) {
        return _lastGhostCoins;
    }
    // The interval is shared among the gloves: with three, one is sent every third of it. It is
    // spent before the aim is tested, so a send that finds no target also waits for the next turn.
    _ghostReady = now + ToolSkills::GhostGrabInterval / static_cast<float>(count);
    const ToolDefinition tool = _context.tools.GetEffectiveTool(_context.tools.CurrentTool().id);
    const engine::Vector3 eye = _context.camera->GetTransform().Position();
    const engine::Ray aim = _context.Aim();
    engine::RaycastHit hit;
    engine::Vector3 center;
    if (_context.casts->CastPickup(_context.Body(), aim, tool.reach, hit)) {
        center = hit.point + hit.normal * 0.04f;
    } else if (_context.run->Tools().GhostHandsSearch()) {
        // With the search skill a miss does not stop the send: the gloves look around a point on
        // the aim ray, 2 m out or at the tool's reach if that is shorter.
        center = aim.GetPoint(std::min(tool.reach, 2.0f));
    } else {
        return _lastGhostCoins;
    }
    // A full bag stops the send unless the coins can go straight to the bank.
    if (_context.run->IsCarryFull() && !CanGhostDeliver()) {
        return _lastGhostCoins;
    }
    const float range = _context.run->Tools().GhostHandsSearch() ? std::min(tool.reach, 5.0f) : 2.5f;
    for (int k = 0; k < count; ++k) {
        // Starts at the slot whose turn it is and wraps around: with three gloves and _nextGhost
        // at 2 the order is 2, 0, 1. The remainder also keeps the slot valid after the count has
        // shrunk.
        const int slot = (k + _nextGhost) % count;
        const auto index = static_cast<std::size_t>(slot);
        if (_ghosts[index] && _ghosts[index]->Busy(now)) {
            continue;
        }
        // Every free slot sees the same candidates (only busy gloves keep others away), so when one finds no
        // target the others would not either.
        engine::Vector3 target;
        if (!TryRandomGhostTarget(slot, count, target, center, range, eye, tool.reach, now)) {
            break;
        }
        // The weak reference is also empty when the glove object was destroyed elsewhere, and then
        // a new one is built.
        if (!_ghosts[index]) {
            engine::GameObject& object =
                _context.Player().GetScene().CreateGameObject("Ghost grab " + std::to_string(slot + 1));
            auto& glove = object.AddComponent<GhostGloveVisual>();
            glove.Build(_ghostGloveTemplate);
            _ghosts[index] = glove;
        }
        _ghosts[index]->Appear(target, target - eye, slot, now);
        // The grab itself is left to a later tick, once GrabDelay has passed and the glove has had
        // time to swoop.
        _ghostPending[index] = true;
        _ghostGrabAt[index] = now + GhostGloveVisual::GrabDelay;
        _nextGhost = (slot + 1) % count;
        break;
    }
    return _lastGhostCoins;
}

// Gathers all eligible columns with cheap tests first, then draws among them at random and runs
// the sight test only on the drawn ones. On failure target is left unchanged.
bool GhostHands::TryRandomGhostTarget(int slot, int count, engine::Vector3& target, const engine::Vector3& center,
                                      float range, const engine::Vector3& origin, float reach, float now) {
    GranularCoinPile* pile = _context.coinField != nullptr ? _context.coinField->Granular() : nullptr;
    const GranularPileModel* model = pile != nullptr ? pile->Model() : nullptr;
    if (model == nullptr) {
        return false;
    }
    const ToolDefinition tool = _context.tools.GetEffectiveTool(_context.tools.CurrentTool().id);
    // With the search skill the gloves spread out by the tool's radius: a radius of 0.3 is raised
    // to 0.65 and one of 3 is cut to 2. Without it 0.4 m apart is enough.
    const float spacing = _context.run->Tools().GhostHandsSearch() ? std::clamp(tool.radius, 0.65f, 2.0f) : 0.4f;
    // Every column is looked at: the pile's placement is taken once and distances are compared squared.
    const engine::Matrix4x4 toWorld = pile->GetTransform().LocalToWorldMatrix();
    const auto top = [&](int column) {
        return engine::Mat4::MultiplyPoint(toWorld, model->Center(column)) + engine::Vec3::Up * 0.04f;
    };
    const auto within = [](const engine::Vector3& a, const engine::Vector3& b, float distance) {
        const engine::Vector3 d = a - b;
        return glm::dot(d, d) <= distance * distance;
    };
    const std::span<const int> counts = model->LayerCounts();
    _ghostCandidates.clear();
    for (int column = 0, columns = model->Size() * model->Size(); column < columns; ++column) {
        bool holdsCoins = false;
        // One filled layer is enough, so the scan stops at the first.
        for (int layer = model->LayerStart(column); layer < model->LayerEnd(column) && !holdsCoins; ++layer) {
            holdsCoins = counts[static_cast<std::size_t>(layer)] > 0;
        }
        if (!holdsCoins) {
            continue;
        }
        const engine::Vector3 point = top(column);
        if (!within(point, center, range) || !within(point, origin, reach)) {
            continue;
        }
        bool crowded = false;
        for (int other = 0; other < count && !crowded; ++other) {
            const GhostGloveVisual* glove = _ghosts[static_cast<std::size_t>(other)].Get();
            // A slot's own glove does not count as a neighbour, nor does one that has finished its
            // swoop.
            crowded = other != slot && glove != nullptr && glove->Busy(now) &&
                      engine::Vec3::Distance(glove->Target(), point) < spacing;
        }
        if (!crowded) {
            _ghostCandidates.push_back(column);
        }
    }
    // Running out of tests returns false even if an untested candidate is in view; a later send
    // draws afresh.
    for (int tests = 0; tests < GhostSightTestsPerSend && !_ghostCandidates.empty(); ++tests) {
        const auto drawn =
            static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_ghostCandidates.size())));
        const int column = _ghostCandidates[drawn];
        // Overwriting the drawn entry with the last one removes it without shifting the list, and
        // no column is tested twice in one send.
        _ghostCandidates[drawn] = _ghostCandidates.back();
        _ghostCandidates.pop_back();
        const engine::Vector3 point = top(column);
        if (_context.tools.Flights().ClearPath(origin, point)) {
            target = point;
            return true;
        }
    }
    return false;
}

// Uses the tool held now, which may differ from the one held when the glove was sent.
int GhostHands::CompleteGhostGrab(GhostGloveVisual& glove, float now) {
    const ToolDefinition tool = _context.tools.GetEffectiveTool(_context.tools.CurrentTool().id);
    const engine::Vector3 eye = _context.camera->GetTransform().Position();
    // The player may have moved during the swoop, so reach and sight are tested again from the
    // present eye position.
    if (engine::Vec3::Distance(eye, glove.Target()) > tool.reach ||
        !_context.tools.Flights().ClearPath(eye, glove.Target())) {
        return 0;
    }
    const int budget = _context.run->Tools().GhostCoinsPerGrab(tool);
    _context.tools.Flights().StartUseFeedback();
    int collected = 0;
    if (CanGhostDeliver()) {
        _context.tools.Bank().EnsureBankVisual();
        // The extraction is capped by the coins still unclaimed in the world, since these go to
        // the bank and not through a bag reservation.
        const int maximum = std::min(budget, _context.run->UnclaimedWorldCoins());
        const int taken = _context.tools.Collection().ExtractSpecialAt(glove.Target(), tool, maximum, false);
        collected = taken > 0 ? _context.run->BankWorldCoins(taken) : 0;
        _context.tools.Flights().FlySpecialFeedback(tool, _context.tools.Bank().BankIntake());
    } else {
        // The glove's own intake is passed so that the coins fly to the glove and not to the held
        // tool.
        collected = _context.tools.PickupEffects().CollectProcPocket(glove.Target(), tool, tool.radius, budget,
                                                                     &glove.Intake(), false, false);
    }
    // The bonus effects start only from a grab that brought coins. What they collect is not added
    // to the returned count.
    if (collected > 0) {
        _context.tools.PickupEffects().ResolvePickupEffects(glove.Target(), tool, collected, now);
    }
    return collected;
}

// The null and unlock tests come first because the distance and the sight line need the camera and
// a placed station.
bool GhostHands::CanGhostDeliver() {
    if (_context.run == nullptr || _context.camera == nullptr || !_context.run->GhostDelivery() ||
        !_context.run->StationDeployed()) {
        return false;
    }
    const engine::Vector3 eye = _context.camera->GetTransform().Position();
    return engine::Vec3::Distance(eye, _context.run->StationPosition()) <= _context.run->PocketBankRange() &&
           _context.tools.Flights().ClearPath(eye, _context.run->StationPosition());
}

// The glove objects stay in their slots, unlike after ClearGhostHands. The timer goes back to
// zero, so a caller that wants to keep the wait has to read ReadyAt before and restore it with
// SetReadyAt.
void GhostHands::HideGhostHands() {
    _ghostReady = 0.0f;
    _nextGhost = 0;
    _ghostPending.fill(false);
    for (auto& glove : _ghosts) {
        if (glove) {
            glove->SetOpacity(0.0f);
            glove->GetGameObject().SetActive(false);
        }
    }
}

// Emptied slots make the next send build new gloves. The timer and the turn are left as they are.
void GhostHands::ClearGhostHands() {
    for (auto& glove : _ghosts) {
        if (glove) {
            engine::Object::Destroy(glove->GetGameObject());
        }
        glove.Reset();
    }
    _ghostPending.fill(false);
}

} // namespace velmora
