#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

#include <string>

namespace velmora {

/// One floating pop-up label of a technique or pickup effect, as the tool controller keeps it (at most four).
struct ProcWidget {
    /// English text, translated when drawn; a first line before a line break is the caption.
    std::string Text;
    /// Game time its pop-in began, seconds.
    float Started = 0.0f;
    /// Game time of its last change, seconds; equals `Started` unless it was updated.
    float Updated = 0.0f;
    /// 0 for a one-off label; a volley's id otherwise, so its label grows in place.
    int Id = 0;
    /// The world point it floats above.
    engine::Vector3 Position{0.0f};
    engine::Color Color;
};

} // namespace velmora
