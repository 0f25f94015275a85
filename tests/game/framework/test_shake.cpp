// The small actions scenes put into sequences: Shake, QXActionRemove and QXActionSetUserTag.
#include <set>

#include "engine/actions/Actions.h"
#include "game/framework/QXActionRemove.h"
#include "game/framework/QXActionSetUserTag.h"
#include "game/framework/Shake.h"
#include "tests/game/framework/QXTestSupport.h"

using engine::Vec2;

namespace {

using ShakeTest = qxtest::QXNodeTest;

TEST_F(ShakeTest, AShakeJittersWithinItsStrengthOnItsAxesAndEndsWhereItBegan) {
  struct Case {
    int mode;
    bool movesX, movesY;
  };
  // Mode 7 matches none of the named constants and falls back to shaking both axes.
  const Case cases[] = {
      {shakeHorizontal, true, false}, {shakeVertical, false, true}, {shakeBoth, true, true}, {7, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    engine::Node* node = engine::Node::create();
    node->setPosition({300, 200});
    scene()->addChild(node);
    node->runAction(Shake::create(1.0f, 2, c.mode));
    std::set<float> dx, dy;
    // These 59 frames stay inside the one-second shake, so each sample comes from a running
    // action. The advance after the checks carries it past its end.
    for (int frame = 0; frame < 59; ++frame) {
      harness.step();
      dx.insert(node->getPositionX() - 300);
      dy.insert(node->getPositionY() - 200);
    }
    // Offsets are whole numbers from -strength up to but not including +strength. The sets must
    // match exactly, so all four values have to turn up; if they are equally likely, a given one
    // is missed in 59 draws with a chance of (3/4)^59, about 4 in 100 million.
    const std::set<float> strength2{-2, -1, 0, 1};  // never +2
    EXPECT_EQ(dx, c.movesX ? strength2 : std::set<float>{0});
    EXPECT_EQ(dy, c.movesY ? strength2 : std::set<float>{0});
    harness.advance(0.1f);
    EXPECT_EQ(node->getPosition(), Vec2(300, 200));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->removeFromParent();
  }
}

TEST_F(ShakeTest, AShakeStoppedEarlyPutsTheNodeBack) {
  engine::Node* node = engine::Node::create();
  node->setPosition({50, 60});
  scene()->addChild(node);
  node->runAction(Shake::create(5.0f, 10, shakeBoth));
  harness.step(10);
  // Stopping, and not just running to the end, must restore the start position, or an interrupted
  // shake would leave the node displaced.
  node->stopAllActions();
  EXPECT_EQ(node->getPosition(), Vec2(50, 60));
}

TEST_F(ShakeTest, AShakeIsRefusedForABadDurationAndCopiesItsParameters) {
  EXPECT_EQ(Shake::create(-1, 2, 0), nullptr);
  Shake* shake = Shake::create(0.5f, 2, shakeVertical);
  Shake* copy = shake->clone();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getDuration(), 0.5f);
  engine::Node* node = engine::Node::create();
  node->setPosition({10, 10});
  scene()->addChild(node);
  node->runAction(copy);
  harness.step(5);
  // X staying at exactly 10 shows that the mode was copied: a clone that shook both axes would
  // move it.
  EXPECT_EQ(node->getPositionX(), 10) << "still vertical only";
}

TEST_F(ShakeTest, AWeakShakeOnlyOffsetsByMinusItsStrength) {
  engine::Node* node = engine::Node::create();
  scene()->addChild(node);
  // Strength 0 leaves no range to draw from, so the offset is minus the strength, which is 0, and
  // the node stays put.
  node->runAction(Shake::create(1.0f, 0, shakeBoth));
  harness.step(5);
  EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(ShakeTest, RemoveTakesTheNodeOutWithItsActionsAtTheEndOfASequence) {
  engine::Node* node = engine::Node::create();
  scene()->addChild(node);
  engine::Node* child = engine::Node::create();
  node->addChild(child);
  child->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
  node->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), QXActionRemove::create()));
  harness.advance(0.6f);
  EXPECT_EQ(node->getParent(), scene());
  // Leaving the parent gives up the parent's reference. This extra one keeps node and child valid
  // for the checks below and is matched by the release at the end.
  node->retain();
  // 0.6 s and 0.2 s together pass the 0.7 s delay, so the removal has run by now.
  harness.advance(0.2f);
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u) << "cleaned up";
  node->release();
}

TEST_F(ShakeTest, RemoveLeavesADetachedNodeAloneAndCopiesAsItself) {
  engine::Node* node = engine::Node::create();
  QXActionRemove* remove = QXActionRemove::create();
  // The action is driven by hand, without a scene or a running harness, to reach the case of a
  // target that has no parent.
  remove->startWithTarget(node);
  remove->step(0);  // no parent: nothing to do
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_NE(dynamic_cast<QXActionRemove*>(remove->clone()), nullptr);
}

TEST_F(ShakeTest, SetUserTagReachesQXNodesOnly) {
  QXSprite* qx = makeNode();
  engine::Node* plain = engine::Node::create();
  scene()->addChild(qx);
  scene()->addChild(plain);
  qx->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), QXActionSetUserTag::create(3.5f)));
  // A plain node has no user tag to read, so the test is simply that the action runs on it without
  // harm.
  plain->runAction(QXActionSetUserTag::create(2));
  EXPECT_EQ(qx->getUserTag(), -1.0f);
  harness.advance(0.2f);
  EXPECT_EQ(qx->getUserTag(), 3.5f);
  // clone returns the concrete type, so getValue can be called on the copy without a cast.
  EXPECT_EQ(QXActionSetUserTag::create(4)->clone()->getValue(), 4.0f);
}

}  // namespace
