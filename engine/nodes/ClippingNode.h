#pragma once
#include "engine/core/Node.h"

namespace engine {

// Shows its children only where its stencil node draws (or only where it does not, inverted).
// Textured stencil pixels count where their alpha exceeds the alpha threshold; at 1 (the
// default) every drawn quad counts whole. The stencil is drawn in the clipping node's space and
// is never seen itself; it runs (actions, timers) while the clipping node does. Nesting works
// up to the renderer's stencil depth; past it children are drawn unclipped.
class ClippingNode : public Node {
 public:
  static ClippingNode* create();
  static ClippingNode* create(Node* stencil);
  bool init() { return true; }
  bool init(Node* stencil);

  Node* getStencil() const { return stencil_; }
  void setStencil(Node* stencil);
  float getAlphaThreshold() const { return alphaThreshold_; }
  void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
  bool isInverted() const { return inverted_; }
  void setInverted(bool inverted) { inverted_ = inverted; }

  void onEnter() override;
  void onEnterTransitionDidFinish() override;
  void onExitTransitionDidStart() override;
  void onExit() override;
  void cleanup() override;
  void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

 private:
  void visitContent(Renderer* renderer, const AffineTransform& world);

  RefPtr<Node> stencil_;
  float alphaThreshold_ = 1;
  bool inverted_ = false;
};

}  // namespace engine
