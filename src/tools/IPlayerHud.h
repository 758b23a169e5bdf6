#pragma once

#include "progression/ToolId.h"

#include <optional>
#include <string>

namespace velmora {

class IShopDisplayItem;

/// What the player's body, tools and interaction need of the level's heads-up display. The display sits above the
/// tools and implements this; without one bound nothing blocks and feedback goes nowhere.
class IPlayerHud {
public:
    virtual ~IPlayerHud() = default;

    /// True while a screen over the view stops the body, the tools and the interaction from acting.
    virtual bool BlocksGameplay() const = 0;
    /// True while the simulation is paused: the self-running tools stop too.
    virtual bool BlocksSimulation() const = 0;
    /// True while the cargo lift moves and no panel is open: the carried player may still look around.
    virtual bool CanLookDuringLift() const = 0;

    /// Coins that went into the bag by one use; ignored for 0 or fewer.
    virtual void ShowPickup(int amount) = 0;
    /// Flashes the tool's shortcut slot as unavailable.
    virtual void ShowToolUnavailable(ToolId tool) = 0;
    /// The world interaction prompt (English, translated when drawn) and an optional key-only glyph kept beside it;
    /// no prompt clears both and the shop preview.
    virtual void SetInteractionPrompt(const std::optional<std::string>& prompt,
                                      const std::optional<std::string>& inputOnlyKey) = 0;
    /// The shop item whose offer replaces the prompt while the player aims at it.
    virtual void SetShopPreview(IShopDisplayItem& item) = 0;
    /// The purchase attempt of a press at a shop item; true when it was bought.
    virtual bool TryBuyTool(IShopDisplayItem& item) = 0;
};

} // namespace velmora
