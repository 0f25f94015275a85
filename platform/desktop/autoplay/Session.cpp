/*
 * Plays a journey with the clock and the random draws under its own control. create loads the
 * journey, picks the puppies, sets the clock and seeds the draws before it builds the Player from
 * the expanded steps. Each playFrame moves the clock on, lets the player act, then runs and times
 * the caller's step. Log lines reach the report through the sink set in the constructor, and
 * finish adds the player's results and renders it all as JSON.
 */
#include "platform/desktop/autoplay/Session.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/app/GameManager.h"
#include "game/framework/QXUtils.h"

namespace autoplay {
namespace {
constexpr float kFrameSeconds = 1.0f / 60;
}  // namespace

std::unique_ptr<Session> Session::create(const Options& options, Player::ScreenshotRequest screenshot,
                                         std::string& error, Player::ResizeRequest resize) {
  Journey journey;
  if (!loadJourney(options.journeyFile, journey, error)) return nullptr;
  std::vector<std::string> puppies;
  for (int n = 1; n <= 6; ++n)
    if (options.puppy.empty() || options.puppy == GameManager::modelName(n)) puppies.push_back(GameManager::modelName(n));
  if (puppies.empty()) {
    error = "no puppy is called " + options.puppy;
    return nullptr;
  }
  // Time follows the frames, not the wall: the same seed plays the same game.
  const int64_t start = options.hasSeed ? 1'700'000'000'000 + static_cast<int64_t>(options.seed % 1'000'000) * 1000
                                        : engine::Clock::nowMillis();
  // The seed shifts the start by whole seconds: seed 42 gives 1,700,000,042,000 ms.
  engine::Clock::setOverride(start);
  QXUtils::seedRandom(static_cast<long>(options.hasSeed ? options.seed : static_cast<uint64_t>(start)));
  std::unique_ptr<Session> session(new Session(std::move(journey), puppies, start));
  session->player_ = std::make_unique<Player>(expand(session->journey_, puppies), kFrameSeconds, std::move(screenshot),
                                                 std::move(resize));
  return session;
}

Session::Session(Journey journey, std::vector<std::string> puppies, int64_t startMs)
    : journey_(std::move(journey)), startMs_(startMs) {
  report_.journey = journey_.name;
  report_.puppies = std::move(puppies);
  engine::setLogSink([this](engine::LogLevel level, const char* tag, const char* message) {
    std::fprintf(stderr, "%s/%s: %s\n", level >= engine::LogLevel::Error ? "E" : level == engine::LogLevel::Warn ? "W" : "I",
                 tag, message);
    std::lock_guard<std::mutex> lock(logMutex_);
    if (level >= engine::LogLevel::Error) report_.errors.push_back(std::string(tag) + ": " + message);
    else if (level == engine::LogLevel::Warn) report_.warnings.push_back(std::string(tag) + ": " + message);
  });
}

// The sink captures `this`, so it is detached before the members are destroyed.
Session::~Session() { engine::setLogSink(nullptr); }

bool Session::playFrame(const std::function<bool()>& step) {
  // The sum is kept as a double and cut to whole milliseconds only for the clock, so rounding does
  // not build up: the first frames land at 16, 33 and 50 ms.
  clockMs_ += 1000.0 * kFrameSeconds;
  engine::Clock::setOverride(startMs_ + static_cast<int64_t>(clockMs_));
  const bool more = player_->beforeFrame();
  auto before = std::chrono::steady_clock::now();
  const bool running = step();
  player_->afterFrame(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
  // The step and afterFrame have run by now even if the player had nothing left to play.
  return more && running;
}

std::string Session::finish() {
  // The sink locks this same non-recursive mutex, so nothing called from here may log on this
  // thread.
  std::lock_guard<std::mutex> lock(logMutex_);
  report_.passed = player_->passed();
  report_.failure = player_->failure();
  report_.scenes = player_->scenes();
  report_.activities = player_->activities();
  report_.sceneBuildMs = player_->sceneBuildMs();
  report_.screenshots = player_->screenshots();
  summarise(player_->figures(), report_);
  judgeLog(journey_.expectedWarnings, report_);
  return report_.toJson() + "\n";
}

}  // namespace autoplay
