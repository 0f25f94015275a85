#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace qztest {

// Plays nothing; notes every effect and track it is asked to play, the preloads per file, the
// stops of every effect and which looping effects still sound (none while effects are paused).
class RecordingAudio final : public engine::AudioEngine {
 public:
  std::vector<std::string> effects;  // in the order they were played
  std::vector<std::string> music;
  std::map<std::string, int> preloads;
  std::map<unsigned int, std::string> loops;  // by id, until stopped
  int stopAllCalls = 0;
  int musicPauses = 0, musicResumes = 0;
  bool effectsPaused = false;

  bool playMusic(const std::string& file, bool) override {
    music.push_back(file);
    return true;
  }
  void stopMusic() override {}
  void pauseMusic() override { ++musicPauses; }
  void resumeMusic() override { ++musicResumes; }
  void rewindMusic() override {}
  bool isMusicPlaying() const override { return false; }
  void setMusicVolume(float) override {}
  float musicVolume() const override { return 1; }
  bool preloadEffect(const std::string& file) override {
    ++preloads[file];
    return true;
  }
  void unloadEffect(const std::string&) override {}
  unsigned int playEffect(const std::string& file, bool loop) override {
    effects.push_back(file);
    const auto id = static_cast<unsigned>(effects.size());
    if (loop) loops[id] = file;
    return id;
  }
  void stopEffect(unsigned int id) override { loops.erase(id); }
  void stopAllEffects() override {
    ++stopAllCalls;
    loops.clear();
  }
  void pauseAllEffects() override { effectsPaused = true; }
  void resumeAllEffects() override { effectsPaused = false; }
  bool isEffectPlaying(unsigned int id) const override { return loops.count(id) > 0; }
  void setEffectsVolume(float) override {}
  float effectsVolume() const override { return 1; }
  void update(float) override {}

  // How often the effect of `key` played, by the file name the game gives it.
  int count(const std::string& key) const {
    return static_cast<int>(std::count(effects.begin(), effects.end(), "sound/" + key + ".mp3"));
  }
  // Whether the looping effect of `key` is still sounding.
  bool sounding(const std::string& key) const {
    return !effectsPaused && std::any_of(loops.begin(), loops.end(), [&](const auto& loop) { return loop.second == "sound/" + key + ".mp3"; });
  }
};

}  // namespace qztest
