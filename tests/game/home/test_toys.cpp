// The living room's toys played through the touch dispatcher: tunes, wind-up circles, the throw
// and fetch, the ball's physics and the paper plane's flight.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/input/Touch.h"
#include "game/home/toys/GestureCircle.h"
#include "game/home/toys/ToyBallLayer.h"
#include "game/home/toys/ToyCarLayer.h"
#include "game/home/toys/ToyClubLayer.h"
#include "game/home/toys/ToyMusicboxLayer.h"
#include "game/home/toys/ToyPaperplaneLayer.h"
#include "game/home/toys/ToyTuneLayer.h"
#include "tests/game/home/LivingRoomTest.h"

namespace {

using engine::Vec2;

// These are the icon tags that takeOut and tapIcon use to pick a toy from the bar, so they must
// keep matching the tags the room gives its icons.
constexpr int kBall = 0, kRadio = 1, kCar = 2, kFrisbee = 3, kShockBox = 5, kGuitar = 6, kMusicBox = 7,
              kPlane = 8;

// Each test takes one toy out of the bar, plays it with simulated fingers and lets time run on
// with play(). The outcome is read from the audio double, the puppy's animation or position, and
// `finished`, the list of class names of toys that were played to their end.
class ToysTest : public qztest::LivingRoomTest {
 protected:
  // Enters a new room on each call and keeps it in `room` for later taps. The result is null when
  // the room cannot be entered or when the active layer is not a Toy, so callers assert on it
  // before going on.
  template <typename Toy>
  Toy* takeOut(int tag) {
    room = enter();
    if (!room) return nullptr;
    tapIcon(room, tag);
    return dynamic_cast<Toy*>(room->getActiveToyLayer());
  }
  // Taps the middle of the sprite even when that sprite is hidden behind a skeleton. The extra
  // frame lets the toy react before the test looks at it.
  void tapToy(ToyBaseLayer* toy) {
    harness_->tap(centreOf(toy->getToySprite()));
    harness_->step();
  }
  // A finger around a toy's circle, `eighths` of the ring clockwise from its right.
  void circle(ToyBaseLayer* toy, Vec2 centre, int eighths) {
    // The angle is negative because y grows upwards: step 2 gives -90 degrees, the point straight
    // below the centre, and step 8 is back at the right. The point is worked out in the toy's own
    // space and then converted, as the harness takes world positions.
    auto at = [&](int step) {
      const float r = -static_cast<float>(step) * 3.14159265f / 4;
      return toy->convertToWorldSpace(centre + Vec2{std::cos(r), std::sin(r)} * GestureCircle::kRadius);
    };
    harness_->touchDown(0, at(0));
    // Step 0 repeats the touch-down point, so 4 eighths make five moves ending at the left and 8
    // make nine moves that close the ring. A frame runs after each move, so the finger travels
    // instead of jumping.
    for (int step = 0; step <= eighths; ++step) {
      harness_->touchMove(0, at(step));
      harness_->step();
    }
    harness_->touchUp(0, at(eighths));
    harness_->step();
  }
  std::string dogAnimation() const { return home->getModel()->getSkeleton()->getAnimationName(0); }

  LivingRoom* room = nullptr;
};

TEST_F(ToysTest, TheRadioAndTheGuitarPlayOneTuneAtATimeThatEndsWithTheirAnimation) {
  struct Case {
    int tag;
    const char* tune;
    const char* toyClass;
    float seconds;  // the toy's animation
  };
  for (Case c : {Case{kRadio, "radio", "ToyAudioLayer", 4}, Case{kGuitar, "guitar", "ToyGuitarLayer", 3}}) {
    // Without this the second round would still hold the radio's entry and the comparison with a
    // single class name would fail.
    finished.clear();
    auto* toy = takeOut<ToyTuneLayer>(c.tag);
    ASSERT_NE(toy, nullptr) << c.tune;
    ASSERT_NE(toy->getToySkeleton(), nullptr) << c.tune;
    // The sprite serves as the touch target while the skeleton is what is seen.
    EXPECT_FALSE(toy->getToySprite()->isVisible());
    // The audio counters run on through both rounds, so each round measures against its own
    // starting values.
    const int pauses = audio.musicPauses, resumes = audio.musicResumes;
    tapToy(toy);
    EXPECT_TRUE(toy->isPlaying()) << c.tune;
    EXPECT_TRUE(audio.sounding(c.tune)) << c.tune;
    EXPECT_EQ(audio.musicPauses, pauses + 1) << c.tune;
    EXPECT_EQ(dogAnimation(), "aniHappy");
    play(0.5f);
    tapToy(toy);  // ignored while the tune plays
    EXPECT_EQ(audio.count(c.tune), 1) << c.tune;
    // Together with the half second before, this is 4.5 seconds for the radio's 4 and 3.5 for the
    // guitar's 3, which leaves half a second for the ending to be handled.
    play(c.seconds);
    EXPECT_FALSE(toy->isPlaying()) << c.tune;
    EXPECT_FALSE(audio.sounding(c.tune)) << c.tune;
    EXPECT_EQ(audio.musicResumes, resumes + 1) << c.tune;
    EXPECT_EQ(dogAnimation(), "aniSit");
    EXPECT_EQ(finished, std::vector<std::string>{c.toyClass});
    // Once it is over, a tap plays it again.
    tapToy(toy);
    EXPECT_EQ(audio.count(c.tune), 2) << c.tune;
  }
}

TEST_F(ToysTest, ATunePutBackIntoTheBarStopsAndTheMusicComesBack) {
  auto* radio = takeOut<ToyTuneLayer>(kRadio);
  ASSERT_NE(radio, nullptr);
  tapToy(radio);
  // Read after the tune has begun, so that only the resume caused by putting the radio back is
  // counted.
  const int resumes = audio.musicResumes;
  // Tapping another toy's icon is what sends the radio back into the bar.
  tapIcon(room, kShockBox);
  EXPECT_FALSE(audio.sounding("radio"));
  EXPECT_EQ(audio.musicResumes, resumes + 1);
}

TEST_F(ToysTest, AHalfCircleWindsTheMusicBoxOnlyWhileTheFingerIsDownAndAWholeOnePlaysItsTune) {
  auto* box = takeOut<ToyMusicboxLayer>(kMusicBox);
  ASSERT_NE(box, nullptr);
  // The music box's ring is centred 50 points above its sprite's position, unlike the car's, which
  // lies on the position itself.
  const Vec2 centre = box->getToySprite()->getPosition() + Vec2{0, 50};
  // Four eighths are 180 degrees. The winding sound has then been started once and stopped again
  // by the lifted finger, and no animation is left on track 0.
  circle(box, centre, 4);
  EXPECT_FALSE(box->isWinding());
  EXPECT_EQ(audio.count("sfx_livingroom_4"), 1);
  EXPECT_FALSE(audio.sounding("sfx_livingroom_4"));
  EXPECT_EQ(box->getToySkeleton()->getPlayingAnimationName(0), "");
  EXPECT_FALSE(box->isPlaying());

  circle(box, centre, 8);
  EXPECT_TRUE(box->isPlaying());
  EXPECT_TRUE(audio.sounding("musicbox"));
  EXPECT_FALSE(audio.sounding("sfx_livingroom_4"));
  // The circle takes no winding while the tune plays and opens again once it has ended.
  EXPECT_TRUE(box->getGestureCircle()->isDisabled());
  play(4.5f);
  EXPECT_FALSE(box->isPlaying());
  EXPECT_FALSE(audio.sounding("musicbox"));
  EXPECT_FALSE(box->getGestureCircle()->isDisabled());
  EXPECT_EQ(finished, std::vector<std::string>{"ToyMusicboxLayer"});
}

TEST_F(ToysTest, AWoundCarRacesAwayAndComesBackToItsPlace) {
  auto* car = takeOut<ToyCarLayer>(kCar);
  ASSERT_NE(car, nullptr);
  // The saved position is the place the car must return to. The skeleton does the driving, so it
  // is the skeleton's position that is compared.
  const Vec2 home = car->getToySprite()->getSavedPosition();
  circle(car, car->getToySprite()->getPosition(), 8);
  EXPECT_TRUE(audio.sounding("sfx_livingroom_5"));
  play(1.0f);
  EXPECT_NE(car->getToySkeleton()->getPosition(), home);
  play(3.0f);
  // Exact equality: the car has to be put back on its place, as stopping close by would fail.
  EXPECT_EQ(car->getToySkeleton()->getPosition(), home);
  EXPECT_LT(car->getToySkeleton()->getScaleX(), 0);  // facing left again
  EXPECT_FALSE(audio.sounding("sfx_livingroom_5"));
  EXPECT_EQ(audio.count("sfx_livingroom_7"), 3);
  EXPECT_EQ(finished, std::vector<std::string>{"ToyCarLayer"});
}

// The swipe is measured in layout points, as the room is drawn: on a small screen it is short.
class ToysOnEveryShape : public ToysTest, public testing::WithParamInterface<apptest::Shape> {
 protected:
  // The shape is applied once the base has built the harness and before the test body enters a
  // room.
  void SetUp() override {
    ToysTest::SetUp();
    useShape(GetParam());
  }
};

TEST_P(ToysOnEveryShape, OnlyAQuickLongSwipeThrowsTheFrisbeeAndThePuppyBringsItBack) {
  auto* frisbee = takeOut<ToyClubLayer>(kFrisbee);
  ASSERT_NE(frisbee, nullptr);
  QXSprite* toy = frisbee->getToySprite();
  // Two room points one unit apart give the room's scale, since subtracting them cancels the
  // room's offset.
  const float roomScale = room->convertToWorldSpace({1, 0}).x - room->convertToWorldSpace({0, 0}).x;
  // At a scale of 0.5, a frisbee scaled by both the room and itself would show at a quarter of its
  // width instead of half.
  EXPECT_NEAR(toy->getContentRectInWorld().size.width, toy->getContentSize().width * roomScale, 0.01f)
      << "the frisbee takes the room's scale once";
  struct Swipe {
    const char* what;
    float right;
    int frames;
    bool throws;
  };
  const Vec2 dogHome = home->getModel()->getPosition();
  // The slow swipe covers 10 points a frame, the short one 37.5 and the last one 50, so the first
  // fails on speed and the second on length alone. The throwing swipe must come last, because the
  // frisbee is away after it.
  for (Swipe s : {Swipe{"slow", 300, 30, false}, Swipe{"short", 150, 4, false}, Swipe{"quick and long", 300, 6, true}}) {
    const Vec2 from = centreOf(toy);
    const float right = s.right * roomScale;
    harness_->touchDown(0, from);
    for (int i = 1; i <= s.frames; ++i) {
      // Integer division makes this 16 a frame, so the override clock moves 480 during the slow
      // swipe and 96 during the quick one.
      engine::Clock::advanceOverride(1000 / 60);
      harness_->touchMove(0, from + Vec2{right * static_cast<float>(i) / static_cast<float>(s.frames), 0});
      harness_->step();
    }
    harness_->touchUp(0, from + Vec2{right, 0});
    harness_->step();
    EXPECT_EQ(LivingRoom::isThrowing(), s.throws) << s.what;
    EXPECT_EQ(frisbee->isAway(), s.throws) << s.what;
    play(0.3f);
  }
  // The loop already ran 0.3 seconds after the throw, so the puppy is looked at 0.9 seconds into
  // the fetch and again at 2.9.
  play(0.6f);
  EXPECT_NE(home->getModel()->getPosition(), dogHome);  // off after it
  play(2.0f);
  EXPECT_FALSE(LivingRoom::isThrowing());
  EXPECT_EQ(home->getModel()->getPosition(), dogHome);
  EXPECT_EQ(finished, std::vector<std::string>{"ToyClubLayer"});
}

INSTANTIATE_TEST_SUITE_P(Home, ToysOnEveryShape, testing::Values(apptest::kTablet, apptest::kPhone),
                         apptest::shapeName);

TEST_F(ToysTest, LeavingTheRoomMidFetchBringsThePuppyHomeAndFreesTheBar) {
  auto* frisbee = takeOut<ToyClubLayer>(kFrisbee);
  ASSERT_NE(frisbee, nullptr);
  const Vec2 dogHome = home->getModel()->getPosition();
  const Vec2 from = centreOf(frisbee->getToySprite());
  // The same 300 points in 6 frames as the swipe that throws in the test above.
  drag(from, from + Vec2{300, 0}, 6);
  play(0.8f);
  ASSERT_TRUE(LivingRoom::isThrowing());
  // The throwing flag is static and belongs to no single room, so leaving has to clear it or it
  // would stay set for the next one.
  room->onEndedPlayGame();
  EXPECT_FALSE(LivingRoom::isThrowing());
  EXPECT_EQ(home->getModel()->getPosition(), dogHome);
  // This reaches 3.3 seconds after the throw, past the 2.9 by which an undisturbed fetch is over,
  // so a leftover action would have shown itself. An interrupted fetch is also not reported as
  // finished.
  play(2.5f);  // nothing of the fetch runs on
  EXPECT_EQ(home->getModel()->getPosition(), dogHome);
  EXPECT_TRUE(finished.empty());
}

TEST_F(ToysTest, TheBallFallsToTheFloorAndGrabbingItExcitesThePuppyOncePerFiveSeconds) {
  auto* ball = takeOut<ToyBallLayer>(kBall);
  ASSERT_NE(ball, nullptr);
  play(3.0f);
  // At rest on the floor, 150 points above the screen's bottom.
  const float radius = ball->getToySprite()->getContentSize().height / 2;
  // The room is centred on the screen, so half the room's height less half the window's is the
  // screen's bottom in room coordinates. A room 768 high in a window of 600 would give 384 - 300 +
  // 150 = 234.
  const float floor = room->getContentSize().height / 2 - harness_->director()->getWinSize().height / 2 + 150;
  EXPECT_NEAR(ball->getToySprite()->getPositionY(), floor + radius, 3);
  EXPECT_GE(audio.count("sfx_livingroom_3"), 1);

  // This point lies 20 beyond the ball's edge. The handler is called directly because its return
  // value decides whether the touch is claimed.
  engine::Touch miss(7, ball->convertToWorldSpace(ball->getToySprite()->getPosition() + Vec2{radius + 20, 0}));
  EXPECT_FALSE(ball->onTouchBegan(&miss));  // passes through to whatever lies below

  const int barks = audio.count("sfx_dog_1");
  const Vec2 at = centreOf(ball->getToySprite());
  drag(at, at + Vec2{0, 250});
  EXPECT_EQ(audio.count("sfx_dog_1"), barks + 1);
  EXPECT_EQ(finished, std::vector<std::string>{"ToyBallLayer"});
  play(1.5f);
  drag(centreOf(ball->getToySprite()), centreOf(ball->getToySprite()) + Vec2{0, 100});
  EXPECT_EQ(audio.count("sfx_dog_1"), barks + 1);  // still calm
  // By now 5.5 seconds have passed since the first bark but only about 4 since the second grab, so
  // a grab that brings no bark does not start the wait again.
  play(4.0f);
  drag(centreOf(ball->getToySprite()), centreOf(ball->getToySprite()) + Vec2{0, 100});
  EXPECT_EQ(audio.count("sfx_dog_1"), barks + 2);
}

TEST_F(ToysTest, ThePlaneFliesUntilCaughtThenGoesHomeAndFliesOn) {
  auto* plane = takeOut<ToyPaperplaneLayer>(kPlane);
  ASSERT_NE(plane, nullptr);
  play(0.6f);
  EXPECT_TRUE(plane->isFlying());
  play(1.5f);
  const Vec2 at = centreOf(plane->getToySprite());
  harness_->touchDown(0, at);
  harness_->step();
  EXPECT_FALSE(plane->isFlying());
  // Carries the caught plane 100 points to the left in ten moves, so that the way home after the
  // release is a real one.
  for (int i = 1; i <= 10; ++i) {
    harness_->touchMove(0, at + Vec2{-10.0f * static_cast<float>(i), 0});
    harness_->step();
  }
  harness_->touchUp(0, at + Vec2{-100, 0});
  harness_->step();
  EXPECT_EQ(finished, std::vector<std::string>{"ToyPaperplaneLayer"});
  play(0.5f);
  // Half a second after the release the plane only has to be within 20 points of home on each
  // axis. 0.3 seconds later it must be flying and away from it.
  EXPECT_NEAR(plane->getToySprite()->getPositionX(), ToyPaperplaneLayer::kHome.x, 20);
  EXPECT_NEAR(plane->getToySprite()->getPositionY(), ToyPaperplaneLayer::kHome.y, 20);
  play(0.3f);
  EXPECT_TRUE(plane->isFlying());
  EXPECT_NE(plane->getToySprite()->getPosition(), ToyPaperplaneLayer::kHome);
}

}  // namespace

namespace {

TEST_F(ToysTest, BrokenToyFilesLeaveThePictureStillAndNothingPlayingOn) {
  for (const char* file : {"game/livingroom/fly.plist", "game/skeleton/audio/audio.json"}) {
    // The broken files lie in nested folders, which must exist before anything can be written
    // there.
    std::filesystem::create_directories(std::filesystem::path(folder / file).parent_path());
    folder.write(file, "{ not what it should be");
  }
  // The test folder is searched first, so its broken copies hide the ones in QZ_RES_DIR while
  // other resources are still found there. This has to happen before takeOut, which loads the room
  // and the toy.
  engine::FileUtils::instance().setSearchPaths({folder.path(), QZ_RES_DIR});

  auto* plane = takeOut<ToyPaperplaneLayer>(kPlane);
  ASSERT_NE(plane, nullptr);
  play(1.5f);
  EXPECT_EQ(plane->getToySprite()->getPosition(), ToyPaperplaneLayer::kHome);  // home, and no path to fly

  // The second toy is picked in the same room; takeOut would enter a new one.
  tapIcon(room, kRadio);
  auto* radio = dynamic_cast<ToyTuneLayer*>(room->getActiveToyLayer());
  ASSERT_NE(radio, nullptr);
  EXPECT_EQ(radio->getToySkeleton(), nullptr);
  EXPECT_TRUE(radio->getToySprite()->isVisible());
  tapToy(radio);
  // The tune was started once but is already over after tapToy's single frame, because without a
  // skeleton there is no animation to keep it going.
  EXPECT_EQ(audio.count("radio"), 1);
  EXPECT_FALSE(audio.sounding("radio"));
  EXPECT_FALSE(radio->isPlaying());
}

// A point past any float (or no number at all) gave the flight a step that was null.
TEST_F(ToysTest, AFlightPathThroughAPointAtNoNumberIsRefusedAndThePlaneStaysHome) {
  std::filesystem::create_directories(folder / "game/livingroom");
  // The folder's plist holds one curve whose second point has 1e999 as its x, far beyond the range
  // of float and double.
  folder.write("game/livingroom/fly.plist", R"(<plist version="1.0"><dict>
    <key>curves</key><array><string>0,1,0</string></array>
    <key>points</key><array><string>{721,391}|{600,330}|{840,450}</string>
      <string>{1e999,560}|{1000,470}|{1100,650}</string></array></dict></plist>)");
  engine::FileUtils::instance().setSearchPaths({folder.path(), QZ_RES_DIR});
  // The capture has to be in place before the plane is taken out, since the path is read and
  // refused from then on.
  qztest::LogCapture log;
  auto* plane = takeOut<ToyPaperplaneLayer>(kPlane);
  ASSERT_NE(plane, nullptr);
  play(1.5f);
  EXPECT_EQ(plane->getToySprite()->getPosition(), ToyPaperplaneLayer::kHome);
  // One line in 1.5 seconds shows that the refusal is logged once and not on every frame. Points
  // are counted from 0, so point 1 is the second string.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("point 1 is not a number in game/livingroom/fly.plist"), std::string::npos) << log.lines[0];
}

}  // namespace
