/*
 * Keeps one process-wide set of pointers to services that other layers register, and hands them to
 * callers. Selections and texts have a fallback while nothing is registered, whereas the Steam
 * service is then null and callers must test for it.
 */
#include "run/SaveServices.h"

#include "run/LevelCatalog.h"
#include "run/VaultRulesets.h"

namespace velmora {

namespace {

class DefaultSelection final : public ISaveSelection {
public:
    std::shared_ptr<const LevelDefinition> SelectedLevel() const override { return LevelCatalog::Vault(); }
    std::int32_t SelectedSaveSlot() const override { return 1; }
    std::string SelectedVaultRuleset() const override { return std::string(VaultRulesets::Default); }
    bool TestingSavesActive() const override { return false; }
    bool ConsumeFreshStart() override { return false; }
};

struct Registrations {
    ISaveSelection* selection = nullptr;
    const ISaveTexts* texts = nullptr;
    ISteamBanking* banking = nullptr;
};

// The local static is built on first use, so a registration made during static initialisation
// already finds it ready.
Registrations& State() {
    static Registrations registrations;
    return registrations;
}

} // namespace

void SaveServices::SetSelection(ISaveSelection* selection) {
    State().selection = selection;
}

// The registration is looked up on every call, so a reference kept by a caller does not follow a
// later SetSelection.
ISaveSelection& SaveServices::Selection() {
    static DefaultSelection defaults;
    ISaveSelection* registered = State().selection;
    return registered != nullptr ? *registered : defaults;
}

void SaveServices::SetTexts(const ISaveTexts* texts) {
    State().texts = texts;
}

std::string SaveServices::Text(std::string_view english) {
    const ISaveTexts* texts = State().texts;
    return texts != nullptr ? texts->Text(english) : std::string(english);
}

void SaveServices::SetSteamBanking(ISteamBanking* banking) {
    State().banking = banking;
}

ISteamBanking* SaveServices::SteamBanking() {
    return State().banking;
}

void SaveServices::Reset() {
    // Clears the pointers only; the services themselves are not destroyed.
    State() = Registrations{};
}

} // namespace velmora
