#pragma once

#include "engine/math/SeededRandom.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystemModules.h"
#include "engine/render/Renderer.h"

#include <span>
#include <vector>

namespace engine {

/// Particles simulated on the CPU and drawn with the first material (camera-facing, stretched or flat quads whose
/// vertex colours carry the particle colour, or instanced meshes tinted per instance). While playing and not
/// paused it advances once per rendered frame by the frame's time step (on or off screen): emission by rate and
/// bursts, gravity, turbulence, ageing. Emit adds particles directly, playing or not; the particle array can also
/// be read and written directly.
class ParticleSystem : public Renderer {
public:
    ParticleSystem();

    ParticleMainModule& Main() { return _main; }
    const ParticleMainModule& Main() const { return _main; }
    ParticleEmissionModule& Emission() { return _emission; }
    ParticleShapeModule& Shape() { return _shape; }
    ParticleSizeOverLifetimeModule& SizeOverLifetime() { return _sizeOverLifetime; }
    ParticleColorOverLifetimeModule& ColorOverLifetime() { return _colorOverLifetime; }
    ParticleNoiseModule& Noise() { return _noise; }
    ParticleRendererModule& RendererSettings() { return _renderer; }
    const ParticleRendererModule& RendererSettings() const { return _renderer; }

    /// With a fixed seed (UseAutoRandomSeed false), every Play from a stopped state repeats the same random
    /// sequence.
    std::uint32_t RandomSeed() const { return _seed; }
    void SetRandomSeed(std::uint32_t seed);
    bool UseAutoRandomSeed() const { return _autoSeed; }
    void SetUseAutoRandomSeed(bool automatic) { _autoSeed = automatic; }

    /// Starts (or resumes) playing; from a stopped state the playback position restarts at 0.
    void Play();
    void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    /// Freezes simulation and emission; particles stay drawn.
    void Pause();
    /// Removes every live particle.
    void Clear();
    bool IsPlaying() const { return _playing && !_paused; }
    bool IsPaused() const { return _paused; }
    bool IsStopped() const { return !_playing && !_paused; }
    bool IsEmitting() const { return _playing && !_paused && !_stoppedEmitting; }
    /// Playing, or particles still live.
    bool IsAlive() const { return IsPlaying() || !_particles.empty(); }
    /// Seconds into the current cycle.
    float PlaybackTime() const { return _playbackTime; }

    /// Emits `count` particles from the shape with the main module's start values.
    void Emit(int count);
    /// Emits `count` particles with the explicit values of `params`, the rest from the modules.
    void Emit(const ParticleEmitParams& params, int count);
    /// Advances the system by `seconds` now, paused or not (emission only while playing).
    void Simulate(float seconds);

    int ParticleCount() const { return static_cast<int>(_particles.size()); }
    const std::vector<Particle>& Particles() const { return _particles; }
    /// Copies up to `out.size()` live particles into `out`; returns how many.
    int GetParticles(std::span<Particle> out) const;
    /// Replaces the live particles (at most `Main().maxParticles`; particles with no life left are dropped next
    /// step).
    void SetParticles(std::span<const Particle> particles);

    void Start() override;
    void PrepareFrame() override;
    Bounds WorldBounds() const override;
    void CollectDraws(DrawList& list) override;

private:
    Particle MakeParticle(const ParticleEmitParams* params);
    void EmitOne(const ParticleEmitParams* params);
    void Step(float seconds);
    void EmitDue(float from, float to);
    Vector3 ToWorld(const Vector3& simulated) const;

    ParticleMainModule _main;
    ParticleEmissionModule _emission;
    ParticleShapeModule _shape;
    ParticleSizeOverLifetimeModule _sizeOverLifetime;
    ParticleColorOverLifetimeModule _colorOverLifetime;
    ParticleNoiseModule _noise;
    ParticleRendererModule _renderer;
    std::vector<Particle> _particles;
    SeededRandom _random;
    std::uint32_t _seed = 0;
    bool _autoSeed = true;
    bool _playing = false;
    bool _paused = false;
    bool _stoppedEmitting = false;
    float _playbackTime = 0.0f;
    float _rateCarry = 0.0f;
    float _noiseTime = 0.0f;
    Mesh _mesh{"Particles"};
};

} // namespace engine
