/*
 * Names and loads a fixed list of sound effects, and switches background music by track number or
 * by file name. Each of the two music switches remembers its own last request and returns early
 * when it is repeated. Playing and registering are left to QXUtils.
 */
#include "game/app/Common.h"

#include <cstdio>

#include "game/framework/QXUtils.h"

// Minus one means no number has been asked for yet, so a first request for track 0 or above goes
// through.
int Common::s_bgMusicIndex = -1;
std::string Common::s_playingBgMusic;

void Common::loadEffect() {
  for (const char* file : {"sound/button.mp3", "sound/camera.wav", "sound/close.mp3", "sound/P002_5.mp3",
                           "sound/P002_7.mp3", "sound/P002_8.mp3", "sound/P002_9.mp3", "sound/P002_4.mp3",
                           "sound/P006_2.mp3", "sound/P006_3.mp3", "sound/P006_4.mp3", "sound/P009_3.mp3",
                           "sound/P000_1.mp3"})
    QXUtils::addEffectOnce(file);
  char file[64];
  for (int i = 1; i <= 7; ++i) {
    std::snprintf(file, sizeof file, "sound/P001_%d.mp3", i);
    QXUtils::addEffectOnce(file);
  }
  // Two digits here, sfx_general_01 to sfx_general_11, while the loops before and after use plain
  // numbers.
  for (int i = 1; i <= 11; ++i) {
    std::snprintf(file, sizeof file, "sound/sfx_general_%02d.mp3", i);
    QXUtils::addEffectOnce(file);
  }
  for (int i = 1; i <= 10; ++i) {
    std::snprintf(file, sizeof file, "sound/sfx_dog_%d.mp3", i);
    QXUtils::addEffectOnce(file);
  }
}

void Common::playBgMusic(int number) {
  if (number == s_bgMusicIndex) return;
  s_bgMusicIndex = number;
  char file[64];
  std::snprintf(file, sizeof file, "sound/background%d.mp3", number);
  QXUtils::playBackgroundMusic(file);
}

void Common::playBgMusic(const std::string& name) {
  // Converted before the comparison, so "room.png" and "room.mp3" count as the same track.
  std::string track = QXUtils::replace(name, ".png", ".mp3");
  if (track == s_playingBgMusic) return;
  s_playingBgMusic = track;
  QXUtils::playBackgroundMusic(track);
}

void Common::stopBgMusic() { QXUtils::stopBackgroundMusic(); }

void Common::resetForTesting() {
  s_bgMusicIndex = -1;
  s_playingBgMusic.clear();
}
