// Journeys played through the real touch dispatcher: what the fingers do, where the targets are,
// and the waits for nodes and activities.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/nodes/LayerColor.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/node/SkeletonNode.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameApplication.h"
#include "game/app/SceneBuildLog.h"
#include "game/framework/QXSprite.h"
#include "platform/desktop/autoplay/Autoplay.h"
#include "tests/platform/desktop/TouchRecorder.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::Vec2;
using Event = qztest::TouchRecorder::Event;

// This follows from the size and position given in SetUp: 100 + 200 / 2 and 100 + 100 / 2. Many
// expected positions below are worked out from it, so the box and this constant must change
// together.
constexpr Vec2 kBoxCentre{200, 150};  // the box spans (100, 100)–(300, 200)

// A scene holding a box named "box" and a recorder of every touch that reaches the dispatcher.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::LayerColor* box = engine::LayerColor::create({200, 80, 80, 255}, 200, 100);
    box->setPosition(100, 100);
    box->setName("box");
    harness_.scene()->addChild(box);
    // The recorder is registered once and stays for the whole test, so events pile up over several
    // plays unless they are cleared.
    harness_.director()->getTouchDispatcher()->addStandardDelegate(&touches_, 0);
    harness_.step();
  }

  // Plays the steps to their end (at most a minute of frames); the player's failure, "" if none.
  // `eachFrame` runs before each frame is stepped; `frames_` gets the frame of every touch event.
  std::string play(const std::string& stepsJson, const std::function<void(int frame)>& eachFrame = {}) {
    autoplay::Journey journey;
    std::string error;
    // The "parse: " prefix keeps a mistake in the test's own JSON apart from a failure of the
    // player.
    if (!autoplay::parseJourney("{\"steps\": [" + stepsJson + "]}", journey, error)) return "parse: " + error;
    // Both lists are emptied together because they run in parallel: frames_[i] is the frame of
    // events[i].
    touches_.events.clear();
    frames_.clear();
    // Assigning the new player directly would construct it while the old one still exists, and two
    // players would listen at once for a moment.
    player_.reset();  // one player listens at a time
    player_ = std::make_unique<autoplay::Player>(journey.steps, harness_.frameSeconds(), nullptr, resize_);
    // beforeFrame() plays the fingers for the coming frame and returns false once the journey is
    // over. The cap of 3600 frames is a minute at 60 frames a second, so a journey that never ends
    // cannot hang the test.
    for (int frame = 0; frame < 3600 && player_->beforeFrame(); ++frame) {
      // resize() gives the value only to the entries it adds, so events already numbered keep
      // their frame. With one entry present and two touches in frame 5, entries 1 and 2 become 5.
      frames_.resize(touches_.events.size(), frame);
      if (eachFrame) eachFrame(frame);
      harness_.step();
    }
    // "unfinished" means that the frame cap was reached while the player had neither passed nor
    // given a failure.
    return player_->passed() ? "" : player_->failure().empty() ? "unfinished" : player_->failure();
  }

  // The id is the finger: 0 for gestures with one finger, 0 and 1 for a pinch.
  std::vector<Event> moves(int id = 0) const {
    std::vector<Event> out;
    for (const Event& e : touches_.events)
      if (e.phase == "moved" && e.id == id) out.push_back(e);
    return out;
  }
  // Both accessors need at least one recorded event; front() and back() of an empty vector are
  // undefined.
  const Event& first() const { return touches_.events.front(); }
  const Event& last() const { return touches_.events.back(); }

  qztest::Harness harness_;
  qztest::TouchRecorder touches_;
  // Members are destroyed in reverse order, so the player goes before the recorder and the harness
  // it plays on. Keep it declared after them.
  std::unique_ptr<autoplay::Player> player_;
  std::vector<int> frames_;  // by event
  // It is handed over when play() makes the player, so a test has to set it before calling play().
  autoplay::Player::ResizeRequest resize_;  // none: the frame keeps its size
};

void expectNear(Vec2 actual, Vec2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(PlayerTest, TapPressesTheNodesCentreAndLifts) {
  ASSERT_EQ(play(R"({"tap": "box"})"), "");
  EXPECT_EQ(touches_.summary(), "began 0, ended 0");
  expectNear(first().location, kBoxCentre, "down");
  expectNear(last().location, kBoxCentre, "up");
}

// Checks the path, the pace and the hold through the recorded events and the frame each of them
// fell in.
TEST_F(PlayerTest, DragsMoveOncePerFrameAlongTheWayAndHold) {
  struct Case {
    const char* step;
    int moves;
    Vec2 passes;  // a point one of the moves lands on
    Vec2 end;
    int holdFrames;
  };
  // At 60 frames a second 0.5 s makes 30 moves and 0.25 s makes 15. In the second row both legs
  // are 200 long, so the corner is reached at move 30 of 60. In the third, move 3 of 15 is at 150
  // + 80 * 3 / 15 = 166, and a hold of 0.5 s is 30 frames.
  const Case cases[] = {
      {R"({"drag": "box", "to": [600, 150], "seconds": 0.5})", 30, {400, 150}, {600, 150}, 0},
      {R"({"drag": "box", "via": [[200, 350]], "to": [400, 350], "seconds": 1})", 60, {200, 350}, {400, 350}, 0},
      {R"({"drag": "box", "by": [0, 80], "seconds": 0.25, "hold": 0.5})", 15, {200, 166}, {200, 230}, 30},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(play(c.step), "") << c.step;
    std::vector<Event> moved = moves();
    ASSERT_EQ(static_cast<int>(moved.size()), c.moves) << c.step;
    // The two extra events are the press and the lift, so nothing else may reach the dispatcher.
    ASSERT_EQ(touches_.events.size(), moved.size() + 2);
    expectNear(first().location, kBoxCentre, c.step);
    expectNear(moved.back().location, c.end, c.step);
    expectNear(last().location, c.end, c.step);
    EXPECT_EQ(last().phase, "ended") << c.step;
    bool passed = false;
    // Half a point is far less than the distance between two moves (about 5 in the slowest row),
    // so a move must really land on the point and not merely pass near it.
    for (const Event& e : moved) passed = passed || (e.location - c.passes).length() < 0.5f;
    EXPECT_TRUE(passed) << c.step << " never passes (" << c.passes.x << ", " << c.passes.y << ")";
    // Event 0 is the press and the moves are events 1 to n, so this also checks that the first
    // move comes one frame after the press.
    for (size_t i = 1; i <= moved.size(); ++i) EXPECT_EQ(frames_[i] - frames_[i - 1], 1) << "one move a frame: " << c.step;
    // frames_[moved.size()] is the last move and back() is the lift. Without a hold the lift comes
    // in the next frame, a gap of 1; with 30 frames of hold the gap is 31.
    EXPECT_EQ(frames_.back() - frames_[moved.size()], c.holdFrames + 1) << "held: " << c.step;
  }
}

TEST_F(PlayerTest, RubGoesToTheSpotThenBackAndForthAroundIt) {
  ASSERT_EQ(play(R"({"rub": "box", "over": [500, 400], "strokes": 4, "width": 100, "seconds": 2})"), "");
  std::vector<Event> moved = moves();
  ASSERT_EQ(moved.size(), 120u);
  expectNear(first().location, kBoxCentre, "down on the box");
  // The limits start beyond any position, so the first move on the spot sets both.
  float lowest = 1e9f, highest = -1e9f;
  int turns = 0;
  float previousDx = 0;
  for (size_t i = 1; i < moved.size(); ++i) {
    Vec2 p = moved[i].location;
    // The way runs from y 150 up to y 400, so the height alone separates the approach from the
    // strokes.
    if (std::fabs(p.y - 400) > 0.01f) continue;  // still on the way to the spot
    lowest = std::min(lowest, p.x);
    highest = std::max(highest, p.x);
    float dx = p.x - moved[i - 1].location.x;
    // A negative product means that the direction changed between two moves. previousDx skips
    // moves that stand still, so a pause at a turning point does not hide the turn.
    if (dx * previousDx < 0) ++turns;
    if (dx != 0) previousDx = dx;
  }
  // The strokes reach half the width to either side: 500 - 50 and 500 + 50. The tolerance of 2 is
  // there because a move need not fall exactly on the turning point.
  EXPECT_NEAR(lowest, 450, 2);
  EXPECT_NEAR(highest, 550, 2);
  EXPECT_EQ(turns, 4) << "four strokes, after the first half stroke to the right";
  EXPECT_EQ(last().phase, "ended");
}

TEST_F(PlayerTest, CircleGoesRoundTheCentreTheGivenTurns) {
  ASSERT_EQ(play(R"({"circle": "box", "radius": 80, "turns": 1.5, "seconds": 1.5})"), "");
  expectNear(first().location, kBoxCentre + Vec2{80, 0}, "down at the centre + (radius, 0)");
  double swept = 0;
  Vec2 previous = first().location - kBoxCentre;
  for (const Event& e : moves()) {
    Vec2 offset = e.location - kBoxCentre;
    EXPECT_NEAR(offset.length(), 80, 1.5f);
    // remainder() brings the difference into the range from -pi to pi, so crossing the line where
    // the angle jumps does not count as almost a full turn back. From 3.1 to -3.1 the difference
    // of -6.2 becomes about 0.08. This holds as long as one move covers less than half a turn;
    // here it is about 6 degrees.
    swept += std::remainder(offset.angle() - previous.angle(), 2 * M_PI);
    previous = offset;
  }
  // The sum is signed, so a circle in the other direction would give -9.42 instead of 9.42.
  EXPECT_NEAR(swept, 1.5 * 2 * M_PI, 0.01) << "counter-clockwise, one and a half turns";
  // One and a half turns are 540 degrees, which ends at 180 degrees, opposite the start.
  expectNear(last().location, kBoxCentre - Vec2{80, 0}, "up half way round");
}

TEST_F(PlayerTest, PinchMovesTwoFingersTogetherOrApart) {
  struct Case {
    const char* step;
    float from, to;
    Vec2 axis;
  };
  // "from" and "to" are distances between the two fingers, each finger standing half of that from
  // the centre. In the first row they start at x 100 and x 300. Angle 0 lies along x, angle 90
  // along y.
  const Case cases[] = {
      {R"({"pinch": "box", "from": 200, "to": 60, "seconds": 0.5})", 200, 60, {1, 0}},
      {R"({"pinch": "box", "from": 40, "to": 300, "angle": 90, "seconds": 0.5})", 40, 300, {0, 1}},
  };
  for (const Case& c : cases) {
    touches_.events.clear();
    ASSERT_EQ(play(c.step), "") << c.step;
    // Two presses and two lifts are the least a pinch can give; the indexing and the cutting of
    // the summary below rely on them.
    ASSERT_GE(touches_.events.size(), 4u);
    // 16 is the length of "began 0, began 1", and of "ended 0, ended 1" below. The moves in
    // between are left out of the comparison.
    EXPECT_EQ(touches_.summary().substr(0, 16), "began 0, began 1") << c.step;
    EXPECT_EQ(touches_.summary().substr(touches_.summary().size() - 16), "ended 0, ended 1") << c.step;
    expectNear(touches_.events[0].location, kBoxCentre - c.axis * (c.from / 2), c.step);
    expectNear(touches_.events[1].location, kBoxCentre + c.axis * (c.from / 2), c.step);
    EXPECT_EQ(moves(0).size(), 30u);
    EXPECT_EQ(moves(1).size(), 30u);
    EXPECT_NEAR((moves(1).back().location - moves(0).back().location).length(), c.to, 0.01f) << c.step;
  }
}

TEST_F(PlayerTest, BonesArePlacedWhereTheSkeletonDrawsThem) {
  engine::RefPtr<engine::SkeletonData> data = engine::SkeletonJson::read(
      R"({"bones": [{"name": "root"}, {"name": "nose", "parent": "root", "x": 40, "y": 10}]})", nullptr, 1);
  ASSERT_TRUE(data);
  engine::SkeletonNode* dog = engine::SkeletonNode::createWithData(data.get());
  ASSERT_NE(dog, nullptr);
  dog->setPosition(500, 300);
  dog->setScale(2);
  harness_.scene()->addChild(dog);
  harness_.step();
  ASSERT_EQ(play(R"({"tap": "bone:nose"})"), "");
  // The bone's place is scaled by 2 and then moved with the node: 500 + 2 * 40 = 580 and 300 + 2 *
  // 10 = 320.
  expectNear(first().location, {580, 320}, "the nose, scaled and moved with its skeleton");
  touches_.events.clear();
  ASSERT_EQ(play(R"({"tap": {"bone": "nose", "by": [5, -5]}})"), "");
  // The offset is scaled like the bone itself: (5, -5) becomes (10, -10) on the scene.
  expectNear(first().location, {590, 310}, "an offset in the skeleton's points");

  touches_.events.clear();
  ASSERT_EQ(play(R"({"drag": "box", "to": "bone:nose", "seconds": 0.2})"), "");
  expectNear(last().location, {580, 320}, "dragged onto the nose");

  // A bone that does not exist is waited for like one that is not shown yet, so it ends in a
  // timeout and not in an error of its own.
  EXPECT_EQ(play(R"({"tap": "bone:tail", "timeout": 0.5})"), "bone tail not reached in 0.5 s");
  dog->setVisible(false);
  EXPECT_EQ(play(R"({"waitNode": "bone:nose", "timeout": 1})"), "bone nose not reached in 1 s")
      << "a hidden skeleton is not a target";
}

// One journey aims at the same things on every shape: layout points follow the layout (scaled by
// the visible height about the window's middle), screen fractions the visible area; a drag's
// offset is in layout points, an offset from a node in the node's own points.
TEST_F(PlayerTest, TargetsFollowTheScreensShape) {
  struct Shape {
    engine::Size frame;
    Vec2 layoutPoint;  // where [1024, 0] lands: the layout's bottom right corner
    Vec2 screenCorner;  // where {"screen": [1, 1]} lands
  };
  // For 640x360 the visible height is 1024 * 360 / 640 = 576, centred in 768, so it spans 96 to
  // 672. The scale is 576 / 768 = 0.75, the layout is 768 wide about x 512, and its right edge is
  // at 896. The 2.2:1 row follows the same sum with a height of 465.45.
  const Shape shapes[] = {
      {{512, 384}, {1024, 0}, {1024, 768}},
      {{640, 360}, {896, 96}, {1024, 672}},        // 16:9: the layout at 0.75 between side strips
      {{792, 360}, {822.30f, 151.27f}, {1024, 616.73f}},  // 2.2:1: the layout at 0.606
      {{480, 640}, {1024, 0}, {1024, 768}},        // upright: as at 4:3, bands above and below
  };
  engine::View& view = harness_.director()->getView();
  // The scale lives outside the test and is overwritten for each shape; it is put back together
  // with the frame size after the loop.
  const float keptScale = TO_SCALE_HEIGHT;
  for (const Shape& c : shapes) {
    SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
    view.setFrameSize(c.frame);
    // The scale has to be renewed after each change of the frame, since it is derived from the
    // visible height the view then reports.
    TO_SCALE_HEIGHT = view.getVisibleSize().height / 768;
    touches_.events.clear();
    // All four gestures run in one play, so the events are found by position: each tap gives two,
    // which puts the taps at 0, 2 and 4, and the drag's lift is the last.
    ASSERT_EQ(play(R"({"tap": [1024, 0]}, {"tap": {"screen": [1, 1]}}, {"tap": {"node": "box", "by": [0, 40]}},
                      {"drag": "box", "by": [100, 0], "seconds": 0.1})"),
              "");
    ASSERT_GE(touches_.events.size(), 8u) << touches_.summary();
    EXPECT_NEAR(touches_.events[0].location.x, c.layoutPoint.x, 0.1f);
    EXPECT_NEAR(touches_.events[0].location.y, c.layoutPoint.y, 0.1f);
    EXPECT_NEAR(touches_.events[2].location.x, c.screenCorner.x, 0.1f);
    EXPECT_NEAR(touches_.events[2].location.y, c.screenCorner.y, 0.1f);
    expectNear(touches_.events[4].location, kBoxCentre + Vec2{0, 40}, "above the box's middle, in its own points");
    // The drag's offset shrinks with the layout, while the node's offset above does not: at 16:9
    // the 100 points become 75, and the drag ends at x 275.
    expectNear(last().location, kBoxCentre + Vec2{100 * TO_SCALE_HEIGHT, 0}, "dragged by 100 layout points");
  }
  view.setFrameSize({1024, 768});
  TO_SCALE_HEIGHT = keptScale;
}

TEST_F(PlayerTest, StepsWaitForTheirNodeToShow) {
  engine::Node* box = harness_.scene()->findByName("box");
  box->setVisible(false);
  touches_.events.clear();
  // The box appears in frame 30, half a second in and well within the 2 s timeout, so the tap has
  // to wait and then succeed.
  ASSERT_EQ(play(R"({"tap": "box", "timeout": 2})", [&](int frame) { box->setVisible(frame >= 30); }), "");
  EXPECT_EQ(touches_.summary(), "began 0, ended 0");

  box->setVisible(false);
  // Both targets are absent here, and the failure names the box, where the gesture starts. Once
  // the box is visible again, the same drag names the cup.
  EXPECT_EQ(play(R"({"drag": "box", "to": "cup", "timeout": 1})"), "node box not reached in 1 s");
  box->setVisible(true);
  EXPECT_EQ(play(R"({"drag": "box", "to": "cup", "timeout": 1})"), "node cup not reached in 1 s")
      << "every target of a gesture must be there";
  // A layout point needs nothing to appear, so waiting for it ends without a node.
  EXPECT_EQ(play(R"({"waitNode": "box"}, {"waitNode": [3, 4]})"), "");
}

// A hidden touch area over what a skeleton draws is a target; a hidden node, or one inside a hidden
// parent, is not.
TEST_F(PlayerTest, AnUnseenTouchAreaIsATarget) {
  engine::Node* hiddenParent = engine::Node::create();
  hiddenParent->setVisible(false);
  harness_.scene()->addChild(hiddenParent);
  // The two areas are built alike and differ only in their parent, so the different outcome can
  // come only from the hidden parent.
  for (auto [name, parent] : {std::pair<const char*, engine::Node*>{"area", harness_.scene()}, {"inner", hiddenParent}}) {
    QXSprite* area = QXSprite::create();
    ASSERT_NE(area, nullptr);
    area->setName(name);
    area->setContentSize({40, 40});
    area->setPosition(400, 300);
    area->setVisible(false);
    area->setInvisibleTouchAble(true);
    parent->addChild(area);
  }
  harness_.step();
  touches_.events.clear();
  EXPECT_EQ(play(R"({"tap": "area"})"), "");
  ASSERT_FALSE(touches_.events.empty());
  expectNear(first().location, {400, 300}, "the area's middle");
  EXPECT_EQ(play(R"({"waitNode": "inner", "timeout": 0.2})"), "node inner not reached in 0.2 s");
}

TEST_F(PlayerTest, AResizeStepAsksTheFrameAndFailsTheJourneyWhenItCannot) {
  std::vector<std::pair<int, int>> asked;
  // The return value says whether the frame took the size: 352 is within 4096, 5000 is not.
  resize_ = [&](int width, int height) {
    asked.emplace_back(width, height);
    return width <= 4096;
  };
  EXPECT_EQ(play(R"({"resize": [352, 160]}, {"resize": [5000, 100]}, {"wait": 0.1})"),
            "the frame cannot be resized to 5000x100");
  // Both requests reached the frame in order, including the one that was refused.
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{352, 160}, {5000, 100}}));
  resize_ = nullptr;
  // With no way to resize at all the step fails with the same message as a refused size; it is not
  // skipped.
  EXPECT_EQ(play(R"({"resize": [352, 160]})"), "the frame cannot be resized to 352x160");
}

TEST_F(PlayerTest, ActivitiesAreListedAndEachWaitTakesOneAnnouncement) {
  auto announceAt = [](std::vector<std::pair<int, const char*>> plan) {
    // The plan is captured by value because the returned function is called after announceAt has
    // ended.
    return [plan](int frame) {
      for (auto [at, name] : plan)
        if (frame == at) ActivityLog::finished(name);
    };
  };
  ASSERT_EQ(play(R"({"waitActivity": "SaveCara", "timeout": 2}, {"waitActivity": "P001", "timeout": 2})",
                 announceAt({{10, "SaveCara"}, {20, "P001"}})),
            "");
  EXPECT_EQ(player_->activities(), (std::vector<std::string>{"SaveCara", "P001"}));

  // The announcement in frame 5 satisfies the first wait and is used up by it, so the second runs
  // into its timeout.
  EXPECT_EQ(play(R"({"waitActivity": "P001", "timeout": 1}, {"waitActivity": "P001", "timeout": 1})",
                 announceAt({{5, "P001"}})),
            "activity P001 not finished in 1 s")
      << "a second wait needs a second announcement";
  EXPECT_EQ(player_->activities(), std::vector<std::string>{"P001"});
  // The player has to be gone before the announcement below, which checks that its destructor
  // stops it listening.
  player_.reset();
  ActivityLog::finished("LookBathRoom");  // a listener left behind by the player would use it after its end
}

TEST_F(PlayerTest, EachReachedScenesLongestBuildIsKept) {
  // The running scene gets the name of a built one, which makes "Welcome" the only scene that
  // counts as reached.
  harness_.scene()->setName("Welcome");
  auto build = [](const char* name, int sleepMs) {
    // The sleep happens inside the measured function, so it sets a lower bound for the build time
    // that gets logged.
    SceneBuildLog::measure([=] {
      std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
      return engine::Scene::createWith(nullptr, name);
    });
  };
  ASSERT_EQ(play(R"({"wait": 0.1})",
                 [&](int frame) {
                   if (frame == 0) build("Welcome", 4);
                   // This shorter build comes later and must not replace the longer one.
                   if (frame == 1) build("Welcome", 0);
                   if (frame == 2) build("ChoosePet", 0);  // built, never reached
                 }),
            "");
  ASSERT_EQ(player_->sceneBuildMs().size(), 1u);
  EXPECT_EQ(player_->sceneBuildMs()[0].first, "Welcome");
  // sleep_for never returns early, so 4 ms is a firm lower bound. There is no upper check, since a
  // busy machine may sleep longer.
  EXPECT_GE(player_->sceneBuildMs()[0].second, 4.0);
}

}  // namespace
