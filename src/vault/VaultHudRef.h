#pragma once

#include "vault/IVaultHud.h"

#include "engine/core/Object.h"
#include "engine/core/Weak.h"

namespace velmora {

/// A machine's reference to the display: reads as none once a display that is an engine object is destroyed, so a
/// machine switched off during a scene's teardown never reaches a display already gone.
class VaultHudRef {
public:
    VaultHudRef() = default;
    VaultHudRef(IVaultHud* hud)
        : _hud(hud), _object(dynamic_cast<engine::Object*>(hud)), _plain(hud != nullptr && _object.Get() == nullptr) {}

    /// The display, or null when none was given or it has been destroyed.
    IVaultHud* Get() const { return _plain || _object.Get() != nullptr ? _hud : nullptr; }

private:
    IVaultHud* _hud = nullptr;
    engine::Weak<engine::Object> _object;
    bool _plain = false;
};

} // namespace velmora
