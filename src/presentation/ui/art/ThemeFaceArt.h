#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace velmora {

/// The faces of the interface theme under "UI/VaultComic/", painted in code in the comic look: nine-slice button,
/// panel and plate faces whose rounded corners stay inside their borders (14 texels, 12 for "Panel"), the slider
/// knob, the scroll bar parts, the seal and the coin.
class ThemeFaceArt {
public:
    /// The names of the 22 faces.
    static const std::vector<std::string>& Names();
    /// The face `name`; null for a name that is not one of them.
    static std::shared_ptr<engine::Texture2D> Paint(const std::string& name);
};

} // namespace velmora
