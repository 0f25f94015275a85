/*
 * Sends touches to a menu with one picture item and checks which picture shows, when the callback
 * fires and which touches pass on. A backdrop layer in the same scene claims whatever the menu
 * lets through, so its count tells a touch the menu ignored from one it took. The callback adds to
 * clicks_, and the tests read both counters after each gesture, so the totals build up within a
 * test.
 */
#include "engine/nodes/Menu.h"

#include "engine/nodes/Sprite.h"
#include "tests/engine/nodes/NodesTestSupport.h"

using namespace engine;

namespace {

// Counts the touches that reach it behind the menu.
class Backdrop : public Layer {
 public:
  static Backdrop* create() { return createAutoreleased<Backdrop>(); }
  bool init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
  }
  bool onTouchBegan(Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

class MenuTest : public qztest::NodesTest {
 protected:
  void SetUp() override {
    NodesTest::SetUp();
    normal_ = savePicture("normal.png", qztest::solidImage(40, 40, qztest::kRed));
    selected_ = savePicture("selected.png", qztest::solidImage(40, 40, qztest::kGreen));
    disabled_ = savePicture("disabled.png", qztest::solidImage(40, 40, qztest::kBlue));
    backdrop_ = Backdrop::create();
    scene()->addChild(backdrop_);
    item_ = MenuItemImage::create(normal_, selected_, disabled_, [this](Ref* sender) {
      EXPECT_EQ(sender, item_);
      ++clicks_;
    });
    ASSERT_NE(item_, nullptr);
    menu_ = Menu::create(item_);
    scene()->addChild(menu_);
    harness_->step();
  }

  static constexpr Vec2 kCentre{512, 384};  // where an item at (0, 0) of a new menu sits
  std::string normal_, selected_, disabled_;
  Backdrop* backdrop_ = nullptr;
  MenuItemImage* item_ = nullptr;
  Menu* menu_ = nullptr;
  int clicks_ = 0;
};

TEST_F(MenuTest, ATapShowsTheSelectedPictureWhilePressedAndFiresOnRelease) {
  EXPECT_EQ(menu_->getTouchPriority(), Menu::kDefaultTouchPriority);
  EXPECT_PIXEL_NEAR(framePixel(512, 384), qztest::kRed, 1);
  // The item is 40 points square about kCentre and so reaches 20 each way; an offset of 15 still
  // hits it.
  harness_->touchDown(0, kCentre + Vec2{15, -15});
  EXPECT_PIXEL_NEAR(framePixel(512, 384), qztest::kGreen, 1);
  EXPECT_EQ(clicks_, 0);
  harness_->touchUp(0, kCentre + Vec2{15, -15});
  EXPECT_EQ(clicks_, 1);
  EXPECT_PIXEL_NEAR(framePixel(512, 384), qztest::kRed, 1);
  EXPECT_EQ(backdrop_->touches, 0) << "the menu swallows what it claims";
}

TEST_F(MenuTest, MissesDisabledItemsAndReleasesAwayDoNotFire) {
  // 30 points to the side is past the item's half width of 20.
  harness_->tap(kCentre + Vec2{30, 0});
  EXPECT_EQ(clicks_, 0);
  EXPECT_EQ(backdrop_->touches, 1) << "a touch beside every item passes on";

  // The item claims this touch, so the backdrop does not count it although the finger is lifted
  // far outside.
  harness_->touchDown(0, kCentre);
  harness_->touchMove(0, kCentre + Vec2{100, 100});
  EXPECT_FALSE(item_->isSelected());
  harness_->touchUp(0, kCentre + Vec2{100, 100});
  EXPECT_EQ(clicks_, 0);

  item_->setEnabled(false);
  EXPECT_PIXEL_NEAR(framePixel(512, 384), qztest::kBlue, 1);
  harness_->tap(kCentre);
  EXPECT_EQ(clicks_, 0);
  item_->setEnabled(true);
  menu_->setVisible(false);
  harness_->tap(kCentre);
  EXPECT_EQ(clicks_, 0);
  // The three are the tap beside the item, the tap on the disabled item and the tap on the hidden
  // menu.
  EXPECT_EQ(backdrop_->touches, 3);
}

TEST_F(MenuTest, AnItemWithoutItsOtherPicturesShowsTheNormalOne) {
  qztest::LogCapture log;
  MenuItemImage* plain = MenuItemImage::create(normal_, folder_ / "gone.png");
  ASSERT_NE(plain, nullptr);
  // A missing selected picture costs one log line but still gives an item; a missing normal
  // picture, as below, gives null.
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(MenuItemImage::create(folder_ / "gone.png", selected_), nullptr);
  menu_->removeChild(item_);
  plain->setPosition({100, 0});
  menu_->addChild(plain);
  harness_->touchDown(0, kCentre + Vec2{100, 0});
  // The new item sits 100 right of the menu's centre, so x is 512 + 100 = 612. Red while pressed
  // shows the normal picture standing in for the selected one.
  EXPECT_PIXEL_NEAR(framePixel(612, 384), qztest::kRed, 1);
  harness_->touchUp(0, kCentre + Vec2{100, 0});
}

}  // namespace
