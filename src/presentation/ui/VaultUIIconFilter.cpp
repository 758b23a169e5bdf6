/*
 * Loads item pictures and passes each one through an icon filter shader, then keeps the result in
 * the shared interface state under its item id. ItemPicture handles lookup, loading and storing;
 * Filtered draws the picture into a pooled render target and copies the pixels back into a new
 * texture. When the filter cannot run or the copy fails, the unfiltered picture is used and cached
 * instead.
 */
#include "presentation/ui/VaultUI.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

namespace velmora {

namespace {

// Gives the pooled target back however the filtering ends.
class TemporaryTarget {
public:
    TemporaryTarget(int width, int height) : _target(engine::RenderTexture::GetTemporary(width, height)) {}
    ~TemporaryTarget() { engine::RenderTexture::ReleaseTemporary(_target); }
    // A copy would release the same pooled target a second time.
    TemporaryTarget(const TemporaryTarget&) = delete;
    TemporaryTarget& operator=(const TemporaryTarget&) = delete;

    const std::shared_ptr<engine::RenderTexture>& Get() const { return _target; }

private:
    std::shared_ptr<engine::RenderTexture> _target;
};

} // namespace

std::shared_ptr<engine::Texture2D> VaultUI::ItemPicture(ItemId id) {
    auto& icons = State().icons;
    if (const auto cached = icons.find(id); cached != icons.end()) {
        return cached->second;
    }
    std::shared_ptr<engine::Texture2D> picture =
        engine::Resources::Load<engine::Texture2D>("ItemIcons/" + ItemIdName(id));
    if (picture) {
        picture = Filtered(picture);
    }
    // A null result is stored as well, so an item without a picture costs one load attempt and
    // later calls get the stored null.
    icons.emplace(id, picture);
    return picture;
}

std::shared_ptr<engine::Texture2D> VaultUI::Filtered(const std::shared_ptr<engine::Texture2D>& picture) {
    // The null renderer draws nothing, so headless pictures stay as they are.
    const std::shared_ptr<engine::Shader> shader = engine::Resources::Load<engine::Shader>(IconFilterResource);
    if (!shader || engine::RenderSystem::IsHeadless() || !shader->IsSupported()) {
        return picture;
    }
    std::shared_ptr<engine::Material>& filter = State().iconFilter;
    if (!filter) {
        filter = std::make_shared<engine::Material>(shader);
    }
    // Has to live until the pixels are copied out; the destructor then hands it back on both
    // returns below.
    const TemporaryTarget target(picture->Width(), picture->Height());
    engine::Graphics::Blit(picture, target.Get(), filter.get());
    auto filtered =
        std::make_shared<engine::Texture2D>(picture->Width(), picture->Height(), engine::TextureFormat::RGBA32, false);
    if (!target.Get()->CopyTo(*filtered)) {
        engine::Log::Warning("An item picture could not be read back through the icon filter; it stays unfiltered.");
        return picture;
    }
    return filtered;
}

} // namespace velmora
