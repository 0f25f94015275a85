#pragma once
#include <functional>
#include <memory>

namespace engine {

// Runs jobs one at a time, in the order posted, off the frame: on a worker thread where the
// platform has threads, else on the main thread between frames (a director timer with a time
// budget). Either way a job hands its result over through its owner's locked queue and the main
// thread picks it up later, so callers need not know which it is. Post from the main thread.
class WorkQueue {
 public:
  WorkQueue();
  // Waits for the job that is running; those not started are dropped.
  ~WorkQueue();
  WorkQueue(const WorkQueue&) = delete;
  WorkQueue& operator=(const WorkQueue&) = delete;

  void post(std::function<void()> job);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace engine
