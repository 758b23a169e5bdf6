#pragma once

#include "engine/math/Vector.h"

namespace velmora {

/// One lightning volley: the paths it started share its label and its coin total.
struct LightningVolley {
    /// The id of its pop-up label.
    int WidgetId = 0;
    /// Coins taken by all its paths.
    int Coins = 0;
    /// Where it started and where its label stands.
    engine::Vector3 Origin{0.0f};
};

} // namespace velmora
