/*
 * Enters each listener in the audio system's list for as long as it lives and forwards the static
 * volume and pause calls to state kept there, so those settings outlast any single listener.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioListener::AudioListener() {
    AudioSystem::Register(*this);
}

AudioListener::~AudioListener() {
    AudioSystem::Unregister(*this);
}

float AudioListener::Volume() {
    return AudioSystem::ListenerVolume();
}

void AudioListener::SetVolume(float volume) {
    AudioSystem::SetListenerVolume(volume);
}

bool AudioListener::Paused() {
    return AudioSystem::ListenerPaused();
}

void AudioListener::SetPaused(bool paused) {
    AudioSystem::SetListenerPaused(paused);
}

} // namespace engine
