/*
 * Keeps two scenes entered and drawn together for a while, then ends the outgoing one and passes
 * the incoming one to the director. Entering starts the incoming scene first and the timer after
 * it. The transition ends through finish or, when replaced early, through onExit; outEnded_ keeps
 * the outgoing scene from being ended by both.
 */
#include "engine/core/Transition.h"

#include "engine/core/Director.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
  return createAutoreleasedWith<TransitionScene>(&TransitionScene::initWithDuration, duration, incoming);
}

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
  if (!incoming || !Scene::init()) return false;
  // May be null, which is why each use of out_ tests it.
  Scene* outgoing = Director::getInstance()->getRunningScene();
  if (outgoing == incoming) return false;
  duration_ = duration;
  in_ = incoming;
  out_ = outgoing;
  return true;
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  if (out_) out_->onExitTransitionDidStart();
  in_->onEnter();
  startTransition();
}

void TransitionScene::startTransition() {
  scheduleOnce([this](float) { finish(); }, "finish", duration_);
}

void TransitionScene::finish() {
  // A transition replaced before its end has already ended both scenes in onExit.
  if (finished_ || Director::getInstance()->getRunningScene() != this) return;
  // Set before the calls below, so a nested finish or a later onExit returns early and leaves the
  // incoming scene entered.
  finished_ = true;
  if (out_ && !outEnded_) {
    out_->onExit();
    out_->cleanup();
    outEnded_ = true;
  }
  Director::getInstance()->finishTransition(this, in_);
}

void TransitionScene::onExit() {
  Scene::onExit();
  if (finished_) return;
  // Replaced before it finished: neither scene will run.
  if (out_ && !outEnded_) {
    out_->onExit();
    out_->cleanup();
    outEnded_ = true;
  }
  in_->onExit();
  in_->cleanup();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
  Scene* first = incomingOnTop_ ? out_.get() : in_.get();
  Scene* second = incomingOnTop_ ? in_.get() : out_.get();
  if (first) first->visit(renderer, parentToWorld);
  if (second) second->visit(renderer, parentToWorld);
  // Visited last, so the transition's own content lies over both scenes.
  Scene::visit(renderer, parentToWorld);
}

}  // namespace engine
