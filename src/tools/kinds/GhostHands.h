#pragma once

#include "engine/core/Weak.h"
#include "engine/math/Vector.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class GhostGloveVisual;
struct ToolContext;

/// The ghost hands: while "Primary" is held, translucent gloves are sent one after another to coins near the aimed
/// point; each grabs its coins into the bag, or with ghost delivery beside a placed pocket bank banks them at once.
/// The gloves are scene objects of their own, made on their first swoop and destroyed with `ClearGhostHands`.
class GhostHands {
public:
    /// Glove slots.
    static constexpr int GhostSlots = 6;
    /// Lines of sight a glove send tests at most: on the full pile a send with every candidate hidden would test
    /// hundreds.
    static constexpr int GhostSightTestsPerSend = 32;

    explicit GhostHands(ToolContext& context) : _context(context) {}

    /// Scene authoring: the template path of the glove model (empty: the resource "GhostHands/GhostGlove").
    void ConfigureGhostGloveVisual(std::string templatePath) { _ghostGloveTemplate = std::move(templatePath); }
    /// Every frame with `collecting` "Primary" held: poses the gloves, completes their due grabs and sends the next
    /// glove when its interval has passed; the coins the grabs took this frame.
    int TickGhostHands(float now, bool collecting);
    /// A random coin column top within `range` of `center` and `reach` of `origin`, in clear view of it and apart
    /// from the other busy gloves' targets; at most `GhostSightTestsPerSend` drawn candidates are tested.
    bool TryRandomGhostTarget(int slot, int count, engine::Vector3& target, const engine::Vector3& center, float range,
                              const engine::Vector3& origin, float reach, float now);
    /// Takes the coins of one grab at the glove's target: into the bag, or banked with ghost delivery.
    int CompleteGhostGrab(GhostGloveVisual& glove, float now);
    /// Ghost delivery is learned and a placed pocket bank stands within range in clear view.
    bool CanGhostDeliver();
    /// Resets the gloves' timer and turn, drops the pending grabs and hides every glove.
    void HideGhostHands();
    /// Destroys the gloves.
    void ClearGhostHands();
    /// Coins the ghost grabs took in the current frame.
    int LastGhostCoins() const { return _lastGhostCoins; }
    /// The glove of `slot`, or null before its first swoop.
    const GhostGloveVisual* Ghost(int slot) const { return _ghosts[static_cast<std::size_t>(slot)].Get(); }
    /// Game time at which the next glove may be sent, seconds; kept across a return to the spawn point.
    float ReadyAt() const { return _ghostReady; }
    void SetReadyAt(float seconds) { _ghostReady = seconds; }

private:
    ToolContext& _context;
    std::string _ghostGloveTemplate;
    std::array<engine::Weak<GhostGloveVisual>, GhostSlots> _ghosts{};
    std::array<bool, GhostSlots> _ghostPending{};
    std::array<float, GhostSlots> _ghostGrabAt{};
    std::vector<int> _ghostCandidates;
    float _ghostReady = 0.0f;
    int _nextGhost = 0;
    int _lastGhostCoins = 0;
};

} // namespace velmora
