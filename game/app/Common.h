#pragma once
#include <string>

// The sound effects every scene may use, and background-music switches that never restart a
// track that is already playing.
class Common {
 public:
  // Registers and preloads the common effects; keys already registered are skipped.
  static void loadEffect();
  static void playBgMusic(int number);
  // A picture name may stand for its track: ".png" becomes ".mp3".
  static void playBgMusic(const std::string& name);
  static void stopBgMusic();

  static void resetForTesting();

 private:
  static int s_bgMusicIndex;
  static std::string s_playingBgMusic;
};
