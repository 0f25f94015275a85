// What actually reaches the speaker, read back from SDL's disk driver (real time: clips are short).
#include "engine/audio/SdlMixerAudio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "tests/engine/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {

// Plays through the real mixer into a file. Tests check the engine's state while it is open, then
// call finish() to close it and look at the samples, so audio_ is null from then on.
class SdlMixerAudioOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    useDiskAudio(output_);
    audio_ = engine::SdlMixerAudio::create();
    ASSERT_NE(audio_, nullptr) << SDL_GetError();
    beep_ = dir_.writeSine("beep.wav", 0.05f);
  }

  // Closing the device flushes the file.
  DiskOutput finish(uintmax_t fromByte = 0) {
    audio_.reset();
    return DiskOutput(output_, fromByte);
  }
  uintmax_t bytesSoFar() const { return std::filesystem::file_size(output_); }
  static void sleep(float seconds) { SDL_Delay(static_cast<Uint32>(seconds * 1000)); }
  // Gives up after 200 polls of 10 ms, about 2 s. No update() is needed, since the mixer runs by
  // itself.
  bool waitForEffectEnd(unsigned id) {
    for (int i = 0; i < 200 && audio_->isEffectPlaying(id); ++i) sleep(0.01f);
    return !audio_->isEffectPlaying(id);
  }

  // The order matters: output_ is built from dir_, and audio_ is destroyed before the folder is
  // removed.
  TempDir dir_;
  std::string output_ = dir_.path("out.raw");
  std::unique_ptr<engine::SdlMixerAudio> audio_;
  std::string beep_;
};

TEST_F(SdlMixerAudioOutput, EffectIsAudible) {
  const unsigned id = audio_->playEffect(beep_, false);
  ASSERT_TRUE(waitForEffectEnd(id));
  const DiskOutput out = finish();
  EXPECT_GT(out.peak(), 5000);
  // 44100 / 25 = 1764 frames, 40 ms. The slack covers samples near the sine's zero crossings,
  // which don't count as loud.
  EXPECT_GE(out.loudFrames(), size_t{kRate / 25}) << "most of the 50 ms clip";
}

TEST_F(SdlMixerAudioOutput, LoopingMusicSoundsBeyondOneRoundOfTheClip) {
  ASSERT_TRUE(audio_->playMusic(beep_, true));
  sleep(0.3f);
  EXPECT_TRUE(audio_->isMusicPlaying());
  // 3 * 44100 / 20 = 6615 frames, 150 ms, which a single round of the clip can't supply.
  EXPECT_GE(finish().loudFrames(), size_t{3 * kRate / 20}) << "at least three rounds of 50 ms";
}

TEST_F(SdlMixerAudioOutput, VolumeZeroIsSilence) {
  audio_->setMusicVolume(0.0f);
  audio_->setEffectsVolume(0.0f);
  ASSERT_TRUE(audio_->playMusic(beep_, true));
  for (int i = 0; i < 24; ++i) ASSERT_NE(audio_->playEffect(beep_, true), 0u);  // channels added too
  sleep(0.15f);
  const DiskOutput out = finish();
  // An empty file also has a peak of 0, so without this check the silence below would prove
  // nothing.
  EXPECT_GT(out.samples.size(), size_t{kRate / 20}) << "the device ran";
  EXPECT_EQ(out.peak(), 0);
}

TEST_F(SdlMixerAudioOutput, StoppingOneEffectLeavesTheOtherAudible) {
  const unsigned a = audio_->playEffect(beep_, true);
  const unsigned b = audio_->playEffect(beep_, true);
  sleep(0.05f);
  audio_->stopEffect(a);
  sleep(0.1f);  // let what was mixed before the stop drain into the file
  const uintmax_t afterStop = bytesSoFar();
  sleep(0.15f);
  EXPECT_TRUE(audio_->isEffectPlaying(b));
  // 4410 frames are 100 ms out of the 150 ms slept since the offset was taken, which leaves room
  // for buffering.
  EXPECT_GE(finish(afterStop).loudFrames(), size_t{kRate / 10});
}

// The game's sounds are MP3 (some WAV, OGG allowed). The decoders are SDL_mixer's; sox turns the
// test sine into each format.
struct Codec {
  const char* extension;
  int mixFlag;
  // Lets GoogleTest print the parameter as its extension instead of raw bytes.
  friend std::ostream& operator<<(std::ostream& out, const Codec& codec) { return out << codec.extension; }
};

// Joins the output fixture with a parameter, so the codec tests reuse its engine and helpers.
class SdlMixerAudioCodec : public SdlMixerAudioOutput, public ::testing::WithParamInterface<Codec> {};

TEST_P(SdlMixerAudioCodec, DecodesEffectsAndMusic) {
  const Codec codec = GetParam();
  // Mix_Init returns a mask of the decoders that are ready, so the wanted bit is tested, not the
  // whole value.
  if ((Mix_Init(codec.mixFlag) & codec.mixFlag) == 0)
    GTEST_SKIP() << "SDL_mixer here has no " << codec.extension << " decoder: " << Mix_GetError();
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  const std::string wav = dir_.writeSine("long.wav", 0.15f);
  const std::string encoded = dir_.path(std::string("long.") + codec.extension);
  const std::string command = "sox '" + wav + "' -r 44100 '" + encoded + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const unsigned id = audio_->playEffect(encoded, false);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(waitForEffectEnd(id));
  ASSERT_TRUE(audio_->playMusic(encoded, false));
  sleep(0.1f);
  // 8820 frames are 200 ms. The effect lasts only 150 ms, so the music must have been decoded too.
  EXPECT_GE(finish().loudFrames(), size_t{kRate / 5}) << "the effect and part of the music";
}

INSTANTIATE_TEST_SUITE_P(Formats, SdlMixerAudioCodec,
                         ::testing::Values(Codec{"mp3", MIX_INIT_MP3}, Codec{"ogg", MIX_INIT_OGG}),
                         [](const auto& info) { return std::string(info.param.extension); });

TEST(SdlMixerAudio, OnlyOneCanBeOpenAtATime) {
  TempDir dir;
  useDiskAudio(dir.path("out.raw"));
  auto first = engine::SdlMixerAudio::create();
  ASSERT_NE(first, nullptr) << SDL_GetError();
  EXPECT_EQ(engine::SdlMixerAudio::create(), nullptr);
  // The device has to be released here, or the second create() would be refused like the one
  // above.
  first.reset();
  EXPECT_NE(engine::SdlMixerAudio::create(), nullptr) << "closing gives the device back";
}

}  // namespace
