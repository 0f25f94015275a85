/*
 * Runs a scene change behind a coloured layer that fades in and out again. The layer's action
 * sequence drives everything: fade in for half the duration, swap which scene is visible, fade
 * out, then finish the transition.
 */
#include "engine/nodes/TransitionFade.h"

#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* incoming, Color3B color) {
  return createAutoreleasedWith<TransitionFade>(&TransitionFade::initWithDuration, duration, incoming, color);
}

bool TransitionFade::initWithDuration(float duration, Scene* incoming, Color3B color) {
  if (!TransitionScene::initWithDuration(duration, incoming)) return false;
  color_ = color;
  return true;
}

void TransitionFade::startTransition() {
  // Stays hidden until swapScenes, which runs when the layer is fully opaque and so hides the
  // switch.
  in_->setVisible(false);
  LayerColor* veil = LayerColor::create(Color4B(color_, 0));
  // Without the layer there is nothing to run the sequence, so the base class's start takes over.
  if (!veil) {
    TransitionScene::startTransition();
    return;
  }
  addChild(veil, 1);
  float half = duration_ / 2;
  veil->runAction(Sequence::create(FadeIn::create(half), CallFunc::create(this, &TransitionFade::swapScenes),
                                   FadeOut::create(half), CallFunc::create<TransitionScene>(this, &TransitionScene::finish)));
}

void TransitionFade::swapScenes() {
  in_->setVisible(true);
  if (out_) out_->setVisible(false);
}

}  // namespace engine
