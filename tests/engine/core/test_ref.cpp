/*
 * Follows reference counts through autorelease, failed init, RefPtr and nested drains, using a
 * count of destroyed objects as evidence.
 */
#include <gtest/gtest.h>

#include "engine/core/Ref.h"

namespace {

// Shared by the tests here, so each one sets it to zero before creating objects.
int g_destroyed = 0;

struct Counted : engine::Ref {
  bool init(bool ok = true) { return ok; }
  ~Counted() override { ++g_destroyed; }
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
  g_destroyed = 0;
  Counted* kept = engine::createAutoreleased<Counted>();
  Counted* dropped = engine::createAutoreleased<Counted>();
  // The count goes from 1 to 2, and the drain takes back the pool's share, leaving 1.
  kept->retain();
  engine::AutoreleasePool::instance().drain();
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(kept->getReferenceCount(), 1u);
  (void)dropped;
  kept->release();
  EXPECT_EQ(g_destroyed, 2);
}

TEST(Ref, FailedInitGivesNullAndNoLeak) {
  g_destroyed = 0;
  EXPECT_EQ(engine::createAutoreleased<Counted>(false), nullptr);
  // Already 1 without any drain, so the failed object is destroyed at once.
  EXPECT_EQ(g_destroyed, 1);
}

TEST(Ref, RefPtrRetainsAndReleases) {
  g_destroyed = 0;
  {
    engine::RefPtr<Counted> a = engine::createAutoreleased<Counted>();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(g_destroyed, 0);
    engine::RefPtr<Counted> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    b = nullptr;
    engine::RefPtr<Counted> c = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    // With a count of 1, releasing before retaining would destroy the object.
    c = c.get();  // self-assignment keeps it alive
    EXPECT_EQ(c->getReferenceCount(), 1u);
  }
  EXPECT_EQ(g_destroyed, 1);
}

struct Chain : engine::Ref {
  bool init() { return true; }
  // Autoreleasing from a destructor that runs during a drain must not disturb that drain.
  ~Chain() override { engine::createAutoreleased<Counted>(); }
};

TEST(Ref, DrainSurvivesDestructorsThatAutorelease) {
  g_destroyed = 0;
  engine::createAutoreleased<Chain>();
  engine::AutoreleasePool::instance().drain();
  // The Counted made by ~Chain during this drain waits in the pool for the next one.
  EXPECT_EQ(g_destroyed, 0);
  engine::AutoreleasePool::instance().drain();
  EXPECT_EQ(g_destroyed, 1);
}

}  // namespace
