// The work queue of platforms with threads: one worker, started by the first job.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/WorkQueue.h"

namespace engine {

struct WorkQueue::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> jobs;
  bool stopping = false;
  std::thread worker;

  void run() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stopping || !jobs.empty(); });
      // Tested before the queue, so jobs still waiting at shutdown are dropped.
      if (stopping) return;
      std::function<void()> job = std::move(jobs.front());
      jobs.pop_front();
      // Unlocked while the job runs, so post does not have to wait for it to end.
      lock.unlock();
      job();
      lock.lock();
    }
  }
};

WorkQueue::WorkQueue() : state_(std::make_unique<State>()) {}

WorkQueue::~WorkQueue() {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->stopping = true;
  }
  state_->wake.notify_all();
  // The worker uses State, so it must end before State is destroyed; without a post there is no
  // thread to join.
  if (state_->worker.joinable()) state_->worker.join();
}

void WorkQueue::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
  }
  // The job is already queued, so a worker that starts late finds it without needing the
  // notification.
  if (!state_->worker.joinable()) state_->worker = std::thread([state = state_.get()] { state->run(); });
  state_->wake.notify_one();
}

}  // namespace engine
