// Music and effects on the engine's audio, with the persisted mute switches and the effect
// registry by short key.
#include "engine/audio/AudioEngine.h"
#include "engine/core/Settings.h"
#include "game/framework/QXUtilsState.h"

using qxutils::state;

namespace {

engine::AudioEngine& audio() { return engine::AudioEngine::instance(); }

// The cache has three states: negative means not read yet, 0 off and 1 on. Settings are asked only
// in the first state. A key that was never stored counts as off, as does a stored value other than
// 1.
bool readSwitch(int& cache, const char* key) {
  if (cache < 0) cache = engine::Settings::instance().getInt(key, 0) == 1 ? 1 : 0;
  return cache == 1;
}

// Unflushed: each caller writes the file once for everything it changed.
void storeSwitch(int& cache, const char* key, bool on) {
  cache = on ? 1 : 0;
  engine::Settings::instance().setInt(key, cache);
}

// Each applies a switch to its cache, its key and the audio; false when it was already so.
bool storeMusicMute(bool mute) {
  qxutils::Music& m = state().music;
  if (QXUtils::getIsBGMusicMute() == mute) return false;
  storeSwitch(m.muteCache, "isBGMusicMute", mute);
  // With no track playing there is no volume to change now; startTrack applies the switch when one
  // begins.
  if (!m.playing) return true;
  if (mute) {
    audio().setMusicVolume(0);
    m.changed = false;
  } else {
    audio().setMusicVolume(m.volume);
  }
  return true;
}

bool storeEffectMute(bool mute) {
  if (QXUtils::getIsEffectMute() == mute) return false;
  storeSwitch(state().music.effectMuteCache, "isEffectMute", mute);
  // Unlike the music switch this acts at once, playing or not, and an unmute goes back to full
  // volume because no separate effects volume is kept.
  audio().setEffectsVolume(mute ? 0.0f : 1.0f);
  return true;
}

// The registry key of a file: its name without folder and extension.
std::string effectKey(const std::string& file) {
  std::string name = QXUtils::getFileName(file);
  // Only the last dot cuts: sfx/click.v2.mp3 becomes click.v2, and a name without a dot is kept
  // whole.
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Every start sets the volume the switch asks for: an unmute while nothing played would
// otherwise leave the next track at volume 0.
void startTrack(const std::string& file) {
  audio().setMusicVolume(QXUtils::getIsBGMusicMute() ? 0 : state().music.volume);
  audio().playMusic(file, true);
}

}  // namespace

void QXUtils::playBackgroundMusic(const std::string& file) {
  qxutils::Music& m = state().music;
  m.current = file;
  m.changed = true;
  // Set even while muted: the track then runs at volume 0, and an unmute only has to raise the
  // volume.
  m.playing = true;
  startTrack(file);
}

void QXUtils::stopBackgroundMusic() {
  qxutils::Music& m = state().music;
  if (m.playing) audio().stopMusic();
  m.playing = false;
}

// Effects pause rather than stop, muted music or not: in the background nothing sounds, and on
// return the loops go on under the ids their scenes keep to stop them.
void QXUtils::pauseMusic() {
  qxutils::Music& m = state().music;
  m.changed = true;
  audio().pauseAllEffects();
  if (!getIsBGMusicMute() && m.playing) audio().stopMusic();
}

void QXUtils::resumeMusic() {
  qxutils::Music& m = state().music;
  if (!getIsBGMusicMute() && m.playing) startTrack(m.current);
  audio().resumeAllEffects();
}

void QXUtils::pauseBackgroundMusic() { audio().pauseMusic(); }
void QXUtils::resumeBackgroundMusic() { audio().resumeMusic(); }

bool QXUtils::getIsBGMusicMute() { return readSwitch(state().music.muteCache, "isBGMusicMute"); }

void QXUtils::setIsBGMusicMute(bool mute) {
  if (storeMusicMute(mute)) engine::Settings::instance().flush();
}

void QXUtils::setBackgroundMusicVolume(float volume) {
  state().music.volume = volume;
  if (!getIsBGMusicMute()) audio().setMusicVolume(volume);
}

float QXUtils::getBackgroundMusicVolume() { return state().music.volume; }

bool QXUtils::getIsEffectMute() { return readSwitch(state().music.effectMuteCache, "isEffectMute"); }

void QXUtils::setIsEffectMute(bool mute) {
  if (storeEffectMute(mute)) engine::Settings::instance().flush();
}

void QXUtils::setIsMusicAndEffectMute(bool mute) {
  // Both calls are made before the test. Put straight into the || below, the second would be
  // skipped whenever the first returned true.
  bool musicChanged = storeMusicMute(mute);
  bool effectsChanged = storeEffectMute(mute);
  if (musicChanged || effectsChanged) engine::Settings::instance().flush();
}

void QXUtils::addEffect(const std::string& key, const std::string& file) {
  qxutils::Music& m = state().music;
  // Keys and files are parallel lists: entry i of one belongs to entry i of the other, so they
  // must grow and be cleared together.
  m.effectKeys.push_back(key);
  m.effectFiles.push_back(file);
  audio().preloadEffect(file);
}

void QXUtils::addEffect(const std::string& file) { addEffect(effectKey(file), file); }

void QXUtils::addEffectOnce(const std::string& file) {
  if (getEffectIndexByKey(effectKey(file)) < 0) addEffect(file);
}

int QXUtils::getEffectIndexByKey(const std::string& key) {
  const auto& keys = state().music.effectKeys;
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return static_cast<int>(i);
  return -1;
}

// An unknown key becomes index −1, which the range check in playEffectByIndex turns into the
// result −1.
int QXUtils::playEffect(const std::string& key, bool loop) { return playEffectByIndex(getEffectIndexByKey(key), loop); }

int QXUtils::playEffectForce(const std::string& key, bool loop) {
  return playEffectForceByIndex(getEffectIndexByKey(key), loop);
}

int QXUtils::playEffectByIndex(int index, bool loop) {
  const auto& files = state().music.effectFiles;
  if (index < 0 || index >= static_cast<int>(files.size())) return -1;
  // A muted effect still plays, silently, so callers get a real id to stop later.
  if (getIsEffectMute()) audio().setEffectsVolume(0);
  return static_cast<int>(audio().playEffect(files[static_cast<size_t>(index)], loop));
}

int QXUtils::playEffectForceByIndex(int index, bool loop) {
  const auto& files = state().music.effectFiles;
  // The same range check as in playEffectByIndex, but the mute switch is not consulted and the
  // effects volume is left as it stands.
  if (index < 0 || index >= static_cast<int>(files.size())) return -1;
  return static_cast<int>(audio().playEffect(files[static_cast<size_t>(index)], loop));
}

void QXUtils::stopEffect(int id) {
  // Skips 0 and the −1 of a failed start, which as an unsigned number would turn into a huge id.
  if (id > 0) audio().stopEffect(static_cast<unsigned>(id));
}

void QXUtils::stopAllEffect() { audio().stopAllEffects(); }
void QXUtils::releaseEffect(const std::string& file) { audio().unloadEffect(file); }

void QXUtils::clearEffect() {
  qxutils::Music& m = state().music;
  // Files are unloaded while the list still names them. Afterwards old indexes are void: once new
  // effects are added, index 0 means a different file.
  for (const std::string& file : m.effectFiles) audio().unloadEffect(file);
  m.effectKeys.clear();
  m.effectFiles.clear();
}

const std::vector<std::string>& QXUtils::effectKeys() { return state().music.effectKeys; }
