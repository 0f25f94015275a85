// refitScene: a running scene laid out again for a window that changed shape. Each node follows
// by its hold: with the layout about the screen's middle, keeping to its nearer side, or through a
// screen-sized holder; what waits beyond a side stays beyond it, and the layer hears it after.
#include <gtest/gtest.h>

#include "engine/core/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "game/framework/QXLayer.h"
#include "game/framework/QXSprite.h"
#include "game/framework/ScreenRefit.h"
#include "tests/engine/render/GLTestContext.h"

using engine::Vec2;

namespace {

// Counts the notices, so a test can tell that a refit informs the layer exactly once.
struct ListeningLayer : QXLayer {
  int refits = 0;
  void didRefitToScreen() override { ++refits; }
};

class ScreenRefitTest : public qztest::GLTest {
 protected:
  QXSprite* place(engine::Node* parent, Vec2 at, ScreenHold hold) {
    QXSprite* sprite = QXSprite::create();
    sprite->setPosition(at);
    sprite->setScale(0.8f);
    sprite->screenHold = hold;
    // Position and scale are saved after they are set, so the saved pair starts equal to the
    // current one and a test can see whether the refit moves both.
    sprite->saveCurrentPosition();
    sprite->saveCurrentScale();
    parent->addChild(sprite);
    return sprite;
  }
};

TEST_F(ScreenRefitTest, EachNodeFollowsTheNewShapeByItsHold) {
  struct Case {
    const char* what;
    Vec2 at;
    ScreenHold hold;
    bool inHolder;
    Vec2 after;  // at half the layout scale
  };
  // The screen is 1024 by 768 with its middle at (512, 384). A layout node halves its distance
  // from there: 712 is 200 to the right and lands at 612. A tool 100 beyond the right side ends 50
  // beyond it, at 1074, not inside at 818. With NearestSide only x keeps to the side, 20 becoming
  // 10, while y still follows the middle: 748 gives 384 + 182 = 566.
  const Case cases[] = {
      {"layout node right of the middle", {712, 584}, ScreenHold::Layout, false, {612, 484}},
      {"layout node left of the middle", {112, 184}, ScreenHold::Layout, false, {312, 284}},
      {"tool waiting beyond the right side", {1124, 384}, ScreenHold::Layout, false, {1074, 384}},
      {"tool waiting beyond the left side", {-100, 484}, ScreenHold::Layout, false, {-50, 434}},
      {"corner button on the left", {20, 748}, ScreenHold::NearestSide, false, {10, 566}},
      {"arrow on the right", {1024, 300}, ScreenHold::NearestSide, false, {1024, 342}},
      {"menu item in a holder", {1004, 748}, ScreenHold::NearestSide, true, {1014, 566}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the previous case's layer, so the refit meets only the nodes of this one.
    scene()->removeAllChildren();
    auto layer = engine::createAutoreleased<ListeningLayer>();
    ASSERT_TRUE(layer->init());
    scene()->addChild(layer);
    engine::Node* parent = layer;
    // The holder itself must not move or scale, only its children. The item inside then lands
    // where it would directly on the layer.
    if (c.inHolder) {
      QXLayer* holder = QXLayer::create();
      holder->screenHold = ScreenHold::Children;
      layer->addChild(holder);
      parent = holder;
    }
    QXSprite* node = place(parent, c.at, c.hold);

    // The factor is relative to the current layout, not to the original one, which is why a later
    // factor of 2 undoes it.
    refitScene(scene(), 0.5f);
    EXPECT_NEAR(node->getPositionX(), c.after.x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), c.after.y, 0.01f);
    EXPECT_FLOAT_EQ(node->getScale(), 0.4f);
    EXPECT_NEAR(node->getSavedPosition().x, c.after.x, 0.01f);  // a restore lands in the new layout
    EXPECT_FLOAT_EQ(node->getSavedScale(), 0.4f);
    EXPECT_EQ(layer->refits, 1);
    if (c.inHolder) {
      EXPECT_EQ(parent->getPosition(), Vec2{});  // the holder stays the screen's size
      EXPECT_FLOAT_EQ(parent->getScale(), 1.0f);
    }

    refitScene(scene(), 2.0f);  // and back: the shape it was built for
    EXPECT_NEAR(node->getPositionX(), c.at.x, 0.01f);
    EXPECT_NEAR(node->getPositionY(), c.at.y, 0.01f);
    EXPECT_FLOAT_EQ(node->getScale(), 0.8f);
  }
}

TEST_F(ScreenRefitTest, ANodeDockedAtASideInsideALayoutStaysDockedAndTakesTheLayoutsScale) {
  auto layer = engine::createAutoreleased<ListeningLayer>();
  ASSERT_TRUE(layer->init());
  scene()->addChild(layer);
  engine::Node* layout = engine::Node::create();
  layout->setPosition({512, 384});
  layout->setScale(0.8f);
  layer->addChild(layout);
  // The position is in the layout's own units: 512 + 600 * 0.8 = 992 and 384 + 100 * 0.8 = 464.
  QXSprite* tray = place(layout, {600, 100}, ScreenHold::NearestSide);  // on screen at (992, 464)

  refitScene(scene(), 0.5f);
  EXPECT_FLOAT_EQ(layout->getScale(), 0.4f);
  // The tray keeps its own scale because it already shrinks with its parent; halving it too would
  // make it a quarter of its size on screen.
  EXPECT_FLOAT_EQ(tray->getScale(), 0.8f);
  Vec2 onScreen = layout->convertToWorldSpace(tray->getPosition());
  // The tray was 32 from the right side and is now 16 from it. With the layout at 0.4 its local x
  // has to grow from 600 to 1240 for that.
  EXPECT_NEAR(onScreen.x, 1008, 0.01f);  // half as far from the right side
  EXPECT_NEAR(onScreen.y, 424, 0.01f);
  // The saved position is in the layout's units as well, so it is converted the same way before it
  // is compared.
  Vec2 saved = layout->convertToWorldSpace(tray->getSavedPosition());
  EXPECT_NEAR(saved.x, 1008, 0.01f);
}

TEST_F(ScreenRefitTest, AColourFillKeepsCoveringTheScreen) {
  auto layer = engine::createAutoreleased<ListeningLayer>();
  ASSERT_TRUE(layer->init());
  scene()->addChild(layer);
  engine::LayerColor* mask = engine::LayerColor::create({0, 0, 0, 128});
  layer->addChild(mask);
  // Treated like a layout node, the fill would shrink about the middle, with its corner at (256,
  // 192), and leave the edges bare.
  refitScene(scene(), 0.5f);
  EXPECT_EQ(mask->getPosition(), Vec2{});
  EXPECT_FLOAT_EQ(mask->getScale(), 1.0f);
}

TEST_F(ScreenRefitTest, ADraggedNodesBoundsFollowItsLayout) {
  auto layer = engine::createAutoreleased<ListeningLayer>();
  ASSERT_TRUE(layer->init());
  scene()->addChild(layer);
  QXSprite* tool = place(layer, {512, 384}, ScreenHold::Layout);
  tool->setCustomizeMoveAbleRect({312, 184, 400, 400});
  refitScene(scene(), 0.5f);
  engine::Rect bounds = tool->getCustomizeMoveAbleRect();
  // The bounds shrink about the screen's middle like the node: the left edge, 200 from 512, moves
  // to 412, the bottom edge from 184 to 284, and the sides halve. Left as they were, they would
  // let the tool be dragged outside its smaller layout.
  EXPECT_NEAR(bounds.origin.x, 412, 0.01f);
  EXPECT_NEAR(bounds.origin.y, 284, 0.01f);
  EXPECT_NEAR(bounds.size.width, 200, 0.01f);
  EXPECT_NEAR(bounds.size.height, 200, 0.01f);
}

}  // namespace
