// The glove treatments played through the real dispatcher: the glove's search, the tweezers and
// the kidney tray, the cotton's rub, the stitches and the plaster list.
#include "tests/game/clinic/ClinicTestSupport.h"

#include "game/clinic/treatments/P001.h"
#include "game/clinic/treatments/P003.h"
#include "game/clinic/treatments/P004.h"
#include "game/clinic/treatments/P005.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXVScrollLayer.h"

namespace {

using clinictest::ClinicTest;
using engine::Vec2;

constexpr int kCara = 4;
constexpr int kKuby = 2;
// Held this far in from its top left corner, a tool's tip (that corner) is just under the finger.
// These offsets are layout points: the tools take the screen's scale.
const Vec2 kGrip{16, -14};
// From that grip to the middle of the tweezers' tip, and to the cotton's.
const Vec2 kTweezersTip{-13.5f, 16.5f};
const Vec2 kCottonTip{-3.5f, 1.5f};

class GloveTest : public ClinicTest {
 protected:
  // The treatment alone in the tray.
  template <typename T>
  T* open(int modelNo, const std::string& name) {
    if (!enter(modelNo, {name, kEmptySlot, kEmptySlot, kEmptySlot})) return nullptr;
    return disease<T>(1);
  }

  // Drags the tray glove to the point and lets go; a found disease brings the first tool in. The
  // glove looks where it was before each move, so the finger stirs once over the point.
  void gloveTo(Vec2 point) {
    drag(world(tray(1)), point, 20, 0, false);
    harness_->touchMove(0, point + Vec2{1, 0});
    play(1 / 60.0f);
    harness_->touchUp(0, point);
    play(1.8f);
  }

  static Vec2 grip(QXSprite* tool) {
    engine::Rect box = tool->getContentRectInWorld();
    return Vec2{box.getMinX(), box.getMaxY()} + kGrip * TO_SCALE_HEIGHT;
  }

  // Holds the tool at its grip and moves the finger so that the tip passes each point in turn.
  void stroke(QXSprite* tool, Vec2 tipOffset, const std::vector<Vec2>& tips, bool lift = true, int steps = 12) {
    Vec2 finger = grip(tool);
    harness_->touchDown(0, finger);
    play(1 / 60.0f);
    for (Vec2 tip : tips) {
      Vec2 to = tip - tipOffset * TO_SCALE_HEIGHT;
      for (int i = 1; i <= steps; ++i) {
        harness_->touchMove(0, finger + (to - finger) * (static_cast<float>(i) / steps));
        play(1 / 60.0f);
      }
      finger = to;
    }
    if (!lift) return;
    harness_->touchUp(0, finger);
    play(0.3f);
  }

  Vec2 boxPoint(PGloveBase* treatment, float share) {
    engine::Rect box = treatment->getBox()->getContentRectInWorld();
    return {box.getMinX() + box.size.width * share, box.getMidY()};
  }

  // Into the kidney tray, over its left end.
  void pullOut(PGloveBase* treatment, QXSprite* target) {
    play(0.3f);
    stroke(treatment->getTweezers(), kTweezersTip, {world(target), {140 * TO_SCALE_HEIGHT, 384}});
  }

  // Holds the cotton and brings its tip over the wound, keeping the finger down.
  void cottonOnWound(PGloveBase* treatment) {
    QXSprite* cotton = treatment->getCotton();
    Vec2 finger = grip(cotton);
    harness_->touchDown(0, finger);
    play(0.3f);  // it turns to work
    Vec2 over = world(treatment->getWound()) - kCottonTip * TO_SCALE_HEIGHT;
    for (int i = 1; i <= 12; ++i) {
      harness_->touchMove(0, finger + (over - finger) * (i / 12.0f));
      play(1 / 60.0f);
    }
  }
  // Small moves to and fro over the wound, a frame apart.
  void rubMoves(PGloveBase* treatment, int moves) {
    Vec2 over = world(treatment->getWound()) - kCottonTip * TO_SCALE_HEIGHT;
    for (int i = 0; i < moves; ++i) {
      harness_->touchMove(0, over + Vec2{i % 2 == 0 ? 3.0f : -3.0f, 0});
      play(1 / 60.0f);
    }
  }
  void disinfect(PGloveBase* treatment) {
    cottonOnWound(treatment);
    rubMoves(treatment, 45);
    release();
  }
  void release(Vec2 at = {500, 700}) {
    harness_->touchUp(0, at);
    play(0.3f);
  }

  // Seeds the draw so that the two parasites are one and the same, or two.
  static void drawParasites(bool same) {
    // The clinic's build re-seeds once before the parasites are.
    QXUtils::seedRandom(seedWhere([same] {
      QXUtils::randomize();
      return (QXUtils::randomInt(6) == QXUtils::randomInt(6)) == same;
    }));
  }

  int plays(const std::string& key) const {
    return static_cast<int>(std::count_if(audio.effects.begin(), audio.effects.end(), [&](const std::string& f) {
      return f.find("/" + key + ".") != std::string::npos;
    }));
  }
};

TEST_F(GloveTest, TheGloveLetGoAwayFromTheDiseaseGoesHomeAndTouchingItKeepsTheGloveAway) {
  for (const char* name : {"P001", "P002", "P003", "P004", "P005"}) {
    SCOPED_TRACE(name);
    auto* treatment = open<PGloveBase>(kCara, name);
    ASSERT_NE(treatment, nullptr);
    QXSprite* glove = dynamic_cast<QXSprite*>(tray(1));
    Vec2 home = glove->getPosition();

    drag(world(glove), {560, 700}, 20);
    play(0.4f);
    EXPECT_EQ(glove->getPosition(), home) << "sent back to the tray";
    EXPECT_TRUE(glove->isVisible());
    EXPECT_EQ(glove->getSpriteFileName(), "game/common/glove.png");
    EXPECT_EQ(cure->getActiveDisease(), nullptr);

    gloveTo(world(treatment->getTargets().front()));
    EXPECT_FALSE(glove->isVisible()) << "away until the treatment ends";
    EXPECT_NE(glove->getPosition(), home);
    EXPECT_EQ(cure->getActiveDisease(), treatment);
    EXPECT_TRUE(played("sfx_dog_3"));
    QXSprite* tool = treatment->getTweezers() ? treatment->getTweezers() : treatment->getCotton();
    EXPECT_TRUE(tool->isVisible()) << "the first tool came in";
    EXPECT_FALSE(treatment->isCompleted());
  }
}

TEST_F(GloveTest, APieceLetGoOutsideTheTraysLeftThreeQuartersGoesBackOntoThePuppy) {
  P001* shards = open<P001>(kCara, "P001");
  ASSERT_NE(shards, nullptr);
  QXSprite* piece = shards->getTargets().front();
  gloveTo(world(piece));

  struct Case {
    const char* name;
    bool intoTray;
    float share;  // along the tray, from its left end
    bool removed;
  };
  const Case cases[] = {{"on the table", false, 0, false},
                        {"over the tray's right end", true, 0.95f, false},
                        {"over the tray's left end", true, 0.3f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(0.3f);
    Vec2 at = world(piece);
    // Hold the piece until the tray has come in, then go where the case says.
    stroke(shards->getTweezers(), kTweezersTip, {at}, false);
    play(0.3f);
    ASSERT_TRUE(shards->isHolding());
    EXPECT_FALSE(piece->isVisible());
    Vec2 to = c.intoTray ? boxPoint(shards, c.share) : Vec2{600, 650};
    for (int i = 1; i <= 12; ++i) {
      harness_->touchMove(0, at - kTweezersTip + (to - at) * (i / 12.0f));
      play(1 / 60.0f);
    }
    release(to - kTweezersTip);
    EXPECT_EQ(PGloveBase::isRemoved(piece), c.removed);
    EXPECT_EQ(piece->isVisible(), !c.removed);
    EXPECT_EQ(shards->getBox()->getChildrenCount(), c.removed ? 1u : 0u);
  }
  for (size_t i = 1; i < shards->getTargets().size(); ++i) pullOut(shards, shards->getTargets()[i]);
  EXPECT_TRUE(shards->isCompleted());
  play(1.0f);
  EXPECT_TRUE(tray(1)->isVisible()) << "the glove is back in the tray";
  EXPECT_EQ(finished, std::vector<std::string>{"P001"});
}

TEST_F(GloveTest, WhenBothParasitesAreTheSameOneRemovalEndsTheTweezers) {
  drawParasites(true);
  P005* bugs = open<P005>(kCara, "P005");
  ASSERT_NE(bugs, nullptr);
  ASSERT_EQ(bugs->getTargets().size(), 2u);
  ASSERT_EQ(bugs->getTargets()[0], bugs->getTargets()[1]);
  QXSprite* bug = bugs->getTargets()[0];
  gloveTo(world(bug));
  pullOut(bugs, bug);
  EXPECT_TRUE(PGloveBase::isRemoved(bug));
  play(0.6f);
  EXPECT_TRUE(bugs->getCotton()->isVisible()) << "the cotton comes in for the bite";
  ASSERT_NE(bugs->getWound(), nullptr);
  EXPECT_LT(bugs->getWound()->getPosition().distance(bug->getPosition()), 20) << "the bite is where the bug was";
}

TEST_F(GloveTest, TheRubSoundsAtMostEveryFourHundredMillisecondsAndTheStainPastTwoHundredEndsIt) {
  P003* sore = open<P003>(kKuby, "P003");
  ASSERT_NE(sore, nullptr);
  gloveTo(world(sore->getWound()));
  ASSERT_EQ(sore->getSanitizer()->getOpacity(), 0);

  cottonOnWound(sore);
  int before = sore->getSanitizer()->getOpacity();
  ASSERT_GT(before, 0) << "the last moves of the way in were over the sore";
  int started = plays("sfx_glove_2");
  rubMoves(sore, (200 - before) / 5);
  EXPECT_EQ(sore->getSanitizer()->getOpacity(), 200);
  EXPECT_FALSE(sore->isDisinfected());
  EXPECT_FALSE(sore->getGauze()->isVisible());
  // The rubbing so far took (200 - before) / 5 frames: one sound when it began, then one per
  // 400 ms at most.
  int millis = (200 - before) / 5 * 1000 / 60;
  EXPECT_EQ(started, 1);
  EXPECT_LE(plays("sfx_glove_2"), 1 + millis / 400);
  EXPECT_GE(plays("sfx_glove_2"), millis / 417);

  harness_->touchMove(0, world(sore->getWound()) - kCottonTip);
  play(1 / 60.0f);
  EXPECT_TRUE(sore->isDisinfected());
  release();
  EXPECT_TRUE(sore->getGauze()->isVisible()) << "the gauze comes in";

  drag(world(sore->getGauze()), world(sore->getWound()), 20);
  play(0.5f);
  EXPECT_TRUE(sore->isCompleted());
  EXPECT_TRUE(find("gauze_1")->isVisible());
  drag(world(sore->getGauze()), world(sore->getWound()), 20);
  EXPECT_EQ(finished, std::vector<std::string>{"P003"}) << "completed once";
}

TEST_F(GloveTest, EachStitchIsOneStrokeFromItsStartZoneAndTheNextWaitsForTheFingerToLift) {
  P004* cut = open<P004>(kCara, "P004");
  ASSERT_NE(cut, nullptr);
  gloveTo(world(cut->getWound()));
  disinfect(cut);
  ASSERT_TRUE(cut->isDisinfected());
  QXSprite* needle = cut->getNeedle();
  ASSERT_TRUE(needle->isVisible());

  // The needle's tip runs along its top edge; each guide is crossed from one end to the other.
  auto tipFor = [&](int stitch, bool atStart) {
    engine::Rect r = dynamic_cast<QXSprite*>(find("line_" + std::to_string(stitch)))->getContentRectInWorld();
    bool down = stitch == 2;
    float y = down ? (atStart ? r.getMaxY() + 50 : r.getMinY() + 50) : (atStart ? r.getMinY() : r.getMaxY());
    return y;
  };
  // Moves the needle by `dy` in small steps from where it is, keeping the finger down.
  auto sew = [&](float fromTipY, float toTipY, bool lift) {
    Vec2 finger = world(needle);
    float top = needle->getContentRectInWorld().getMaxY();
    harness_->touchDown(0, finger);
    play(1 / 60.0f);
    Vec2 start = finger + Vec2{0, fromTipY - top};
    Vec2 end = finger + Vec2{0, toTipY - top};
    harness_->touchMove(0, start);
    play(1 / 60.0f);
    for (int i = 1; i <= 100; ++i) {
      harness_->touchMove(0, start + (end - start) * (i / 100.0f));
      play(1 / 60.0f);
    }
    if (lift) release(end);
  };

  // Jumping straight past the start zone does not count.
  sew(tipFor(1, true) + 20, tipFor(1, false) + 10, true);
  EXPECT_EQ(cut->getStitch(), 1);
  EXPECT_FALSE(find("line_4")->isVisible());
  play(0.5f);

  // A whole stroke sews the first stitch; going on without lifting sews nothing more.
  sew(tipFor(1, true) - 15, tipFor(1, false) + 15, false);
  EXPECT_EQ(cut->getStitch(), 2);
  EXPECT_TRUE(find("line_4")->isVisible());
  EXPECT_FALSE(find("line_1")->isVisible());
  EXPECT_FLOAT_EQ(cut->getWound()->getScaleY(), 0.8f);
  play(0.5f);  // the needle goes to the second guide while the finger stays down
  Vec2 held = world(needle);
  harness_->touchMove(0, held + Vec2{0, -300});
  play(0.2f);
  EXPECT_EQ(cut->getStitch(), 2);
  EXPECT_FALSE(find("line_5")->isVisible());
  release();

  sew(tipFor(2, true) + 15, tipFor(2, false) - 15, true);
  EXPECT_EQ(cut->getStitch(), 3);
  EXPECT_FLOAT_EQ(cut->getWound()->getScaleY(), 0.4f);
  play(0.5f);
  EXPECT_FALSE(cut->isCompleted());
  sew(tipFor(3, true) - 15, tipFor(3, false) + 15, true);
  EXPECT_TRUE(cut->isCompleted());
  for (const char* stitch : {"line_4", "line_5", "line_6"}) {
    EXPECT_TRUE(find(stitch)->isVisible()) << stitch;
    EXPECT_GT(find(stitch)->getScaleY(), 0) << "the stitches stay as they were sewn";
  }
  EXPECT_FALSE(cut->getSanitizer()->isVisible());
  EXPECT_EQ(finished, std::vector<std::string>{"P004"});
}

TEST_F(GloveTest, APlasterPulledOutOfAScrolledListCoversTheBiteAndATapPeelsItOffOnce) {
  drawParasites(false);
  P005* bugs = open<P005>(kCara, "P005");
  ASSERT_NE(bugs, nullptr);
  gloveTo(world(bugs->getTargets().front()));
  for (QXSprite* bug : bugs->getTargets())
    if (!PGloveBase::isRemoved(bug)) pullOut(bugs, bug);
  play(0.6f);
  disinfect(bugs);
  ASSERT_TRUE(bugs->isDisinfected());
  play(0.3f);
  QXVScrollLayer* list = bugs->getPlasterList();
  ASSERT_TRUE(list->isVisible());
  EXPECT_EQ(list->getPosition(), Vec2(0, 0));

  // Up the list by a slow drag: it stays where it was let go, inside its range.
  QXSprite* low = dynamic_cast<QXSprite*>(find("plaster_4"));
  Vec2 from = world(low);
  harness_->touchDown(0, from);
  play(1 / 60.0f);
  for (int i = 1; i <= 10; ++i) {
    engine::Clock::advanceOverride(60);
    harness_->touchMove(0, from + Vec2{0, 10.0f * i});
    play(1 / 60.0f);
  }
  release(from + Vec2{0, 100});
  play(0.5f);
  float scrolled = list->getPositionY();
  EXPECT_NEAR(scrolled, 100, 1);
  EXPECT_LE(scrolled, list->getMaxPosition());
  EXPECT_TRUE(low->isVisible()) << "the plaster let go is back in the list";

  // Out to the right: the list stops scrolling and the copy follows the finger.
  QXSprite* chosen = dynamic_cast<QXSprite*>(find("plaster_3"));
  Vec2 start = world(chosen);
  Vec2 wound = world(bugs->getWound());
  harness_->touchDown(0, start);
  play(1 / 60.0f);
  for (int i = 1; i <= 10; ++i) {
    harness_->touchMove(0, start + Vec2{8.0f * i, 0});
    play(1 / 60.0f);
  }
  EXPECT_TRUE(list->isScrollPaused());
  EXPECT_FALSE(chosen->isVisible());
  ASSERT_NE(bugs->getDraggedPlaster(), nullptr);
  EXPECT_NEAR(world(bugs->getDraggedPlaster()).x, world(chosen).x, 1);
  Vec2 out = start + Vec2{80, 0};
  for (int i = 1; i <= 20 && !bugs->isPlastered(); ++i) {
    harness_->touchMove(0, out + (wound - out) * (i / 20.0f));
    play(1 / 60.0f);
  }
  EXPECT_TRUE(bugs->isPlastered());
  EXPECT_FLOAT_EQ(list->getPositionY(), scrolled) << "the list did not move under the pulled plaster";
  release(wound);
  play(0.2f);
  EXPECT_FALSE(list->isScrollPaused());
  ASSERT_NE(bugs->getAppliedPlaster(), nullptr);
  EXPECT_EQ(bugs->getAppliedPlaster()->getSpriteFileName(), chosen->getSpriteFileName());

  play(2.2f);  // the plaster shines
  EXPECT_FALSE(bugs->isCompleted());
  Vec2 applied = world(bugs->getAppliedPlaster());
  harness_->tap(applied);
  play(0.7f);
  EXPECT_TRUE(bugs->isCompleted());
  EXPECT_EQ(bugs->getAppliedPlaster(), nullptr) << "peeled off";
  harness_->tap(applied);
  play(0.3f);
  EXPECT_EQ(finished, std::vector<std::string>{"P005"});
}

// On the wide shapes too the tools come in at the puppy's scale and in view, the tweezers reach
// both parasites and the whole window of the plaster list shows.
class GloveOnEveryShape : public GloveTest, public testing::WithParamInterface<apptest::Shape> {
 protected:
  void SetUp() override {
    GloveTest::SetUp();
    useShape(GetParam());
  }
};

TEST_P(GloveOnEveryShape, TheToolsTakeThePuppysScaleAndThePlasterListShowsWhole) {
  drawParasites(false);
  P005* bugs = open<P005>(kCara, "P005");
  ASSERT_NE(bugs, nullptr);
  gloveTo(world(bugs->getTargets().front()));
  const float layoutScale = cure->getSceneJson()->getSavedScale();
  for (QXSprite* tool : {bugs->getTweezers(), bugs->getCotton(), bugs->getBox()}) {
    SCOPED_TRACE(tool->getName());
    EXPECT_NEAR(tool->getContentRectInWorld().size.width, tool->getContentSize().width * layoutScale, 0.01f);
  }
  EXPECT_TRUE(inView(bugs->getTweezers()->getContentRectInWorld()));
  for (QXSprite* bug : bugs->getTargets())
    if (!PGloveBase::isRemoved(bug)) pullOut(bugs, bug);
  for (QXSprite* bug : bugs->getTargets()) EXPECT_TRUE(PGloveBase::isRemoved(bug)) << bug->getName();
  play(0.6f);
  disinfect(bugs);
  ASSERT_TRUE(bugs->isDisinfected());
  play(0.3f);
  // Turned, a plaster's corners stick out of the list's side: its middle and its height show.
  for (const char* name : {"plaster_1", "plaster_4"}) {
    engine::Node* plaster = find(name);
    ASSERT_NE(plaster, nullptr) << name;
    engine::Rect r = dynamic_cast<QXSprite*>(plaster)->getContentRectInWorld();
    EXPECT_TRUE(inView(engine::Rect{r.getMidX(), r.getMinY(), 0, r.size.height})) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Clinic, GloveOnEveryShape,
                         testing::Values(apptest::kLaptop, apptest::kPhone), apptest::shapeName);

}  // namespace
