// The work queue of platforms without threads (the browser, unless the page is served with
// cross-origin isolation): jobs run on the main thread from a director timer, as many each frame
// as fit in a few milliseconds, so a burst of loads slows the frames a little instead of
// stopping them.
#include <chrono>
#include <deque>

#include "engine/core/Director.h"
#include "engine/core/WorkQueue.h"

namespace engine {
namespace {
constexpr const char* kTimer = "WorkQueue.run";
constexpr auto kBudget = std::chrono::milliseconds(8);
}  // namespace

struct WorkQueue::State {
  std::deque<std::function<void()>> jobs;

  void runSome() {
    auto start = std::chrono::steady_clock::now();
    // At least one job a frame, however long it takes.
    do {
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      job();
    } while (!jobs.empty() && std::chrono::steady_clock::now() - start < kBudget);
    if (jobs.empty()) Director::getInstance()->getScheduler()->unschedule(this, kTimer);
  }
};

WorkQueue::WorkQueue() : state_(std::make_unique<State>()) {}

WorkQueue::~WorkQueue() { Director::getInstance()->getScheduler()->unschedule(state_.get(), kTimer); }

void WorkQueue::post(std::function<void()> job) {
  state_->jobs.push_back(std::move(job));
  Scheduler* scheduler = Director::getInstance()->getScheduler();
  if (!scheduler->isScheduled(state_.get(), kTimer))
    scheduler->schedule([state = state_.get()](float) { state->runSome(); }, state_.get(), kTimer, 0);
}

}  // namespace engine
