/*
 * Writes small animated layouts, loads them and steps the harness to check where the picture
 * stands at chosen moments. The text builders nest from the inside out: frames go into an animated
 * node, nodes into an animation, and animations into the block that stands beside the widget tree.
 * The fixture keeps the loaded layer and its picture, which the checks then read. One step to show
 * the start and then 60 steps per second is the timing the expected positions rest on.
 */
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/actions/Easing.h"
#include "game/framework/QXLayerJson.h"
#include "tests/game/framework/test_qxlayerjson_support.h"

using qxtest::jsonImage;
using qxtest::jsonLayout;
using qxtest::jsonNode;

namespace {

// `more` is raw JSON appended after a comma, so it must be a list of key-value pairs without a
// comma at either end. For example, frame(10, 100, R"("tweenType":4)") gives
// {"frameid":10,"positionx":100.000000,"tweenType":4}.
std::string frame(int id, float x, const std::string& more = "") {
  return R"({"frameid":)" + std::to_string(id) + R"(,"positionx":)" + std::to_string(x) +
         (more.empty() ? "" : "," + more) + "}";
}

// One animation entry; `nodes` is the body of its "actionnodelist".
std::string animation(const std::string& name, const std::string& nodes, bool loop = false) {
  // The unit time is fixed at 0.1, so a frame id step of 10 lasts 1.0 s, or 60 harness steps. The
  // tests below count on this.
  return R"({"name":")" + name + R"(","loop":)" + (loop ? "true" : "false") + R"(,"unittime":0.1,"actionnodelist":[)" +
         nodes + "]}";
}

// `key` must match the name of a node in the layout for the frames to find their target; "nobody"
// is used below for the opposite case.
std::string animatedNode(const std::string& key, const std::string& frames, int tag = 0) {
  return R"({"name":")" + key + R"(","ActionTag":)" + std::to_string(tag) + R"(,"actionframelist":[)" + frames + "]}";
}

std::string animations(const std::string& list) { return R"("animation":{"actionlist":[)" + list + "]}"; }

class QXJsonAnimationTest : public qxtest::LayoutTest {
 protected:
  // A layout with the picture "pic" (at x = 50) and the given animations.
  QXLayerJson* loadAnimated(const std::string& list) {
    // Each call writes the same layout file again and replaces `layer_`, so a test can load
    // several layouts in turn.
    layer_ = load(jsonLayout(jsonImage("pic", R"("x":50)"), animations(list)));
    pic_ = layer_->getSubNodeByKey("pic");
    return layer_;
  }
  float x() const { return pic_->getPositionX(); }

  // Holds the layer while it is outside the scene, such as between loading and addChild.
  engine::RefPtr<QXLayerJson> layer_;
  // Not owned: it points into the tree of `layer_` and is null until loadAnimated has run, so x()
  // must not be called before that.
  engine::Node* pic_ = nullptr;
};

TEST_F(QXJsonAnimationTest, FramesLastTheirFrameIdStepTimesTheUnitTime) {
  // Frame 10 takes (10 - 0) * 0.1 = 1.0 s and frame 30 takes (30 - 10) * 0.1 = 2.0 s, which gives
  // the 3.0 s in total.
  loadAnimated(animation("move", animatedNode("pic", frame(0, 0) + "," + frame(10, 100) + "," + frame(30, 300))));
  EXPECT_FLOAT_EQ(layer_->getAnimationDuration("move"), 3.0f);
  EXPECT_FALSE(layer_->isAnimationLoop("move"));
  EXPECT_EQ(x(), 50);

  layer_->playAnimation("move", true);
  scene()->addChild(layer_);
  harness_->step();  // the first step shows the start: frame 0 takes no time
  EXPECT_EQ(x(), 0);
  harness_->step(60);
  EXPECT_NEAR(x(), 100, 0.5) << "frame 10 reached after 1.0 s";
  harness_->step(60);
  EXPECT_NEAR(x(), 200, 0.5) << "half of the 2.0 s towards frame 30";
  EXPECT_TRUE(layer_->isAnimationPlaying("move"));
  // 60 steps cover the last second; the extra one makes sure the end is reached despite rounding,
  // so the position can be compared exactly.
  harness_->step(61);
  EXPECT_EQ(x(), 300);
  EXPECT_FALSE(layer_->isAnimationPlaying("move"));
}

TEST_F(QXJsonAnimationTest, FramesMoveRotateScaleAndFadeFromTheParentsAnchor) {
  // The root has a size here, unlike in jsonLayout, because frame positions count from the
  // parent's anchor: 200 / 2 + 10 = 110 and 100 / 2 + 5 = 55.
  layer_ = load(R"({"widgetTree":)" +
                jsonNode("Panel", R"("name":"root","width":200,"height":100)", jsonImage("pic")) + "," +
                animations(animation(
                    "pose", animatedNode("pic", frame(0, 10, R"("positiony":5,"rotation":90,"scalex":2,"scaley":3,
                                                              "opacity":100)")))) +
                "}");
  engine::Node* pic = layer_->getSubNodeByKey("pic");
  layer_->playAnimation("pose", false);
  scene()->addChild(layer_);
  harness_->step();
  EXPECT_EQ(pic->getPosition(), engine::Vec2(110, 55));
  EXPECT_EQ(pic->getRotation(), 90);
  EXPECT_EQ(pic->getScaleX(), 2);
  EXPECT_EQ(pic->getScaleY(), 3);
  EXPECT_EQ(pic->getOpacity(), 100);
}

struct TweenCase {
  const char* name;
  // Raw JSON for the frame being moved to, since a frame's own tween type shapes the way towards
  // it.
  std::string frameKeys;
  float expectedHalfway;  // fraction of the way after half the frame's time
};

TEST_F(QXJsonAnimationTest, EachFrameEasesByItsTweenType) {
  // The easing functions give the expected values themselves. Of the eight bezier parameters the
  // middle four are the control points handed to cubicBezier; with seven the movement is linear,
  // as with an unlisted type.
  const TweenCase cases[] = {
      {"linear", R"("tweenType":0)", 0.5f},
      {"unlisted", R"("tweenType":99)", 0.5f},
      {"quadratic in", R"("tweenType":4)", engine::easing::quadraticIn(0.5f)},
      {"quadratic out", R"("tweenType":5)", engine::easing::quadraticOut(0.5f)},
      {"quintic in", R"("tweenType":13)", engine::easing::quinticIn(0.5f)},
      {"bounce out", R"("tweenType":26)", engine::easing::bounceOut(0.5f)},
      {"bezier", R"("tweenType":-1,"tweenParameter":[0,0,0.1,0.7,0.3,0.9,1,1])",
       engine::easing::cubicBezier(0.5f, 0.1f, 0.7f, 0.3f, 0.9f)},
      {"bezier without 8 parameters", R"("tweenType":-1,"tweenParameter":[0,0,0.1,0.7,0.3,0.9,1])", 0.5f},
  };
  for (const TweenCase& c : cases) {
    SCOPED_TRACE(c.name);
    loadAnimated(animation("tween", animatedNode("pic", frame(0, 0) + "," + frame(10, 100, c.frameKeys))));
    scene()->addChild(layer_);
    layer_->playAnimation("tween", true);
    harness_->step();
    // 30 steps are 0.5 s, half of the 1.0 s that frame 10 takes.
    harness_->step(30);
    EXPECT_NEAR(x(), 100 * c.expectedHalfway, 0.5);
    // Without this the layers of earlier cases would stay in the scene and go on being stepped.
    scene()->removeChild(layer_);
  }
}

TEST_F(QXJsonAnimationTest, FrameIdsGoingBackJumpInsteadOfRunningBackwards) {
  // The ids run 0, 20, 10. The duration comes from the last id, 10 * 0.1 = 1.0 s, although the way
  // to frame 20 alone takes 2.0 s.
  loadAnimated(animation("back", animatedNode("pic", frame(0, 0) + "," + frame(20, 200) + "," + frame(10, 50))));
  EXPECT_FLOAT_EQ(layer_->getAnimationDuration("back"), 1.0f) << "the last frame's id";
  layer_->playAnimation("back", true);
  scene()->addChild(layer_);
  // One step for the start, 120 for the 2.0 s up to frame 20 and one to spare; the jump to 50 adds
  // no time.
  harness_->step(122);
  EXPECT_EQ(x(), 50);
  EXPECT_FALSE(layer_->isAnimationPlaying("back"));
}

TEST_F(QXJsonAnimationTest, LoopingAnimationPlaysUntilStopped) {
  loadAnimated(animation("swing", animatedNode("pic", frame(0, 0) + "," + frame(10, 100)), true));
  EXPECT_TRUE(layer_->isAnimationLoop("swing"));
  scene()->addChild(layer_);
  layer_->playAnimation("swing", false);
  // One step for the start, five full rounds of 60 and half a round of 30, so x is about 50 again.
  harness_->step(1 + 60 * 5 + 30);
  EXPECT_TRUE(layer_->isAnimationPlaying("swing"));
  EXPECT_NEAR(x(), 50, 1) << "halfway through the sixth round";
  layer_->stopAnimation("swing");
  EXPECT_FALSE(layer_->isAnimationPlaying("swing"));
}

TEST_F(QXJsonAnimationTest, PlayingStopsTheNodesOtherActionsOnlyWhenAsked) {
  loadAnimated(animation("move", animatedNode("pic", frame(0, 0) + "," + frame(10, 100), 5)));
  scene()->addChild(layer_);
  // Lasts 10 s, far longer than the steps below, so it can vanish only by being stopped.
  engine::Action* spin = engine::RotateBy::create(10, 360);
  spin->setTag(77);
  pic_->runAction(spin);

  layer_->playAnimation("move", false);
  harness_->step(31);
  EXPECT_NE(pic_->getActionByTag(77), nullptr);
  EXPECT_NE(pic_->getActionByTag(5), nullptr) << "the animation's tag";
  // After 31 steps the picture is about halfway, so x = 0 one step later shows a restart and not a
  // continuation.
  layer_->playAnimation("move", false);  // again: starts over
  harness_->step();
  EXPECT_EQ(x(), 0);

  layer_->playAnimation("move", true);
  // Checked without a step in between: the other action is gone as soon as playAnimation returns.
  EXPECT_EQ(pic_->getActionByTag(77), nullptr);
  EXPECT_TRUE(layer_->isAnimationPlaying("move"));
}

TEST_F(QXJsonAnimationTest, UnresolvableAnimationsAndNodesAreSkipped) {
  // The entries are, in order: one without a name, one without nodes, one whose node is not in the
  // layout, one whose node has no frames, and one that mixes an unknown node with a usable one.
  // The last three are the ones counted.
  loadAnimated(R"({"actionnodelist":[)" + animatedNode("pic", frame(0, 0)) + "]}," +
               animation("empty", "") + "," + animation("ghost", animatedNode("nobody", frame(10, 1))) + "," +
               animation("noframes", animatedNode("pic", "")) + "," +
               animation("real", animatedNode("nobody", frame(0, 1)) + "," + animatedNode("pic", frame(20, 1))));
  EXPECT_EQ(layer_->getAnimationCount(), 3u) << "nameless and node-less entries are left out";
  // Frame 10 would give 1.0 s, but frames of a node that is not found do not count.
  EXPECT_FLOAT_EQ(layer_->getAnimationDuration("ghost"), 0);
  EXPECT_FLOAT_EQ(layer_->getAnimationDuration("real"), 2.0f);

  scene()->addChild(layer_);
  layer_->playAnimation("ghost", true);
  layer_->playAnimation("nope", true);
  EXPECT_FALSE(layer_->isAnimationPlaying("ghost"));
  EXPECT_FALSE(layer_->isAnimationPlaying("nope"));
  EXPECT_FLOAT_EQ(layer_->getAnimationDuration("nope"), 0);
  layer_->playAllAnimation(false);
  EXPECT_TRUE(layer_->isAnimationPlaying("real"));
  layer_->stopAllAnimation();
  EXPECT_FALSE(layer_->isAnimationPlaying("real"));
}

}  // namespace
