/*
 * Binds resource paths to the functions that paint the interface pictures, so that a plain
 * Resources load finds them. The "ProficiencyIcons/" and "ItemIcons/" prefixes, with the symbol
 * number or item name, must match the paths VaultUI builds when it loads icons.
 */
#include "presentation/ui/art/InterfaceAssets.h"

#include "presentation/ui/VaultTheme.h"
#include "presentation/ui/art/BackdropArt.h"
#include "presentation/ui/art/ItemPictureArt.h"
#include "presentation/ui/art/PointerArt.h"
#include "presentation/ui/art/ProficiencyIconArt.h"
#include "presentation/ui/art/ThemeFaceArt.h"

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <string>

namespace velmora {

namespace {

void Texture(const std::string& path, std::function<std::shared_ptr<engine::Texture2D>()> painter) {
    engine::Resources::RegisterGenerator<engine::Texture2D>(path, std::move(painter));
}

} // namespace

void InterfaceAssets::Register() {
    for (const std::string& face : ThemeFaceArt::Names()) {
        // Captured by value, because the painter may run long after this loop variable is gone.
        Texture(VaultTheme::FinishResourceRoot + face, [face] { return ThemeFaceArt::Paint(face); });
    }
    Texture(VaultTheme::BackdropResource, BackdropArt::Paint);
    Texture(PointerPath, PointerArt::Paint);
    for (const int symbol : ProficiencyIconArt::Symbols()) {
        Texture("ProficiencyIcons/" + std::to_string(symbol), [symbol] { return ProficiencyIconArt::Paint(symbol); });
    }
    for (const ItemId id : ItemPictureArt::Items()) {
        Texture("ItemIcons/" + ItemIdName(id), [id] { return ItemPictureArt::Paint(id); });
    }
}

} // namespace velmora
