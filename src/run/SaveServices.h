#pragma once

#include "run/ISaveSelection.h"
#include "run/ISaveTexts.h"
#include "run/ISteamBanking.h"

#include <string>
#include <string_view>

namespace velmora {

/// The services of higher layers that the saves and the lifetime ledger call, registered by those layers (the lower
/// layer declares, the upper implements). Registrations are not owned: a service registers itself when it is
/// created and registers null before it is destroyed. `Reset` is a start-up hook.
class SaveServices {
public:
    /// Registers the menu's selections; null goes back to the defaults.
    static void SetSelection(ISaveSelection* selection);
    /// The registered selections, or the defaults: the vault (when its asset exists), slot 1, "vault-1.2", no
    /// testing saves and no fresh start. Never null.
    static ISaveSelection& Selection();

    /// Registers the translation of the slot texts; null shows the English texts.
    static void SetTexts(const ISaveTexts* texts);
    /// `english` translated by the registered service, or unchanged.
    static std::string Text(std::string_view english);

    /// Registers the Steam service; null means no Steam service exists.
    static void SetSteamBanking(ISteamBanking* banking);
    /// The registered Steam service, or null.
    static ISteamBanking* SteamBanking();

    /// Forgets every registration (start-up hooks and tests).
    static void Reset();
};

} // namespace velmora
