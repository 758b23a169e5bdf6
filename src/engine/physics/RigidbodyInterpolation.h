#pragma once

namespace engine {

/// How a simulated body's object is placed between fixed steps.
enum class RigidbodyInterpolation {
    /// The object jumps to the body's pose at each fixed step.
    None = 0,
    /// Each frame the object is placed between the last two step poses, one step behind, so motion looks smooth
    /// at any frame rate.
    Interpolate = 1,
};

} // namespace engine
