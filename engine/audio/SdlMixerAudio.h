#pragma once
#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SoundFiles.h"

namespace engine {

// Audio through SDL2_mixer: effects are chunks cached by full path, each playing on a mixer
// channel (more channels are allocated when all are busy); music is one Mix_Music.
// SDL_mixer is process-wide, so only one of these can exist at a time.
class SdlMixerAudio final : public AudioEngine {
 public:
  // Opens the audio device; null (with SDL_GetError() telling why) when that fails.
  static std::unique_ptr<SdlMixerAudio> create();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  bool playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void rewindMusic() override;
  bool isMusicPlaying() const override;
  void setMusicVolume(float volume) override;
  float musicVolume() const override { return musicVolume_; }

  bool preloadEffect(const std::string& file) override;
  void unloadEffect(const std::string& file) override;
  unsigned int playEffect(const std::string& file, bool loop) override;
  void stopEffect(unsigned int id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  bool isEffectPlaying(unsigned int id) const override;
  void setEffectsVolume(float volume) override;
  float effectsVolume() const override { return effectsVolume_; }

  void update(float) override {}

 private:
  SdlMixerAudio();
  Mix_Chunk* chunkFor(const std::string& file);
  int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
  bool growChannels();
  // The channel `id` was handed out for, if that sound is still the channel's latest; else -1.
  int channelOf(unsigned int id) const;

  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: the file failed to load
  std::vector<uint32_t> generations_;                    // per channel, bumped by every play
  Mix_Music* music_ = nullptr;
  std::string musicPath_;
  bool musicLoop_ = false;
  bool musicStarted_ = false;
  float musicVolume_ = 1.0f;
  float effectsVolume_ = 1.0f;
  SoundFailureLog failures_;
};

}  // namespace engine
