// QXLayer: colours, fades and hit areas taken from its QX children, clones and the scissor clip.
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXLayer.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Color3B;
using engine::Rect;
using engine::Vec2;
using qxtest::Recorder;

namespace {

class QXLayerTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    picture("a.png", 20, 10, qztest::kWhite);
  }
  // A QX sprite of 20 × 10 with its bottom left at `origin` of the layer.
  static QXSprite* childAt(Vec2 origin) {
    QXSprite* sprite = QXSprite::create("a.png");
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(origin);
    return sprite;
  }
};

TEST_F(QXLayerTest, ColourComesFromTheFirstQXChildAndWhiteWithoutOne) {
  QXLayer* layer = QXLayer::create();
  EXPECT_EQ(layer->getColor2(), _colorWHITE);
  // The plain sprite goes in before the QX children, so a look-up that took the first child of
  // whatever kind would return its colour instead of the QX child's.
  engine::Sprite* plain = engine::Sprite::create("a.png");
  layer->addChild(plain);
  EXPECT_EQ(layer->getColor2(), _colorWHITE) << "plain children do not count";

  QXSprite* first = childAt({0, 0});
  QXSprite* second = childAt({30, 0});
  layer->addChild2(first);
  layer->addChild2(second);
  // Only the first QX child is coloured, which shows which of the two getColor2 reads.
  first->setColor2({1, 2, 3});
  EXPECT_EQ(layer->getColor2(), Color3B(1, 2, 3));

  // Reading uses one child, but setting goes to the QX children together: the second, untouched so
  // far, must take both values.
  layer->setColor2({9, 8, 7});
  layer->setOpacity2(50);
  EXPECT_EQ(second->getColor2(), Color3B(9, 8, 7));
  EXPECT_EQ(second->getOpacity(), 50);
  EXPECT_EQ(plain->getColor(), Color3B(255, 255, 255)) << "left alone";
  EXPECT_EQ(plain->getOpacity(), 255);
}

TEST_F(QXLayerTest, AFadeOutWithHideHidesTheLayerAfterDurationAndDelay) {
  struct Case {
    float seconds, delay;
  };
  // The last case has no fade time at all, so it shows that hiding waits for the delay even when
  // there is nothing to animate.
  const Case cases[] = {{0.2f, 0}, {0.2f, 0.3f}, {0, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s after " << c.delay << " s");
    scene()->removeAllChildren();
    QXLayer* layer = QXLayer::create();
    scene()->addChild(layer);
    layer->runActionFadeOut(c.seconds, c.delay, true);
    // The two checks stand 0.05 s on either side of the end. For 0.2 s after a delay of 0.3 s they
    // fall at 0.45 s, still visible, and at 0.55 s, hidden.
    harness_->advance(c.seconds + c.delay - 0.05f);
    EXPECT_TRUE(layer->isVisible());
    harness_->advance(0.1f);
    EXPECT_FALSE(layer->isVisible());
  }
}

TEST_F(QXLayerTest, FadesReachTheChildrenByDepth) {
  struct Case {
    int depth;
    bool qxChildHidden;
  };
  // At depth 0 the QX child fades to opacity 0 but keeps its visible flag; at depth 1 the hide
  // reaches the child as well. The plain child is hidden in both cases.
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth);
    scene()->removeAllChildren();
    QXLayer* layer = QXLayer::create();
    QXSprite* qx = childAt({0, 0});
    engine::Sprite* plain = engine::Sprite::create("a.png");
    layer->addChild2(qx);
    layer->addChild(plain);
    scene()->addChild(layer);

    layer->runActionFadeOut(0.2f, 0, true, c.depth);
    harness_->advance(0.3f);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(qx->getOpacity(), 0);
    EXPECT_EQ(qx->isVisible(), !c.qxChildHidden);
    EXPECT_FALSE(plain->isVisible()) << "a plain child follows hide";

    // The fade in runs at depth 1 in both rounds, so that the child hidden by the deeper fade out
    // is shown again. The layer must turn visible before time advances, or the fade would run
    // unseen.
    layer->runActionFadeIn(0.2f, 0, true, 1);
    EXPECT_TRUE(layer->isVisible()) << "shown at once";
    harness_->advance(0.3f);
    EXPECT_TRUE(qx->isVisible());
    EXPECT_EQ(qx->getOpacity(), 255);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(plain->getOpacity(), 255);
  }
}

TEST_F(QXLayerTest, AHiddenLayerFadesInOnlyWhenAskedToShow) {
  QXLayer* layer = QXLayer::create();
  QXSprite* qx = childAt({0, 0});
  layer->addChild2(qx);
  layer->setVisible(false);
  scene()->addChild(layer);
  // The false leaves the layer hidden. After twice the fade's duration, neither the layer nor its
  // child may have an action left running.
  layer->runActionFadeIn(0.1f, 0, false);
  harness_->advance(0.2f);
  EXPECT_FALSE(layer->isVisible());
  EXPECT_EQ(layer->getNumberOfRunningActions() + qx->getNumberOfRunningActions(), 0u);
}

TEST_F(QXLayerTest, TheHitAreaIsTheUnionOfTheQXChildren) {
  QXLayer* layer = QXLayer::create();
  layer->setPosition({100, 100});
  layer->setOnClick(&recorder, &Recorder::onClick);
  EXPECT_EQ(layer->getContentRectInWorld(), Rect(100, 100, 1024, 768)) << "without children, the layer itself";
  layer->addChild2(childAt({0, 0}));
  layer->addChild2(childAt({50, 40}));               // up to (70, 50)
  layer->addChild(engine::Sprite::create("a.png"));  // plain: no part of the hit area
  // The children cover (0, 0)–(20, 10) and (50, 40)–(70, 50), so their union is 70 × 50 from the
  // origin. The world rectangle adds the layer's position of (100, 100); the untransformed one
  // does not.
  EXPECT_EQ(layer->getContentRectInWorld(), Rect(100, 100, 70, 50));
  EXPECT_EQ(layer->getContentRectNotTransform(), Rect(0, 0, 70, 50));
  EXPECT_EQ(layer->getContentScaleSize(), engine::Size(70, 50));
  scene()->addChild(layer);

  struct Case {
    Vec2 finger;
    bool clicks;
  };
  // Less the layer's position, the fingers are at (5, 5) on the first child, (60, 45) on the
  // second, (80, 20) right of the union and (-10, -10) below and left of it.
  for (const Case& c :
       {Case{{105, 105}, true}, Case{{160, 145}, true}, Case{{180, 120}, false}, Case{{90, 90}, false}}) {
    SCOPED_TRACE(testing::Message() << c.finger.x << "," << c.finger.y);
    recorder.events.clear();
    harness_->tap(c.finger);
    EXPECT_EQ(recorder.events.size(), c.clicks ? 1u : 0u);
  }
}

TEST_F(QXLayerTest, ACloneCopiesQXChildrenAndWhenDeepPlainSprites) {
  QXLayer* layer = QXLayer::create();
  layer->setContentSize({300, 200});
  layer->ignoreAnchorPointForPosition(false);
  layer->setPosition({10, 20});
  // The tags 33 and 44 are how the copies are found again below, so they must differ and must
  // survive the clone.
  layer->addChild2(childAt({5, 5}), 3, 33);
  engine::Sprite* plain = engine::Sprite::create("a.png");
  plain->setPosition({40, 50});
  plain->setRotation(30);
  layer->addChild(plain, -1, 44);
  layer->addChild(engine::Node::create());  // neither kind: never copied

  for (bool deep : {false, true}) {
    SCOPED_TRACE(deep ? "deep" : "shallow");
    // The second argument decides about plain sprites. Of the three children, a shallow clone
    // holds one and a deep clone two.
    auto* copy = static_cast<QXLayer*>(layer->clone(false, deep));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), engine::Size(300, 200));
    EXPECT_FALSE(copy->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(copy->getPosition(), Vec2(10, 20));
    ASSERT_EQ(copy->getChildrenCount(), deep ? 2u : 1u);
    auto* qx = dynamic_cast<QXSprite*>(copy->getChildByTag(33));
    ASSERT_NE(qx, nullptr);
    EXPECT_EQ(qx->getZOrder(), 3);
    EXPECT_EQ(qx->getPosition(), Vec2(5, 5));
    if (deep) {
      engine::Node* plainCopy = copy->getChildByTag(44);
      ASSERT_NE(plainCopy, nullptr);
      EXPECT_EQ(plainCopy->getZOrder(), -1);
      EXPECT_EQ(plainCopy->getPosition(), Vec2(40, 50));
      EXPECT_EQ(plainCopy->getRotation(), 30);
      // The cast relies on the copy being a sprite, as the original with this tag is. The copy
      // shares the original's texture instead of having one of its own.
      EXPECT_EQ(static_cast<engine::Sprite*>(plainCopy)->getTexture(), plain->getTexture());
    }
  }
}

// The flags are read on entering the scene: pinchRotate registers the layer as a standard
// delegate, moveAble as a targeted one. Changing a flag while the layer is in the scene has no
// effect until it leaves and enters again.
TEST_F(QXLayerTest, RegistrationIsDecidedWhenTheLayerEnters) {
  engine::TouchDispatcher* dispatcher = harness_->director()->getTouchDispatcher();
  QXLayer* layer = QXLayer::create();
  layer->pinchRotate = true;
  scene()->addChild(layer);
  // The layer is a delegate of both kinds, so the cast picks which registration is asked about.
  EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::TargetedTouchDelegate*>(layer)));
  EXPECT_TRUE(dispatcher->isRegistered(static_cast<engine::StandardTouchDelegate*>(layer)));
  layer->moveAble = true;
  EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::TargetedTouchDelegate*>(layer)));
  // This reference keeps the layer alive while it has no parent; the release at the end balances
  // it.
  layer->retain();
  layer->removeFromParent();
  EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::StandardTouchDelegate*>(layer)));
  scene()->addChild(layer);
  EXPECT_TRUE(dispatcher->isRegistered(static_cast<engine::TargetedTouchDelegate*>(layer)));
  layer->release();
}

TEST_F(QXLayerTest, TheSelectionFrameFollowsChildrenAddedLater) {
  QXLayer* layer = QXLayer::create();
  layer->addChild2(childAt({0, 0}));
  layer->showSelectedFrame(true);
  layer->addChild2(childAt({80, 30}));  // the content now spans (0, 0)–(100, 40)
  std::vector<Vec2> corners;
  // The frame's corner nodes are the children that are not QX objects. They are expected in the
  // order top left, top right, bottom right, bottom left, at the edges of the content after the
  // second child has extended it to 80 + 20 = 100 by 30 + 10 = 40.
  for (engine::Node* child : layer->getChildren())
    if (!QXBase::convertToQXBase(child)) corners.push_back(child->getPosition());
  EXPECT_EQ(corners, (std::vector<Vec2>{{0, 40}, {100, 40}, {100, 0}, {0, 0}}));
}

// --- clipping, in pixels

class QXLayerClipTest : public QXLayerTest {
 protected:
  // A red square of 300 × 300 at (100, 100), in a layer clipped to (50, 50, 100, 100).
  QXLayer* clippedRed(bool inParentSpace) {
    QXLayer* layer = QXLayer::create();
    layer->setPosition({100, 100});
    layer->addChild(engine::LayerColor::create(qztest::kRed, 300, 300));
    layer->setClipArea({50, 50, 100, 100}, inParentSpace);
    scene()->addChild(layer);
    return layer;
  }
  // `red` is in world points, and `scale` is the number of image pixels per point. A failed ASSERT
  // in here leaves only this function, not the test that called it.
  void expectRedOnlyIn(const engine::Image* image, Rect red, float scale) {
    ASSERT_NE(image, nullptr);
    struct Probe {
      Vec2 at;
      bool inside;
    };
    // The probes stay two points inside and three outside the edges, so rounding at an edge cannot
    // decide the result. (350, 350) lies on the red square, which reaches from 100 to 400, so only
    // the clip can keep it clear.
    const Probe probes[] = {
        {{red.getMidX(), red.getMidY()}, true},
        {{red.getMinX() + 2, red.getMinY() + 2}, true},
        {{red.getMaxX() - 2, red.getMaxY() - 2}, true},
        {{red.getMinX() - 3, red.getMidY()}, false},
        {{red.getMaxX() + 3, red.getMidY()}, false},
        {{red.getMidX(), red.getMaxY() + 3}, false},
        {{350, 350}, false},
    };
    for (const Probe& p : probes) {
      SCOPED_TRACE(testing::Message() << "at " << p.at.x << "," << p.at.y);
      EXPECT_PIXEL_NEAR(qztest::pixelAt(image, static_cast<int>(p.at.x * scale), static_cast<int>(p.at.y * scale)),
                        p.inside ? qztest::kRed : qztest::kClear, 0);
    }
  }
};

TEST_F(QXLayerClipTest, TheLayerDrawsOnlyInsideItsClip) {
  struct Case {
    const char* name;
    bool inParentSpace;
    Rect clip, red;  // in world points
  };
  // In the layer's space the clip moves by the layer's position, 50 + 100 = 150. In the parent's
  // space it stays at 50 to 150, but the red starts at 100, which leaves a square of 50 to be
  // seen.
  const Case cases[] = {
      {"clip in the layer's space", false, {150, 150, 100, 100}, {150, 150, 100, 100}},
      {"clip in the parent's space", true, {50, 50, 100, 100}, {100, 100, 50, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    QXLayer* layer = clippedRed(c.inParentSpace);
    expectRedOnlyIn(drawFrame(), c.red, 1);
    // The reported rectangle is the clip itself and not the part of it that has content: in the
    // second case it is 100 × 100 although only 50 × 50 of it is red.
    EXPECT_EQ(layer->getClipRectInWorld(), c.clip);
  }
}

TEST_F(QXLayerClipTest, AClipCanBeTurnedOff) {
  QXLayer* layer = clippedRed(false);
  layer->setClipEnabled(false);
  EXPECT_FALSE(layer->isClipAreaEnabled());
  engine::Image* frame = drawFrame();
  ASSERT_NE(frame, nullptr);
  // The same point is expected to be clear while the clip is on, as expectRedOnlyIn shows.
  EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 350, 350), qztest::kRed, 0);
}

TEST_F(QXLayerClipTest, AScreenshotInDevicePixelsKeepsTheClipOnTheLayer) {
  setFrameSize(2048, 1536);  // two pixels per point
  clippedRed(false);
  ASSERT_NE(drawFrame(), nullptr);
  ASSERT_NE(QXUtils::captureScreen(scene(), true), nullptr);
  engine::Image* shot = QXUtils::getLastScreenShotImage();
  ASSERT_NE(shot, nullptr);
  ASSERT_EQ(shot->width(), 2048);
  // The clip is still given in points. At scale 2 its red has to fill pixels 300 to 500 on both
  // axes, so a clip applied without the scale would fail the probes.
  expectRedOnlyIn(shot, {150, 150, 100, 100}, 2);
  // The picture is held by QXUtils, so `shot` must not be used after this.
  QXUtils::releaseLastScreenShot();
}

}  // namespace
