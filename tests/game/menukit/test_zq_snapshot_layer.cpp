// ZQSnapshotLayer: the frame, photo, close and share buttons laid out for landscape and portrait
// windows, shrinking to fit, the flash before the controls appear, buttons hidden by the owner
// staying hidden, and which clicks close the layer.
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXSprite.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "tests/game/menukit/ZQTestSupport.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Allowed error in points: layout shares such as 77.5 % of 768 do not come out exact in floats.
constexpr float kTol = 0.01f;

Vec2 mid(Rect r) { return {r.getMidX(), r.getMidY()}; }

// Writes plain pictures whose sizes keep the expected numbers easy to work out, then builds layers
// from them. makeLayer gives a layer off the stage, for tests that change a button first;
// stageLayer also adds it to the scene.
class ZQSnapshotLayerTest : public zqtest::ZQTest {
 protected:
  void SetUp() override {
    ZQTest::SetUp();
    picture("snapshotBg.png", 512, 384);  // the window is twice its size
    picture("snapshotEffect.png", 32, 32);
    for (const char* name : {"close", "facebook", "email", "photos"}) {
      std::string base = std::string("button/snapshot/") + name;
      int width = std::string(name) == "close" ? 60 : 100;
      picture(base + ".png", width, 50, qztest::kBlue);
      // The ending matches the "_" and "selected" that makeLayer passes to addButton.
      picture(base + "_selected.png", width, 50, qztest::kRed);
    }
    // The first two have the proportions of the 4:3 and 3:4 windows and fit them. The next two are
    // four times as long one way as the other, so their frames outgrow the window.
    picture("photo.png", 1024, 768, qztest::kGreen);
    picture("portrait.png", 768, 1024, qztest::kGreen);
    picture("wide.png", 400, 100, qztest::kGreen);
    picture("tall.png", 100, 400, qztest::kGreen);
  }

  // A layer with the close button and the given share buttons, as the scenes build it.
  ZQSnapshotLayer* makeLayer(std::initializer_list<int> shareTags = {104, 102, 110}) {
    ZQSnapshotLayer* layer = ZQSnapshotLayer::create();
    layer->addButton("button/snapshot/close.png", kZQSnapshotCloseTag, 1, 0, 0, "_", "selected", -128);
    // The order of the tags becomes the order of getButtons, so with the default list index 1 is
    // the e-mail button, 102. The close button is not in that list.
    for (int tag : shareTags) {
      const char* file = tag == 104 ? "button/snapshot/facebook.png"
                         : tag == 102 ? "button/snapshot/email.png"
                                      : "button/snapshot/photos.png";
      layer->addButton(file, tag, 0.8f, 0, 0, "_", "selected", -128);
    }
    // One callback serves the share buttons and the close button, so owner.tags shows which were
    // clicked and in what order.
    layer->setOnButtonClick(&owner, &zqtest::Owner::onButton);
    return layer;
  }
  ZQSnapshotLayer* stageLayer(std::initializer_list<int> shareTags = {104, 102, 110}) {
    ZQSnapshotLayer* layer = makeLayer(shareTags);
    scene()->addChild(layer, 10000);
    return layer;
  }
  static engine::Texture2D* texture(const std::string& file) {
    return engine::TextureCache::instance().addImage(file);
  }
  // Where a child of the layer lies on screen.
  static Rect onScreen(engine::Node* node) {
    // boundingBox is already in the parent's space, so the parent's transform is the one to apply;
    // the node's own would count its position and scale twice.
    return node->getParent()->nodeToWorldTransform().applyToRect(node->boundingBox());
  }
  static bool controlsShown(ZQSnapshotLayer* layer) {
    // A false result says that at least one part is not ready, not that all of them are hidden.
    // Share buttons are checked for being enabled, not for being visible.
    bool shown = layer->getFrame()->isVisible() && layer->getPhoto()->isVisible() &&
                 layer->getCloseButton()->isVisible() && layer->isEnabled() && layer->getCloseButton()->isEnabled();
    for (const auto& button : layer->getButtons()) shown = shown && button->isEnabled();
    return shown;
  }
};

TEST_F(ZQSnapshotLayerTest, StartsHiddenDisabledAndScaledToTheFramePicture) {
  ZQSnapshotLayer* layer = stageLayer();
  EXPECT_FALSE(layer->isVisible());
  EXPECT_FALSE(layer->isEnabled());
  EXPECT_FLOAT_EQ(layer->getScaleToWidth(), 2);
  EXPECT_FLOAT_EQ(layer->getScaleToHeight(), 2);
  EXPECT_EQ(layer->touchPriority, -127);
  EXPECT_EQ(layer->getButtons().size(), 3u);
  for (const auto& button : layer->getButtons()) {
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->touchPriority, -128);
  }
  EXPECT_FALSE(layer->getCloseButton()->isEnabled());
}

TEST_F(ZQSnapshotLayerTest, WithoutAFramePictureThereIsNoLayer) {
  ASSERT_EQ(::remove((folder / "snapshotBg.png").c_str()), 0);
  EXPECT_EQ(ZQSnapshotLayer::create(), nullptr);
}

TEST_F(ZQSnapshotLayerTest, LandscapeLayout) {
  ZQSnapshotLayer* layer = stageLayer();
  layer->show(texture("photo.png"), false);
  // Frame: the visible height, and the photo's proportions less 20 points across.
  Rect frame = onScreen(layer->getFrame());
  EXPECT_NEAR(frame.size.height, 768, kTol);
  // 768 high at 1024:768 gives 1024 across, and 1024 − 20 = 1004.
  EXPECT_NEAR(frame.size.width, 1004, kTol);
  EXPECT_NEAR(frame.getMidX(), 512, kTol);
  EXPECT_NEAR(frame.getMidY(), 384, kTol);
  // Photo: 77.5 % of the visible height, its top 40 % of the spare height below the frame's top.
  Rect photo = onScreen(layer->getPhoto());
  // 0.775 × 768 = 595.2, and 595.2 × 4 / 3 = 793.6. The spare height is 172.8, so the top lies
  // 69.12 below 768, at 698.88, and the bottom at 103.68.
  EXPECT_NEAR(photo.size.height, 595.2f, kTol);
  EXPECT_NEAR(photo.size.width, 793.6f, kTol);
  EXPECT_NEAR(photo.getMidX(), 512, kTol);
  EXPECT_NEAR(photo.getMaxY(), 768 - (768 - 595.2f) * 0.4f, kTol);
  // Close button: centred 66 and 42 frame points in from the top right corner.
  QXSprite* close = layer->getCloseButton();
  EXPECT_EQ(close->getAnchorPoint(), (Vec2{0.5f, 0.5f}));
  // The frame picture is stretched differently each way, 1004 / 512 across and 2 up. The 66 points
  // therefore become about 129.4, counted from the frame's right edge at 512 + 502 = 1014.
  EXPECT_NEAR(close->getPositionX(), 1014 - 66 * (1004.0f / 512), kTol);
  EXPECT_NEAR(close->getPositionY(), 768 - 42 * 2, kTol);
  // Share buttons: half way between the photo's bottom and the frame's lower border (34 × 2).
  float rowY = photo.getMinY() - (photo.getMinY() - 68) * 0.5f;
  for (const auto& button : layer->getButtons()) EXPECT_NEAR(button->getPositionY(), rowY, kTol);
  EXPECT_FLOAT_EQ(layer->getScale(), 1);
}

TEST_F(ZQSnapshotLayerTest, AFrameShownAfterTheWindowChangedShapeFitsTheVisibleHeightOfThen) {
  // The layer has to exist before the window changes: a height kept from its creation would give a
  // frame 768 high here instead of 384.
  ZQSnapshotLayer* layer = stageLayer();
  setFrameSize(1024, 384);  // half the visible height of the 4:3 window it was made in
  layer->show(texture("photo.png"), false);
  Rect frame = onScreen(layer->getFrame());
  EXPECT_NEAR(frame.size.height, 384, kTol);
  EXPECT_NEAR(frame.size.width, 492, kTol);  // the photo's proportions less 20 points across
  EXPECT_FLOAT_EQ(layer->getScale(), 1);
}

TEST_F(ZQSnapshotLayerTest, PortraitLayout) {
  setFrameSize(768, 1024);
  // Both sizes are set before the layer is made, because its scale is read before the first show
  // and must already be 768 / 512 = 1.5.
  harness().director()->getView().setDesignResolution({768, 1024});
  ZQSnapshotLayer* layer = stageLayer();
  EXPECT_FLOAT_EQ(layer->getScaleToWidth(), 1.5f);
  layer->show(texture("portrait.png"), false);
  // Frame: the visible width, and the photo's proportions less 15 points down.
  Rect frame = onScreen(layer->getFrame());
  EXPECT_NEAR(frame.size.width, 768, kTol);
  EXPECT_NEAR(frame.size.height, 1024 - 15, kTol);
  EXPECT_NEAR(frame.getMidY(), 512, kTol);
  // Photo: 80 % of the visible width, its top half the spare width (less 16 frame points) down.
  Rect photo = onScreen(layer->getPhoto());
  EXPECT_NEAR(photo.size.width, 614.4f, kTol);
  EXPECT_NEAR(photo.size.height, 819.2f, kTol);
  // The frame's top is 512 + 504.5 = 1016.5. The spare width is 768 − 24 − 614.4 = 129.6, and half
  // of it, 64.8, puts the photo's top at 951.7.
  EXPECT_NEAR(photo.getMaxY(), frame.getMaxY() - (768 - 16 * 1.5f - 614.4f) * 0.5f, kTol);
  // Close button: its top right corner 5 points inside the frame's.
  Rect close = onScreen(layer->getCloseButton());
  EXPECT_NEAR(close.getMaxX(), frame.getMaxX() - 5, kTol);
  EXPECT_NEAR(close.getMaxY(), frame.getMaxY(), kTol);
  EXPECT_FLOAT_EQ(layer->getScale(), 1);
}

TEST_F(ZQSnapshotLayerTest, OneShareButtonSitsTwentyPointsInsideThePhotosRightEdge) {
  ZQSnapshotLayer* layer = stageLayer({110});
  layer->show(texture("photo.png"), false);
  Rect photo = onScreen(layer->getPhoto());
  Rect button = onScreen(layer->getButtons().front());
  // 100 points at the 0.8 given to addButton make 80. The photo ends at 512 + 396.8 = 908.8, so
  // the button reaches from 808.8 to 888.8.
  EXPECT_NEAR(button.size.width, 80, kTol);
  EXPECT_NEAR(button.getMaxX(), photo.getMaxX() - 20, kTol);
}

TEST_F(ZQSnapshotLayerTest, ThreeShareButtonsAreEvenlySpacedAcrossThePhoto) {
  ZQSnapshotLayer* layer = stageLayer();
  layer->show(texture("photo.png"), false);
  Rect photo = onScreen(layer->getPhoto());
  // Edges from left to right: the photo's left, both sides of each button, the photo's right. A
  // gap starts at each even index, so steps of two skip the buttons' own widths. Here a gap is
  // (793.6 − 3 × 80) / 4 = 138.4 points.
  std::vector<float> edges{photo.getMinX()};
  for (const auto& button : layer->getButtons()) {
    Rect r = onScreen(button);
    edges.push_back(r.getMinX());
    edges.push_back(r.getMaxX());
  }
  edges.push_back(photo.getMaxX());
  float gap = edges[1] - edges[0];
  // Overlapping buttons could have equal negative gaps and still pass the loop below.
  EXPECT_GT(gap, 0);
  for (size_t i = 0; i + 1 < edges.size(); i += 2) EXPECT_NEAR(edges[i + 1] - edges[i], gap, kTol) << i;
  EXPECT_NEAR(onScreen(layer->getButtons()[1]).getMidX(), 512, kTol);
}

TEST_F(ZQSnapshotLayerTest, AFrameLargerThanTheVisibleAreaShrinksTheLayerAboutTheMiddle) {
  struct Case {
    bool portrait;
    const char* photo;
  };
  // The landscape case must come first, as nothing turns the window back afterwards. At 768 high
  // the 4:1 photo asks for a frame 3072 − 20 = 3052 across, so the layer shrinks to about 1024 /
  // 3052 = 0.34. The tall photo asks for a height of 3072 − 15 = 3057.
  for (Case c : {Case{false, "wide.png"}, Case{true, "tall.png"}}) {
    if (c.portrait) {
      setFrameSize(768, 1024);
      harness().director()->getView().setDesignResolution({768, 1024});
    }
    engine::Size visible = harness().director()->getVisibleSize();
    ZQSnapshotLayer* layer = stageLayer();
    layer->show(texture(c.photo), false);
    Rect frame = onScreen(layer->getFrame());
    EXPECT_LT(layer->getScale(), 1) << c.photo;
    if (c.portrait) EXPECT_NEAR(frame.size.height, visible.height, 0.1f) << c.photo;
    else EXPECT_NEAR(frame.size.width, visible.width, 0.1f) << c.photo;
    EXPECT_NEAR(frame.getMidX(), visible.width / 2, 0.1f) << c.photo;
    EXPECT_NEAR(frame.getMidY(), visible.height / 2, 0.1f) << c.photo;

    // A picture that fits afterwards brings the layer back to full size.
    layer->show(texture(c.portrait ? "portrait.png" : "photo.png"), false);
    EXPECT_FLOAT_EQ(layer->getScale(), 1) << c.photo;
    layer->removeFromParent();
  }
}

TEST_F(ZQSnapshotLayerTest, TheFlashComesFirstAndTheControlsAppearAfterIt) {
  ZQSnapshotLayer* layer = stageLayer();
  layer->show(texture("photo.png"), true);
  engine::Sprite* flash = layer->getFlash();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->getZOrder(), 10010);
  EXPECT_FLOAT_EQ(flash->getScale(), 5);
  EXPECT_EQ(mid(onScreen(flash)), (Vec2{512, 384}));
  EXPECT_TRUE(flash->isVisible());
  EXPECT_EQ(flash->getOpacity(), 255);
  EXPECT_FALSE(layer->getFrame()->isVisible());
  EXPECT_FALSE(layer->getCloseButton()->isEnabled());

  // The clock from here: fading at 0.2 s, the flash gone at 0.3 s, the controls not all there at
  // 0.5 s but complete at 0.6 s.
  harness().advance(0.2f);
  EXPECT_LT(flash->getOpacity(), 255);
  harness().advance(0.1f);
  EXPECT_FALSE(flash->isVisible());
  harness().advance(0.2f);
  EXPECT_FALSE(controlsShown(layer));
  harness().advance(0.1f);
  EXPECT_TRUE(controlsShown(layer));

  // Shown again: the new picture, laid out again, and the flash replays.
  layer->show(texture("wide.png"), true);
  EXPECT_EQ(layer->getPhoto()->getTexture(), texture("wide.png"));
  // Read while the flash still covers the start, so the layout has to be done in show itself and
  // not after the flash.
  EXPECT_LT(layer->getScale(), 1);
  EXPECT_TRUE(flash->isVisible());
  EXPECT_EQ(flash->getOpacity(), 255);
  EXPECT_FALSE(controlsShown(layer));
}

TEST_F(ZQSnapshotLayerTest, WithoutFlashTheControlsAreThereAtOnce) {
  ZQSnapshotLayer* layer = stageLayer();
  layer->show(texture("photo.png"), false);
  EXPECT_TRUE(layer->isVisible());
  EXPECT_TRUE(controlsShown(layer));
  EXPECT_EQ(layer->getFlash(), nullptr);
}

TEST_F(ZQSnapshotLayerTest, AMissingPictureShowsNothing) {
  ZQSnapshotLayer* layer = stageLayer();
  layer->show(nullptr, true);
  layer->snapShow("missing.png", false);
  EXPECT_FALSE(layer->isVisible());
}

TEST_F(ZQSnapshotLayerTest, AButtonHiddenBeforeTheFirstShowNeverAppears) {
  ZQSnapshotLayer* layer = makeLayer();
  QXSprite* email = layer->getButtons()[1];
  // The layer shows and hides its buttons itself, so it has to remember this call by the owner and
  // leave the button out while its two neighbours come back.
  email->setVisible(false);
  scene()->addChild(layer);
  for (bool flash : {false, true}) {
    layer->show(texture("photo.png"), flash);
    harness().advance(0.6f);
    EXPECT_FALSE(email->isVisible()) << flash;
    EXPECT_TRUE(layer->getButtons()[0]->isVisible()) << flash;
    EXPECT_TRUE(layer->getButtons()[2]->isVisible()) << flash;
    layer->hide(false);
  }
  // Leaving and entering the stage again does not forget the wish.
  engine::RefPtr<ZQSnapshotLayer> keep(layer);
  layer->removeFromParent();
  scene()->addChild(layer);
  layer->show(texture("photo.png"), false);
  EXPECT_FALSE(email->isVisible());
}

TEST_F(ZQSnapshotLayerTest, ShareClicksKeepTheLayerAndTheCloseButtonHidesIt) {
  ZQSnapshotLayer* layer = stageLayer();
  layer->show(texture("photo.png"), false);
  harness().step();
  harness().tap(mid(onScreen(layer->getButtons()[0])));
  EXPECT_EQ(owner.tags, std::vector<int>{104});
  EXPECT_TRUE(layer->isVisible());

  harness().tap(mid(onScreen(layer->getCloseButton())));
  EXPECT_EQ(owner.tags, (std::vector<int>{104, kZQSnapshotCloseTag}));
  EXPECT_FALSE(layer->isVisible());
  EXPECT_FALSE(layer->getCloseButton()->isEnabled());
}

TEST_F(ZQSnapshotLayerTest, WhileShownNothingBehindTheLayerIsTouched) {
  QXSprite* behind = QXSprite::create();
  behind->setContentSize({1024, 768});
  behind->setPosition(512, 384);
  behind->setOnClick(&owner, &zqtest::Owner::onButton);
  behind->setTag(1);
  scene()->addChild(behind);
  ZQSnapshotLayer* layer = stageLayer();
  harness().step();
  harness().tap({5, 5});
  EXPECT_EQ(owner.tags, std::vector<int>{1});  // hidden: out of the way

  layer->show(texture("photo.png"), false);
  // The frame starts at x = 10, so this point lies beside it, yet the layer must still keep the
  // touch from the sprite behind. The next tap lands on the photo, and neither may count as a
  // button click.
  harness().tap({5, 5});
  harness().tap({512, 384});
  EXPECT_EQ(owner.tags, std::vector<int>{1});
}

TEST_F(ZQSnapshotLayerTest, HideTellsTheOwnerOnlyWhenAsked) {
  ZQSnapshotLayer* layer = stageLayer();
  layer->show(texture("photo.png"), true);
  layer->hide(false);
  EXPECT_TRUE(owner.tags.empty());
  // An undisturbed flash would have brought the controls by 0.6 s.
  harness().advance(0.6f);  // the cut-short flash does not bring the controls back
  EXPECT_FALSE(layer->getCloseButton()->isVisible());
  EXPECT_FALSE(layer->isVisible());

  layer->show(texture("photo.png"), false);
  // The owner gets the same tag as from a click on the close button.
  layer->hide(true);
  EXPECT_EQ(owner.tags, std::vector<int>{kZQSnapshotCloseTag});
}

TEST_F(ZQSnapshotLayerTest, SnapShowFramesACaptureOfTheScene) {
  engine::Sprite* backdrop = engine::Sprite::create("photo.png");
  backdrop->setPosition(512, 384);
  scene()->addChild(backdrop);
  ZQSnapshotLayer* layer = stageLayer();
  layer->snapShow(scene(), false, false);
  ASSERT_TRUE(layer->isVisible());
  engine::Texture2D* photo = layer->getPhoto()->getTexture();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->getPixelsWide(), 1024);
  EXPECT_EQ(photo->getPixelsHigh(), 768);
  QXUtils::releaseLastScreenShot();
}

}  // namespace
