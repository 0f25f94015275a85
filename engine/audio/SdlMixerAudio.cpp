/*
 * Plays music and effects through SDL_mixer, whose device, channels and music state belong to the
 * whole process, so create allows one engine at a time. File names are resolved to full paths,
 * which are the keys for the loaded track and the cached effects. Playing an effect picks a
 * channel, advances that channel's generation and packs both into the returned id; later calls
 * check the id against the stored generation before they touch the channel.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// An effect id holds the channel in its low bits and the channel's generation above them, so a
// stale id (its channel has moved on to a newer sound) matches nothing. Generations start at 1,
// which keeps 0 free for "nothing plays".
constexpr unsigned kChannelBits = 10;
constexpr int kMaxChannels = 1 << kChannelBits;
constexpr uint32_t kGenerationMask = (1u << (32 - kChannelBits)) - 1;
constexpr int kInitialChannels = 16;

bool g_open = false;  // SDL_mixer has one device per process

// Maps 0 to 1 onto SDL_mixer's integer range, rounding to the nearest step.
int mixVolume(float volume) { return static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::create() {
  if (g_open) {
    // Sets the SDL error so that a caller logging SDL_GetError reports this reason and not an
    // older one.
    SDL_SetError("the audio device is already open");
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return nullptr;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
    // Balances the SDL_InitSubSystem above, since no object exists yet whose destructor would do
    // it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  constexpr int kCodecs = MIX_INIT_MP3 | MIX_INIT_OGG;
  // Only a warning: the device is open, and files in the formats that did load can still play.
  if ((Mix_Init(kCodecs) & kCodecs) != kCodecs) QZ_LOGW("Audio", "MP3 or OGG decoding unavailable: %s", Mix_GetError());
  // SDL_mixer marks a paused channel with the tick count, and a count of 0 reads as "not paused":
  // a pause within SDL's first millisecond would be lost.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  g_open = true;
  return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

// Sized by what SDL_mixer really allocated, with one entry for each channel; the size serves as
// the channel count from here on.
SdlMixerAudio::SdlMixerAudio() : generations_(Mix_AllocateChannels(kInitialChannels), 0) {}

// Playback stops before the sounds are freed, and they are freed while the device is still open.
// Clearing g_open comes last, so a new engine can be created only after the shutdown is complete.
SdlMixerAudio::~SdlMixerAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_FreeMusic(music_);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

bool SdlMixerAudio::playMusic(const std::string& file, bool loop) {
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  if (path.empty()) {
    // A missing file also ends the current track, so a failed call never leaves the old music
    // playing.
    stopMusic();
    failures_.report(file, "no such file");
    return false;
  }
  // The same track is reused without loading it again, even after stopMusic, which keeps it in
  // memory.
  if (!music_ || path != musicPath_) {
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS(path.c_str());
    musicPath_ = music_ ? path : std::string();
    if (!music_) {
      musicStarted_ = false;
      failures_.report(path, Mix_GetError());
      return false;
    }
  }
  musicLoop_ = loop;
  Mix_VolumeMusic(mixVolume(musicVolume_));
  musicStarted_ = Mix_PlayMusic(music_, loop ? -1 : 0) == 0;
  if (!musicStarted_) failures_.report(path, Mix_GetError());
  return musicStarted_;
}

void SdlMixerAudio::stopMusic() {
  Mix_HaltMusic();
  musicStarted_ = false;
}

void SdlMixerAudio::pauseMusic() { Mix_PauseMusic(); }
void SdlMixerAudio::resumeMusic() { Mix_ResumeMusic(); }

void SdlMixerAudio::rewindMusic() {
  // music_ stays loaded after a stop, so this flag is what tells a stopped track from a one-shot
  // one that has ended and may be rewound.
  if (!musicStarted_) return;
  // Restarting works for every format; Mix_RewindMusic does not.
  Mix_HaltMusic();
  Mix_PlayMusic(music_, musicLoop_ ? -1 : 0);
}

// Mix_PlayingMusic also counts paused music as playing, hence the second test.
bool SdlMixerAudio::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

void SdlMixerAudio::setMusicVolume(float volume) {
  musicVolume_ = clampVolume(volume);
  Mix_VolumeMusic(mixVolume(musicVolume_));
}

Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& file) {
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  if (path.empty()) {
    failures_.report(file, "no such file");
    return nullptr;
  }
  // A failed load stays in the map as null, so a broken file isn't decoded again on each play.
  // unloadEffect removes the entry, after which the file is tried afresh.
  auto [it, added] = chunks_.try_emplace(path, nullptr);
  if (added) {
    it->second = Mix_LoadWAV(path.c_str());
    if (!it->second) failures_.report(path, Mix_GetError());
  }
  return it->second;
}

bool SdlMixerAudio::preloadEffect(const std::string& file) { return chunkFor(file) != nullptr; }

void SdlMixerAudio::unloadEffect(const std::string& file) {
  const std::string path = FileUtils::instance().fullPathForFilename(file);
  auto it = chunks_.find(path);
  if (it == chunks_.end()) return;
  Mix_FreeChunk(it->second);  // halts the channels playing it first
  chunks_.erase(it);
  failures_.forget(path);
}

unsigned int SdlMixerAudio::playEffect(const std::string& file, bool loop) {
  Mix_Chunk* chunk = chunkFor(file);
  if (!chunk) return 0;
  const int channel = playOnFreeChannel(chunk, loop);
  if (channel < 0) {
    QZ_LOGW("Audio", "%s: %s", file.c_str(), Mix_GetError());
    return 0;
  }
  uint32_t& generation = generations_[channel];
  // The generation is cut to the bits left above the channel, and after wrapping it skips 0 so
  // that no id can be 0. The first sound on channel 3 gets 1 * 1024 + 3 = 1027, the next one there
  // 2051.
  generation = (generation + 1) & kGenerationMask;
  if (generation == 0) generation = 1;
  return (generation << kChannelBits) | static_cast<unsigned>(channel);
}

int SdlMixerAudio::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
  const int loops = loop ? -1 : 0;
  const int channel = Mix_PlayChannel(-1, chunk, loops);
  // Grows only when every channel is busy; if the play failed for another reason, more channels
  // wouldn't help. The count doubles from 16 up to at most 1024, the number that fits in an id's
  // channel bits.
  if (channel >= 0 || Mix_Playing(-1) < static_cast<int>(generations_.size()) || !growChannels()) return channel;
  return Mix_PlayChannel(-1, chunk, loops);
}

bool SdlMixerAudio::growChannels() {
  const int count = static_cast<int>(generations_.size());
  if (count >= kMaxChannels) return false;
  const int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
  // New channels start at generation 0, which matches no id until their first play raises it to 1.
  generations_.resize(grown, 0);
  Mix_Volume(-1, mixVolume(effectsVolume_));  // new channels start at full volume
  return grown > count;
}

// Returns -1 unless the id belongs to the latest sound on its channel. After a second sound on
// channel 3, id 1027 carries generation 1 against a stored 2 and is refused.
int SdlMixerAudio::channelOf(unsigned int id) const {
  const unsigned channel = id & (kMaxChannels - 1);
  if (id == 0 || channel >= generations_.size() || generations_[channel] != id >> kChannelBits) return -1;
  return static_cast<int>(channel);
}

void SdlMixerAudio::stopEffect(unsigned int id) {
  const int channel = channelOf(id);
  if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlMixerAudio::stopAllEffects() { Mix_HaltChannel(-1); }
void SdlMixerAudio::pauseAllEffects() { Mix_Pause(-1); }
void SdlMixerAudio::resumeAllEffects() { Mix_Resume(-1); }

bool SdlMixerAudio::isEffectPlaying(unsigned int id) const {
  const int channel = channelOf(id);
  // The id of a finished sound still matches until its channel is reused, so the channel itself
  // must be asked too.
  return channel >= 0 && Mix_Playing(channel);
}

void SdlMixerAudio::setEffectsVolume(float volume) {
  effectsVolume_ = clampVolume(volume);
  Mix_Volume(-1, mixVolume(effectsVolume_));
}

}  // namespace engine
