/*
 * Feeds hand-made touches to a TouchDispatcher and checks which delegates hear of them, and in
 * what order. The recording delegates append to one shared log, so tests that compare it clear it
 * first and then match the whole sequence, which also proves that nobody else was called. The
 * later tests send keys and taps through a Harness instead and count the calls that reach layers
 * inside and outside its scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/testkit/Harness.h"

namespace {

using engine::TouchDispatcher;
using engine::Vec2;

std::vector<std::string> g_log;

struct Claimer : engine::TargetedTouchDelegate {
  std::string name;
  bool claims;
  // Runs in the middle of a dispatch, which lets a test change the dispatcher while it is still
  // walking its delegates.
  std::function<void()> onBegan;
  Claimer(std::string n, bool c) : name(std::move(n)), claims(c) {}
  bool onTouchBegan(engine::Touch*) override {
    g_log.push_back(name + ".began");
    if (onBegan) onBegan();
    // The answer decides whether this delegate hears the rest of the touch: after false, no moved
    // or ended follows for it.
    return claims;
  }
  void onTouchMoved(engine::Touch*) override { g_log.push_back(name + ".moved"); }
  void onTouchEnded(engine::Touch*) override { g_log.push_back(name + ".ended"); }
};

struct Watcher : engine::StandardTouchDelegate {
  std::string name;
  explicit Watcher(std::string n) : name(std::move(n)) {}
  // The list size goes into the log, so one call with two touches ("began2") differs from two
  // calls with one.
  void onTouchesBegan(const engine::TouchList& t) override { g_log.push_back(name + ".began" + std::to_string(t.size())); }
  void onTouchesEnded(const engine::TouchList& t) override { g_log.push_back(name + ".ended" + std::to_string(t.size())); }
};

TEST(TouchDispatcher, PriorityOrderClaimAndSwallow) {
  TouchDispatcher d;
  Claimer low("low", true), mid("mid", true), high("high", true), equal("equal", false);
  Watcher std1("std");
  d.addTargetedDelegate(&mid, 0, false);   // claims but lets the touch through
  d.addTargetedDelegate(&high, 10, true);
  d.addTargetedDelegate(&low, -5, false);
  d.addTargetedDelegate(&equal, 0, true);  // same priority: after mid
  d.addStandardDelegate(&std1, 0);
  g_log.clear();
  d.touchesBegan({{1, {0, 0}}});
  d.touchesMoved({{1, {1, 1}}});
  d.touchesEnded({{1, {1, 1}}});
  // Lower numbers are asked first, so the order is −5, 0, 0, 10. The delegate "equal" is
  // registered as swallowing but declines, so the touch goes on to "high" and "equal" hears
  // nothing more. "high" claims and swallows, which is why "std" is missing.
  EXPECT_EQ(g_log, (std::vector<std::string>{"low.began", "mid.began", "equal.began", "high.began", "low.moved",
                                             "mid.moved", "high.moved", "low.ended", "mid.ended", "high.ended"}));
}

TEST(TouchDispatcher, SwallowedTouchNeverReachesStandardDelegates) {
  TouchDispatcher d;
  Claimer grab("grab", true);
  Watcher w("std");
  d.addTargetedDelegate(&grab, 0, true);
  d.addStandardDelegate(&w, 0);
  g_log.clear();
  d.touchesBegan({{1, {0, 0}}});
  d.touchesEnded({{1, {0, 0}}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"grab.began", "grab.ended"}));
  grab.claims = false;
  g_log.clear();
  // Targeted delegates are asked once per touch, hence two "grab.began"; the touches left
  // unclaimed then reach the standard delegate together in one call.
  d.touchesBegan({{2, {0, 0}}, {3, {5, 5}}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"grab.began", "grab.began", "std.began2"}));
}

TEST(TouchDispatcher, ChangesDuringDispatchWaitButRemovalSilencesAtOnce) {
  TouchDispatcher d;
  Claimer first("first", false), second("second", true), late("late", true);
  // Both changes are made while touch 1 is being offered around. The removed delegate must not be
  // called even though its turn is still to come, and the new one must wait for the next touch
  // although −100 would put it in front.
  first.onBegan = [&] {
    d.removeDelegate(&second);
    d.addTargetedDelegate(&late, -100, true);
  };
  d.addTargetedDelegate(&first, 0, false);
  d.addTargetedDelegate(&second, 1, true);
  g_log.clear();
  d.touchesBegan({{1, {0, 0}}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"first.began"}));
  // Without this the next touch would run the removal and the registration a second time.
  first.onBegan = nullptr;
  g_log.clear();
  d.touchesBegan({{2, {0, 0}}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"late.began"}));  // added with the lowest priority, swallows
}

TEST(TouchDispatcher, PriorityChangeReordersRegisteredDelegate) {
  TouchDispatcher d;
  Claimer a("a", false), b("b", false);
  d.addTargetedDelegate(&a, 0, false);
  d.addTargetedDelegate(&b, 5, false);
  // Moves b from behind a (5 after 0) to in front of it (−5 before 0) without registering it
  // again.
  d.setPriority(&b, -5);
  g_log.clear();
  d.touchesBegan({{1, {0, 0}}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"b.began", "a.began"}));
}

// Admits the delegates it lists.
struct ListScope : engine::TouchScope {
  std::vector<const void*> inside;
  bool admits(const engine::TargetedTouchDelegate* d) const override { return has(d); }
  bool admits(const engine::StandardTouchDelegate* d) const override { return has(d); }
  // Compares bare addresses. This works because the listed delegates have a single base class, so
  // a pointer to the base and one to the whole object are the same address; a delegate with
  // several bases could fail to match.
  bool has(const void* d) const { return std::find(inside.begin(), inside.end(), d) != inside.end(); }
};

TEST(TouchDispatcher, OpenScopeFencesNewTouchesInWhateverThePriorities) {
  TouchDispatcher d;
  Claimer held("held", true), behind("behind", true), dialog("dialog", false), item("item", true);
  Watcher out("out"), in("in");
  d.addTargetedDelegate(&held, -1000, true);
  d.addTargetedDelegate(&behind, -128, true);  // asked before the item: same priority, earlier
  d.addTargetedDelegate(&dialog, -99999, true);
  d.addTargetedDelegate(&item, -128, true);
  d.addStandardDelegate(&out, 0);
  d.addStandardDelegate(&in, 0);
  ListScope dialogScope, nested;
  dialogScope.inside = {&dialog, &item, &in};

  // No scope is open yet, so "dialog" is asked and declines, then "held" claims the touch and
  // keeps it through everything below.
  d.touchesBegan({{1, {0, 0}}});  // a finger already on a node behind
  d.openScope(&dialogScope);
  // Opening a scope that is already open must not stack: a single closeScope() has to be enough,
  // as the isScopeOpen() check further down confirms.
  d.openScope(&dialogScope);
  g_log.clear();
  d.touchesBegan({{2, {0, 0}}});
  d.touchesMoved({{1, {1, 1}}});
  d.touchesEnded({{2, {0, 0}}});
  // "behind" is never asked about touch 2, though it was registered before "item" at the same
  // priority. Touch 1 began before the scope opened, so its move still goes to "held" outside.
  EXPECT_EQ(g_log, (std::vector<std::string>{"dialog.began", "item.began", "held.moved", "item.ended"}));

  g_log.clear();
  item.claims = false;  // nothing inside takes it: it goes nowhere, and stays out of sight to the end
  d.touchesBegan({{3, {0, 0}}});
  d.closeScope(&dialogScope);
  // The scope is closed by now, but touch 3 began inside it, so its end goes to "in" alone and
  // "out" hears nothing.
  d.touchesEnded({{3, {0, 0}}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"dialog.began", "item.began", "in.began1", "in.ended1"}));

  g_log.clear();
  d.openScope(&dialogScope);
  // This scope lists no delegates, so touch 4 is offered to nobody, not even to those dialogScope
  // admits.
  d.openScope(&nested);  // the newest scope rules
  d.touchesBegan({{4, {0, 0}}});
  d.closeScope(&nested);
  d.closeScope(&dialogScope);
  EXPECT_FALSE(d.isScopeOpen(&dialogScope));
  d.touchesEnded({{1, {1, 1}}, {4, {0, 0}}});  // no one saw 4 begin, so no one sees it end
  // With both scopes closed the plain priority order is back: "dialog" declines and "held" claims.
  d.touchesBegan({{5, {0, 0}}});
  EXPECT_EQ(g_log, (std::vector<std::string>{"held.ended", "dialog.began", "held.began"}));
}

TEST(TouchDispatcher, TouchesCarryIdsAndPreviousLocations) {
  TouchDispatcher d;
  struct Tracker : engine::TargetedTouchDelegate {
    std::vector<std::pair<Vec2, Vec2>> moves;
    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchMoved(engine::Touch* t) override { moves.push_back({t->getPreviousLocation(), t->getLocation()}); }
  } tracker;
  d.addTargetedDelegate(&tracker, 0, true);
  d.touchesBegan({{4, {10, 10}}});
  // If this were accepted, the move below would report (99, 99) as the previous location instead
  // of (10, 10).
  d.touchesBegan({{4, {99, 99}}});  // the same finger cannot go down twice
  d.touchesMoved({{4, {12, 15}}, {8, {0, 0}}});  // unknown id 8 is ignored
  ASSERT_EQ(tracker.moves.size(), 1u);
  EXPECT_EQ(tracker.moves[0].first, (Vec2{10, 10}));
  EXPECT_EQ(tracker.moves[0].second, (Vec2{12, 15}));
  EXPECT_EQ(d.activeTouches().size(), 1u);
  d.touchesEnded({{4, {12, 15}}});
  EXPECT_TRUE(d.activeTouches().empty());
}

struct KeyLayer : engine::Layer {
  int back = 0, menu = 0;
  void keyBackClicked() override { ++back; }
  void keyMenuClicked() override { ++menu; }
};

// The layer "off" is in the scene but never enables its keypad, and "on" stops counting once it
// leaves the scene, so both conditions are needed for a key to arrive.
TEST(Keypad, KeysReachOnlyRunningLayersThatEnabledThem) {
  qztest::Harness h;
  KeyLayer* on = engine::createAutoreleased<KeyLayer>();
  KeyLayer* off = engine::createAutoreleased<KeyLayer>();
  on->setKeypadEnabled(true);
  h.scene()->addChild(on);
  h.scene()->addChild(off);
  h.backKey();
  h.menuKey();
  EXPECT_EQ(on->back, 1);
  EXPECT_EQ(on->menu, 1);
  EXPECT_EQ(off->back, 0);
  on->removeFromParent();
  h.backKey();
  EXPECT_EQ(on->back, 1);
}

struct TouchLayer : engine::Layer {
  int began = 0;
  bool onTouchBegan(engine::Touch*) override { ++began; return true; }
};

// Touches are enabled before the layer has a scene, and the first tap must still miss it: the
// setting only takes effect while the layer runs.
TEST(Layer, RegistersForTouchesOnlyWhileRunning) {
  qztest::Harness h;
  TouchLayer* layer = engine::createAutoreleased<TouchLayer>();
  layer->setTouchMode(engine::Layer::TouchMode::OneByOne);
  layer->setTouchEnabled(true);
  // The layer has no parent before addChild() and after removeFromParent(), yet its counter is
  // read in both spans, so the test holds its own reference until release().
  layer->retain();
  h.tap({5, 5});
  EXPECT_EQ(layer->began, 0);
  h.scene()->addChild(layer);
  h.tap({5, 5});
  EXPECT_EQ(layer->began, 1);
  layer->removeFromParent();
  h.tap({5, 5});
  EXPECT_EQ(layer->began, 1);
  layer->release();
}

}  // namespace
