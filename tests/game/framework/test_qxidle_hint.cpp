// The idle hint: after six seconds without a touch a hand shows the next touch (a tap on the
// target, or a slide from a tool to where it goes); any touch takes it away and starts the wait
// again, and a touch still reaches whatever it was meant for.
#include <gtest/gtest.h>

#include "engine/nodes/Sprite.h"
#include "game/framework/QXIdleHint.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Vec2;

namespace {

struct Clicks : engine::Ref {
  int n = 0;
  void onClick(engine::Node*, engine::Touch*) { ++n; }
};

class QXIdleHintTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    ::mkdir((folder / "game").c_str(), 0755);
    ::mkdir((folder / "game/common").c_str(), 0755);
    picture("game/common/hand.png", 120, 160, qztest::kWhite);
    picture("tool.png", 80, 80, qztest::kWhite);
    tool = QXSprite::create("tool.png");
    tool->setPosition(200, 200);
    tool->setOnClick(&clicks, &Clicks::onClick);
    scene()->addChild(tool);
    spot = engine::Sprite::create("tool.png");
    spot->setPosition(700, 500);
    scene()->addChild(spot);
    hint = QXIdleHint::attach(scene());
    harness_->step();
  }
  Vec2 hand() const { return hint->getChildren().front()->getPosition(); }

  Clicks clicks;
  QXSprite* tool = nullptr;
  engine::Sprite* spot = nullptr;
  QXIdleHint* hint = nullptr;
};

TEST_F(QXIdleHintTest, AppearsAfterSixIdleSecondsAndGoesAtTheFirstTouch) {
  hint->point(tool);
  harness_->advance(QXIdleHint::kIdleSeconds - 0.5f);
  EXPECT_FALSE(hint->isShowing());
  harness_->advance(0.6f);
  ASSERT_TRUE(hint->isShowing());
  EXPECT_NEAR(hand().x, 200, 1);
  EXPECT_NEAR(hand().y, 200, 1);
  // The child touches the tool itself: the hand goes and the tool still gets its click.
  harness_->tap({200, 200});
  EXPECT_FALSE(hint->isShowing());
  EXPECT_EQ(clicks.n, 1);
  // A touch anywhere else also counts as acting, and the wait starts again.
  harness_->advance(QXIdleHint::kIdleSeconds + 0.1f);
  ASSERT_TRUE(hint->isShowing());
  harness_->touchDown(3, {900, 700});
  harness_->step();
  EXPECT_FALSE(hint->isShowing());
  harness_->advance(QXIdleHint::kIdleSeconds - 1);
  EXPECT_FALSE(hint->isShowing());
  harness_->touchUp(3, {900, 700});
}

TEST_F(QXIdleHintTest, ADragHintSlidesFromTheToolToItsPlace) {
  hint->point(tool, spot);
  harness_->advance(QXIdleHint::kIdleSeconds + 0.1f);
  ASSERT_TRUE(hint->isShowing());
  EXPECT_NEAR(hand().x, 200, 1);
  harness_->advance(1.9f);  // pressed, then slid all the way
  EXPECT_NEAR(hand().x, 700, 1);
  EXPECT_NEAR(hand().y, 500, 1);
}

// A drop that missed: the hand shows the way at the next frame, and goes at the next touch.
TEST_F(QXIdleHintTest, AMissedDropShowsTheWayAtOnce) {
  hint->point(tool, spot);
  harness_->drag({{200, 200}, {300, 250}, {400, 300}});
  hint->remind();
  harness_->step();
  ASSERT_TRUE(hint->isShowing());
  EXPECT_NEAR(hand().x, 200, 1);
  harness_->tap({900, 700});
  EXPECT_FALSE(hint->isShowing());
}

// Near the bottom edge the hand turns to point down from above, so it is not cut off.
TEST_F(QXIdleHintTest, NearTheBottomTheHandPointsDownFromAbove) {
  for (float y : {60.f, 500.f}) {
    SCOPED_TRACE(y);
    tool->setPosition(200, y);
    hint->point(tool);
    harness_->advance(QXIdleHint::kIdleSeconds + 0.1f);
    ASSERT_TRUE(hint->isShowing());
    engine::Node* hand = hint->getChildren().front();
    EXPECT_EQ(hand->getRotation(), y < 200 ? 180 : 0);
    EXPECT_GE(QXUtils::calculateAABBInWorld(hand).getMinY(), 0) << "the whole hand is on the screen";
    harness_->tap({900, 700});
  }
}

// No step named, a target hidden or off screen: no hand, however long the wait.
TEST_F(QXIdleHintTest, NoHandWithoutAVisibleNextTouch) {
  struct Case {
    const char* what;
    Vec2 at;
    bool visible, named;
  };
  for (const Case& c : {Case{"nothing named", {200, 200}, true, false}, Case{"hidden", {200, 200}, false, true},
                        Case{"off screen", {1200, 200}, true, true}}) {
    SCOPED_TRACE(c.what);
    tool->setPosition(c.at);
    tool->setVisible(c.visible);
    if (c.named) hint->point(tool);
    else hint->clear();
    harness_->advance(QXIdleHint::kIdleSeconds * 2);
    EXPECT_FALSE(hint->isShowing());
  }
}

}  // namespace
