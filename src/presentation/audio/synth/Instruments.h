#pragma once

// Struck instruments shared by the sounds and the music, each a preset of partials for `AddStrike`.

#include "presentation/audio/synth/Synth.h"

namespace velmora::synth {

/// A coin struck against another: the inharmonic ring of a thin disc, `ringSeconds` long to 1/e.
void AddClink(Samples& out, float atSeconds, float baseHz, float amplitude, float ringSeconds = 0.06f);
/// A small bell (chimes, the register's bell, music-box tines).
void AddBell(Samples& out, float atSeconds, float frequencyHz, float amplitude, float ringSeconds = 0.8f);
/// A soft electric piano: a round fundamental with a quick bright attack.
void AddElectricPiano(Samples& out, float atSeconds, float frequencyHz, float amplitude);
/// A wooden bar: the fundamental with its two high modes that die at once.
void AddMarimba(Samples& out, float atSeconds, float frequencyHz, float amplitude);

/// The frequency `semitones` above (or below) `rootHz` in equal temperament.
float Semitones(float rootHz, float semitones);

} // namespace velmora::synth
