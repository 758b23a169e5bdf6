#include "run/VaultLayerLayout.h"

namespace velmora {

std::vector<float> VaultLayerLayout::CreateHeights() {
    return {0.4f, 16.5f, 26.5f, 33.4f, 38.4f, 42.6f};
}

} // namespace velmora
