#pragma once

namespace velmora {

/// The game's sounds and music, synthesised in code: once `Register` ran, every path of `SoundPaths` (and the three
/// tracks under "Music/", the three zaps under "Sounds/Lightning/") answers with an engine::AudioClip made on its first
/// load: 22,050 samples per second, mono, peak-normalised, starting and ending in silence, loops joined without a
/// click.
class SoundAssets {
public:
    /// Registers the generators with Resources (again is harmless).
    static void Register();
    /// Starts synthesising the music tracks on worker threads, once per process; their loads then wait for these and
    /// share them. Without it, each load synthesises its track on the spot.
    static void SynthesiseMusic();
};

} // namespace velmora
