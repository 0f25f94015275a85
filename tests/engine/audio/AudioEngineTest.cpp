/*
 * Checks which engine createDefault picks and which one instance() hands out. Muting or a device
 * that can't be opened leads to the silent engine, a working device to the SDL_mixer one. The
 * driver choice lives in the process environment and outlasts a test, so a test that opens a
 * device must set it first.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/SdlMixerAudio.h"
#include "engine/audio/SilentAudio.h"
#include "tests/engine/audio/AudioTestSupport.h"

using engine::AudioEngine;
using namespace audiotest;

namespace {

TEST(AudioEngineFactory, MuteGivesTheSilentEngineWithoutComplaint) {
  LogCapture log;
  auto audio = AudioEngine::createDefault(true);
  EXPECT_NE(dynamic_cast<engine::SilentAudio*>(audio.get()), nullptr);
  EXPECT_TRUE(log.lines().empty());
}

TEST(AudioEngineFactory, OpensTheDeviceWhenThereIsOne) {
  TempDir dir;
  useDiskAudio(dir.path("out.raw"));
  auto audio = AudioEngine::createDefault(false);
  EXPECT_NE(dynamic_cast<engine::SdlMixerAudio*>(audio.get()), nullptr);
}

TEST(AudioEngineFactory, FallsBackToSilenceWithOneLineWhenThereIsNoDevice) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture log;
  auto audio = AudioEngine::createDefault(false);
  EXPECT_NE(dynamic_cast<engine::SilentAudio*>(audio.get()), nullptr);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(AudioEngineInstance, IsSilentUntilOneIsInstalledAndAfterItIsRemoved) {
  TempDir dir;
  const std::string beep = dir.writeSine("beep.wav", 0.05f);
  AudioEngine& fallback = AudioEngine::instance();
  EXPECT_NE(fallback.playEffect(beep, true), 0u) << "the fallback keeps the books like any engine";

  engine::SilentAudio mine;
  AudioEngine::setInstance(&mine);
  EXPECT_EQ(&AudioEngine::instance(), &mine);
  // The installed engine is a local, so it has to be removed before it goes out of scope, or
  // instance() would refer to a dead object.
  AudioEngine::setInstance(nullptr);
  EXPECT_EQ(&AudioEngine::instance(), &fallback);
}

}  // namespace
