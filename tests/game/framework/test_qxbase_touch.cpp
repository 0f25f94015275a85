// Claiming, clicks, drags and two-finger gestures of QXBase, driven through the real dispatcher.
#include <cmath>

#include "engine/core/Director.h"
#include "tests/game/framework/QXTestSupport.h"

using engine::Vec2;
using qxtest::Recorder;

namespace {

using Events = std::vector<std::string>;

// Nodes here are 100 by 100 and centred on (200, 200) unless a test says otherwise, so they cover
// (150, 150) to (250, 250). A test sets a node's switches and callbacks, puts it on stage, plays
// fingers through the harness and compares the recorder's words in order. Table tests share one
// scene and one recorder between cases, while QXBase::globalMovingTouchId is static and is set
// back in SetUp, not per case. A case therefore has to lift every finger it puts down, or the next
// one starts with a drag still under way.
class QXBaseTouchTest : public qxtest::QXNodeTest {
 protected:
  // A case of a table starts with nothing on stage and nothing heard.
  void startCase() {
    // The children go before the events are cleared, so anything a node reports while leaving is
    // wiped as well and can't show up in the next case.
    scene()->removeAllChildren();
    recorder.events.clear();
  }
  // A node the recorder hears everything of, not yet on stage.
  QXSprite* heardNode() {
    QXSprite* node = makeNode();
    // Recorder::listen leaves out the click, double-click, moving and move-ended callbacks. A test
    // that wants one of those words sets that callback itself, and doing so can change how the
    // node treats a tap.
    recorder.listen(node);
    return node;
  }
};

// What counts is where the finger is lifted, not how far it strayed. The limit itself is outside:
// 15 on one axis loses the click, 14 on both keeps it although the diagonal is almost 20, so the
// axes are compared separately and not as a distance.
TEST_F(QXBaseTouchTest, AClickSurvivesMovesInsideTheFifteenPointSquare) {
  struct Case {
    const char* name;
    std::vector<Vec2> offsets;  // finger positions after the start, from the start
    bool click;
  };
  const Case cases[] = {
      {"14 right and back", {{14, 0}, {0, 0}}, true},
      {"14 on both axes", {{14, -14}}, true},
      {"15 right", {{15, 0}}, false},
      {"15 down", {{0, -15}}, false},
      {"15 up, back within 15", {{0, 15}, {0, 14.5f}}, true},
      {"far away and back", {{60, 60}, {2, 3}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    QXSprite* node = makeNode();
    node->setOnClick(&recorder, &Recorder::onClick);
    enter(node);
    // The path begins on the node's centre, so an offset is measured from the touch-down point.
    // The last entry is also where the finger is lifted.
    std::vector<Vec2> path{{200, 200}};
    for (Vec2 o : c.offsets) path.push_back(Vec2{200, 200} + o);
    harness.drag(path);
    EXPECT_EQ(recorder.events, c.click ? Events{"click"} : Events{});
  }
}

// The node has a click callback and nothing else. Moving 30 points right leaves the square but
// stays inside the node, whose right edge is at 250, so it is the click square and not the hit
// area that takes the pressed look away.
TEST_F(QXBaseTouchTest, AClickOnlyNodeLosesItsPressedLookOutsideTheSquare) {
  QXSprite* node = enter([&] {
    QXSprite* n = makeNode();
    n->setOnClick(&recorder, &Recorder::onClick);
    return n;
  }());
  harness.touchDown(0, {200, 200});
  EXPECT_EQ(node->getColor2(), node->pressedColor);
  EXPECT_EQ(node->getOpacity(), node->pressedOpacity);
  harness.touchMove(0, {230, 200});
  EXPECT_EQ(node->getColor2(), engine::Color3B::white());
  EXPECT_EQ(node->getOpacity(), 255);
  harness.touchUp(0, {230, 200});
  EXPECT_TRUE(recorder.events.empty());
}

// The interval includes its last millisecond: 250 still pairs the taps, 251 gives two clicks. In a
// pair the second tap reports dblclick in place of click, not in addition to it. Without a
// double-click callback no pairing takes place, so even taps 10 ms apart are two clicks.
TEST_F(QXBaseTouchTest, TwoTapsWithinTheIntervalMakeADoubleClick) {
  struct Case {
    int64_t gapMillis;
    bool withDoubleClick;
    Events expected;
  };
  const Case cases[] = {
      {250, true, {"click", "dblclick"}},
      {251, true, {"click", "click"}},
      {250, false, {"click", "click"}},
      {10, false, {"click", "click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gapMillis << " ms" << (c.withDoubleClick ? " with" : " without")
                                    << " a double-click callback");
    startCase();
    QXSprite* node = makeNode();
    node->setOnClick(&recorder, &Recorder::onClick);
    if (c.withDoubleClick) node->setOnDblClick(&recorder, &Recorder::onDblClick);
    enter(node);
    harness.tap({200, 200});
    // The clock is pinned by the fixture, so the gap between the taps is exactly this advance and
    // the one-millisecond boundary can be tested without real waiting.
    engine::Clock::advanceOverride(c.gapMillis);
    harness.tap({200, 200});
    EXPECT_EQ(recorder.events, c.expected);
  }
}

// A still finger on a mover is a click if the node is clickable, and otherwise the end of a move
// of length zero. In either case ended comes last, after click or moveEnded.
TEST_F(QXBaseTouchTest, ATapClicksAndADragEndsAMoveButNeverBoth) {
  struct Case {
    const char* name;
    bool clickAble;
    std::vector<Vec2> path;
    Events expected;
  };
  const Case cases[] = {
      {"tap on clickable mover", true, {{200, 200}}, {"touch", "click", "ended"}},
      {"drag of clickable mover", true, {{200, 200}, {260, 200}}, {"touch", "moveEnded", "ended"}},
      {"tap on plain mover", false, {{200, 200}}, {"touch", "moveEnded", "ended"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    QXSprite* node = heardNode();
    node->setOnMoveEnded(&recorder, &Recorder::onMoveEnded);
    if (c.clickAble) node->setOnClick(&recorder, &Recorder::onClick);
    enter(node);
    harness.drag(c.path);
    EXPECT_EQ(recorder.events, c.expected);
  }
}

// The drag is absolute: a position is the node's start plus the finger's whole offset. After the
// refused step the finger stands at (240, 220), an offset of (40, 20), which gives (240, 220).
// Adding just the last finger step of (10, 5) to the node's (210, 205) would give (220, 210)
// instead.
TEST_F(QXBaseTouchTest, ARefusedStepLeavesTheNodeAndTheNextStepStartsFromTheStartAgain) {
  QXSprite* node = heardNode();
  node->setOnMoving(&recorder, &Recorder::onMoving);
  enter(node);
  harness.touchDown(0, {200, 200});
  harness.touchMove(0, {210, 205});
  EXPECT_EQ(node->getPosition(), Vec2(210, 205));
  EXPECT_EQ(recorder.moves, 1);

  recorder.allowMove = false;
  harness.touchMove(0, {230, 215});
  EXPECT_EQ(node->getPosition(), Vec2(210, 205));
  EXPECT_EQ(recorder.moves, 1) << "a refused step fires no moving";

  recorder.allowMove = true;
  harness.touchMove(0, {240, 220});
  EXPECT_EQ(node->getPosition(), Vec2(240, 220)) << "start position + whole offset";
  EXPECT_EQ(recorder.moves, 2);
  harness.touchUp(0, {240, 220});
}

// The finger's steps are (20, 10), (30, 30) and (10, -10). Relative mode adds up the steps that
// were let through, so refusing the second gives 200 + 20 + 10 = 230 and 200 + 10 - 10 = 200.
// Absolute mode works from the whole offset (60, 30) and ends at (260, 230) with or without the
// refusal. A switched-off axis keeps its start value.
TEST_F(QXBaseTouchTest, DragsFollowTheirModeAndAxes) {
  struct Case {
    const char* name;
    bool relative, axisX, axisY, refuseSecondStep;
    Vec2 expected;
  };
  // The finger goes (200, 200) → (220, 210) → (250, 240) → (260, 230).
  const Case cases[] = {
      {"absolute", false, true, true, false, {260, 230}},
      {"absolute, x only", false, true, false, false, {260, 200}},
      {"absolute, y only", false, false, true, false, {200, 230}},
      {"absolute, refused step", false, true, true, true, {260, 230}},
      {"relative", true, true, true, false, {260, 230}},
      {"relative, refused step is lost", true, true, true, true, {230, 200}},
      {"no axis: the node stays", false, false, false, false, {200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    QXSprite* node = heardNode();
    node->moveAble = true;
    node->relativeMove = c.relative;
    node->moveAbleX = c.axisX;
    node->moveAbleY = c.axisY;
    enter(node);
    harness.touchDown(0, {200, 200});
    harness.touchMove(0, {220, 210});
    // Permission is withdrawn for the middle step alone and given back before the third, so the
    // result shows whether a later step makes up for the refused one.
    recorder.allowMove = !c.refuseSecondStep;
    harness.touchMove(0, {250, 240});
    recorder.allowMove = true;
    harness.touchMove(0, {260, 230});
    harness.touchUp(0, {260, 230});
    EXPECT_EQ(node->getPosition(), c.expected);
  }
}

TEST_F(QXBaseTouchTest, AMovableRectBoundsTheDraggedPosition) {
  struct Case {
    Vec2 finger;
    Vec2 expected;
  };
  // The rect (100, 100, 0, 200) pins x to 100 and keeps y within [100, 300].
  const Case cases[] = {
      {{400, 250}, {100, 250}},
      {{150, 50}, {100, 100}},
      {{0, 700}, {100, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "finger at " << c.finger.x << "," << c.finger.y);
    scene()->removeAllChildren();
    QXSprite* node = heardNode();
    node->moveAble = true;
    node->setCustomizeMoveAbleRect({100, 100, 0, 200});
    enter(node);
    harness.drag({{200, 200}, c.finger});
    EXPECT_EQ(node->getPosition(), c.expected);
    // The will-move-to callback is given the position after it has been bounded, not the raw
    // finger position. For the finger at (400, 250) it sees (100, 250).
    EXPECT_EQ(recorder.willMoveTo, c.expected);
  }
}

// Offsets run from the start at (200, 200), so the end at (210, 240) gives (10, 40). The maximum
// is kept per axis and need not be a point the finger visited: x comes from the first move (30)
// and y from the second (40). The direction offset runs from the turn at (230, 200) to the end,
// which is (-20, 40).
TEST_F(QXBaseTouchTest, TheMoveRecordCarriesOffsetsDirectionAndDuration) {
  QXSprite* node = heardNode();
  node->setOnMoveEnded(&recorder, &Recorder::onMoveEnded);
  enter(node);
  harness.touchDown(0, {200, 200});
  harness.touchMove(0, {230, 200});  // first move: rightwards, no turn counted
  engine::Clock::advanceOverride(120);
  harness.touchMove(0, {210, 240});  // turns upwards: the turn is where the finger was
  harness.touchUp(0, {210, 240});
  // The recorder keeps a copy of the record, so it can still be read after the touch is over. The
  // ended callback overwrites the copy made by moveEnded, so these are the values of the last
  // report.
  const QXMoveEvent& e = recorder.last;
  EXPECT_EQ(e.movePosition, Vec2(210, 240));
  EXPECT_EQ(e.moveOffset, Vec2(10, 40));
  EXPECT_EQ(e.touchOffset, Vec2(10, 40));
  EXPECT_EQ(e.maxTouchOffset, Vec2(30, 40));
  EXPECT_EQ(e.stepOffset, Vec2(0, 0)) << "the end comes where the last move was";
  EXPECT_EQ(e.directionOffset, Vec2(-20, 40));
  EXPECT_EQ(e.duration, 120);
}

// Invisible-touchable lifts the node's own hidden state and nothing else: a hidden parent still
// blocks the touch, and so does a disabled node. The switches are set before the node enters the
// scene because it registers by what they are at that moment.
TEST_F(QXBaseTouchTest, HiddenAndDisabledNodesRefuseTouches) {
  struct Case {
    const char* name;
    bool visible, parentVisible, invisibleTouchAble, enabled, claims;
  };
  const Case cases[] = {
      {"shown", true, true, false, true, true},
      {"hidden", false, true, false, true, false},
      {"parent hidden", true, false, false, true, false},
      {"hidden but invisible-touchable", false, true, true, true, true},
      {"parent hidden but invisible-touchable", true, false, true, true, false},
      {"disabled", true, true, false, false, false},
      {"disabled and invisible-touchable", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    engine::Node* parent = engine::Node::create();
    parent->setVisible(c.parentVisible);
    scene()->addChild(parent);
    QXSprite* node = heardNode();
    node->setOnClick(&recorder, &Recorder::onClick);
    node->setVisible(c.visible);
    node->setInvisibleTouchAble(c.invisibleTouchAble);
    node->setEnabled(c.enabled);
    enter(node, parent);
    harness.tap({200, 200});
    EXPECT_EQ(recorder.events, c.claims ? Events({"touch", "click", "ended"}) : Events{});
  }
}

// A custom rect replaces the content area, it does not add to it. In node space it starts at the
// node's lower left corner, so it covers (150, 150) to (170, 170) on stage and the node's own
// centre misses. In world space it ignores where the node is, and a finger at (10, 10) is claimed
// far away from it.
TEST_F(QXBaseTouchTest, ATouchOutsideTheHitAreaIsNotClaimed) {
  struct Case {
    const char* name;
    bool custom, inNodeSpace;
    Vec2 finger;
    bool claims;
  };
  // The node covers (150, 150)–(250, 250); the custom rect is (0, 0, 20, 20).
  const Case cases[] = {
      {"inside the content", false, false, {249, 151}, true},
      {"outside the content", false, false, {251, 200}, false},
      {"custom rect in node space", true, true, {160, 160}, true},
      {"outside custom rect in node space", true, true, {200, 200}, false},
      {"custom rect in world space", true, false, {10, 10}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startCase();
    QXSprite* node = makeNode();
    node->setOnClick(&recorder, &Recorder::onClick);
    if (c.custom) node->setCustomizeTouchRect({0, 0, 20, 20}, c.inNodeSpace);
    enter(node);
    harness.tap(c.finger);
    EXPECT_EQ(recorder.events, c.claims ? Events{"click"} : Events{});
  }
}

TEST_F(QXBaseTouchTest, WhileOneNodeIsDraggedAnExclusiveNodeRefusesASecondFinger) {
  for (bool exclusive : {true, false}) {
    SCOPED_TRACE(exclusive ? "exclusive" : "not exclusive");
    scene()->removeAllChildren();
    Recorder other;
    QXSprite* dragged = makeNode({200, 200});
    dragged->moveAble = true;
    QXSprite* second = makeNode({500, 200});
    other.listen(second);
    second->moveAble = true;
    second->exclusiveTouch = exclusive;
    enter(dragged);
    enter(second);
    harness.touchDown(0, {200, 200});
    harness.touchMove(0, {220, 200});
    harness.touchDown(1, {500, 200});
    EXPECT_EQ(other.events, exclusive ? Events{} : Events{"touch"});
    harness.touchUp(1, {500, 200});
    harness.touchUp(0, {220, 200});
    // In the non-exclusive case the second node has already heard a touch, so the list is emptied
    // before checking that a new tap is accepted.
    other.events.clear();
    harness.tap({500, 200}, 1, 2);
    EXPECT_EQ(other.events, Events({"touch", "ended"})) << "free again once the drag ended";
    // The nodes hold a callback target that lives in this loop body, so they leave the stage
    // before it goes out of scope.
    scene()->removeAllChildren();
  }
}

TEST_F(QXBaseTouchTest, ANodeTakenOffTheDispatcherMidDragDoesNotLockOthersOut) {
  // The lambda is called on the spot, so moveAble is set before enter adds the node and it
  // registers as a mover.
  QXSprite* dragged = enter([] {
    QXSprite* n = makeNode({200, 200});
    n->moveAble = true;
    return n;
  }());
  QXSprite* other = makeNode({500, 200});
  recorder.listen(other);
  other->moveAble = true;
  enter(other);
  harness.touchDown(0, {200, 200});
  // The node stays on stage, so neither leaving the scene nor the finger's lift can end its drag.
  // Coming off the dispatcher has to be enough for the other node to claim its tap.
  harness.director()->getTouchDispatcher()->removeDelegate(static_cast<engine::TargetedTouchDelegate*>(dragged));
  harness.touchUp(0, {200, 200});  // never reaches the node
  harness.tap({500, 200}, 1, 1);
  EXPECT_EQ(recorder.events, Events({"touch", "ended"}));
}

TEST_F(QXBaseTouchTest, ANodeRemovedByItsOwnCallbackFinishesItsTouchSafely) {
  struct Remover : engine::Ref {
    void onClick(engine::Node* node, engine::Touch*) { node->removeFromParent(); }
  } remover;
  QXSprite* node = makeNode();
  node->setOnClick(&remover, &Remover::onClick);
  enter(node);
  // The node pointer must not be used from here on, which is why the checks look at the scene and
  // the static id.
  harness.tap({200, 200});  // the node is gone with its last reference; ASan checks the rest
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  EXPECT_EQ(QXBase::globalMovingTouchId, -1);
}

TEST_F(QXBaseTouchTest, ANodeDestroyedMidDragReleasesTheGlobalTouch) {
  QXSprite* node = enter([] {
    QXSprite* n = makeNode();
    n->moveAble = true;
    return n;
  }());
  harness.touchDown(0, {200, 200});
  harness.step();  // the scene holds the only reference now
  // Finger ids start at 0, which is a valid drag; -1 is the value for no drag.
  EXPECT_EQ(QXBase::globalMovingTouchId, 0);
  node->setAutoRegisterTouchDelegate(false, false);  // so only destruction can let go
  node->removeFromParent();
  EXPECT_EQ(QXBase::globalMovingTouchId, -1);
  harness.touchUp(0, {200, 200});
}

TEST_F(QXBaseTouchTest, AnEngineCancelReportsCancelThenTheWholeEnd) {
  QXSprite* node = heardNode();
  node->setOnClick(&recorder, &Recorder::onClick);
  enter(node);
  harness.touchDown(0, {200, 200});
  harness.touchCancel(0, {200, 200});
  // The finger did not move, so the end that follows the cancel still counts as a click.
  EXPECT_EQ(recorder.events, Events({"touch", "cancelled", "click", "ended"}));
  EXPECT_EQ(QXBase::globalMovingTouchId, -1);
}

// The nodes are centred at x = 150, 350 and 550 and are 100 wide, so each tap hits one node. The
// selected node is held in a static of QXBase, which is how a tap on one turns off another.
TEST_F(QXBaseTouchTest, TogglingASingleSelectionGroupLeavesOnlyTheLastSelected) {
  QXSprite* nodes[3];
  for (int i = 0; i < 3; ++i) {
    nodes[i] = makeNode({150.0f + 200 * i, 200});
    nodes[i]->toggleAble = true;
    nodes[i]->clickAble = true;
    nodes[i]->setOnSelected(&recorder, &Recorder::onSelected);
    enter(nodes[i]);
  }
  for (QXSprite* n : nodes) harness.tap(n->getPosition());
  EXPECT_FALSE(nodes[0]->getIsSelected());
  EXPECT_FALSE(nodes[1]->getIsSelected());
  EXPECT_TRUE(nodes[2]->getIsSelected());
  EXPECT_EQ(QXBase::getToggleSelectedObj(), nodes[2]);
  // One for the first, then two per later tap: the one turned off and the one turned on.
  EXPECT_EQ(recorder.events.size(), 5u);
  harness.tap(nodes[2]->getPosition());
  EXPECT_FALSE(nodes[2]->getIsSelected()) << "a second tap toggles it off";
}

TEST_F(QXBaseTouchTest, ADestroyedNodeIsForgottenAsTheSelectedOne) {
  QXSprite* node = enter([] {
    QXSprite* n = makeNode();
    n->toggleAble = true;
    n->clickAble = true;
    return n;
  }());
  harness.tap({200, 200});
  // This must hold first, or the null check below would pass without anything having been
  // forgotten.
  ASSERT_EQ(QXBase::getToggleSelectedObj(), node);
  node->removeFromParent();
  EXPECT_EQ(QXBase::getToggleSelectedObj(), nullptr);
}

// Both nodes lie on the same spot and swallow touches, so just the one served first hears the tap.
// Lower numbers go first: -10 beats the default of the second node, then -20 beats -10.
// touchPriority is a plain field set before entering, while setNewTouchPriority moves a node that
// is already registered.
TEST_F(QXBaseTouchTest, ANewPriorityReordersTheDispatchOfARegisteredNode) {
  Recorder lower;
  QXSprite* first = makeNode();
  QXSprite* second = makeNode();
  for (QXSprite* n : {first, second}) {
    n->clickAble = true;
    n->swallowsTouches = true;
  }
  recorder.listen(first);
  lower.listen(second);
  first->touchPriority = -10;
  enter(first);
  enter(second);
  harness.tap({200, 200});
  EXPECT_EQ(recorder.events.size(), 2u);
  EXPECT_TRUE(lower.events.empty());
  second->setNewTouchPriority(-20);
  harness.tap({200, 200});
  EXPECT_EQ(lower.events, Events({"touch", "ended"}));
}

// --- two fingers

class QXPinchTest : public qxtest::QXNodeTest {
 protected:
  // The node covers (400, 300) to (600, 500). The second finger comes down outside it in these
  // tests, so a pinch needs just the first finger on the node.
  QXSprite* pinchNode(bool scale, bool rotate) {
    QXSprite* node = makeNode({500, 400}, {200, 200});
    recorder.listen(node);
    node->setOnClick(&recorder, &Recorder::onClick);
    node->pinchScale = scale;
    node->pinchRotate = rotate;
    return enter(node);
  }
  // Finger 0 holds the node's centre; finger 1 comes down at the first point and moves on.
  void secondFinger(const std::vector<Vec2>& path) {
    harness.touchDown(1, path.front());
    for (size_t i = 1; i < path.size(); ++i) harness.touchMove(1, path[i]);
    harness.touchUp(1, path.back());
  }
  static Vec2 around(float degrees, float radius = 200) {
    // Rounded so that the axis directions come out exact (dx or dy of 0).
    double r = degrees * M_PI / 180;
    auto snap = [](double v) { return static_cast<float>(std::round(v * 1000) / 1000); };
    return {snap(500 + radius * std::cos(r)), snap(400 + radius * std::sin(r))};
  }
};

// The first move of finger 1 sets the reference distance. Going from 300 to 556 is 256 points more
// and turns 1.0 into 1.5. The limits of 0.5 and 2.0 apply to the size of the scale, with the sign
// kept, so -1 grows to -2.
TEST_F(QXPinchTest, PinchScaleStaysWithinItsLimitsAndKeepsAFlip) {
  struct Case {
    const char* name;
    float startScaleX;
    std::vector<float> distances;  // of finger 1 from finger 0
    float expectedX;
  };
  const Case cases[] = {
      {"the first two-finger move only measures", 1.0f, {300}, 1.0f},
      {"spreading by 256 points grows it by half", 1.0f, {300, 556}, 1.5f},
      {"spreading far stops at the maximum", 1.0f, {300, 1000, 1700, 2400}, 2.0f},
      {"closing far stops at the minimum", 1.0f, {1000, 10}, 0.5f},
      {"a flipped node keeps its sign", -1.0f, {300, 1000, 1700}, -2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    QXSprite* node = pinchNode(true, false);
    node->setScaleX(c.startScaleX);
    harness.touchDown(0, {500, 400});
    std::vector<Vec2> path{{500, 100}};
    for (float d : c.distances) path.push_back({500 + d, 400});
    secondFinger(path);
    harness.touchUp(0, {500, 400});
    EXPECT_FLOAT_EQ(node->getScaleX(), c.expectedX);
    // The flipped case starts with x at -1 and y at 1, so the uniform check doesn't apply to it.
    if (c.startScaleX == 1.0f) {
      EXPECT_FLOAT_EQ(node->getScaleY(), c.expectedX) << "uniform stays uniform";
    }
  }
}

// Rotation is positive clockwise and wraps into 0 to 360, so a counter-clockwise turn is
// subtracted from 360. For 30, 40, 50, 60, 70 the angle is first measured at 40; the remaining 30
// degrees give 330. The last two cases cross the left horizontal and straight down, where a slope
// or arctangent can jump, and must still give 30 and 20 degrees.
TEST_F(QXPinchTest, PinchRotateTurnsWithTheFingers) {
  struct Case {
    const char* name;
    std::vector<float> angles;  // of finger 1 around finger 0, counter-clockwise
    float expected;
  };
  // The first move measures the distance, the second the angle; later moves turn the node.
  const Case cases[] = {
      {"counter-clockwise", {30, 40, 50, 60, 70}, 330},
      {"clockwise", {70, 60, 50}, 10},
      {"through the left horizontal", {150, 160, 170, 180, 190}, 330},
      {"through straight down", {250, 260, 270, 280}, 340},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene()->removeAllChildren();
    QXSprite* node = pinchNode(false, true);
    harness.touchDown(0, {500, 400});
    std::vector<Vec2> path{{100, 100}};
    for (float a : c.angles) path.push_back(around(a));
    secondFinger(path);
    harness.touchUp(0, {500, 400});
    EXPECT_NEAR(node->getRotation(), c.expected, 1e-3);
  }
}

// The second finger comes and goes without moving and reports nothing of its own, yet the first
// finger's lift is no longer a click. That state belongs to the touch, so the next tap clicks
// again.
TEST_F(QXPinchTest, ASecondFingerTurnsTheTapIntoNoClick) {
  QXSprite* node = pinchNode(true, true);
  harness.touchDown(0, {500, 400});
  harness.touchDown(1, {100, 100});
  harness.touchUp(1, {100, 100});
  harness.touchUp(0, {500, 400});
  EXPECT_EQ(recorder.events, Events({"touch", "ended"}));
  EXPECT_FALSE(node->isMaybeClick());
  harness.tap({500, 400});
  EXPECT_EQ(recorder.events.back(), "ended");
  // The list still holds the words of the first touch, which had no click, so finding one here
  // means the new tap made it.
  EXPECT_NE(std::find(recorder.events.begin(), recorder.events.end(), "click"), recorder.events.end())
      << "the next touch is a fresh one";
}

}  // namespace
