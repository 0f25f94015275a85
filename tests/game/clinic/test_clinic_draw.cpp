// The draw of a visit's tools: distinct kinds, each puppy's exclusion, only kinds that have
// landed, and the fixed draw a journey or test may ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>

#include "game/clinic/ClinicDraw.h"
#include "game/clinic/ToolKinds.h"

namespace {

// Model numbers of the two puppies with an exclusion: the first never gets kGlove, the second
// never kXRay.
constexpr int kYomi = 5, kKuby = 2;
// Positions in the kinds table, counted from 0, which is what a slot's kind holds. The numbers 1
// to 5 inside the entries are not these.
constexpr int kGlove = 0, kLens = 1, kHeart = 2, kThermometer = 3, kXRay = 4;

// Every kind landed, one named treatment each (the draw only reads the names).
std::vector<ToolKind> allLanded() {
  return {{1, "g.png", {{"P001", nullptr}, {"P002", nullptr}}},
          {2, "l.png", {{"P006", nullptr}}},
          {3, "e.png", {{"P010", nullptr}}},
          {4, "t.png", {{"P011", nullptr}}},
          {5, "x.png", {{"P012", nullptr}, {"P013", nullptr}}}};
}

RandomInt seeded(unsigned seed) {
  // The engine is shared, so copies of the returned function go on with one sequence instead of
  // each starting it again. The same seed gives the same draw, which lets a failing seed be
  // replayed.
  auto engine = std::make_shared<std::mt19937>(seed);
  // Gives 0 to n - 1, so n must be above 0: an engine value of 17 with n = 5 gives 2.
  return [engine](long n) { return static_cast<long>((*engine)() % static_cast<unsigned>(n)); };
}

// Empty slots (-1) are left out and repeats fall together, so a size of 4 means four filled slots
// with four different kinds.
std::set<int> kindsOf(const ClinicDraw& draw) {
  std::set<int> kinds;
  for (const ClinicSlot& slot : draw)
    if (slot.kind >= 0) kinds.insert(slot.kind);
  return kinds;
}

// Over the fixture and over the game's own table (every kind landed): four distinct kinds, the
// puppy's exclusion, and every treatment of every kind the puppy may get turns up in some visit.
TEST(ClinicDraw, FourDistinctKindsAndEachPuppysExclusionOverManySeeds) {
  for (const std::vector<ToolKind>& kinds : {allLanded(), toolKinds()}) {
    for (int model = 1; model <= 6; ++model) {
      // Collected per puppy over all seeds. With the fixture, kYomi's allowed set lacks P001 and
      // P002 and keeps the other five treatments.
      std::set<std::string> seen, allowed;
      for (size_t k = 0; k < kinds.size(); ++k)
        if (!(model == kYomi && k == kGlove) && !(model == kKuby && k == kXRay))
          for (const TreatmentEntry& e : kinds[k].treatments) allowed.insert(e.name);
      for (unsigned seed = 0; seed < 300; ++seed) {
        ClinicDraw draw = drawClinicTools(model, {}, kinds, seeded(seed));
        std::set<int> drawn = kindsOf(draw);
        ASSERT_EQ(drawn.size(), 4u) << "model " << model << " seed " << seed;
        if (model == kYomi) {
          // Five kinds less the excluded one leave exactly four, so the set is the same for every
          // seed and only the order changes.
          EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4}));
        }
        if (model == kKuby) {
          EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
        }
        for (int i = 0; i < 4; ++i) {
          const ClinicSlot& slot = draw[static_cast<size_t>(i)];
          // The global table must agree with the returned draw, slot by slot.
          EXPECT_EQ(TOOL_RANDOM_NO[i], slot.kind);
          const auto& names = kinds[static_cast<size_t>(slot.kind)].treatments;
          EXPECT_TRUE(std::any_of(names.begin(), names.end(),
                                  [&](const TreatmentEntry& e) { return slot.treatment == e.name; }));
          seen.insert(slot.treatment);
        }
      }
      // Equality works both ways: nothing forbidden was drawn, and nothing allowed was missed in
      // 300 visits.
      EXPECT_EQ(seen, allowed) << "model " << model << ": some treatment is never drawn";
    }
  }
}

TEST(ClinicDraw, EveryKindTurnsUpInEverySlotForThePuppiesWithoutExclusions) {
  std::set<std::pair<int, int>> seen;  // (slot, kind)
  for (unsigned seed = 0; seed < 400; ++seed) {
    ClinicDraw draw = drawClinicTools(1, {}, allLanded(), seeded(seed));
    for (int i = 0; i < 4; ++i) seen.insert({i, draw[static_cast<size_t>(i)].kind});
  }
  // 4 slots times 5 kinds make 20 pairs, so no kind is tied to certain slots.
  EXPECT_EQ(seen.size(), 20u);
}

TEST(ClinicDraw, KindsNotLandedAreNeverDrawnAndTheirSlotsStayEmpty) {
  // The lens and the heart check not landed yet: three kinds for four slots.
  std::vector<ToolKind> kinds = allLanded();
  // A kind without treatments counts as not landed. Its entry stays in the table, so the positions
  // of the others do not move.
  kinds[kLens].treatments.clear();
  kinds[kHeart].treatments.clear();
  for (int model = 1; model <= 6; ++model) {
    for (unsigned seed = 0; seed < 100; ++seed) {
      ClinicDraw draw = drawClinicTools(model, {}, kinds, seeded(seed));
      // Three kinds remain, or two for a puppy with an exclusion: kYomi keeps the thermometer and
      // the X-ray, so slots 2 and 3 must be empty.
      std::set<int> landed = {kGlove, kThermometer, kXRay};
      if (model == kYomi) landed.erase(kGlove);
      if (model == kKuby) landed.erase(kXRay);
      EXPECT_EQ(kindsOf(draw), landed) << "model " << model;
      // The landed kinds fill the slots from the front, and the empty ones come last.
      for (size_t i = landed.size(); i < draw.size(); ++i) {
        EXPECT_EQ(draw[i].kind, -1);
        EXPECT_TRUE(draw[i].treatment.empty());
      }
      for (int k = 0; k < 5; ++k) EXPECT_EQ(TOOL_CREAT[k], 1) << "every kind is taken or excluded";
    }
  }
}

// One request for a fixed draw and what must come of it. Either list may be shorter than the four
// slots; the slots beyond it are left to the draw.
struct FixedCase {
  const char* what;
  int model;
  std::vector<std::string> fixed;
  std::vector<std::string> expectedFirst;  // "" leaves the slot to the draw
};

TEST(ClinicDraw, FixedTreatmentsTakeTheirSlotsAndTheRestIsDrawn) {
  const std::vector<FixedCase> cases = {
      {"two fixed, in order", 1, {"P011", "P010"}, {"P011", "P010"}},
      {"one fixed in the second slot", 3, {"", "P013"}, {"", "P013"}},
      {"an unknown name is drawn as usual", 1, {"P099"}, {""}},
      {"a kind the puppy never gets is refused", kYomi, {"P002"}, {""}},
      {"a second treatment of a taken kind is refused", 1, {"P012", "P013"}, {"P012", ""}},
  };
  for (const FixedCase& c : cases) {
    for (unsigned seed = 0; seed < 50; ++seed) {
      ClinicDraw draw = drawClinicTools(c.model, c.fixed, allLanded(), seeded(seed));
      // Whether a request is kept or refused, the visit must still end up with four different
      // kinds.
      ASSERT_EQ(kindsOf(draw).size(), 4u) << c.what;
      for (size_t i = 0; i < c.expectedFirst.size(); ++i) {
        if (!c.expectedFirst[i].empty()) {
          EXPECT_EQ(draw[i].treatment, c.expectedFirst[i]) << c.what;
        }
        // P002 belongs to the kind this puppy never gets, so neither the request nor the draw may
        // bring it in.
        if (c.model == kYomi) {
          EXPECT_NE(draw[i].kind, kGlove) << c.what;
        }
      }
    }
  }
}

TEST(ClinicDraw, SlotsMarkedEmptyStayEmptyWhateverHasLanded) {
  for (unsigned seed = 0; seed < 50; ++seed) {
    // kEmptySlot keeps a slot empty, while "" leaves it to the draw, so slots 1 and 3 stay empty
    // and slot 2 is filled.
    ClinicDraw draw = drawClinicTools(1, {"P011", kEmptySlot, "", kEmptySlot}, allLanded(), seeded(seed));
    EXPECT_EQ(draw[0].treatment, "P011");
    for (size_t empty : {1u, 3u}) {
      EXPECT_EQ(draw[empty].kind, -1);
      EXPECT_TRUE(draw[empty].treatment.empty());
      EXPECT_EQ(TOOL_RANDOM_NO[empty], -1);
    }
    EXPECT_GE(draw[2].kind, 0);
  }
}

TEST(ClinicDraw, TheFixedDrawIsTakenOnce) {
  fixNextClinicDraw({"P010"});
  // Taking the draw also clears it, so a fixed draw serves one visit and cannot leak into the
  // next.
  EXPECT_EQ(takeFixedClinicDraw(), std::vector<std::string>{"P010"});
  EXPECT_TRUE(takeFixedClinicDraw().empty());
}

}  // namespace
