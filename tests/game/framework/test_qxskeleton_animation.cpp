// Skeleton nodes without pictures: tracks, listeners, the started-animation record, shared data,
// geometry queries, touches, copies and the position-reporting variant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/framework/KQSkeletonAnimation.h"
#include "game/framework/QXLayer.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "tests/game/framework/QXTestSupport.h"
#include "tests/game/framework/test_qxskeleton_support.h"

namespace qxtest {
namespace {

using engine::RefPtr;
using engine::Size;
using engine::Vec2;

// What a skeleton node tells its listeners.
struct SkeletonRecorder : engine::Ref {
  // Track numbers in the order the calls came, repeats included, so both the number of completions
  // and their order can be compared.
  std::vector<int> completedTracks;
  // Each tuple keeps the callback's own argument order: name, float, int, string, track. The float
  // comes before the int, unlike in the skeleton text, where "int" is written first.
  std::vector<std::tuple<std::string, float, int, std::string, int>> events;
  std::vector<Vec2> positions;

  void onCompleted(QXSkeletonAnimation*, int track) { completedTracks.push_back(track); }
  void onEvent(QXSkeletonAnimation*, const std::string& name, float f, int i, const std::string& s, int track) {
    events.emplace_back(name, f, i, s, track);
  }
  void onPosition(KQSkeletonAnimation*, Vec2 position) { positions.push_back(position); }
};

// Fixture for the skeleton tests. GoogleTest builds a new one for each test, so the data, the
// recorded calls and the reference counts never carry over from one test to the next.
class QXSkeletonTest : public QXNodeTest {
 protected:
  // A tiny skeleton node in the scene at `position`.
  QXSkeletonAnimation* addSkeleton(Vec2 position = {0, 0}) {
    // The overload taking plain engine data is used here; tests about sharing wrap the same data
    // in a QXSkeletonData and pass that instead.
    QXSkeletonAnimation* node = QXSkeletonAnimation::createWithData(data.get());
    node->setPosition(position);
    scene()->addChild(node);
    return node;
  }

  // Held for the whole test, so the raw pointer handed to the nodes stays valid whatever a node
  // does with it when it is destroyed.
  RefPtr<engine::SkeletonData> data = tinySkeletonData();
  SkeletonRecorder listener;
};

TEST_F(QXSkeletonTest, LoopingAnimationCompletesEveryLoopAndKeepsItsName) {
  QXSkeletonAnimation* node = addSkeleton();
  node->setOnSkeletonCompleted(&listener, &SkeletonRecorder::onCompleted);
  node->playAnimation("loop", true, 0);
  // "loop" lasts 0.5 s, so 1.6 s passes its end at 0.5, 1.0 and 1.5 s: three completions, with the
  // fourth round still playing when the name is read.
  harness.advance(1.6f);
  EXPECT_EQ(listener.completedTracks, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(node->getPlayingAnimationName(0), "loop");
  EXPECT_TRUE(node->isAnimationLoop(0));
}

TEST_F(QXSkeletonTest, FinishedOneShotHasNoPlayingNameButKeepsItsStartedName) {
  QXSkeletonAnimation* node = addSkeleton();
  node->setOnSkeletonCompleted(&listener, &SkeletonRecorder::onCompleted);
  node->playAnimation("once", false, 2);
  // Half of the 0.5 s animation: late enough to have started, too early to be complete. The second
  // advance takes the clock to 0.75 s, past the end.
  harness.advance(0.25f);
  EXPECT_EQ(node->getPlayingAnimationName(2), "once");
  EXPECT_FALSE(node->isSkeletonAniCompleted(2));
  harness.advance(0.5f);
  EXPECT_EQ(listener.completedTracks, (std::vector<int>{2})) << "the listener hears the track";
  EXPECT_TRUE(node->isSkeletonAniCompleted(2));
  // The two name queries part here: the playing name is empty once a one-shot is done, while the
  // started name is a record that neither completion nor stopAnimation clears.
  EXPECT_EQ(node->getPlayingAnimationName(2), "");
  EXPECT_EQ(node->getAnimationName(2), "once");
  node->stopAnimation(2);
  EXPECT_EQ(node->getAnimationName(2), "once") << "the record outlives the animation";
}

TEST_F(QXSkeletonTest, TracksWhereNothingStartedAreEmpty) {
  QXSkeletonAnimation* node = addSkeleton();
  node->playAnimation("loop", true, 1);
  // Track 0 lies below the one in use, 3 just above it and 80 far above, so both a gap and an
  // index past the end of the track list are asked for. An empty track counts as completed and not
  // looping.
  for (int track : {0, 3, 80}) {
    SCOPED_TRACE(track);
    EXPECT_EQ(node->getAnimationName(track), "");
    EXPECT_EQ(node->getPlayingAnimationName(track), "");
    EXPECT_TRUE(node->isSkeletonAniCompleted(track));
    EXPECT_FALSE(node->isAnimationLoop(track));
  }
  EXPECT_EQ(node->getAnimationName(1), "loop");
}

TEST_F(QXSkeletonTest, StartedNameFollowsTheLatestStartIncludingQueuedOnes) {
  QXSkeletonAnimation* node = addSkeleton();
  node->playAnimation("once", false, 0);
  // Queued behind "once" with no delay, so it takes over when that ends at 0.5 s. After 0.6 s it
  // has run for about 0.1 s of its 1 s, which is why both name queries then give "third".
  node->addAnimation("third", false, 0, 0);
  EXPECT_EQ(node->getAnimationName(0), "once") << "queued, not started";
  harness.advance(0.6f);
  EXPECT_EQ(node->getAnimationName(0), "third");
  EXPECT_EQ(node->getPlayingAnimationName(0), "third");
  node->clearAllAnimation();
  EXPECT_EQ(node->getPlayingAnimationName(0), "");
}

TEST_F(QXSkeletonTest, EventsReachTheListenerWithTheirValuesAndTrack) {
  QXSkeletonAnimation* node = addSkeleton();
  node->setOnSkeletonEventsTrigger(&listener, &SkeletonRecorder::onEvent);
  node->playAnimation("loop", false, 1);
  // 0.4 s passes both event keys, at 0.25 and 0.3 s, and stops short of the end at 0.5 s.
  harness.advance(0.4f);
  using E = std::tuple<std::string, float, int, std::string, int>;
  // The keys carry no values of their own, so the numbers come from the event definitions. "bare"
  // defines only an int, which leaves its float at 0 and its string empty.
  EXPECT_EQ(listener.events, (std::vector<E>{E{"step", 1.5f, 3, "hi", 1}, E{"bare", 0, 7, "", 1}}));
}

TEST_F(QXSkeletonTest, ListenersWithANullTargetAreRemoved) {
  QXSkeletonAnimation* node = addSkeleton();
  node->setOnSkeletonCompleted(&listener, &SkeletonRecorder::onCompleted);
  node->setOnSkeletonEventsTrigger(&listener, &SkeletonRecorder::onEvent);
  node->setOnSkeletonCompleted(nullptr, nullptr);
  node->setOnSkeletonEventsTrigger(nullptr, nullptr);
  node->playAnimation("loop", true, 0);
  // Long enough for both events (0.25 and 0.3 s) and one completion (0.5 s), so a listener still
  // attached would have recorded something.
  harness.advance(0.6f);
  EXPECT_TRUE(listener.completedTracks.empty());
  EXPECT_TRUE(listener.events.empty());
}

TEST_F(QXSkeletonTest, MixOverThreeNamesSetsEveryOrderedPair) {
  QXSkeletonAnimation* node = addSkeleton();
  const char* names[] = {"loop", "once", "third"};
  // The count must match the array's length, as a plain pointer does not carry it.
  node->setAnimationMix(names, 3, 0.2f);
  int mixed = 0;
  for (const char* from : names)
    for (const char* to : names) {
      float mix = node->getState().getMix(node->getAnimation(from), node->getAnimation(to));
      // An animation is not mixed with itself: the diagonal keeps the default of 0, leaving 3 × 2
      // = 6 ordered pairs at 0.2.
      if (from == to) EXPECT_EQ(mix, 0) << from;
      else if (mix == 0.2f) ++mixed;
    }
  EXPECT_EQ(mixed, 6);
  // The two-name form replaces the value for one direction of a pair that the call above had
  // already set.
  node->setAnimationMix("once", "loop", 0.5f);
  EXPECT_EQ(node->getState().getMix(node->getAnimation("once"), node->getAnimation("loop")), 0.5f);
  EXPECT_EQ(node->getAnimation("missing"), nullptr);
}

TEST_F(QXSkeletonTest, SharedDataOutlivesTheNodeAndTheNodeOwnsNothing) {
  RefPtr<QXSkeletonData> shared = QXSkeletonData::create(data, nullptr);
  ASSERT_EQ(shared->getReferenceCount(), 1u);
  {
    RefPtr<QXSkeletonAnimation> node = QXSkeletonAnimation::createWithData(shared.get());
    // createWithData hands back an autoreleased node. Draining the pool leaves the RefPtr as its
    // only owner, so the node dies at the closing brace and the count after it shows whether it
    // gave back its reference.
    engine::AutoreleasePool::instance().drain();
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->isOwnsSkeletonData());
    EXPECT_EQ(node->getSkeletonData(), data.get());
    EXPECT_EQ(node->getSkeletonDataFile(), "");
    EXPECT_EQ(shared->getReferenceCount(), 2u) << "the node retains the shared data";
  }
  EXPECT_EQ(shared->getReferenceCount(), 1u);
  // Built on the same engine data the destroyed node used; that it still plays shows that the node
  // did not free it.
  QXSkeletonAnimation* again = addSkeleton();
  again->playAnimation("loop", true, 0);
  harness.advance(0.1f);
  EXPECT_EQ(again->getPlayingAnimationName(0), "loop");
}

TEST_F(QXSkeletonTest, NodeUserTagStartsAtMinusOneApartFromQXBases) {
  QXSkeletonAnimation* node = addSkeleton();
  EXPECT_EQ(node->getUserTag(), -1);
  node->setUserTag(4);
  EXPECT_EQ(node->getUserTag(), 4);
  // The cast selects the base's own getUserTag, which reads a separate value: setting 4 through
  // the node leaves this one at -1.
  EXPECT_EQ(static_cast<QXBase*>(node)->getUserTag(), -1);
}

// Positions are node position + root world + bone world, without the node's own transform.
TEST_F(QXSkeletonTest, SlotInfoAddsTheNodeAndTheBonesWorldPositions) {
  QXSkeletonAnimation* node = addSkeleton({100, 200});
  node->setScale(3);  // does not enter
  node->findBone("root")->x = 7;
  // Changing a bone's local x does not move its world position by itself; the queries below read
  // world values, so these must be recomputed first.
  node->updateWorldTransform();
  Vec2 anchor, position;
  Size size;
  float rotation = 0;
  ASSERT_TRUE(node->getSlotInfo("pic", anchor, position, size, rotation));
  // arm world = root (7, 0) + (30, 40), which holds the root once; plus the node's (100, 200).
  EXPECT_NEAR(position.x, 100 + 37, 1e-4);
  EXPECT_NEAR(position.y, 200 + 0 + 40, 1e-4);
  // This is the picture's own 40 × 20. The attachment's scaleX of 2 is not in it, though it does
  // count in the anchor, which divides by 80.
  EXPECT_EQ(size, Size(40, 20));
  EXPECT_NEAR(rotation, 90, 1e-4);
  EXPECT_EQ(node->getSlotWorldPosition("pic"), position);
  EXPECT_EQ(node->getSlotWorldPosition(node->findSlot("pic")), position);
  // hand: 10 along the arm's x axis, which points up.
  Vec2 hand = node->getBoneWorldPosition("hand");
  EXPECT_NEAR(hand.x, 100 + 37, 1e-4);
  EXPECT_NEAR(hand.y, 200 + 50, 1e-4);
  EXPECT_EQ(node->getBoneWorldPosition(node->findBone("hand")), hand);
  // At scale 1 that is where the hand is drawn, in the node's parent.
  node->setScale(1);
  const engine::Bone* bone = node->findBone("hand");
  Vec2 drawn = node->getParent()->convertToNodeSpace(node->convertToWorldSpace({bone->worldX, bone->worldY}));
  EXPECT_NEAR(drawn.x, hand.x, 1e-3);
  EXPECT_NEAR(drawn.y, hand.y, 1e-3);
}

TEST_F(QXSkeletonTest, SlotAnchorIsTheBoneOriginInsideThePicture) {
  QXSkeletonAnimation* node = addSkeleton();
  // box: centre (5, 2) from the bone, drawn 80 × 20: the origin is 5/80 left, 2/20 below centre.
  Vec2 anchor = node->getSlotAnchorPoint("pic");
  EXPECT_NEAR(anchor.x, 0.5f - 5.0f / 80, 1e-6);
  EXPECT_NEAR(anchor.y, 0.5f - 2.0f / 20, 1e-6);
  // "dot" is centred on its bone, so the bone's origin falls in the middle of the picture.
  EXPECT_EQ(node->getSlotAnchorPoint(node->findSlot("tip")), Vec2(0.5f, 0.5f));
}

TEST_F(QXSkeletonTest, QueriesOnMissingOrEmptySlotsAnswerWithoutWriting) {
  QXSkeletonAnimation* node = addSkeleton({10, 20});
  // The nines are markers: a failed query that wrote to its outputs would replace them.
  Vec2 anchor{9, 9}, position{9, 9};
  Size size{9, 9};
  float rotation = 9;
  // "none" is a real slot with nothing attached and "missing" is no slot at all; both make
  // getSlotInfo return false.
  EXPECT_FALSE(node->getSlotInfo("none", anchor, position, size, rotation));
  EXPECT_FALSE(node->getSlotInfo("missing", anchor, position, size, rotation));
  EXPECT_EQ(anchor, Vec2(9, 9));
  EXPECT_EQ(node->getSlotAnchorPoint("missing"), Vec2());
  // With no slot or bone to add, the position queries fall back to the node's own position rather
  // than to zero.
  EXPECT_EQ(node->getSlotWorldPosition("missing"), Vec2(10, 20));
  EXPECT_EQ(node->getBoneWorldPosition("missing"), Vec2(10, 20));
}

TEST_F(QXSkeletonTest, ContentRectsFollowTheSkeletonBounds) {
  engine::Node* parent = engine::Node::create();
  parent->setPosition({50, 60});
  scene()->addChild(parent);
  QXSkeletonAnimation* node = QXSkeletonAnimation::createWithData(data.get());
  node->setPosition({100, 100});
  // The scale separates the rectangles: the bounding box includes it, while the untransformed
  // rectangle must match the raw skeleton bounds.
  node->setScale(2);
  parent->addChild(node);
  engine::Rect box = node->getSkeletonBoundingBox();
  EXPECT_EQ(node->getContentScaleSize(), box.size);
  engine::Rect world = node->getContentRectInWorld();
  // The bounding box is in the parent's space. The parent is only moved, neither scaled nor
  // turned, so adding its position gives the world rectangle and the size stays the same.
  EXPECT_EQ(world.origin, box.origin + Vec2(50, 60));
  EXPECT_EQ(world.size, box.size);
  engine::Rect local = node->getContentRectNotTransform();
  engine::Rect bounds = node->getSkeletonBounds();
  EXPECT_NEAR(local.getMinX(), bounds.getMinX(), 1e-3);
  EXPECT_NEAR(local.getMaxY(), bounds.getMaxY(), 1e-3);
}

TEST_F(QXSkeletonTest, ClickInsideTheSkeletonBoundsOnly) {
  // Held in a RefPtr because the node is taken out of the scene and put back, and its parent's
  // reference goes away in between.
  RefPtr<QXSkeletonAnimation> node = addSkeleton({300, 300});
  node->removeFromParentAndCleanup(true);
  node->setOnClick(&recorder, &Recorder::onClick);
  scene()->addChild(node);  // registers, now that it is clickable
  ASSERT_TRUE(node->isTouchRegistered());
  engine::Rect box = node->getSkeletonBoundingBox();
  harness.tap({box.getMidX(), box.getMidY()});
  harness.tap({box.getMaxX() + 5, box.getMidY()});
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"click"}));
  node->removeFromParentAndCleanup(true);
  EXPECT_FALSE(node->isTouchRegistered());
}

// A turned, scaled skeleton inside a moved parent takes exactly the touches inside its bounding
// box in the parent's space, sampled over a grid around it (points on the edges are left out).
TEST_F(QXSkeletonTest, ATurnedSkeletonTakesTouchesInsideItsBoundingBoxOnly) {
  engine::Node* parent = engine::Node::create();
  parent->setPosition({200, 100});
  scene()->addChild(parent);
  // Points within 0.01 of an edge are skipped, since rounding in the conversion to world space and
  // back could put them on either side.
  const auto nearEdge = [](float v, float a, float b) { return std::fabs(v - a) < 0.01f || std::fabs(v - b) < 0.01f; };
  for (float rotation : {0.0f, 45.0f, 120.0f}) {
    SCOPED_TRACE(rotation);
    QXSkeletonAnimation* node = QXSkeletonAnimation::createWithData(data.get());
    node->setPosition({100, 150});
    node->setScale(1.5f);
    node->setRotation(rotation);
    parent->addChild(node);
    const engine::Rect box = node->getSkeletonBoundingBox();
    int inside = 0;
    // The grid starts 30 units outside the box and moves in steps of 3, so it samples points on
    // all sides as well as inside.
    for (float x = box.getMinX() - 30; x <= box.getMaxX() + 30; x += 3)
      for (float y = box.getMinY() - 30; y <= box.getMaxY() + 30; y += 3) {
        const Vec2 local{x, y};
        if (nearEdge(x, box.getMinX(), box.getMaxX()) || nearEdge(y, box.getMinY(), box.getMaxY())) continue;
        engine::Touch touch(0, parent->convertToWorldSpace(local));
        // The box is upright in the parent's space even when the skeleton is turned, so its
        // corners count as hits where no picture reaches.
        const bool expected = box.containsPoint(local);
        inside += expected;
        ASSERT_EQ(node->containsTouchLocation(&touch), expected) << x << ", " << y;
      }
    // Guards against a grid that never enters the box, for which the comparisons would all pass on
    // misses alone.
    EXPECT_GT(inside, 0);
    node->removeFromParentAndCleanup(true);
  }
}

TEST_F(QXSkeletonTest, TouchAbleSizeIsPlacedByTheAnchorPoint) {
  QXSkeletonAnimation* node = addSkeleton({300, 300});
  node->setAnchorPoint({0.5f, 0.25f});
  node->setTouchAbleSize({100, 40});
  // The origin is minus the anchor times the size: -0.5 × 100 = -50 and -0.25 × 40 = -10. The
  // rectangle therefore spans -50 to 50 across and -10 to 30 up, around the node's position.
  EXPECT_EQ(node->getCustomizeTouchRect(), engine::Rect(-50, -10, 100, 40));
  node->setOnClick(&recorder, &Recorder::onClick);
  // The node entered the scene before it had a click listener, so it is registered for touches by
  // hand here.
  node->addTouchDelegate();
  Vec2 origin = node->convertToWorldSpace({0, 0});
  harness.tap(origin + Vec2(-45, -8));  // inside the rectangle, outside the skeleton
  // 5 units left of the rectangle's edge at -50, so only the first tap may click.
  harness.tap(origin + Vec2(-55, 0));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"click"}));
}

// Who runs a fade that stops everything first: the skeleton itself, or a layer or sprite holding it.
enum class Fader { Itself, Layer, Sprite };

class QXSkeletonStopFirstFade : public QXSkeletonTest, public ::testing::WithParamInterface<Fader> {};

TEST_P(QXSkeletonStopFirstFade, StopsTheSkeletonsActionsButNotItsAnimation) {
  QXSkeletonAnimation* node = QXSkeletonAnimation::createWithData(data.get());
  // Starts as the skeleton itself and is replaced for the other two cases, where the skeleton
  // becomes a child and the stop has to reach it through its holder.
  QXBase* fader = node;
  if (GetParam() == Fader::Layer) fader = QXLayer::create();
  if (GetParam() == Fader::Sprite) fader = QXSprite::create();
  if (fader != node) {
    scene()->addChild(fader->nodeInstance());
    fader->nodeInstance()->addChild(node);
  } else {
    scene()->addChild(node);
  }
  node->playAnimation("third", false, 0);
  // 100 units in 5 s is 20 a second: about 2 units by the time the fade starts, and 6 more during
  // the next 0.3 s if the move were not stopped, enough for the comparison to notice.
  node->runAction(engine::MoveBy::create(5, {100, 0}));
  harness.advance(0.1f);
  const Vec2 stoppedAt = node->getPosition();
  fader->runActionFadeOut(0.2f, 0, false, 1, true);
  harness.advance(0.3f);
  EXPECT_EQ(node->getPosition(), stoppedAt) << "the move was stopped";
  // Track time should be about 0.1 + 0.3 = 0.4 s here and 0.7 s after the second fade; a frozen
  // pose would stay near 0.1. "third" lasts 1 s, so the track still has a current entry at both
  // checks.
  EXPECT_GT(node->getCurrent(0)->getTrackTime(), 0.35f) << "the pose still advances";
  fader->runActionFadeIn(0.2f, 0, true, 1, true);
  harness.advance(0.3f);
  EXPECT_GT(node->getCurrent(0)->getTrackTime(), 0.65f) << "and again after a second fade";
}

// Supplies the suffix of each generated test's name. GoogleTest requires these to be unique and
// made of letters, digits or underscores.
std::string faderName(const ::testing::TestParamInfo<Fader>& info) {
  switch (info.param) {
    case Fader::Itself: return "Itself";
    case Fader::Layer: return "Layer";
    case Fader::Sprite: return "Sprite";
  }
  // Reached only for a value outside the enumerators; it gives every path a return.
  return "";
}

INSTANTIATE_TEST_SUITE_P(Faders, QXSkeletonStopFirstFade, ::testing::Values(Fader::Itself, Fader::Layer, Fader::Sprite),
                         faderName);

TEST_F(QXSkeletonTest, FadeOutHidesAtTheEndAndFadeInShowsFirst) {
  QXSkeletonAnimation* node = addSkeleton();
  node->runActionFadeOut(0.1f, 0.1f, true);
  // Longer than the two 0.1 s arguments added together, so the final state is read and not a step
  // of the fade.
  harness.advance(0.3f);
  EXPECT_FALSE(node->isVisible());
  EXPECT_EQ(node->getOpacity(), 0);
  node->runActionFadeIn(0.1f, 0, true);
  harness.advance(0.2f);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(QXSkeletonTest, CloneSharesTheSharedDataAndCopiesTheLook) {
  RefPtr<QXSkeletonData> shared = QXSkeletonData::create(data, nullptr);
  QXSkeletonAnimation* node = QXSkeletonAnimation::createWithData(shared.get());
  node->setPosition({40, 50});
  node->setScale(0.5f);
  node->setOpacity(120);
  node->setColor2({10, 20, 30});
  node->setOnClick(&recorder, &Recorder::onClick);
  // clone returns a more general type, so the cast also checks that the copy is a skeleton node.
  auto* copy = dynamic_cast<QXSkeletonAnimation*>(node->clone(true, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, node);
  EXPECT_EQ(copy->getSkeletonData(), data.get());
  // One reference is the test's own RefPtr; the original and the copy add one each.
  EXPECT_EQ(shared->getReferenceCount(), 3u) << "both nodes retain it";
  EXPECT_EQ(copy->getPosition(), Vec2(40, 50));
  EXPECT_EQ(copy->getScaleX(), 0.5f);
  EXPECT_EQ(copy->getOpacity(), 120);
  EXPECT_EQ(copy->getColor2(), engine::Color3B(10, 20, 30));
  EXPECT_TRUE(copy->clickAble);
}

TEST_F(QXSkeletonTest, CloneWithSkeletonDataCopiesPropertiesOnlyWhenAsked) {
  QXSkeletonAnimation* node = addSkeleton({40, 50});
  node->setColor2({10, 20, 30});
  QXSkeletonAnimation* bare = node->cloneWithSkeletonData(false, false);
  QXSkeletonAnimation* full = node->cloneWithSkeletonData(true, false);
  ASSERT_TRUE(bare && full);
  EXPECT_EQ(bare->getSkeletonData(), data.get());
  EXPECT_FALSE(bare->isOwnsSkeletonData());
  // The bare copy shares the skeleton data but keeps a new node's defaults: position (0, 0) and
  // white.
  EXPECT_EQ(bare->getPosition(), Vec2(0, 0));
  EXPECT_EQ(bare->getColor2(), engine::Color3B(255, 255, 255));
  EXPECT_EQ(full->getPosition(), Vec2(40, 50));
  EXPECT_EQ(full->getColor2(), engine::Color3B(10, 20, 30));
}

TEST_F(QXSkeletonTest, PositionChangesReachTheListenerAlsoFromActions) {
  engine::RefPtr<KQSkeletonAnimation> node(new KQSkeletonAnimation());
  // The object is created with one reference and the RefPtr adds a second; releasing the first
  // leaves the RefPtr as sole owner.
  node->release();
  ASSERT_TRUE(node->initWithBareData(data));
  node->setOnSkeletonPositionChange(&listener, &SkeletonRecorder::onPosition);
  node->setPosition(10, 20);
  EXPECT_EQ(listener.positions, (std::vector<Vec2>{{10, 20}}));
  scene()->addChild(node);
  node->runAction(engine::MoveTo::create(0.05f, {20, 20}));
  harness.advance(0.1f);
  // One entry comes from the direct setPosition, so at least two more must come from the action:
  // positions on the way are reported too, not just the last.
  EXPECT_GE(listener.positions.size(), 3u);
  EXPECT_EQ(listener.positions.back(), Vec2(20, 20));

  EXPECT_FALSE(node->isPositionSaved());
  node->savedCurrentPosition();
  EXPECT_TRUE(node->isPositionSaved());
  EXPECT_EQ(node->getSavedPosition(), Vec2(20, 20));
  node->setOnSkeletonPositionChange(nullptr, nullptr);
  node->setPosition(0, 0);
  // Had the listener still been attached, the last entry would now be (0, 0).
  EXPECT_EQ(listener.positions.back(), Vec2(20, 20));
  node->removeFromParentAndCleanup(true);
}

}  // namespace
}  // namespace qxtest
