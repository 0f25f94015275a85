/*
 * Chooses an audio engine for the host and holds the pointer to the installed one; creating an
 * engine doesn't install it.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL2/SDL.h>

#include <atomic>

#include "engine/audio/SdlMixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic because the host may pause or resume from its own thread.
std::atomic<AudioEngine*> g_installed{nullptr};

}  // namespace

std::unique_ptr<AudioEngine> AudioEngine::createDefault(bool mute) {
  if (mute) return std::make_unique<SilentAudio>();
  if (auto audio = SdlMixerAudio::create()) return audio;
  QZ_LOGW("Audio", "no audio device (%s): playing silently", SDL_GetError());
  return std::make_unique<SilentAudio>();
}

AudioEngine& AudioEngine::instance() {
  if (AudioEngine* installed = g_installed.load()) return *installed;
  // Built on first use, so calls made before an engine is installed still work.
  static SilentAudio fallback;
  return fallback;
}

void AudioEngine::setInstance(AudioEngine* engine) { g_installed = engine; }

}  // namespace engine
