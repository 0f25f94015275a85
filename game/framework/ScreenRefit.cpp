#include "game/framework/ScreenRefit.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/nodes/LayerColor.h"
#include "game/framework/KQJoyStick.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXLayer.h"

namespace {

// Vertically every node follows the middle: the visible height is what the layout scale follows.
// Across, the visible width stays the design width, so a node by a side keeps to that side.
engine::Vec2 refitPoint(engine::Vec2 point, float ratio, bool bySide) {
  engine::Size window = engine::Director::getInstance()->getWinSize();
  engine::Vec2 middle{window.width / 2, window.height / 2};
  float side = point.x < middle.x ? 0 : window.width;
  bool beyond = point.x < 0 || point.x > window.width;  // waiting off screen: stays off it
  float across = bySide || beyond ? side : middle.x;
  return {across + (point.x - across) * ratio, middle.y + (point.y - middle.y) * ratio};
}

engine::Rect refitRect(engine::Rect rect, float ratio, bool bySide) {
  engine::Vec2 origin = refitPoint(rect.origin, ratio, bySide);
  return {origin.x, origin.y, rect.size.width * ratio, rect.size.height * ratio};
}

// Touchable nodes say how they hold; a colour fill (a dialog's mask) covers the screen whatever
// its shape; every other node follows the layout.
ScreenHold holdOf(engine::Node* node) {
  if (auto* own = dynamic_cast<QXBase*>(node)) return own->screenHold;
  if (auto* stick = dynamic_cast<KQJoyStick*>(node)) return stick->screenHold;
  if (dynamic_cast<engine::LayerColor*>(node)) return ScreenHold::Children;
  return ScreenHold::Layout;
}

void refitSavedState(QXBase* own, float ratio, bool bySide) {
  own->setSavedPosition(refitPoint(own->getSavedPosition(), ratio, bySide));
  own->setSavedScale(own->getSavedScaleX() * ratio, own->getSavedScaleY() * ratio);
  engine::Rect bounds = own->getCustomizeMoveAbleRect();
  if (bounds.size.width != 0 || bounds.size.height != 0)
    own->setCustomizeMoveAbleRect(refitRect(bounds, ratio, bySide));
}

// A node inside a layout that keeps to a side (such as a tray docked at the screen's edge), with
// where it and its saved position were on the screen before the refit.
struct SidePin {
  engine::Node* node;
  QXBase* own;  // null for a node with no saved position
  engine::Vec2 world, savedWorld;
};

void collectSidePins(engine::Node* node, std::vector<SidePin>& pins) {
  for (engine::Node* child : node->getChildren()) {
    if (holdOf(child) != ScreenHold::NearestSide) {
      collectSidePins(child, pins);
      continue;
    }
    auto* own = dynamic_cast<QXBase*>(child);
    engine::Vec2 saved = own ? own->getSavedPosition() : engine::Vec2{};
    pins.push_back({child, own, node->convertToWorldSpace(child->getPosition()), node->convertToWorldSpace(saved)});
  }
}

// Its scale follows its layout's; its place keeps to the side on the screen.
void placeSidePin(const SidePin& pin, float ratio) {
  engine::Node* parent = pin.node->getParent();
  pin.node->setPosition(parent->convertToNodeSpace(refitPoint(pin.world, ratio, true)));
  if (pin.own) pin.own->setSavedPosition(parent->convertToNodeSpace(refitPoint(pin.savedWorld, ratio, true)));
}

void refitNode(engine::Node* node, float ratio) {
  ScreenHold hold = holdOf(node);
  if (hold == ScreenHold::Children) {
    for (engine::Node* child : node->getChildren()) refitNode(child, ratio);
    return;
  }
  bool bySide = hold == ScreenHold::NearestSide;
  std::vector<SidePin> pins;
  if (!bySide) collectSidePins(node, pins);
  node->setPosition(refitPoint(node->getPosition(), ratio, bySide));
  node->setScaleX(node->getScaleX() * ratio);
  node->setScaleY(node->getScaleY() * ratio);
  if (auto* own = dynamic_cast<QXBase*>(node)) refitSavedState(own, ratio, bySide);
  for (const SidePin& pin : pins) placeSidePin(pin, ratio);
}

}  // namespace

void refitScene(engine::Scene* scene, float ratio) {
  if (!scene || ratio <= 0 || ratio == 1) return;
  if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
    refitScene(transition->getInScene(), ratio);
    refitScene(transition->getOutScene(), ratio);
    return;
  }
  for (engine::Node* layer : scene->getChildren()) {
    for (engine::Node* child : layer->getChildren()) refitNode(child, ratio);
    if (auto* own = dynamic_cast<QXLayer*>(layer)) own->didRefitToScreen();
  }
}
