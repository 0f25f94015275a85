#pragma once
#include "engine/core/Transition.h"

namespace engine {

class LayerColor;

// Fades the outgoing scene into a colour over the first half of the duration, then the
// incoming scene out of it over the second half.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* incoming, Color3B color = Color3B::black());
  bool initWithDuration(float duration, Scene* incoming, Color3B color);

  Color3B getColor() const { return color_; }

 protected:
  void startTransition() override;

 private:
  void swapScenes();

  Color3B color_;
};

}  // namespace engine
