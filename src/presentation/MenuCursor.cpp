#include "presentation/MenuCursor.h"

#include "engine/core/Cursor.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"

#include <string>
#include <vector>

namespace velmora {

void MenuCursor::Apply() {
    const std::string path(ResourcePath);
    const auto texture = engine::Resources::Load<engine::Texture2D>(path);
    if (!texture) {
        engine::Log::Warning("Menu cursor texture is missing: " + path);
        return;
    }
    const int width = texture->Width();
    const int height = texture->Height();
    const std::vector<engine::Color32> bottomUp = texture->GetPixels32();
    // Textures keep their rows from the bottom; the pointer wants them from the top.
    std::vector<engine::Color32> topDown;
    topDown.reserve(bottomUp.size());
    for (int row = height - 1; row >= 0; --row) {
        const auto begin = bottomUp.begin() + static_cast<std::ptrdiff_t>(row) * width;
        topDown.insert(topDown.end(), begin, begin + width);
    }
    engine::Cursor::SetImage(width, height, topDown, Hotspot);
}

} // namespace velmora
