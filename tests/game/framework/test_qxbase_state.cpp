// QXBase's saved state and its restores, the node actions, copies between nodes and node kinds.
#include "engine/core/Layer.h"
#include "game/framework/QXLayer.h"
#include "tests/game/framework/QXTestSupport.h"

using engine::Vec2;
using qxtest::Recorder;

namespace {

using QXBaseStateTest = qxtest::QXNodeTest;

// Runs the same restores with 0 s, where the values must be back without a single frame, and with
// 0.5 s, where they arrive by actions.
TEST_F(QXBaseStateTest, RestoresAreAtOnceOrAnimatedOverTheirSeconds) {
  for (float seconds : {0.0f, 0.5f}) {
    SCOPED_TRACE(testing::Message() << seconds << " s");
    QXSprite* node = enter(makeNode({100, 100}));
    node->setScaleX(2);
    node->setScaleY(3);
    node->setRotation(40);
    node->setZOrder(5);
    node->saveCurrentPosition();
    node->saveCurrentScale();
    node->saveCurrentRotate();
    node->saveCurrentZOrder();
    // getSavedScale() answers for x alone; y is saved separately, so an uneven scale of 2 by 3
    // survives the round trip.
    EXPECT_EQ(node->getSavedScale(), 2);
    EXPECT_EQ(node->getSavedScaleY(), 3);

    // Everything is moved away from the saved values, so that a restore that did nothing would
    // show.
    node->setPosition({400, 300});
    node->setScale(1);
    node->setRotation(0);
    node->setZOrder(0);
    node->restoreSavedPosition(seconds);
    node->restoreSavedScale(seconds);
    node->restoreSavedRotate(seconds);
    // Takes no seconds: the z-order jumps back even when the other restores are animated.
    node->restoreSavedZOrder();
    EXPECT_EQ(node->getZOrder(), 5) << "always at once";
    if (seconds > 0) {
      EXPECT_EQ(node->getPosition(), Vec2(400, 300)) << "still to come";
      harness.advance(seconds + 0.05f);
    }
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 40);
    node->removeFromParent();
  }
}

TEST_F(QXBaseStateTest, MoveInArrivesFromTheOffsetAndMoveOutLeavesAndComesBackHidden) {
  QXSprite* node = enter(makeNode({100, 100}));
  // Duration, offset, delay. The node jumps to 100 + 50 = 150 and hides at once, so it can't be
  // seen at its target before it slides in.
  node->runActionMoveIn(0.2f, {50, 0}, 0.1f);
  EXPECT_EQ(node->getPosition(), Vec2(150, 100));
  EXPECT_FALSE(node->isVisible());
  harness.advance(0.05f);
  EXPECT_FALSE(node->isVisible()) << "hidden through the delay";
  // 0.35 s have now passed, more than the 0.1 s delay and the 0.2 s move together.
  harness.advance(0.3f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));

  node->runActionMoveOut(0.2f, {0, -80}, 0);
  harness.advance(0.1f);
  EXPECT_LT(node->getPositionY(), 100);
  EXPECT_TRUE(node->isVisible());
  // After 0.25 s the 0.2 s move is over: the node is hidden first and then stands at its old place
  // again, ready to be shown or moved in once more.
  harness.advance(0.15f);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(QXBaseStateTest, MoveToWaitsForItsDelayAndDelayRemoveTakesTheNodeOut) {
  QXSprite* node = enter(makeNode({0, 0}));
  // Leaving the scene drops the parent's reference; this one keeps the node alive for the
  // getParent() check after its removal.
  node->retain();
  // Duration, x, y, delay. At 0.15 s the 0.2 s delay still holds the node; at 0.35 s delay and
  // move, 0.3 s together, are done.
  node->runActionMoveTo(0.1f, 40, 50, 0.2f);
  harness.advance(0.15f);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
  harness.advance(0.2f);
  EXPECT_EQ(node->getPosition(), Vec2(40, 50));
  node->runActionDelayRemove(0.2f);
  harness.advance(0.1f);
  EXPECT_EQ(node->getParent(), scene());
  harness.advance(0.15f);
  EXPECT_EQ(node->getParent(), nullptr);
  node->release();
}

TEST_F(QXBaseStateTest, ScaleToAndRotateForeverRunOnTheNode) {
  QXSprite* node = enter(makeNode());
  node->runActionScaleTo(0.1f, 2, 0.5f);
  // One second a turn, so 0.25 s should give 90 degrees. A frame at 60 per second is 6 degrees,
  // and 87 ± 4 takes in both 90 and the 84 of one frame less.
  node->runActionRotateForever(1.0f);
  harness.advance(0.25f);
  EXPECT_EQ(node->getScaleX(), 2);
  EXPECT_EQ(node->getScaleY(), 0.5f);
  EXPECT_NEAR(node->getRotation(), 87, 4) << "a quarter turn, give or take a frame";
  // The finished scaling has removed itself, and only the endless rotation is left.
  EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(QXBaseStateTest, CopyPropertiesCopiesLookStateAndWithCallbacksTheBehaviour) {
  QXSprite* from = makeNode({300, 200});
  from->setScaleX(2);
  from->setRotation(15);
  from->setAnchorPoint({0, 1});
  from->setVisible(false);
  from->setOnClick(&recorder, &Recorder::onClick);
  from->moveAble = true;
  from->touchPriority = -200;
  from->pinchScale = true;
  from->pinchMaxScale = 3;
  from->pressedOpacity = 10;
  from->toggleAble = true;
  from->setUserTag(4);
  int data = 0;
  // Only the pointer is copied, so both nodes end up sharing the same int.
  from->setUserData2(&data);
  from->setCustomizeTouchRect({1, 2, 3, 4}, true);
  from->setRelativeMove(true);
  from->setEnabled(false);

  // The target is a new node in each pass, so what the pass without callbacks leaves alone shows
  // its default, such as a pinchMaxScale of 2 instead of 3.
  for (bool withCallbacks : {false, true}) {
    SCOPED_TRACE(withCallbacks ? "with callbacks" : "without callbacks");
    QXSprite* to = makeNode();
    QXBase::copyProperties(from, to, withCallbacks);
    EXPECT_EQ(to->getPosition(), Vec2(300, 200));
    EXPECT_EQ(to->getScaleX(), 2);
    EXPECT_EQ(to->getRotation(), 15);
    EXPECT_EQ(to->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FALSE(to->isVisible());
    EXPECT_TRUE(to->toggleAble);
    EXPECT_EQ(to->getUserTag(), 4);
    EXPECT_EQ(to->getUserData2(), &data);
    EXPECT_EQ(to->getCustomizeTouchRect(), engine::Rect(1, 2, 3, 4));
    EXPECT_TRUE(to->relativeMove);
    EXPECT_FALSE(to->isEnabled());
    // Never set by hand above: the click callback brings clickAble with it. From here on the
    // values go over only along with the callbacks, whereas toggleAble is copied either way.
    EXPECT_EQ(to->clickAble, withCallbacks);
    EXPECT_EQ(to->moveAble, withCallbacks);
    EXPECT_EQ(to->touchPriority, withCallbacks ? -200 : 0);
    EXPECT_EQ(to->pinchScale, withCallbacks);
    EXPECT_EQ(to->pinchMaxScale, withCallbacks ? 3.0f : 2.0f);
    EXPECT_EQ(to->pressedOpacity, withCallbacks ? 10 : 200);
    EXPECT_EQ(to->getCallbackTarget(), withCallbacks ? &recorder : nullptr);
  }
}

TEST_F(QXBaseStateTest, NodeKindsAreToldApart) {
  struct Case {
    const char* name;
    engine::Node* node;
    int type;
  };
  QXSprite* sprite = QXSprite::create();
  QXLayer* layer = QXLayer::create();
  const Case cases[] = {
      {"sprite", sprite, 1},
      {"layer", layer, 2},
      {"engine layer", engine::Layer::create(), -1},
      {"engine node", engine::Node::create(), -1},
      {"none", nullptr, -1},
  };
  // Plain engine nodes and null both answer -1, and convertToQXBase() gives null for exactly
  // those.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(QXBase::nodeQXInstanceType(c.node), c.type);
    EXPECT_EQ(QXBase::convertToQXBase(c.node) != nullptr, c.type > 0);
  }
  // The conversion starts from an engine::Node pointer and must lead to the QXBase part of the
  // very same object.
  EXPECT_EQ(QXBase::convertToQXBase(sprite), static_cast<QXBase*>(sprite));
  EXPECT_EQ(layer->getQXInstanceType(), 2);
}

TEST_F(QXBaseStateTest, RecursiveSwitchesSkipPlainSubtrees) {
  QXLayer* root = QXLayer::create();
  QXSprite* direct = makeNode();
  QXSprite* grandchild = makeNode();
  engine::Node* plain = engine::Node::create();
  // A QX node itself, but its parent is a plain engine node. The recursion goes on only through QX
  // nodes: it reaches the grandchild two levels down, yet stops at `plain` and never gets here.
  QXSprite* underPlain = makeNode();
  root->addChild(direct);
  direct->addChild(grandchild);
  root->addChild(plain);
  plain->addChild(underPlain);

  root->setAutoRegisterTouchDelegate(false, true);
  EXPECT_FALSE(direct->isAutoRegisterTouchDelegate());
  EXPECT_FALSE(grandchild->isAutoRegisterTouchDelegate());
  EXPECT_TRUE(underPlain->isAutoRegisterTouchDelegate());

  root->setEnabled(false, true);
  EXPECT_FALSE(grandchild->isEnabled());
  EXPECT_TRUE(underPlain->isEnabled());
}

TEST_F(QXBaseStateTest, TheEffectSwitchesDecideThePressedLook) {
  struct Case {
    const char* name;
    void (QXBase::*preset)();
    engine::Color3B colour;
    uint8_t opacity;
  };
  const Case cases[] = {
      {"no effect", &QXBase::noClickMoveEffect, {255, 255, 255}, 255},
      {"default effect", &QXBase::defaultClickMoveEffect, {166, 166, 166}, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QXSprite* node = enter(makeNode());
    node->clickAble = true;
    (node->*c.preset)();
    // A node registers for touches by its switches as it enters the scene. clickAble was set after
    // that, so the node leaves and enters again.
    node->removeFromParent();
    enter(node);
    harness.touchDown(0, {200, 200});
    EXPECT_EQ(node->getColor(), c.colour);
    EXPECT_EQ(node->getOpacity(), c.opacity);
    harness.touchUp(0, {200, 200});
    EXPECT_EQ(node->getColor(), engine::Color3B::white());
    EXPECT_EQ(node->getOpacity(), 255);
    // Both passes put their node at (200, 200); without this the first would still lie under the
    // second's touch.
    node->removeFromParent();
  }
}

TEST_F(QXBaseStateTest, LeavingTheSceneMidTouchEndsTheTouch) {
  QXSprite* node = makeNode();
  node->moveAble = true;
  node->retain();
  enter(node);
  harness.touchDown(0, {200, 200});
  // A press on a movable node claims the shared id, here for touch 0; -1 means that no touch holds
  // it. Left claimed after the node has gone, it would go on naming a touch that no node follows.
  EXPECT_EQ(QXBase::globalMovingTouchId, 0);
  node->removeFromParent();
  EXPECT_EQ(QXBase::globalMovingTouchId, -1);
  // The finger lifts only after the node has left, and that late release must cope with a touch
  // that has already ended.
  harness.touchUp(0, {200, 200});
  node->release();
}

}  // namespace
