#pragma once
#include <memory>
#include <string>

namespace engine {

// Background music (one streamed track at a time) and sound effects (decoded once, many at a
// time), for MP3, WAV and OGG files. Names are looked up through FileUtils. A missing or broken
// file plays nothing and is logged once.
//
// Effects are told apart by the id their play returns; 0 means nothing plays, and an id whose
// sound has ended never touches a later sound. Volumes run from 0 to 1.
//
// Call from the main thread, except the pause and resume operations, which the host may call
// from its own thread.
class AudioEngine {
 public:
  virtual ~AudioEngine() = default;

  // False when the file cannot be played. Playing the current track again restarts it.
  virtual bool playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  // The current track starts again from its beginning (also once it has ended); not after stop.
  virtual void rewindMusic() = 0;
  // True while a track plays: not before, after stop, while paused, or once a one-shot track ends.
  virtual bool isMusicPlaying() const = 0;
  virtual void setMusicVolume(float volume) = 0;
  virtual float musicVolume() const = 0;

  virtual bool preloadEffect(const std::string& file) = 0;
  // Stops the effects playing that file and forgets it.
  virtual void unloadEffect(const std::string& file) = 0;
  virtual unsigned int playEffect(const std::string& file, bool loop) = 0;
  virtual void stopEffect(unsigned int id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  // True from play until the sound ends or is stopped; a paused effect is still playing.
  virtual bool isEffectPlaying(unsigned int id) const = 0;
  // Applies to the effects playing now and to later ones.
  virtual void setEffectsVolume(float volume) = 0;
  virtual float effectsVolume() const = 0;

  // Once a frame, from the runner: the silent engine measures time by it.
  virtual void update(float dt) = 0;

  // The SDL_mixer engine, or the silent one when `mute` is set or there is no audio device.
  static std::unique_ptr<AudioEngine> createDefault(bool mute);

  // The engine game code talks to: the one installed last, or a silent one while none is.
  // The caller keeps ownership and uninstalls (nullptr) before destroying it.
  static AudioEngine& instance();
  static void setInstance(AudioEngine* engine);

 protected:
  static float clampVolume(float volume) { return volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f; }
};

}  // namespace engine
