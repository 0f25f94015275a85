/*
 * Turns a layout's key frames into one engine action and plays such actions on several nodes as a
 * group. keyFrameAction() chains a step for each frame; addNodeAction() stores the result beside
 * its node, and playing, stopping and watching pair the two lists by index. Tags are only read
 * here, so the caller has to tag the actions for lookups by tag to find them.
 */
#include "game/framework/QXJsonAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "game/framework/ZQJson.h"

using engine::FiniteTimeAction;

namespace {

// The Bézier easing's four control values are items 2 to 5 of an 8-item "tweenParameter".
const float* bezierParameters(zq::Json* frame, float (&out)[4]) {
  zq::Json* parameters = zq::Json_getItem(frame, "tweenParameter");
  // Any other item count yields null, so the easing call receives no control values.
  if (zq::Json_getSize(parameters) != 8) return nullptr;
  for (int i = 0; i < 4; ++i) out[i] = zq::Json_getItemAt(parameters, i + 2)->valueFloat;
  return out;
}

engine::ActionInterval* frameStep(zq::Json* frame, engine::Vec2 origin, float seconds) {
  engine::Vec2 position{zq::Json_getFloat(frame, "positionx", 0) + origin.x,
                        zq::Json_getFloat(frame, "positiony", 0) + origin.y};
  // Clamped before the narrowing to a byte, where 300 would wrap to 44 instead of staying fully
  // opaque.
  int opacity = std::clamp(zq::Json_getInt(frame, "opacity", 255), 0, 255);
  engine::ActionInterval* motion = engine::Spawn::create(
      engine::MoveTo::create(seconds, position),
      engine::RotateTo::create(seconds, zq::Json_getFloat(frame, "rotation", 0)),
      engine::ScaleTo::create(seconds, zq::Json_getFloat(frame, "scalex", 1), zq::Json_getFloat(frame, "scaley", 1)),
      engine::FadeTo::create(seconds, static_cast<uint8_t>(opacity)));
  float bezier[4];
  return engine::easingForTweenType(zq::Json_getInt(frame, "tweenType", 0), motion, bezierParameters(frame, bezier));
}

}  // namespace

engine::Action* QXJsonAnimation::keyFrameAction(zq::Json* frames, engine::Vec2 origin, float unitTime, bool loop,
                                                float* lastFrameTime) {
  *lastFrameTime = 0;
  std::vector<FiniteTimeAction*> steps;
  steps.reserve(static_cast<size_t>(zq::Json_getSize(frames)));
  float previous = 0;
  for (zq::Json* frame = frames ? frames->child : nullptr; frame; frame = frame->next) {
    // Ids 0, 10 and 25 with a unit time of 0.1 give steps of 0, 1 and 1.5 seconds, and a last
    // frame time of 2.5.
    float id = static_cast<float>(zq::Json_getInt(frame, "frameid", 0));
    // A frame id below the previous one (or a broken unit time) gives a jump, not a negative time.
    float seconds = (id - previous) * unitTime;
    // The negated comparison also catches NaN, which a plain test for seconds <= 0 would let
    // through.
    if (!(seconds > 0) || !std::isfinite(seconds)) seconds = 0;
    previous = id;
    if (engine::ActionInterval* step = frameStep(frame, origin, seconds)) steps.push_back(step);
    *lastFrameTime = id * unitTime;
  }
  if (steps.empty()) return nullptr;
  engine::Sequence* sequence = engine::Sequence::create(steps);
  if (!sequence) return nullptr;
  // A loop of no length would spin within one frame; it plays once instead.
  if (loop && sequence->getDuration() > 0) return engine::RepeatForever::create(sequence);
  return sequence;
}

void QXJsonAnimation::addNodeAction(engine::Node* node, engine::Action* action) {
  // Rejecting the pair when either is null keeps both lists the same length, on which every
  // indexed loop below relies.
  if (!node || !action) return;
  nodes_.emplace_back(node);
  actions_.emplace_back(action);
}

void QXJsonAnimation::playAnimation(bool stopAll) {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    engine::Node* node = nodes_[i];
    engine::Action* action = actions_[i];
    if (stopAll) {
      node->stopAllActions();
    } else {
      // Stopping by tag also ends a different action that carries this tag, which would otherwise
      // compete with the new one for the node.
      node->stopActionByTag(action->getTag());
      node->stopAction(action);  // the same action cannot run twice
    }
    node->runAction(action);
  }
}

void QXJsonAnimation::stopAnimation() {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i]->stopActionByTag(actions_[i]->getTag());
    nodes_[i]->stopAction(actions_[i]);
  }
}

bool QXJsonAnimation::isAnimationPlaying() const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i]->getActionByTag(actions_[i]->getTag())) return true;
  return false;
}
