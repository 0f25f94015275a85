// The parents' gate: nothing that leaves the game reaches the host until a grown-up has held two
// fingers on the gate's card for three seconds; a child tapping about never gets through.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "game/menukit/ZQParentsGate.h"
#include "tests/game/menukit/ZQTestSupport.h"

using engine::Vec2;

namespace {

constexpr Vec2 kLeftSpot{512 - 90, 384}, kRightSpot{512 + 90, 384};

class ZQParentsGateTest : public zqtest::ZQTest {
 protected:
  void SetUp() override {
    ZQTest::SetUp();
    picture("infoDialog/gate.png", 480, 300);
    QXUtils::setParentsGate(ZQParentsGate::ask);
  }
  bool gateShows() const { return ZQParentsGate::showing() != nullptr; }
  // Two fingers on the card for `seconds`, then lifted.
  void holdTwoFingers(float seconds) {
    harness().touchDown(1, kLeftSpot);
    harness().touchDown(2, kRightSpot);
    harness().advance(seconds);
    harness().touchUp(1, kLeftSpot);
    harness().touchUp(2, kRightSpot);
    harness().step();
  }
  int callsOf(int action) const {
    int n = 0;
    for (const auto& [a, arg] : host.calls) n += a == action;
    return n;
  }
};

struct Leaving {
  const char* what;
  int action;
  std::function<void()> call;
};

const Leaving kLeaving[] = {
    {"a web page", 1, [] { QXUtils::openURL("https://example.org"); }},
    {"mail", 2, [] { QXUtils::sendEMail("a@b.c", "hi", "body", ""); }},
    {"sharing a photo", 8, [] { QXUtils::facebookUploadPhoto("/tmp/p.jpg", "", "id"); }},
    {"rating", 23, [] { QXUtils::promptForRating("", "rate", "market://x", false); }},
    {"rating when the host thinks fit", 22, [] { QXUtils::checkRatingOnStartup("", "rate", "market://x", false); }},
    {"the other games", 25, [] { QXUtils::showMoreGameDialog("key", "market://y"); }},
    {"the parents' page", 63, [] { QXUtils::showForParentDialog("key", "https://example.org/p"); }},
};

TEST_F(ZQParentsGateTest, EveryWayOutWaitsForTheGrownUpsHold) {
  for (const Leaving& way : kLeaving) {
    SCOPED_TRACE(way.what);
    host.calls.clear();
    way.call();
    harness().advance(0.5f);
    EXPECT_TRUE(gateShows());
    EXPECT_EQ(callsOf(way.action), 0);
    holdTwoFingers(ZQParentsGate::kHoldSeconds + 0.1f);
    EXPECT_EQ(callsOf(way.action), 1);
    harness().advance(1);
    EXPECT_FALSE(gateShows());
  }
}

TEST_F(ZQParentsGateTest, ActionsThatStayInTheGameNeedNoGate) {
  for (int action : {14, 16, 19, 43}) {
    QXUtils::callaction_void(action, "");
    EXPECT_EQ(callsOf(action), 1) << action;
  }
  harness().step();
  EXPECT_FALSE(gateShows());
}

// Lifting a finger starts the count again; a tap beside the card closes the gate without leaving.
TEST_F(ZQParentsGateTest, OnlyAnUnbrokenHoldPassesAndATapBesideClosesIt) {
  QXUtils::openURL("https://example.org");
  harness().advance(0.5f);
  holdTwoFingers(2);
  holdTwoFingers(2);
  EXPECT_EQ(callsOf(1), 0);
  QXUtils::openURL("https://example.org");  // a second request while the gate shows opens no second gate
  harness().tap({20, 20});
  harness().advance(1);
  EXPECT_FALSE(gateShows());
  EXPECT_EQ(callsOf(1), 0);
}

// A child tapping about: single taps anywhere, now and then a second finger for a moment, the
// gate opened again whenever a tap beside it closed it.
TEST_F(ZQParentsGateTest, TenThousandRandomChildTapsNeverPass) {
  // Only the touches matter: no drawing and 20 frames a second, for speed.
  harness_.reset();
  harness_ = std::make_unique<qztest::Harness>(1.0f / 20);
  harness().director()->setFrameDrawer(nullptr);
  std::mt19937 random(1);
  std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
  std::uniform_int_distribution<int> frames(0, 3), second(0, 4), secondFrames(1, 40);  // up to 2 s
  for (int tap = 0; tap < 10000; ++tap) {
    if (!gateShows()) QXUtils::openURL("https://example.org");
    Vec2 at{x(random), y(random)};
    harness().touchDown(1, at);
    if (second(random) == 0) {
      Vec2 other{x(random), y(random)};
      harness().touchDown(2, other);
      harness().step(secondFrames(random));
      harness().touchUp(2, other);
    }
    harness().step(frames(random));
    harness().touchUp(1, at);
    harness().step();
  }
  EXPECT_EQ(callsOf(1), 0);
  // The grown-up's answer still works after all that.
  harness().advance(1);
  if (!gateShows()) QXUtils::openURL("https://example.org");
  harness().advance(0.5f);
  holdTwoFingers(ZQParentsGate::kHoldSeconds + 0.1f);
  EXPECT_EQ(callsOf(1), 1);
}

}  // namespace
