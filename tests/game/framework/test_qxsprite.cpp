// QXSprite: lazy and asynchronous pictures, suffix swaps, stored looks, fades, clones and
// registration at enter, on headless GL.
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "game/framework/QXSprite.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Color3B;
using engine::Size;
using engine::Vec2;
using qxtest::Recorder;

namespace {

// Drives QXSprite through direct calls, simulated touches and clock steps, then reads back its
// file name, size, look and recorded clicks. SetUp writes pictures of different sizes, so the
// content size alone tells which one is showing; the btn names share a stem so that a suffix can
// lead from one to another. Most tests set a sprite up before adding it to the scene, because
// touch registration happens on entering. The harness then supplies touches and time, and the
// recorder inherited from the base fixture collects the clicks.
class QXSpriteTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    picture("a.png", 20, 10, qztest::kWhite);
    picture("btn.png", 20, 20, qztest::kWhite);
    picture("btn_selected.png", 30, 30, qztest::kWhite);
    picture("btn_disabled.png", 40, 40, qztest::kWhite);
    picture("other.png", 50, 50, qztest::kWhite);
  }
  // The capture lives only as long as this call, so an action that loads asynchronously has to
  // wait for the load itself, or a line logged later is missed.
  int logLinesOf(const std::function<void()>& action) {
    qztest::LogCapture log;
    action();
    return static_cast<int>(log.lines.size());
  }
};

TEST_F(QXSpriteTest, ALazySpriteLoadsWithTheAnchorColourAndOpacitySetBefore) {
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "asynchronous" : "synchronous");
    // Without this the sprite of the first pass would stay at the same spot, and two half-opaque
    // layers would add up to an alpha of about 192 instead of 128.
    scene()->removeAllChildren();
    QXSprite* sprite = QXSprite::spriteWithoutLoad("a.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getSpriteFileName(), "a.png");
    EXPECT_EQ(sprite->getContentSize(), Size(4, 4)) << "the placeholder";
    // With the anchor at the lower left corner, the 20 × 10 picture at (100, 100) covers x 100 to
    // 120 and y 100 to 110. The first pixel read below is therefore its centre, and the second
    // lies 5 to the right of its edge.
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition({100, 100});
    // These two setters store the look while the placeholder shows; the sprite's plain opacity
    // stays at 255 until the load applies the stored values.
    sprite->setOpacity2(128);
    sprite->setColor2({255, 0, 0});
    EXPECT_EQ(sprite->getOpacity(), 255) << "kept for the real picture";
    scene()->addChild(sprite);

    sprite->loadSpriteTexture(async);
    EXPECT_TRUE(sprite->isSpriteLoaded()) << "at once, also while the picture is on its way";
    // The loaded flag turns true on the request, so it cannot tell that the picture has arrived.
    // The size can be checked only after this wait.
    if (async) waitForAsyncLoads();
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getColor(), Color3B(255, 0, 0));
    engine::Image* frame = drawFrame();
    ASSERT_NE(frame, nullptr);
    // Colours are premultiplied: red 255 at opacity 128 over a clear background gives 255 × 128 /
    // 255 = 128 in both red and alpha, with 1 allowed for rounding.
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 110, 105), engine::Color4B(128, 0, 0, 128), 1);
    EXPECT_PIXEL_NEAR(qztest::pixelAt(frame, 125, 105), qztest::kClear, 0);
  }
}

TEST_F(QXSpriteTest, UnloadingShowsThePlaceholderAndKeepsTheAnchor) {
  QXSprite* sprite = QXSprite::create("a.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setAnchorPoint({1, 1});
  sprite->unloadSpriteTexture();
  EXPECT_FALSE(sprite->isSpriteLoaded());
  EXPECT_EQ(sprite->getContentSize(), Size(4, 4));
  EXPECT_EQ(sprite->getAnchorPoint(), Vec2(1, 1));
  // Unloading keeps the file name, so the same sprite can load again without being told what to
  // show.
  sprite->loadSpriteTexture(false);
  EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
}

TEST_F(QXSpriteTest, SuffixSwapsFollowTheFileName) {
  QXSprite* sprite = QXSprite::create("btn.png");
  ASSERT_NE(sprite, nullptr);
  struct Step {
    const char* what;
    std::function<void()> action;
    const char* file;
    Size size;
  };
  // The steps run in order on one sprite, and each starts from the file the step before left, so
  // they cannot be reordered. With "_" the word is put between stem and extension, as btn +
  // _selected + .png; with "|" the second argument is a whole file name. Adding a suffix already
  // there or removing one that is absent changes nothing.
  const Step steps[] = {
      {"add _selected",
       [&] { sprite->loadSpriteTextureAddSuffix("_", "selected", false); },
       "btn_selected.png",
       {30, 30}},
      {"add it again",
       [&] { sprite->loadSpriteTextureAddSuffix("_", "selected", false); },
       "btn_selected.png",
       {30, 30}},
      {"remove _", [&] { sprite->loadSpriteTextureRemoveSuffix("_", false); }, "btn.png", {20, 20}},
      {"remove it again", [&] { sprite->loadSpriteTextureRemoveSuffix("_", false); }, "btn.png", {20, 20}},
      {"whole file", [&] { sprite->loadSpriteTextureAddSuffix("|", "other.png", false); }, "other.png", {50, 50}},
      {"back without a normal file", [&] { sprite->loadSpriteTextureRemoveSuffix("|", false); }, "btn.png", {20, 20}},
      {"back to the normal file",
       [&] {
         // Set only in this last step, because the step before checks the way back to btn.png with
         // no normal file named.
         sprite->setNormalFileName("a.png");
         sprite->loadSpriteTextureRemoveSuffix("|", false);
       },
       "a.png",
       {20, 10}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    engine::Texture2D* before = sprite->getTexture();
    std::string fileBefore = sprite->getSpriteFileName();
    step.action();
    EXPECT_EQ(sprite->getSpriteFileName(), step.file);
    EXPECT_EQ(sprite->getContentSize(), step.size);
    // True for the two repeated steps. Equal names and sizes would not reveal a needless reload,
    // so the texture pointer is compared as well.
    if (fileBefore == step.file) {
      EXPECT_EQ(sprite->getTexture(), before) << "nothing reloaded";
    }
  }
}

TEST_F(QXSpriteTest, PressedAndDisabledLooksSwapThePicture) {
  QXSprite* sprite = QXSprite::create("btn.png");
  ASSERT_NE(sprite, nullptr);
  sprite->setPosition({200, 200});
  // The callback is set before the sprite enters the scene, since touch registration is decided at
  // that moment and a later change would not count.
  sprite->setOnClick(&recorder, &Recorder::onClick);
  sprite->setSelectedSpriteSuffix("_", "selected", false);
  sprite->setDisabledSpriteSuffix("_", "disabled");
  scene()->addChild(sprite);

  harness_->touchDown(0, {200, 200});
  EXPECT_EQ(sprite->getSpriteFileName(), "btn_selected.png");
  harness_->touchUp(0, {200, 200});
  EXPECT_EQ(sprite->getSpriteFileName(), "btn.png");
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});

  sprite->setEnabled(false);
  EXPECT_EQ(sprite->getSpriteFileName(), "btn_disabled.png");
  harness_->tap({200, 200});
  // The one event is the click from the press above; the tap on the disabled sprite must not add a
  // second.
  EXPECT_EQ(recorder.events.size(), 1u) << "a disabled sprite takes no touches";
  sprite->setEnabled(true);
  EXPECT_EQ(sprite->getSpriteFileName(), "btn.png");
}

TEST_F(QXSpriteTest, EnablingReachesQXChildrenOnlyWhenRecursive) {
  QXSprite* parent = QXSprite::create("btn.png");
  QXSprite* child = QXSprite::create("a.png");
  parent->addChild(child);
  parent->setEnabled(false);
  EXPECT_TRUE(child->isEnabled());
  parent->setEnabled(false, true);
  EXPECT_FALSE(child->isEnabled());
  // The save records false for both sprites, and the next line turns both on. The restore
  // therefore has to bring back two real changes, which a restore that did nothing or skipped the
  // child would fail.
  parent->saveCurrentEnabled(true);
  parent->setEnabled(true, true);
  parent->restoreSavedEnabled(true);
  EXPECT_FALSE(parent->isEnabled());
  EXPECT_FALSE(child->isEnabled());
}

TEST_F(QXSpriteTest, MissingPicturesGiveNullOrNothingAndOneLogLine) {
  EXPECT_EQ(logLinesOf([] { EXPECT_EQ(QXSprite::create("missing.png"), nullptr); }), 1);
  EXPECT_EQ(logLinesOf([] { EXPECT_EQ(QXSprite::createWithSpriteFrameName("missing"), nullptr); }), 1);

  // A lazy sprite does not look for its picture when created, so a missing file still gives a
  // sprite and shows up only at the load.
  QXSprite* lazy = QXSprite::spriteWithoutLoad("missing.png");
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(logLinesOf([&] { lazy->loadSpriteTexture(false); }), 1);
  EXPECT_EQ(lazy->getContentSize(), Size(4, 4)) << "still the placeholder";

  QXSprite* async = QXSprite::spriteWithoutLoad("missing.png");
  // The wait belongs inside the counted action, because an asynchronous load may fail only while
  // it is being waited for.
  EXPECT_EQ(logLinesOf([&] {
              async->loadSpriteTexture(true);
              waitForAsyncLoads();
            }),
            1);

  QXSprite* button = QXSprite::create("btn.png");
  // The pressed look resolves to btn_gone.png, which does not exist. The failure comes when
  // setEffect asks for it, not when the suffix is set.
  button->setSelectedSpriteSuffix("_", "gone", false);
  EXPECT_EQ(logLinesOf([&] { button->setEffect(true); }), 1);
  EXPECT_EQ(button->getContentSize(), Size(20, 20)) << "keeps what it showed";

  ::remove((folder / "base/none.png").c_str());
  // Deleting the placeholder's file is not enough: a texture loaded earlier in this test could
  // still be served from the cache.
  engine::TextureCache::instance().removeAllTextures();
  QXSprite* noPlaceholder = QXSprite::spriteWithoutLoad("a.png");
  ASSERT_NE(noPlaceholder, nullptr);
  noPlaceholder->loadSpriteTexture(false);
  EXPECT_EQ(noPlaceholder->getContentSize(), Size(20, 10));
}

TEST_F(QXSpriteTest, AMissingFrameCornerPictureLeavesTheFrameOut) {
  ::remove((folder / "base/frameleft.png").c_str());
  QXSprite* sprite = QXSprite::create("btn.png");
  sprite->selectedFrame = true;
  sprite->setEffect(true);
  // One missing corner picture leaves out all four corners, so no partial frame appears.
  EXPECT_EQ(sprite->getChildrenCount(), 0u);
}

TEST_F(QXSpriteTest, TheSelectionFrameSitsOnTheCornersWhilePressed) {
  QXSprite* sprite = QXSprite::create("btn.png");  // 20 × 20
  sprite->setPosition({200, 200});
  sprite->selectedFrame = true;
  // Setting the flag alone makes the sprite take touches; the frame needs no click callback.
  sprite->clickAble = true;
  scene()->addChild(sprite);
  harness_->touchDown(0, {200, 200});
  ASSERT_EQ(sprite->getChildrenCount(), 4u);
  // Clockwise from the top left, in the sprite's own coordinates with the origin at the lower
  // left. Index i here must match the order of the children.
  const Vec2 corners[4] = {{0, 20}, {20, 20}, {20, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    engine::Node* corner = sprite->getChildren()[i];
    EXPECT_TRUE(corner->isVisible());
    EXPECT_EQ(corner->getPosition(), corners[i]);
  }
  auto* topRight = static_cast<engine::Sprite*>(sprite->getChildren()[1]);
  // The top right corner is mirrored across but not upside down, which is what tells it from the
  // other corners.
  EXPECT_TRUE(topRight->isFlipX());
  EXPECT_FALSE(topRight->isFlipY());
  harness_->touchUp(0, {200, 200});
  // Any corner still attached after the release must be hidden.
  for (engine::Node* corner : sprite->getChildren()) EXPECT_FALSE(corner->isVisible());
}

TEST_F(QXSpriteTest, AClonesKeepsItsKindLookAndWithCallbacksItsClicks) {
  engine::RefPtr<QXSprite> original = QXSprite::create("btn.png");  // outlives the frames below
  original->setPosition({300, 300});
  original->setScale(1.5f);
  original->setOnClick(&recorder, &Recorder::onClick);
  original->setColor2({10, 20, 30});
  original->setOpacity2(90);
  // An unusual blend function, so that a copy left with its default would not pass the comparison
  // below.
  original->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
  original->setUserTag(7);

  auto* copy = static_cast<QXSprite*>(original->clone(true, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getSpriteFileName(), "btn.png");
  EXPECT_TRUE(copy->isSpriteLoaded());
  EXPECT_EQ(copy->getPosition(), Vec2(300, 300));
  EXPECT_EQ(copy->getScaleX(), 1.5f);
  EXPECT_EQ(copy->getColor2(), Color3B(10, 20, 30));
  EXPECT_EQ(copy->getOpacity(), 90);
  EXPECT_EQ(copy->getBlendFunc(), original->getBlendFunc());
  EXPECT_EQ(copy->getUserTag(), 7);
  // Only the copy is added to the scene, so the click recorded next can come from nothing but its
  // cloned callback.
  scene()->addChild(copy);
  harness_->tap({300, 300});
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});

  // With the first argument false the copy loses both the callback target and its readiness to
  // take touches.
  auto* quiet = static_cast<QXSprite*>(original->clone(false, false));
  EXPECT_FALSE(quiet->clickAble);
  EXPECT_EQ(quiet->getCallbackTarget(), nullptr);

  QXSprite* lazy = QXSprite::spriteWithoutLoad("a.png");
  auto* lazyCopy = static_cast<QXSprite*>(lazy->clone(false, false));
  // Cloning must not trigger the load: the copy stays lazy and carries just the file name.
  EXPECT_FALSE(lazyCopy->isSpriteLoaded());
  EXPECT_EQ(lazyCopy->getSpriteFileName(), "a.png");

  EXPECT_EQ(static_cast<QXSprite*>(QXSprite::create()->clone(false, false))->getSpriteFileName(), "");
}

TEST_F(QXSpriteTest, FadesRespectVisibilityAndTheLoadedState) {
  struct Case {
    const char* name;
    bool visible, loaded, fadeIn, flag;  // flag: force for a fade in, hide for a fade out
    bool visibleAfter;
    uint8_t opacityAfter;
  };
  // A fade in leaves a hidden sprite alone unless forced, and an unloaded one at full opacity. A
  // fade out on a sprite already hidden does nothing, so its opacity remains 255; otherwise it
  // ends at 0, and the flag decides whether the sprite is hidden too.
  const Case cases[] = {
      {"fade in, hidden, not forced", false, true, true, false, false, 255},
      {"fade in, hidden, forced", false, true, true, true, true, 255},
      {"fade in, not loaded", true, false, true, true, true, 255},
      {"fade out with hide", true, true, false, true, false, 0},
      {"fade out, kept shown", true, true, false, false, true, 0},
      {"fade out, hidden already", false, true, false, true, false, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    QXSprite* sprite = c.loaded ? QXSprite::create("a.png") : QXSprite::spriteWithoutLoad("a.png");
    sprite->setVisible(c.visible);
    scene()->addChild(sprite);
    if (c.fadeIn)
      sprite->runActionFadeIn(0.5f, 0, c.flag);
    else
      sprite->runActionFadeOut(0.5f, 0, c.flag);
    harness_->advance(0.25f);
    // Only the forced fade in of the hidden sprite gets here. Halfway through its 0.5 s the
    // opacity is about 255 × 0.25 / 0.5 = 128, and the margin of 20 absorbs the frame steps.
    if (c.fadeIn && c.flag && c.loaded) {
      EXPECT_NEAR(sprite->getOpacity(), 128, 20) << "on its way up from clear";
    }
    // Brings the total to 0.55 s, just past the end of the 0.5 s fade.
    harness_->advance(0.3f);
    EXPECT_EQ(sprite->isVisible(), c.visibleAfter);
    EXPECT_EQ(sprite->getOpacity(), c.opacityAfter);
  }
}

TEST_F(QXSpriteTest, AFadeInWithADelayWaitsClear) {
  QXSprite* sprite = QXSprite::create("a.png");
  sprite->setVisible(false);
  scene()->addChild(sprite);
  sprite->runActionFadeIn(0.2f, 0.3f, true);
  // The sprite is made clear by the call itself, before the delay begins to run, so it cannot
  // flash up at full opacity.
  EXPECT_EQ(sprite->getOpacity(), 0);
  harness_->advance(0.2f);
  EXPECT_FALSE(sprite->isVisible());
  // The total is now 0.55 s, past the 0.3 s delay and the 0.2 s fade; at 0.2 s the delay was still
  // running.
  harness_->advance(0.35f);
  EXPECT_TRUE(sprite->isVisible());
  EXPECT_EQ(sprite->getOpacity(), 255);
  // The stored opacity must be full as well, not left at the clear value the fade started from.
  EXPECT_EQ(sprite->getOpacity2(), 255);
}

TEST_F(QXSpriteTest, RegistrationIsDecidedWhenTheSpriteEnters) {
  struct Case {
    const char* name;
    bool click, pinch;
    bool targeted, standard;
  };
  // The two flags work independently: clicks use the targeted list, pinching the standard one, and
  // a sprite with both is in both.
  const Case cases[] = {
      {"nothing", false, false, false, false},
      {"clickable", true, false, true, false},
      {"pinch only", false, true, false, true},
      {"both", true, true, true, true},
  };
  engine::TouchDispatcher* dispatcher = harness_->director()->getTouchDispatcher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QXSprite* sprite = QXSprite::create("btn.png");
    sprite->clickAble = c.click;
    sprite->pinchScale = c.pinch;
    scene()->addChild(sprite);
    // The sprite implements both delegate interfaces, so the cast chooses which registration is
    // asked about.
    EXPECT_EQ(dispatcher->isRegistered(static_cast<engine::TargetedTouchDelegate*>(sprite)), c.targeted);
    EXPECT_EQ(dispatcher->isRegistered(static_cast<engine::StandardTouchDelegate*>(sprite)), c.standard);
    EXPECT_EQ(sprite->isTouchRegistered(), c.targeted || c.standard);
    sprite->removeFromParent();
    EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::TargetedTouchDelegate*>(sprite)));
    EXPECT_FALSE(dispatcher->isRegistered(static_cast<engine::StandardTouchDelegate*>(sprite)));
  }
}

TEST_F(QXSpriteTest, ASpriteMadeClickableOnStageWaitsForItsNextEntrance) {
  QXSprite* sprite = QXSprite::create("btn.png");
  // Holds the sprite while it is out of the scene; the parent's reference goes with
  // removeFromParent, and the next addChild needs a live object.
  sprite->retain();
  sprite->setPosition({200, 200});
  scene()->addChild(sprite);
  sprite->setOnClick(&recorder, &Recorder::onClick);
  harness_->tap({200, 200});
  EXPECT_TRUE(recorder.events.empty());
  // Leaving and entering again is what makes the sprite register with the callback set meanwhile.
  sprite->removeFromParent();
  scene()->addChild(sprite);
  harness_->tap({200, 200});
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});
  sprite->release();
}

TEST_F(QXSpriteTest, WithoutAutoRegisterTheSceneRegistersItself) {
  QXSprite* sprite = QXSprite::create("btn.png");
  sprite->setPosition({200, 200});
  sprite->setOnClick(&recorder, &Recorder::onClick);
  // Must come before addChild, as entering the scene is when the sprite would register itself.
  // From here on, adding and removing the delegate is up to the caller.
  sprite->setAutoRegisterTouchDelegate(false, false);
  scene()->addChild(sprite);
  harness_->tap({200, 200});
  EXPECT_TRUE(recorder.events.empty());
  sprite->addTouchDelegate();
  harness_->tap({200, 200});
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});
  sprite->removeTouchDelegate();
  harness_->tap({200, 200});
  EXPECT_EQ(recorder.events.size(), 1u);
}

}  // namespace
