/*
 * Simulates playback by counting down seconds instead of producing sound. Play calls probe a file,
 * remember the result by full path and start a countdown from its length; update then retires the
 * sounds whose time has run out. The public methods take the same non-recursive mutex, so the
 * private helpers probe and advance expect it to be held already and must not lock it again.
 */
#include "engine/audio/SilentAudio.h"

#include <algorithm>

#include "engine/core/FileUtils.h"

namespace engine {

using Lock = std::lock_guard<std::mutex>;

const SoundFileInfo* SilentAudio::probe(const std::string& file) {
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  if (path.empty()) {
    failures_.report(file, "no such file");
    return nullptr;
  }
  // A file is probed once and bad results are kept too, so repeated requests don't read it again.
  // The returned pointer stays valid while the map grows, until unloadEffect erases the entry.
  auto [it, added] = files_.try_emplace(path);
  if (added) {
    it->second = probeSoundFile(path);
    if (!it->second.playable) failures_.report(path, "not a WAV, OGG or MP3 file");
  }
  return it->second.playable ? &it->second : nullptr;
}

// Paused and looping sounds keep their time untouched. With dt 0.02, a 0.05 s sound goes to 0.03,
// 0.01, then below zero and ends on the third update; an unknown length starts at -1 and ends on
// the first.
bool SilentAudio::advance(Sound& sound, float dt) {
  if (sound.paused || sound.loop) return true;
  sound.left -= dt;
  return sound.left > 0.0f;
}

void SilentAudio::update(float dt) {
  Lock lock(mutex_);
  // Only musicPlaying_ drops when a track runs out; musicStarted_ stays set, which lets
  // rewindMusic restart a finished track.
  if (musicPlaying_) musicPlaying_ = advance(music_, dt);
  std::erase_if(effects_, [dt](Sound& sound) { return !advance(sound, dt); });
}

bool SilentAudio::playMusic(const std::string& file, bool loop) {
  Lock lock(mutex_);
  const SoundFileInfo* info = probe(file);
  musicStarted_ = musicPlaying_ = info != nullptr;
  // The file pointer stays null for music, so unloading an effect from the same file leaves the
  // track running.
  if (info) music_ = {nullptr, info->seconds, info->seconds, loop, false, 0};
  return musicPlaying_;
}

void SilentAudio::stopMusic() {
  Lock lock(mutex_);
  musicStarted_ = musicPlaying_ = false;
}

void SilentAudio::pauseMusic() {
  Lock lock(mutex_);
  music_.paused = true;
}

void SilentAudio::resumeMusic() {
  Lock lock(mutex_);
  music_.paused = false;
}

void SilentAudio::rewindMusic() {
  Lock lock(mutex_);
  if (!musicStarted_) return;
  music_.left = music_.length;
  music_.paused = false;
  musicPlaying_ = true;
}

bool SilentAudio::isMusicPlaying() const {
  Lock lock(mutex_);
  return musicPlaying_ && !music_.paused;
}

void SilentAudio::setMusicVolume(float volume) {
  Lock lock(mutex_);
  musicVolume_ = clampVolume(volume);
}

float SilentAudio::musicVolume() const {
  Lock lock(mutex_);
  return musicVolume_;
}

bool SilentAudio::preloadEffect(const std::string& file) {
  Lock lock(mutex_);
  return probe(file) != nullptr;
}

void SilentAudio::unloadEffect(const std::string& file) {
  Lock lock(mutex_);
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  auto it = files_.find(path);
  if (it == files_.end()) return;
  const SoundFileInfo* info = &it->second;
  // Sounds pointing at this entry must go before it is erased, or their file pointers would
  // dangle.
  std::erase_if(effects_, [info](const Sound& sound) { return sound.file == info; });
  files_.erase(it);
  // Forgetting the failure lets a later load of this path log again.
  failures_.forget(path);
}

unsigned int SilentAudio::playEffect(const std::string& file, bool loop) {
  Lock lock(mutex_);
  const SoundFileInfo* info = probe(file);
  if (!info) return 0;
  // Zero means failure to the caller, so the counter skips it when it wraps around.
  if (++lastId_ == 0) ++lastId_;
  effects_.push_back({info, info->seconds, info->seconds, loop, false, lastId_});
  return lastId_;
}

void SilentAudio::stopEffect(unsigned int id) {
  Lock lock(mutex_);
  std::erase_if(effects_, [id](const Sound& sound) { return sound.id == id; });
}

void SilentAudio::stopAllEffects() {
  Lock lock(mutex_);
  effects_.clear();
}

void SilentAudio::pauseAllEffects() {
  Lock lock(mutex_);
  for (Sound& sound : effects_) sound.paused = true;
}

void SilentAudio::resumeAllEffects() {
  Lock lock(mutex_);
  for (Sound& sound : effects_) sound.paused = false;
}

bool SilentAudio::isEffectPlaying(unsigned int id) const {
  Lock lock(mutex_);
  return std::any_of(effects_.begin(), effects_.end(), [id](const Sound& sound) { return sound.id == id; });
}

void SilentAudio::setEffectsVolume(float volume) {
  Lock lock(mutex_);
  effectsVolume_ = clampVolume(volume);
}

float SilentAudio::effectsVolume() const {
  Lock lock(mutex_);
  return effectsVolume_;
}

}  // namespace engine
