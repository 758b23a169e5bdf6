#pragma once

#include "run/LevelDefinition.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velmora {

/// The main menu's choices as the saves read them: the selected level and slot, the ruleset for a new vault run,
/// the editor's testing saves and the one-shot fresh-start request. Scene navigation implements it and registers it
/// with `SaveServices`; without one the vault, slot 1 and the default ruleset are selected.
class ISaveSelection {
public:
    virtual ~ISaveSelection() = default;

    /// The level chosen in the menu; never a prototype level (those fall back to the vault). May be null when no
    /// level asset exists.
    virtual std::shared_ptr<const LevelDefinition> SelectedLevel() const = 0;
    /// The save slot chosen in the menu, 1 to 3.
    virtual std::int32_t SelectedSaveSlot() const = 0;
    /// The ruleset id chosen for a new vault run.
    virtual std::string SelectedVaultRuleset() const = 0;
    /// The editor's testing saves are active (always false outside the editor); vault save paths end in ".test".
    virtual bool TestingSavesActive() const = 0;
    /// True once after the menu asked for a fresh start, then false.
    virtual bool ConsumeFreshStart() = 0;
};

} // namespace velmora
