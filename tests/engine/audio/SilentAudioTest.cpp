/*
 * Checks how long the silent audio backend treats sounds as playing, and what the sound file probe
 * reports about files. The first two tests write a clip into a temporary folder, start it, and
 * move time on only through `update`, so nothing waits on a real clock. The last builds files byte
 * by byte and compares the probe's answer with a table.
 */
#include "engine/audio/SilentAudio.h"

#include <gtest/gtest.h>

#include "engine/audio/SoundFiles.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {

TEST(SilentAudio, WavEffectAndMusicLastTheirRealLength) {
  TempDir dir;
  const std::string beep = dir.writeSine("beep.wav", 0.05f);
  engine::SilentAudio audio;
  const unsigned id = audio.playEffect(beep, false);
  ASSERT_TRUE(audio.playMusic(beep, false));
  // The clip lasts 0.05 s: after 0.03 s both plays are still on, and after 0.06 s both are over.
  audio.update(0.03f);
  EXPECT_TRUE(audio.isEffectPlaying(id));
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.update(0.03f);
  EXPECT_FALSE(audio.isEffectPlaying(id));
  EXPECT_FALSE(audio.isMusicPlaying());
}

// Without decoding, an OGG or MP3 has no cheap length: its one-shot plays end at the next update.
TEST(SilentAudio, EffectOfUnknownLengthEndsAtTheNextUpdate) {
  TempDir dir;
  engine::SilentAudio audio;
  for (const std::string& head : {std::string("OggS"), std::string("ID3\x04"), std::string("\xFF\xFB\x90\x64")}) {
    const std::string file = dir.writeBytes("clip", head + std::string(64, '\0'));
    // Each round writes new bytes under the same name, so the clip is unloaded before it is played
    // again.
    audio.unloadEffect(file);
    const unsigned once = audio.playEffect(file, false);
    const unsigned looping = audio.playEffect(file, true);
    EXPECT_TRUE(audio.isEffectPlaying(once)) << head;
    audio.update(0.0f);
    EXPECT_FALSE(audio.isEffectPlaying(once)) << head;
    EXPECT_TRUE(audio.isEffectPlaying(looping)) << head;
  }
}

// Least significant byte first, as WAV wants: 1000 (0x3E8) becomes E8 03 00 00.
std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }

// A WAV whose "fmt " chunk gives `byteRate` and whose data chunk claims `declared` bytes but
// holds `actual`, after an optional chunk the probe has to skip.
std::string wav(uint32_t byteRate, uint32_t declared, uint32_t actual, bool extraChunk) {
  // The explicit lengths keep the zero bytes, which would otherwise end the literals; the parts
  // add up to the 16 bytes declared below.
  std::string fmt = std::string("\x01\0\x01\0", 4) + le32(44100) + le32(byteRate) + std::string("\x02\0\x10\0", 4);
  std::string bytes = "RIFF" + le32(0) + "WAVE" + "fmt " + le32(16) + fmt;
  if (extraChunk) bytes += "LIST" + le32(3) + "abc" + std::string(1, '\0');  // odd size, padded
  return bytes + "data" + le32(declared) + std::string(actual, '\0');
}

TEST(SoundFileProbe, TellsPlayableFilesAndTheLengthOfWavs) {
  const struct {
    const char* name;
    std::string bytes;
    bool playable;
    float seconds;
  } cases[] = {
      {"plain wav", wav(1000, 500, 500, false), true, 0.5f},
      {"wav with an extra chunk", wav(1000, 250, 250, true), true, 0.25f},
      {"wav cut short", wav(1000, 100000, 100, false), true, 0.1f},
      {"wav with zero byte rate", wav(0, 500, 500, false), false, -1.0f},
      {"wav without data", wav(1000, 0, 0, false).substr(0, 36), false, -1.0f},
      {"ogg", "OggS" + std::string(60, '\0'), true, -1.0f},
      {"mp3 with tag", "ID3" + std::string(60, '\0'), true, -1.0f},
      {"text", std::string(100, 'x'), false, -1.0f},
      {"empty", "", false, -1.0f},
  };
  TempDir dir;
  // Seconds are the data bytes present over the byte rate: the cut short file claims 100000 bytes
  // but holds 100, so 100 / 1000 = 0.1. The substr(0, 36) case keeps the 12 + 8 + 16 bytes before
  // the data chunk. Unknown length is -1.
  for (const auto& c : cases) {
    const engine::SoundFileInfo info = engine::probeSoundFile(dir.writeBytes("f", c.bytes));
    EXPECT_EQ(info.playable, c.playable) << c.name;
    EXPECT_FLOAT_EQ(info.seconds, c.seconds) << c.name;
  }
  EXPECT_FALSE(engine::probeSoundFile(dir.path("absent")).playable);
}

}  // namespace
