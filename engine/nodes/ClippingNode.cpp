/*
 * Draws children through a mask made by a separate stencil node. The stencil is not a child, so
 * the lifecycle overrides forward each event to it by hand, and visit draws it into the mask
 * before drawing the content.
 */
#include "engine/nodes/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencil) {
  setStencil(stencil);
  return true;
}

void ClippingNode::setStencil(Node* stencil) {
  if (stencil == stencil_.get()) return;
  // The old stencil exits before the assignment, which may drop the last reference to it.
  if (stencil_ && running_) stencil_->onExit();
  stencil_ = stencil;
  if (stencil_ && running_) {
    // A stencil set on a running node has missed both enter events, so it receives them here.
    stencil_->onEnter();
    stencil_->onEnterTransitionDidFinish();
  }
}

void ClippingNode::onEnter() {
  Node::onEnter();
  if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
  Node::onEnterTransitionDidFinish();
  if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
  if (stencil_) stencil_->onExitTransitionDidStart();
  Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
  if (stencil_) stencil_->onExit();
  Node::onExit();
}

void ClippingNode::cleanup() {
  if (stencil_) stencil_->cleanup();
  Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
  if (!visible_) return;
  AffineTransform world = parentToWorld.after(nodeToParentTransform());
  // Without a stencil there is nothing to show; past the stencil depth, show it all.
  if (!stencil_ || !renderer) {
    // An absent stencil masks nothing, so the inverted form shows all its content.
    if (inverted_ || !renderer) visitContent(renderer, world);
    return;
  }
  // A false result means that no mask was started, so this path must not reach endStencilClip.
  if (!renderer->beginStencilMask(inverted_, alphaThreshold_)) {
    visitContent(renderer, world);
    return;
  }
  stencil_->visit(renderer, world);
  renderer->beginStencilContent();
  visitContent(renderer, world);
  renderer->endStencilClip();
}

void ClippingNode::visitContent(Renderer* renderer, const AffineTransform& world) {
  sortAllChildren();
  size_t i = 0, n = children_.size();
  // Children with negative z are drawn behind the node's own drawing: for -1, 0 and 2, draw runs
  // after the first. This relies on the sort above.
  for (; i < n && children_[i]->getZOrder() < 0; ++i) children_[i]->visit(renderer, world);
  draw(renderer, world);
  for (; i < n; ++i) children_[i]->visit(renderer, world);
}

}  // namespace engine
