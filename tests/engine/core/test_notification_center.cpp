/*
 * Checks how observers registered with a NotificationCenter are matched, called and removed. The
 * fixture gives each test a fresh center and two payload objects; a test registers listeners or
 * lambdas, posts by name, then looks at what arrived and at observerCount(). Much of it concerns
 * changes made from inside a running post, where onReceive adds, removes or posts again while the
 * center is still going through its entries.
 */
#include "engine/core/NotificationCenter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::NotificationCenter;
using engine::Ref;

struct Payload : Ref {};

// Stores the pointer before running onReceive, so code called from there already sees this
// delivery. The pointers in received hold no reference to their objects.
struct Listener : Ref {
  std::vector<Ref*> received;
  std::function<void()> onReceive;  // what the observer does from inside the post
  void onThing(Ref* object) {
    received.push_back(object);
    if (onReceive) onReceive();
  }
};

// Ref is not the first base here, so the observer pointer must be adjusted before the call.
struct Padding {
  virtual ~Padding() = default;
  int filler = 7;
};
// filler reveals a badly adjusted `this`: read from the wrong address it would hardly be 7, and
// the call would count 100 instead of 1.
struct OffsetListener : Padding, Ref {
  int calls = 0;
  void onThing(Ref*) { calls += filler == 7 ? 1 : 100; }
};

class NotificationCenterTest : public testing::Test {
 protected:
  NotificationCenter center;
  Payload a, b;
};

struct FilterCase {
  const char* label;
  bool filterOnA;
  const char* postedName;
  int postedObject;  // 0 none, 1 a, 2 b
  bool delivered;
};

TEST_F(NotificationCenterTest, DeliversByNameAndObjectFilter) {
  const FilterCase cases[] = {
      {"any object, posted with a", false, "thing", 1, true},
      {"any object, posted with none", false, "thing", 0, true},
      {"filter a, posted with a", true, "thing", 1, true},
      {"filter a, posted with b", true, "thing", 2, false},
      {"filter a, posted with none", true, "thing", 0, false},
      {"other name", false, "other", 1, false},
      {"name is a prefix", false, "thin", 1, false},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.label);
    Listener listener;
    // A null filter accepts any posted object, while a filter on a turns away b and also a post
    // without an object.
    center.addObserver(&listener, &Listener::onThing, "thing", c.filterOnA ? &a : nullptr);
    Ref* object = c.postedObject == 1 ? &a : c.postedObject == 2 ? static_cast<Ref*>(&b) : nullptr;
    center.postNotification(c.postedName, object);
    ASSERT_EQ(listener.received.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(listener.received[0], object);
    }
    // The center outlives this round's listener, so leaving it registered would let the next post
    // call an object that has gone out of scope.
    center.removeAllObservers(&listener);
  }
  EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(NotificationCenterTest, RemovalByNameKeepsTheObserversOtherNames) {
  Listener listener;
  center.addObserver(&listener, &Listener::onThing, "one");
  center.addObserver(&listener, &Listener::onThing, "two");

  center.removeObserver(&listener, "one");
  // Posting a under the removed name and b under the kept one makes a failed removal show up as
  // {a, b}.
  center.postNotification("one", &a);
  center.postNotification("two", &b);
  EXPECT_EQ(listener.received, std::vector<Ref*>{&b});

  center.removeAllObservers(&listener);
  center.postNotification("two", &b);
  EXPECT_EQ(listener.received.size(), 1u);
  EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(NotificationCenterTest, RefIsFoundThroughAnyPointerToItWhenItIsNotTheFirstBase) {
  OffsetListener listener;
  int callableCalls = 0;
  center.addObserver(&listener, &OffsetListener::onThing, "thing");
  // Same observer and same name as the entry above, yet both are kept and one post runs both.
  center.addObserver(&listener, [&](Ref*) { ++callableCalls; }, "thing");
  center.postNotification("thing");
  EXPECT_EQ(listener.calls, 1);
  EXPECT_EQ(callableCalls, 1);

  const Ref* asRef = &listener;  // what a base class destructor would pass as `this`
  center.removeAllObservers(asRef);
  EXPECT_EQ(center.observerCount(), 0u);

  center.addObserver(&listener, &OffsetListener::onThing, "thing");
  center.removeObserver(&listener, "thing");
  EXPECT_EQ(center.observerCount(), 0u);
}

TEST_F(NotificationCenterTest, ObserversRemovedDuringAPostAreNotCalledAfterwards) {
  Listener first, second, third;
  for (Listener* l : {&first, &second, &third}) center.addObserver(l, &Listener::onThing, "thing");
  // In the first post, first removes second before its turn, and third removes itself after being
  // called. The second post reaches first alone, which gives 2, 0 and 1 deliveries and one entry
  // left.
  first.onReceive = [&] { center.removeAllObservers(&second); };
  third.onReceive = [&] { center.removeObserver(&third, "thing"); };

  center.postNotification("thing");
  center.postNotification("thing");
  EXPECT_EQ(first.received.size(), 2u);
  EXPECT_TRUE(second.received.empty());
  EXPECT_EQ(third.received.size(), 1u);
  EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, ObserversAddedDuringAPostWaitForTheNextPost) {
  Listener adder;
  std::vector<std::unique_ptr<Listener>> added;
  center.addObserver(&adder, &Listener::onThing, "thing");
  // Many additions from inside the post, so the storage grows while it is being walked.
  adder.onReceive = [&] {
    for (int i = 0; i < 100; ++i) {
      added.push_back(std::make_unique<Listener>());
      center.addObserver(added.back().get(), &Listener::onThing, "thing");
    }
  };

  center.postNotification("thing");
  for (const auto& l : added) EXPECT_TRUE(l->received.empty());
  // Without this the second post would append 100 more listeners to added, and those, having
  // received nothing, would fail the check below.
  adder.onReceive = nullptr;
  center.postNotification("thing");
  for (const auto& l : added) EXPECT_EQ(l->received.size(), 1u);
}

TEST_F(NotificationCenterTest, CallableRemovingItselfWhileOthersAreAddedStaysIntact) {
  // The ints serve as observer identities through their addresses alone, so others must not be
  // resized while its elements are registered.
  struct State {
    NotificationCenter* center;
    int owner = 0;
    std::vector<int> others = std::vector<int>(50);
    int calls = 0;
  } state{&center};
  // One pointer of captured state: small enough to live inside the std::function itself, so
  // the test fails if adding observers moves the entry that is running.
  center.addObserver(&state.owner, [s = &state](Ref*) {
    s->center->removeAllObservers(&s->owner);
    for (int& other : s->others) s->center->addObserver(&other, [](Ref*) {}, "thing");
    ++s->calls;  // reads the capture after the changes above
  }, "thing");

  center.postNotification("thing");
  center.postNotification("thing");
  EXPECT_EQ(state.calls, 1);
  EXPECT_EQ(center.observerCount(), state.others.size());
}

TEST_F(NotificationCenterTest, NestedPostsDeliverAndKeepRemovalsPending) {
  Listener outer, inner, late;
  center.addObserver(&outer, &Listener::onThing, "outer");
  center.addObserver(&inner, &Listener::onThing, "inner");
  center.addObserver(&late, &Listener::onThing, "outer");
  // The nested post ends while the outer one is still running, and inner has removed itself in it.
  // late comes after outer in the same post, so its removal here must still hold once the nested
  // post is over. Only outer remains registered.
  outer.onReceive = [&] {
    center.postNotification("inner", &a);
    center.removeAllObservers(&late);
  };
  inner.onReceive = [&] { center.removeAllObservers(&inner); };

  center.postNotification("outer", &b);
  EXPECT_EQ(outer.received, std::vector<Ref*>{&b});
  EXPECT_EQ(inner.received, std::vector<Ref*>{&a});
  EXPECT_TRUE(late.received.empty());
  EXPECT_EQ(center.observerCount(), 1u);
}

TEST_F(NotificationCenterTest, PostsFromAnotherThreadWhileObserversChange) {
  std::atomic<int> calls{0};
  int keeper = 0;
  center.addObserver(&keeper, [&](Ref*) { ++calls; }, "tick");
  std::thread poster([&] {
    for (int i = 0; i < 2000; ++i) center.postNotification("tick");
  });
  for (int i = 0; i < 2000; ++i) {
    // The address of transient identifies the observer, so it is unregistered before the variable
    // ends and its stack slot is used again. keeper stays registered throughout and must get each
    // of the 2000 posts exactly once.
    int transient = 0;
    center.addObserver(&transient, [](Ref*) {}, "tick");
    center.removeAllObservers(&transient);
  }
  poster.join();
  EXPECT_EQ(calls.load(), 2000);
  EXPECT_EQ(center.observerCount(), 1u);
}

TEST(NotificationCenterInstance, IsOneForTheProcess) {
  EXPECT_EQ(&NotificationCenter::instance(), &NotificationCenter::instance());
}

}  // namespace
