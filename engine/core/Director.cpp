#include "engine/core/Director.h"

#include <climits>

#include "engine/core/Transition.h"

namespace engine {

Director* Director::getInstance() {
  // Never destroyed: nodes still alive at exit call back into it from their destructors.
  static Director* director = new Director();
  return director;
}

Director::Director() {
  // Actions advance before any node's own update sees the frame.
  scheduler_.scheduleUpdate([this](float dt) { actionManager_.update(dt); }, &actionManager_, INT_MIN);
}

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (running_ || !readyToChangeScene()) {
    next_ = scene;
    nextEndsTransition_ = false;
    return;
  }
  running_ = scene;
  bool isTransition = dynamic_cast<TransitionScene*>(scene) != nullptr;
  scene->onEnter();
  if (!isTransition) scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
  if (!scene) return;
  if (!running_) {
    runWithScene(scene);
    return;
  }
  next_ = scene;
  // This scene may displace one queued by finishTransition, and unlike that one it still needs
  // onEnter. Of several requests in a frame, the last wins.
  nextEndsTransition_ = false;
}

void Director::finishTransition(TransitionScene* transition, Scene* incoming) {
  // Ignores a transition that is no longer the running scene.
  if (running_.get() != transition || !incoming) return;
  next_ = incoming;
  nextEndsTransition_ = true;
}

bool Director::readyToChangeScene() const { return !sceneReady_ || sceneReady_(); }

void Director::setNextScene() {
  // The pending scene and its flag are taken before any callback runs, so a replaceScene made from
  // onExit or onEnter is kept for the next frame.
  RefPtr<Scene> incoming = std::move(next_);
  bool endsTransition = nextEndsTransition_;
  nextEndsTransition_ = false;
  bool incomingIsTransition = dynamic_cast<TransitionScene*>(incoming.get()) != nullptr;

  // A transition takes over the outgoing scene and ends it when it finishes.
  if (running_ && !incomingIsTransition) {
    running_->onExit();
    running_->cleanup();
  }
  running_ = incoming;
  if (endsTransition) {
    running_->onEnterTransitionDidFinish();  // it entered when the transition started
    return;
  }
  running_->onEnter();
  if (!incomingIsTransition) running_->onEnterTransitionDidFinish();
}

void Director::end() {
  next_.reset();
  if (running_) {
    running_->onExit();
    running_->cleanup();
    running_.reset();
  }
  AutoreleasePool::instance().drain();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::runOnMainThread(std::function<void()> task) {
  std::lock_guard<std::mutex> lock(tasksMutex_);
  tasks_.push_back(std::move(task));
}

void Director::runMainThreadTasks() {
  {
    std::lock_guard<std::mutex> lock(tasksMutex_);
    if (tasks_.empty()) return;
    // Swapping lets tasks run without the lock held: a task can post another without deadlocking,
    // and the new one waits for the next frame.
    runningTasks_.swap(tasks_);
  }
  for (auto& task : runningTasks_) task();
  runningTasks_.clear();
}

void Director::mainLoop(float dt) {
  runMainThreadTasks();
  if (animating_) {
    deltaTime_ = dt;
    if (!paused_) scheduler_.update(dt);
    if (next_ && readyToChangeScene()) setNextScene();
    if (drawer_ && running_) drawer_->drawFrame(running_, view_);
    ++totalFrames_;
  }
  AutoreleasePool::instance().drain();
}

}  // namespace engine
