// ZQModalDialog: the mask fades by elapsed time within 0..150 at any frame rate, the content
// pops or zooms in and out, touches outside the content are taken (and reported) while those on
// it reach the content, and closing hides (and optionally removes) the dialog on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Clock.h"
#include "engine/nodes/LayerColor.h"
#include "game/framework/QXLayer.h"
#include "game/framework/QXSprite.h"
#include "game/menukit/ZQModalDialog.h"
#include "tests/game/framework/QXTestSupport.h"
#include "tests/testkit/Harness.h"

using engine::Vec2;

namespace {

// The dialog is run frame by frame, with its scale, mask opacity, visibility and parent read
// between steps. A test builds content, stages it with stageDialog, then calls show and close and
// lets time pass; Taps counts which listener a tap reached. Lower touch priorities are asked
// first, and the tests place nodes before, at and after the content's own priority to show that
// the dialog still decides who gets a tap. All positions assume a window of 1024 by 768.
struct Taps : engine::Ref {
  int outside = 0, button = 0, behind = 0, content = 0;
  void onOutside(engine::Node*, engine::Touch*) { ++outside; }
  void onButton(engine::Node*, engine::Touch*) { ++button; }
  void onBehind(engine::Node*, engine::Touch*) { ++behind; }
  void onContent(engine::Node*, engine::Touch*) { ++content; }
};

class ZQModalDialogTest : public testing::Test {
 protected:
  static constexpr Vec2 kCentre{512, 384};

  void SetUp() override {
    // This id is static and so shared between tests; clearing it keeps a finger from an earlier
    // test out of this one.
    QXBase::globalMovingTouchId = -1;
    engine::Clock::setOverride(1'000'000);
  }
  void TearDown() override {
    // Ends the scene while taps, the target of the nodes' clicks, is still alive. Left to the
    // destructor, taps would go first, because it is declared after the harness.
    harness.reset();
    engine::Clock::setOverride(std::nullopt);
  }
  // Sets the frame length for what follows. Nodes staged earlier go with the old scene, so call it
  // before stageDialog.
  void runAt(float framesPerSecond) {
    harness.reset();  // the old one ends its scene: let it go before the new one starts
    harness = std::make_unique<qztest::Harness>(1 / framesPerSecond);
  }
  engine::Scene* scene() const { return harness->scene(); }

  // A 300 × 200 panel centred on the window, placed by its centre so that it scales about it.
  QXLayer* makePanel() {
    QXLayer* panel = QXLayer::create();
    panel->ignoreAnchorPointForPosition(false);
    panel->setContentSize({300, 200});
    panel->setPosition(kCentre);
    QXSprite* back = QXSprite::create();
    back->setContentSize({300, 200});
    // Half the panel's size, since a sprite is placed by its centre; the picture then fills the
    // panel exactly.
    back->setPosition(150, 100);
    panel->addChild2(back);
    return panel;
  }
  // The scene owns the dialog once it is added, so the returned pointer holds only until the
  // dialog is removed.
  ZQModalDialog* stageDialog(QXBase* content) {
    ZQModalDialog* dialog = ZQModalDialog::create(content);
    scene()->addChild(dialog);
    harness->step();
    return dialog;
  }
  // A node of the size, centred at the position, that swallows at the priority and counts clicks.
  QXSprite* clickable(engine::Size size, Vec2 centre, int priority, void (Taps::*onClick)(engine::Node*, engine::Touch*)) {
    QXSprite* node = QXSprite::create();
    node->setContentSize(size);
    node->setPosition(centre);
    node->touchPriority = priority;
    node->swallowsTouches = true;
    node->setOnClick(&taps, onClick);
    return node;
  }
  static float scaleOf(ZQModalDialog* dialog) { return dialog->getContent()->nodeInstance()->getScale(); }
  static int maskOf(ZQModalDialog* dialog) { return dialog->getMaskLayer()->getOpacity(); }

  // The content's largest scale over the next frames, and the smallest that followed it, with
  // the seconds at which they came.
  struct Extremes {
    float largest = 0, largestAt = 0;
    float smallestAfterLargest = 1e9f, smallestAfterLargestAt = 0;
  };
  // Steps the harness itself, so the time measured here is also time spent. The small margin on
  // the limit keeps rounding in the summed frame times from losing the last frame.
  Extremes extremesOver(ZQModalDialog* dialog, float seconds) {
    Extremes e;
    for (float t = harness->frameSeconds(); t < seconds + 1e-4f; t += harness->frameSeconds()) {
      harness->step();
      float scale = scaleOf(dialog);
      // A new peak resets the low point, so a dip before the peak is forgotten: scales of 1, 2.4,
      // 1.6 and 2 give a largest of 2.4 and a smallest of 1.6, not 1.
      if (scale > e.largest) e = {scale, t, 1e9f, 0};
      else if (scale < e.smallestAfterLargest) e.smallestAfterLargest = scale, e.smallestAfterLargestAt = t;
    }
    return e;
  }

  std::unique_ptr<qztest::Harness> harness = std::make_unique<qztest::Harness>();
  Taps taps;
};

TEST_F(ZQModalDialogTest, StartsHiddenWithItsContentDisabled) {
  QXLayer* panel = makePanel();
  ZQModalDialog* dialog = stageDialog(panel);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_FALSE(dialog->isShowing());
  EXPECT_FALSE(panel->isEnabled());
  // The dialog stands far ahead of its content in the touch order, which lets it judge a tap
  // before the content or the scene is asked.
  EXPECT_EQ(dialog->touchPriority, -99999);
  EXPECT_EQ(panel->touchPriority, -127);
  // makePanel sets neither flag; wrapping the panel in a dialog turns them on.
  EXPECT_TRUE(panel->clickAble && panel->swallowsTouches);
  EXPECT_EQ(maskOf(dialog), 0);
  EXPECT_EQ(ZQModalDialog::create(nullptr), nullptr);
}

TEST_F(ZQModalDialogTest, MaskFadesWithinItsBoundsWhateverTheFrameRate) {
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    runAt(fps);
    ZQModalDialog* dialog = stageDialog(makePanel());
    dialog->show(ZQModalDialogAnimationPop);
    int highest = 0;
    // The loop takes 14 frames at 30 fps, 27 at 60 and 64 at 144, which is 0.467, 0.45 and 0.444
    // seconds. An even half-second fade to 150 would then stand at about 140, 135 and 133, inside
    // the two bounds below.
    for (float t = 0; t < 0.44f; t += 1 / fps) {
      harness->step();
      highest = std::max(highest, maskOf(dialog));
    }
    EXPECT_LT(highest, 150) << fps << " fps: about half a second to darken";
    EXPECT_GT(highest, 110) << fps << " fps";
    harness->advance(0.1f);
    EXPECT_EQ(maskOf(dialog), 150) << fps << " fps";
    // Half a second more must change nothing: the opacity stops at its limit instead of running
    // on.
    harness->advance(0.5f);
    EXPECT_EQ(maskOf(dialog), 150) << fps << " fps";

    dialog->close(false);
    int lowest = 255;
    for (float t = 0; t < 0.44f; t += 1 / fps) {
      harness->step();
      lowest = std::min(lowest, maskOf(dialog));
    }
    EXPECT_GT(lowest, 0) << fps << " fps";
    harness->advance(0.1f);
    EXPECT_EQ(maskOf(dialog), 0) << fps << " fps";
  }
}

TEST_F(ZQModalDialogTest, MaskCoversTheWholeWindow) {
  ZQModalDialog* dialog = stageDialog(makePanel());
  dialog->setPosition(100, -50);  // wherever the dialog sits, the mask fills the window
  dialog->show(ZQModalDialogAnimationZoom);
  engine::Rect mask = dialog->getMaskLayer()->boundingBox();
  // The mask's box is in the dialog's coordinates, so it is converted to show that the shift above
  // has been cancelled out.
  EXPECT_EQ(dialog->convertToWorldSpace(mask.origin), (Vec2{0, 0}));
  EXPECT_EQ(mask.size, (engine::Size{1024, 768}));
}

TEST_F(ZQModalDialogTest, ATapOnTheContentReachesItAndATapOnTheMaskReachesOnlyTheListener) {
  scene()->addChild(clickable({1024, 768}, kCentre, 0, &Taps::onBehind));
  QXLayer* panel = makePanel();
  // One step ahead of the -127 that the dialog gives its content, so the button is asked before
  // the panel around it.
  panel->addChild2(clickable({80, 40}, {150, 100}, -128, &Taps::onButton));
  panel->setOnClick(&taps, &Taps::onContent);
  ZQModalDialog* dialog = stageDialog(panel);
  dialog->setOnClickOutside(&taps, &Taps::onOutside);

  harness->tap({100, 100});  // hidden: the dialog stays out of the way
  EXPECT_EQ(taps.behind, 1);
  EXPECT_EQ(taps.outside, 0);

  dialog->show(ZQModalDialogAnimationPop);
  // Lets the pop finish, so that the panel has its full size when it is tapped.
  harness->advance(0.5f);
  harness->tap(kCentre);
  EXPECT_EQ(taps.button, 1);
  // The panel covers x from 362 to 662 and the button from 472 to 552, so 400 meets the panel
  // alone.
  harness->tap({400, 384});  // on the panel beside the button
  EXPECT_EQ(taps.content, 1);
  harness->tap({100, 100});
  harness->tap({1000, 700});
  EXPECT_EQ(taps.outside, 2);
  // Still the one tap from before the dialog was shown.
  EXPECT_EQ(taps.behind, 1);
  EXPECT_EQ(taps.button, 1);
}

TEST_F(ZQModalDialogTest, NodesBehindTheContentNeverSeeATapWhateverTheirPriority) {
  // One asked before the content by priority, one by arrival at the button's own priority.
  scene()->addChild(clickable({300, 200}, kCentre, -1000, &Taps::onBehind));
  // Same size, place and priority as the button, but added to the scene earlier, so priority alone
  // could not keep it from winning.
  scene()->addChild(clickable({80, 40}, kCentre, -128, &Taps::onBehind));
  QXLayer* panel = makePanel();
  panel->addChild2(clickable({80, 40}, {150, 100}, -128, &Taps::onButton));
  ZQModalDialog* dialog = stageDialog(panel);

  dialog->show(ZQModalDialogAnimationPop);
  harness->advance(0.5f);
  harness->tap(kCentre);
  harness->tap({400, 384});  // on the panel beside the button
  EXPECT_EQ(taps.button, 1);
  EXPECT_EQ(taps.behind, 0);

  dialog->close(false);
  harness->advance(0.7f);
  harness->tap(kCentre);
  // Both nodes behind lie under this point and share one counter; it reads 1 because the first one
  // asked swallows the tap.
  EXPECT_EQ(taps.behind, 1);
  EXPECT_EQ(taps.button, 1);
}

TEST_F(ZQModalDialogTest, TheMaskHoldsWhileAFingerStillHoldsANodeBehindIt) {
  QXSprite* tool = QXSprite::create();  // dragged when the dialog opens
  tool->setContentSize({50, 50});
  tool->setPosition(100, 100);
  tool->touchPriority = -200;
  tool->swallowsTouches = true;
  tool->setOnClick(&taps, &Taps::onContent);
  scene()->addChild(tool);
  QXSprite* behind = QXSprite::create();  // a scene-wide node that does not mind other fingers
  behind->setContentSize({1024, 768});
  behind->setPosition(kCentre);
  behind->exclusiveTouch = false;
  behind->setOnClick(&taps, &Taps::onBehind);
  scene()->addChild(behind);
  ZQModalDialog* dialog = stageDialog(makePanel());
  dialog->setOnClickOutside(&taps, &Taps::onOutside);

  // The finger goes down before the dialog opens and stays down through the next tap, so the tool
  // keeps its touch the whole time.
  harness->touchDown(1, {100, 100});
  harness->step();
  dialog->show(ZQModalDialogAnimationPop);
  harness->advance(0.5f);
  harness->tap({900, 100}, 1, 2);
  EXPECT_EQ(taps.outside, 1);
  EXPECT_EQ(taps.behind, 0);
  harness->touchUp(1, {100, 100});
  harness->step();
}

TEST_F(ZQModalDialogTest, WhileClosingTheContentAreaStillBlocksTheScene) {
  QXSprite* behind = QXSprite::create();
  behind->setContentSize({1024, 768});
  behind->setPosition(kCentre);
  behind->setOnClick(&taps, &Taps::onBehind);
  scene()->addChild(behind);
  ZQModalDialog* dialog = stageDialog(makePanel());
  dialog->show(ZQModalDialogAnimationPop);
  harness->advance(0.5f);
  dialog->close(false);
  // No frame runs between close and this tap: the dialog has just begun to close, yet it must
  // still take the touch.
  harness->tap(kCentre);
  EXPECT_EQ(taps.behind, 0);
  harness->advance(0.7f);
  harness->tap(kCentre);
  EXPECT_EQ(taps.behind, 1);
}

TEST_F(ZQModalDialogTest, PopGrowsShrinksAndSettlesOnTheSavedScale) {
  QXLayer* panel = makePanel();
  panel->setScale(2);
  ZQModalDialog* dialog = stageDialog(panel);
  dialog->show(ZQModalDialogAnimationPop);
  EXPECT_FLOAT_EQ(scaleOf(dialog), 1);  // half the saved scale
  // The pop works in multiples of the saved scale, here 2: it starts at 0.5 times (1), peaks at
  // 1.2 times (2.4), dips to 0.8 times (1.6) and settles at 2.
  Extremes in = extremesOver(dialog, 0.45f);
  EXPECT_NEAR(in.largest, 2.4f, 0.01f);
  EXPECT_NEAR(in.largestAt, 0.2f, 0.03f);
  EXPECT_NEAR(in.smallestAfterLargest, 1.6f, 0.01f);
  EXPECT_NEAR(in.smallestAfterLargestAt, 0.3f, 0.03f);
  EXPECT_FLOAT_EQ(scaleOf(dialog), 2);
  EXPECT_TRUE(panel->isVisible());

  dialog->close(false);
  Extremes out = extremesOver(dialog, 0.45f);
  // Closing first swells to 1.3 times the saved scale (2.6) and then shrinks to a tenth of it
  // (0.2), where the content is hidden.
  EXPECT_NEAR(out.largest, 2.6f, 0.01f);
  EXPECT_NEAR(out.largestAt, 0.2f, 0.03f);
  EXPECT_FLOAT_EQ(scaleOf(dialog), 0.2f);
  EXPECT_FALSE(panel->isVisible());
}

TEST_F(ZQModalDialogTest, ZoomOvershootsInAndFadesToAnAbsoluteHalfScaleOut) {
  QXSprite* card = QXSprite::create();
  card->setContentSize({200, 100});
  card->setPosition(kCentre);
  card->setScale(2);
  ZQModalDialog* dialog = stageDialog(card);
  dialog->show(ZQModalDialogAnimationZoom);
  float largest = 0;
  for (int frame = 0; frame < 32; ++frame) {
    harness->step();
    largest = std::max(largest, scaleOf(dialog));
  }
  EXPECT_GT(largest, 2.05f);
  EXPECT_FLOAT_EQ(scaleOf(dialog), 2);

  dialog->close(false);
  harness->advance(0.55f);
  // The end scale ignores the saved one; half of 2 would have been 1.
  EXPECT_FLOAT_EQ(scaleOf(dialog), 0.5f);
  EXPECT_EQ(card->getOpacity(), 0);
  EXPECT_FALSE(card->isVisible());

  // Shown again it is opaque once more.
  harness->advance(0.2f);
  // By now 0.75 seconds have passed since close, so the dialog is hidden again; on a visible one
  // this call would do nothing. It must also undo the zero opacity left by the fade.
  dialog->show(ZQModalDialogAnimationZoom);
  EXPECT_EQ(card->getOpacity(), 255);
}

TEST_F(ZQModalDialogTest, UnknownTypesLeaveTheContentHidden) {
  QXLayer* panel = makePanel();
  ZQModalDialog* dialog = stageDialog(panel);
  // 7 matches no animation, so nothing reveals the content, while the dialog and its mask come up
  // as usual.
  dialog->show(7);
  harness->advance(0.6f);
  EXPECT_TRUE(dialog->isShowing());
  EXPECT_FALSE(panel->isVisible());
  EXPECT_EQ(maskOf(dialog), 150);
}

TEST_F(ZQModalDialogTest, ShowOnAVisibleDialogDoesNothing) {
  ZQModalDialog* dialog = stageDialog(makePanel());
  dialog->show(ZQModalDialogAnimationPop);
  harness->advance(0.1f);
  dialog->show(ZQModalDialogAnimationZoom);
  // The first 0.1 seconds are already spent, so this window still holds the pop's peak at 0.2
  // seconds, 1.2 times a saved scale of 1.
  EXPECT_NEAR(extremesOver(dialog, 0.3f).largest, 1.2f, 0.01f);  // still the pop
}

TEST_F(ZQModalDialogTest, CloseWithRemovalTakesTheDialogAwayAfterSevenTenths) {
  ZQModalDialog* dialog = stageDialog(makePanel());
  // Removal drops the scene's reference; this one keeps the dialog alive for the last check of its
  // parent.
  engine::RefPtr<ZQModalDialog> keep(dialog);
  dialog->show(ZQModalDialogAnimationPop);
  harness->advance(0.5f);
  dialog->close(true);
  EXPECT_FALSE(dialog->isShowing());
  // The checks fall 0.55, 0.65 and 0.75 seconds after close: still visible, then hidden but
  // attached, then detached. Hiding and removal are thus two separate steps.
  harness->advance(0.55f);
  EXPECT_TRUE(dialog->isVisible());
  harness->advance(0.1f);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->getParent(), scene());
  harness->advance(0.1f);
  EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(ZQModalDialogTest, CloseWithoutRemovalStaysHiddenAndShowsAgain) {
  QXLayer* panel = makePanel();
  ZQModalDialog* dialog = stageDialog(panel);
  dialog->close(true);  // never shown: nothing
  harness->advance(1);
  EXPECT_EQ(dialog->getParent(), scene());

  dialog->show(ZQModalDialogAnimationPop);
  harness->advance(0.5f);
  dialog->close(false);
  // The first close decides: asking for removal while it is running must not turn it into a
  // removing one.
  dialog->close(true);  // already closing: nothing
  harness->advance(1);
  EXPECT_EQ(dialog->getParent(), scene());
  EXPECT_FALSE(dialog->isVisible());

  dialog->show(ZQModalDialogAnimationPop);
  EXPECT_TRUE(dialog->isShowing());
  harness->advance(0.5f);
  // The earlier close left the content hidden and shrunk, so a second show has to restore its
  // visibility and its scale as well as the mask.
  EXPECT_TRUE(panel->isVisible());
  EXPECT_FLOAT_EQ(scaleOf(dialog), 1);
  EXPECT_EQ(maskOf(dialog), 150);
}

}  // namespace
