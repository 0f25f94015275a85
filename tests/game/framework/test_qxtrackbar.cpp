// QXTrackBar: the row of dots and its marker, the selection rules, rebuilding and cloning.
#include "game/framework/QXTrackBar.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

// Builds a bar from two small pictures and reads the result from its children, where dots are
// tagged by index and the marker has a tag of its own. Pictures and count can be given in either
// order, and the nodes appear once both are there. The selected dot is hidden and the marker
// stands in its place, so the tests compare the marker's position with a string of hidden dots.
class QXTrackBarTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    picture("dot.png", 10, 10, qztest::kWhite);
    picture("marker.png", 12, 12, qztest::kRed);
    bar = QXTrackBar::create();
    ASSERT_NE(bar, nullptr);
    scene()->addChild(bar);
  }
  // At scale 2 the marker measures 24 × 24; with spacing 5 the dots stand 29 apart.
  void useFiles() { bar->setSpriteFile("dot.png", "marker.png", 2, 5); }
  engine::Node* dot(int i) const { return bar->getChildByTag(i); }
  engine::Node* marker() const { return bar->getChildByTag(QXTrackBar::kMarkerTag); }
  // Which dots are hidden, as a string of 0 (shown) and 1 (hidden).
  std::string hiddenDots() const {
    std::string s;
    // A dot that does not exist also counts as 0, so the string alone does not prove that the dots
    // were built.
    for (int i = 0; i < bar->getCount(); ++i) s += dot(i) && !dot(i)->isVisible() ? '1' : '0';
    return s;
  }

  QXTrackBar* bar = nullptr;
};

TEST_F(QXTrackBarTest, ACountLaysOutTheDotsAndSelectsTheSecond) {
  EXPECT_FALSE(bar->isIgnoreAnchorPointForPosition());
  EXPECT_EQ(bar->getAnchorPoint(), Vec2(0.5f, 0.5f));
  useFiles();
  bar->setCount(3);
  // The marker, not the smaller dot, sets the pitch: 12 × 2 = 24 per place plus two gaps of 5
  // gives 82 × 24, and the dots stand at x 0, 29 and 58.
  EXPECT_EQ(bar->getContentSize(), Size(24 * 3 + 2 * 5, 24));
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(dot(i), nullptr);
    EXPECT_EQ(dot(i)->getPosition(), Vec2(29.0f * static_cast<float>(i), 0));
    EXPECT_EQ(dot(i)->getZOrder(), 0);
    EXPECT_FLOAT_EQ(dot(i)->getScale(), 2);
  }
  ASSERT_NE(marker(), nullptr);
  EXPECT_EQ(marker()->getZOrder(), 1);
  // Nothing was selected by hand; setting the count picks index 1 by itself.
  EXPECT_EQ(bar->getSelectedIndex(), 1);
  EXPECT_TRUE(marker()->isVisible());
  EXPECT_EQ(marker()->getPosition(), Vec2(29, 0));
  EXPECT_EQ(hiddenDots(), "010");
}

TEST_F(QXTrackBarTest, SelectingMovesTheMarkerAndIgnoresIndexesOutOfRange) {
  useFiles();
  bar->setCount(4);
  struct Case {
    int index;
    int selected;
    const char* hidden;
  };
  // The cases share one bar and run in order: -1 and 4 lie just outside 0 to 3, so the selection
  // stays at the 0 set before them.
  for (Case c : {Case{3, 3, "0001"}, Case{0, 0, "1000"}, Case{-1, 0, "1000"}, Case{4, 0, "1000"}}) {
    SCOPED_TRACE(c.index);
    bar->setSelectIndex(c.index);
    EXPECT_EQ(bar->getSelectedIndex(), c.selected);
    EXPECT_EQ(hiddenDots(), c.hidden);
    EXPECT_EQ(marker()->getPosition(), dot(c.selected)->getPosition());
  }
}

TEST_F(QXTrackBarTest, CountsBelowTwoSelectNothingAndNonPositiveCountsAreIgnored) {
  useFiles();
  bar->setCount(1);
  EXPECT_EQ(bar->getSelectedIndex(), -1);
  EXPECT_FALSE(marker()->isVisible());
  EXPECT_EQ(hiddenDots(), "0");
  // Rejected counts must leave the single dot standing, not clear the row.
  for (int n : {0, -3}) {
    bar->setCount(n);
    EXPECT_EQ(bar->getCount(), 1);
    EXPECT_NE(dot(0), nullptr);
  }
}

TEST_F(QXTrackBarTest, RebuildingKeepsTheIndexNumberUntilTheNextSelection) {
  useFiles();
  bar->setCount(3);
  bar->setSpriteFile("dot.png", "marker.png", 1, 0);  // new pictures: rebuilt
  // The index survives the rebuild, but the new nodes do not show it: the marker is hidden and all
  // dots are visible until the next selection.
  EXPECT_EQ(bar->getSelectedIndex(), 1);
  EXPECT_FALSE(marker()->isVisible());
  EXPECT_EQ(hiddenDots(), "000");
  // At scale 1 without spacing, three places of 12 make 36.
  EXPECT_EQ(bar->getContentSize(), Size(36, 12));
  bar->setSelectIndex(2);
  EXPECT_TRUE(marker()->isVisible());
  EXPECT_EQ(hiddenDots(), "001");
}

TEST_F(QXTrackBarTest, ACountBeforeThePicturesWaitsForThem) {
  bar->setCount(3);
  EXPECT_EQ(bar->getChildren().size(), 0u);
  EXPECT_EQ(bar->getSelectedIndex(), 1);
  useFiles();
  // Three dots and the marker, built from the count remembered earlier.
  EXPECT_EQ(bar->getChildren().size(), 4u);
  bar->setSelectIndex(0);
  EXPECT_EQ(hiddenDots(), "100");
}

TEST_F(QXTrackBarTest, AMissingMarkerPictureBuildsNothing) {
  qztest::LogCapture log;
  bar->setSpriteFile("dot.png", "missing.png", 1, 0);
  bar->setCount(3);
  // The dot picture exists, yet no dots appear either: the row needs both pictures.
  EXPECT_EQ(bar->getChildren().size(), 0u);
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(QXTrackBarTest, ACloneHasTheSameDotsSelectionAndPlace) {
  useFiles();
  bar->setCount(5);
  bar->setSelectIndex(3);
  bar->setPosition({512, 40});
  auto* copy = dynamic_cast<QXTrackBar*>(bar->clone(false, false));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getCount(), 5);
  EXPECT_EQ(copy->getSelectedIndex(), 3);
  EXPECT_EQ(copy->getPosition(), Vec2(512, 40));
  EXPECT_EQ(copy->getContentSize(), bar->getContentSize());
  EXPECT_FALSE(copy->getChildByTag(3)->isVisible());
  // Index 3 at a pitch of 29 puts the marker at x 87.
  EXPECT_EQ(copy->getChildByTag(QXTrackBar::kMarkerTag)->getPosition(), Vec2(29 * 3, 0));
}

}  // namespace
