#pragma once
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundFiles.h"

namespace engine {

// Plays nothing but keeps the books as if it did: ids, volumes, what is playing and when a
// one-shot sound ends (after the length a WAV header tells; otherwise at the next update).
// For machines without an audio device, and for --mute.
class SilentAudio final : public AudioEngine {
 public:
  bool playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void rewindMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override;

  bool preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  unsigned int playEffect(const std::string& file, bool loop) override;
  void stopEffect(unsigned int id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  bool isEffectPlaying(unsigned int id) const override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override;

  void update(float dt) override;

 private:
  // A sound's progress: `left` seconds to go, negative when the length is unknown.
  struct Sound {
    const SoundFileInfo* file = nullptr;  // for effects: what unloading a file stops
    float length = 0.0f;
    float left = 0.0f;
    bool loop = false;
    bool paused = false;
    unsigned int id = 0;
  };

  const SoundFileInfo* probe(const std::string& file);
  // Advances a sound; false once it has ended.
  static bool advance(Sound& sound, float dt);

  mutable std::mutex mutex_;  // the host pauses and resumes from its own thread
  std::unordered_map<std::string, SoundFileInfo> files_;  // by full path
  std::vector<Sound> effects_;
  Sound music_;
  bool musicStarted_ = false;  // a track was played and not stopped
  bool musicPlaying_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  unsigned int lastId_ = 0;
  SoundFailureLog failures_;
};

}  // namespace engine
