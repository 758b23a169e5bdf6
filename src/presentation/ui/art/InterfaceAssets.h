#pragma once

namespace velmora {

/// The interface pictures made in code, answered by resource path as engine::Texture2D once `Register` ran (each
/// painted on its first load): the theme's faces "UI/VaultComic/<face>" (seal and coin included), the backdrop
/// "UI/VaultIllustratedBackdrop", the pointer "UI/Cursors/WarmGoldPointer", the tool proficiency icons
/// "ProficiencyIcons/<number>" and the item pictures "ItemIcons/<item>".
class InterfaceAssets {
public:
    static constexpr const char* PointerPath = "UI/Cursors/WarmGoldPointer";

    /// Registers every generator with Resources (again is harmless).
    static void Register();
};

} // namespace velmora
