// What game code relies on, checked against both engines: the SDL_mixer one (through SDL's disk
// driver, which plays in real time) and the silent one (which keeps time by update()).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include "engine/audio/SdlMixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "tests/engine/audio/AudioTestSupport.h"

using engine::AudioEngine;
using namespace audiotest;

namespace {

// In seconds; both the silent engine's clock step and the polling interval of waitUntil.
constexpr float kStep = 0.01f;

// Time passes here only through update(), so a wait is a run of small updates and costs hardly any
// real time. The loop ends once the summed steps reach the requested span, so it never falls short
// of it.
struct SilentBackend {
  static std::unique_ptr<AudioEngine> open(const std::string&) { return std::make_unique<engine::SilentAudio>(); }
  static void wait(AudioEngine& audio, float seconds) {
    for (float t = 0; t < seconds; t += kStep) audio.update(kStep);
  }
};

struct SdlDiskBackend {
  static std::unique_ptr<AudioEngine> open(const std::string& outputFile) {
    // Must come before create(), because SDL reads the driver and file name from the environment
    // when it opens audio.
    useDiskAudio(outputFile);
    return engine::SdlMixerAudio::create();
  }
  static void wait(AudioEngine& audio, float seconds) {
    // The sound advances in real time on SDL's side, so this has to sleep. The update that follows
    // gets the same span, as a game loop would pass it.
    SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000)));
    audio.update(seconds);
  }
};

// Each TYPED_TEST below is built once per backend. The base class depends on the template
// parameter, which is why the test bodies reach its members through this->.
template <typename Backend>
class AudioBehaviour : public ::testing::Test {
 protected:
  void SetUp() override {
    audio_ = Backend::open(dir_.path("out.raw"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests may dereference
    // audio_ without a check.
    ASSERT_NE(audio_, nullptr) << SDL_GetError();
    beep_ = dir_.writeSine("beep.wav", 0.05f);
    tone_ = dir_.writeSine("tone.wav", 0.1f);
  }

  void wait(float seconds) { Backend::wait(*audio_, seconds); }
  // Real time runs late on a loaded machine, so waits for an end poll with a generous limit.
  bool waitUntil(const std::function<bool()>& done, float limit = 2.0f) {
    // The limit counts polling steps, not wall time: 2.0 is about 200 polls, which last longer
    // when the sleeps overrun. The condition is tested before each wait and once more at the end,
    // so success on the last poll still counts.
    for (float t = 0; t < limit && !done(); t += kStep) wait(kStep);
    return done();
  }

  // Declared before audio_ and so destroyed after it: the engine closes its output before the
  // folder is deleted.
  TempDir dir_;
  std::unique_ptr<AudioEngine> audio_;
  std::string beep_;  // 50 ms
  std::string tone_;  // 100 ms
};

using Backends = ::testing::Types<SilentBackend, SdlDiskBackend>;
// Gives the suites readable suffixes in place of GoogleTest's default numbers.
class BackendNames {
 public:
  template <typename T>
  static std::string GetName(int) { return std::is_same_v<T, SilentBackend> ? "Silent" : "SdlMixer"; }
};
TYPED_TEST_SUITE(AudioBehaviour, Backends, BackendNames);

TYPED_TEST(AudioBehaviour, TwoEffectsGetDistinctIdsAndStoppingOneLeavesTheOther) {
  AudioEngine& audio = *this->audio_;
  const unsigned a = audio.playEffect(this->tone_, true);
  const unsigned b = audio.playEffect(this->tone_, true);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  audio.stopEffect(a);
  this->wait(0.05f);
  EXPECT_FALSE(audio.isEffectPlaying(a));
  EXPECT_TRUE(audio.isEffectPlaying(b));
}

TYPED_TEST(AudioBehaviour, OneShotEffectEndsWhileLoopingOneGoesOn) {
  AudioEngine& audio = *this->audio_;
  const unsigned once = audio.playEffect(this->beep_, false);
  const unsigned looping = audio.playEffect(this->beep_, true);
  EXPECT_TRUE(audio.isEffectPlaying(once));
  EXPECT_TRUE(this->waitUntil([&] { return !audio.isEffectPlaying(once); }));
  // Two more lengths of the 50 ms clip, so the looping one has to have started over.
  this->wait(0.1f);
  EXPECT_TRUE(audio.isEffectPlaying(looping));
}

TYPED_TEST(AudioBehaviour, StaleIdDoesNotStopANewerSound) {
  AudioEngine& audio = *this->audio_;
  const unsigned stale = audio.playEffect(this->beep_, false);
  ASSERT_TRUE(this->waitUntil([&] { return !audio.isEffectPlaying(stale); }));
  const unsigned newer = audio.playEffect(this->beep_, true);  // likely on the same channel
  EXPECT_NE(newer, stale);
  // An id stands for one play, not for a channel. If it were just the channel number, this call
  // would cut off the newer sound.
  audio.stopEffect(stale);
  EXPECT_FALSE(audio.isEffectPlaying(stale));
  EXPECT_TRUE(audio.isEffectPlaying(newer));
}

TYPED_TEST(AudioBehaviour, StopAllEffectsStopsEveryEffectButNotTheMusic) {
  AudioEngine& audio = *this->audio_;
  const unsigned a = audio.playEffect(this->tone_, true);
  const unsigned b = audio.playEffect(this->beep_, true);
  ASSERT_TRUE(audio.playMusic(this->tone_, true));
  audio.stopAllEffects();
  EXPECT_FALSE(audio.isEffectPlaying(a));
  EXPECT_FALSE(audio.isEffectPlaying(b));
  EXPECT_TRUE(audio.isMusicPlaying());
  // Stopping everything must not block later plays.
  EXPECT_NE(audio.playEffect(this->beep_, false), 0u);
}

TYPED_TEST(AudioBehaviour, PausedEffectHoldsUntilResumed) {
  AudioEngine& audio = *this->audio_;
  const unsigned id = audio.playEffect(this->beep_, false);
  audio.pauseAllEffects();
  this->wait(0.2f);
  // 0.2 s is four times the clip's length, so an effect that ran on would be over. A paused effect
  // still counts as playing, whereas paused music does not.
  EXPECT_TRUE(audio.isEffectPlaying(id));
  audio.resumeAllEffects();
  EXPECT_TRUE(this->waitUntil([&] { return !audio.isEffectPlaying(id); }));
}

TYPED_TEST(AudioBehaviour, EffectStartedWhileOthersArePausedPlays) {
  AudioEngine& audio = *this->audio_;
  const unsigned paused = audio.playEffect(this->beep_, false);
  audio.pauseAllEffects();
  // Pausing affects the effects that exist at that moment and is no lasting state: this one must
  // run to its end while the earlier one stays held.
  const unsigned fresh = audio.playEffect(this->beep_, false);
  EXPECT_TRUE(this->waitUntil([&] { return !audio.isEffectPlaying(fresh); }));
  EXPECT_TRUE(audio.isEffectPlaying(paused));
}

TYPED_TEST(AudioBehaviour, ManyEffectsAtOnceEachKeepTheirOwnId) {
  AudioEngine& audio = *this->audio_;
  constexpr int kCount = 40;  // more than the channels the mixer starts with
  std::vector<unsigned> ids;
  for (int i = 0; i < kCount; ++i) ids.push_back(audio.playEffect(this->tone_, true));
  EXPECT_EQ(std::set<unsigned>(ids.begin(), ids.end()).size(), size_t{kCount});
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 0u), 0);
  audio.stopEffect(ids[kCount / 2]);
  // Only the stopped id, the one at index 20, may read as finished. An effect that lost its
  // channel while the pool grew would show up here.
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(audio.isEffectPlaying(ids[i]), i != kCount / 2) << i;
}

TYPED_TEST(AudioBehaviour, UnloadingStopsTheFilesEffectsAndTheNextPlayLoadsItAgain) {
  AudioEngine& audio = *this->audio_;
  ASSERT_TRUE(audio.preloadEffect(this->tone_));
  const unsigned tone = audio.playEffect(this->tone_, true);
  const unsigned beep = audio.playEffect(this->beep_, true);
  audio.unloadEffect(this->tone_);
  EXPECT_FALSE(audio.isEffectPlaying(tone));
  EXPECT_TRUE(audio.isEffectPlaying(beep));
  // A failed play returns 0, which never counts as playing, so this also proves that the file was
  // loaded again.
  EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect(this->tone_, true)));
}

TYPED_TEST(AudioBehaviour, IdsThatNeverPlayedAreHarmless) {
  AudioEngine& audio = *this->audio_;
  const unsigned id = audio.playEffect(this->tone_, true);
  // 0 is what a failed play returns, id + 1 has not been handed out yet, and id ^ 0x400 keeps the
  // low ten bits of a live id, so matching on those bits alone would stop the wrong sound.
  for (unsigned bogus : {0u, id + 1, id ^ 0x400u, 0xFFFFFFFFu}) {
    audio.stopEffect(bogus);
    EXPECT_FALSE(audio.isEffectPlaying(bogus)) << bogus;
  }
  EXPECT_TRUE(audio.isEffectPlaying(id));
}

TYPED_TEST(AudioBehaviour, LoopingMusicPlaysUntilStoppedAndPausesInBetween) {
  AudioEngine& audio = *this->audio_;
  EXPECT_FALSE(audio.isMusicPlaying());
  ASSERT_TRUE(audio.playMusic(this->beep_, true));
  this->wait(0.15f);
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.pauseMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  audio.resumeMusic();
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  audio.rewindMusic();
  EXPECT_FALSE(audio.isMusicPlaying()) << "rewind after stop must not bring the music back";
}

TYPED_TEST(AudioBehaviour, OneShotMusicEndsAndRewindPlaysItAgain) {
  AudioEngine& audio = *this->audio_;
  ASSERT_TRUE(audio.playMusic(this->beep_, false));
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_TRUE(this->waitUntil([&] { return !audio.isMusicPlaying(); }));
  // After a natural end the track is still remembered and rewind restarts it; after stopMusic,
  // rewind must do nothing.
  audio.rewindMusic();
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_TRUE(this->waitUntil([&] { return !audio.isMusicPlaying(); }));
}

TYPED_TEST(AudioBehaviour, PausedMusicHoldsItsPlaceUntilResumed) {
  AudioEngine& audio = *this->audio_;
  ASSERT_TRUE(audio.playMusic(this->beep_, false));
  audio.pauseMusic();
  // Four clip lengths: had the music run on during the pause, there would be nothing left to
  // resume.
  this->wait(0.2f);
  audio.resumeMusic();
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_TRUE(this->waitUntil([&] { return !audio.isMusicPlaying(); }));
}

// The host pauses and resumes audio from its own thread while the game goes on.
TYPED_TEST(AudioBehaviour, PauseAndResumeMayComeFromAnotherThread) {
  AudioEngine& audio = *this->audio_;
  ASSERT_TRUE(audio.playMusic(this->tone_, true));
  // Every round ends with both resumes, so once the thread is joined the music must be playing,
  // however its calls interleaved with the plays, stops and updates of the main thread.
  std::thread host([&audio] {
    for (int i = 0; i < 200; ++i) {
      audio.pauseMusic();
      audio.pauseAllEffects();
      audio.resumeMusic();
      audio.resumeAllEffects();
    }
  });
  for (int i = 0; i < 50; ++i) {
    audio.stopEffect(audio.playEffect(this->beep_, i % 2 == 0));
    audio.update(kStep);
  }
  host.join();
  EXPECT_TRUE(audio.isMusicPlaying());
}

TYPED_TEST(AudioBehaviour, VolumesStayWithinZeroAndOne) {
  AudioEngine& audio = *this->audio_;
  // NaN has to become 0. A plain clamp built on comparisons would let it through, and the stored
  // NaN would not even equal itself.
  const struct { float in, out; } cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f},
                                             {-0.5f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
  for (const auto& c : cases) {
    audio.setMusicVolume(c.in);
    audio.setEffectsVolume(c.in);
    EXPECT_EQ(audio.musicVolume(), c.out) << c.in;
    EXPECT_EQ(audio.effectsVolume(), c.out) << c.in;
  }
}

TYPED_TEST(AudioBehaviour, BadFilesPlayNothingAndAreLoggedOnce) {
  AudioEngine& audio = *this->audio_;
  const std::string missing = this->dir_.path("missing.mp3");
  const std::string garbage = this->dir_.writeBytes("garbage.mp3", std::string(2000, 'x'));
  // The explicit length of 16 keeps the NUL bytes, at the first of which the string would
  // otherwise end. The data breaks off right after the "fmt " tag.
  const std::string truncatedWav = this->dir_.writeBytes("truncated.wav", std::string("RIFF\x10\0\0\0WAVEfmt ", 16));
  for (const std::string& file : {missing, garbage, truncatedWav}) {
    SCOPED_TRACE(file);
    LogCapture log;
    EXPECT_FALSE(audio.preloadEffect(file));
    EXPECT_EQ(audio.playEffect(file, false), 0u);
    EXPECT_EQ(audio.playEffect(file, true), 0u);
    EXPECT_FALSE(audio.playMusic(file, true));
    EXPECT_FALSE(audio.playMusic(file, false));
    EXPECT_FALSE(audio.isMusicPlaying());
    // Five attempts through effects and music leave one line, so a failure has to be remembered
    // per file and across both kinds. The capture is new for each file, so counts don't mix.
    EXPECT_EQ(log.countContaining(file), 1);
  }
}

TYPED_TEST(AudioBehaviour, FailedMusicStopsTheTrackBefore) {
  AudioEngine& audio = *this->audio_;
  // Takes in the log line that the missing file causes.
  LogCapture quiet;
  ASSERT_TRUE(audio.playMusic(this->tone_, true));
  EXPECT_FALSE(audio.playMusic(this->dir_.path("missing.mp3"), true));
  EXPECT_FALSE(audio.isMusicPlaying());
}

}  // namespace
