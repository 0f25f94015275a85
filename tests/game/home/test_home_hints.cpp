// The house's idle hand, played through the touch dispatcher on the shipped resources: in every
// step of every room it shows the next touch after the idle wait and goes when the child acts;
// drops a fingertip short of their target still land, and a drop that misses shows the way at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "game/app/Common.h"
#include "game/app/EffectSets.h"
#include "game/app/GameManager.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXIdleHint.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/foods/LookFoods.h"
#include "game/home/rooms/BookRoom.h"
#include "game/home/rooms/LivingRoom.h"
#include "game/home/rooms/LookBathRoom.h"
#include "game/home/rooms/LookBedRoom.h"
#include "game/home/rooms/LookDining.h"
#include "game/home/rooms/OutDoorRoom.h"
#include "game/home/toys/ToyBaseLayer.h"
#include "game/home/toys/ToyClubLayer.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/pet/PetModel.h"
#include "tests/game/home/RoomTestSupport.h"

namespace {

using engine::Vec2;
constexpr int kCara = 4;
constexpr int kBall = 0, kCar = 2, kFrisbee = 3, kShockBox = 5;

// Public: the steps' table reaches into it.
class HomeHintsTest : public hometest::RoomTest {
 public:
  using RoomTest::finished;
  using RoomTest::home;
  using RoomTest::play;

  void SetUp() override {
    RoomTest::SetUp();
    setFrameSize(256, 192);  // the same design points, a quarter of the pixels to draw
    GameManager* game = GameManager::sharedGameManager();
    game->setModelNo(kCara);
    for (const char* name : {"Vodod", "Kuby"}) game->cureThisDogDone(name);
    Common::loadEffect();
    preloadEffectSet(EffectSet::Home);
  }

  bool open(ROOM_TYPE room) {
    if (!enterRoom<LookBase>(room)) return false;
    play(1.5f);  // past the click guards
    return true;
  }
  template <typename Room>
  Room* room() const { return dynamic_cast<Room*>(home->getCurrentActivity()); }
  QXIdleHint* hint() const { return home->getIdleHint(); }
  Vec2 hand() const {
    engine::Node* picture = hint()->getChildren().front();
    return hint()->convertToWorldSpace(picture->getPosition());
  }
  static Vec2 middle(engine::Node* node) {
    engine::Rect box = QXUtils::calculateAABBInWorld(node);
    return {box.getMidX(), box.getMidY()};
  }
  void tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    harness_->tap(middle(node));
    play(0.5f);
  }
  // One finger from `from` to `to`, a move a frame with the clock moving along; `before` runs
  // with the finger still down at the end.
  void drag(Vec2 from, Vec2 to, const std::function<void()>& before = {}) {
    harness_->touchDown(0, from);
    for (int i = 1; i <= 20; ++i) {
      engine::Clock::advanceOverride(1000 / 60);
      harness_->touchMove(0, from + (to - from) * (static_cast<float>(i) / 20));
      harness_->step();
    }
    if (before) before();
    harness_->touchUp(0, to);
    harness_->step();
  }
  void step() { harness_->step(); }
  // Drags `held` so that `part` of it ends `off` points right of the mouth's box, level with it.
  void dragRightOfMouth(engine::Node* held, engine::Node* part, float off, const std::function<void()>& before) {
    engine::Rect at = QXUtils::calculateAABBInWorld(part), lips = QXUtils::calculateAABBInWorld(mouth());
    const Vec2 shift{lips.getMaxX() + off - at.getMinX(), lips.getMidY() - at.getMidY()};
    drag(middle(held), middle(held) + shift, before);
    step();
  }
  // Plays until the hand shows, at most `seconds`; whether it did.
  bool waitForHand(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !hint()->isShowing(); ++i) play(1.0f / 60);
    return hint()->isShowing();
  }

  // The bar's first items: a hat, glasses.
  QXSprite* bedroomItem(const char* name = "001") const {
    for (engine::Node* child : room<LookBedRoom>()->getScrollBar()->getChildren())
      if (child->getName() == name && child->isVisible()) return dynamic_cast<QXSprite*>(child);
    return nullptr;
  }
  QXSprite* toyIcon(int tag) const {
    for (engine::Node* child : room<LivingRoom>()->getToyBar()->getChildren())
      if (child->getTag() == tag) return dynamic_cast<QXSprite*>(child);
    return nullptr;
  }
  ToyBaseLayer* toy() const { return room<LivingRoom>()->getActiveToyLayer(); }
  engine::Node* rotationPicture() const {
    for (engine::Node* child : toy()->getChildren())
      if (auto* sprite = dynamic_cast<QXSprite*>(child))
        if (sprite->getSpriteFileName().find("Rotation") != std::string::npos) return sprite;
    return nullptr;
  }
  // Where the frisbee's swipe reaches: the toy's one plain node.
  engine::Node* swipeEnd() const {
    for (engine::Node* child : toy()->getChildren())
      if (!dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<QXSkeletonAnimation*>(child)) return child;
    return nullptr;
  }
  BookRoomBg* gallery() const { return dynamic_cast<BookRoomBg*>(home->getCurrentBackground()); }
  engine::Node* mouth() const { return home->getModel()->getModelRectLayer("rect_mouth"); }
  engine::Node* puppy() const { return home->getModel(); }
};

// Every step a child takes at home: where the hand presses after the idle wait, where it slides
// to for a drag, and the touch that moves the step on (the hand goes with it).
TEST_F(HomeHintsTest, TheHandShowsEachStepsNextTouchAndGoesWhenTheChildActs) {
  using Find = engine::Node* (*)(HomeHintsTest&);
  using Do = void (*)(HomeHintsTest&);
  struct Step {
    const char* what;
    ROOM_TYPE room;
    Do reach;
    Find target, destination;
  };
  const Do nothing = [](HomeHintsTest&) {};
  const Find none = [](HomeHintsTest&) -> engine::Node* { return nullptr; };
  const Find nextArrow = [](HomeHintsTest& t) -> engine::Node* { return t.home->getNextButton(); };
  const Step steps[] = {
      {"bathroom: the shampoo onto the puppy", ROOM_BATHROOM, nothing,
       [](HomeHintsTest& t) -> engine::Node* {
         return t.room<LookBathRoom>()->getLayout()->getSubNodeByKey("shampoo");
       },
       [](HomeHintsTest& t) { return t.puppy(); }},
      {"dining: a food from the bar to the mouth", ROOM_DINING, nothing,
       [](HomeHintsTest& t) -> engine::Node* { return t.room<LookDining>()->getFood(1)->getLayer(); },
       [](HomeHintsTest& t) { return t.mouth(); }},
      {"dining: the food on the plate to the mouth", ROOM_DINING,
       [](HomeHintsTest& t) { t.tap(t.room<LookDining>()->getFood(2)->getLayer()); },
       [](HomeHintsTest& t) -> engine::Node* { return t.room<LookDining>()->getPlateFood()->getBaseLayer(); },
       [](HomeHintsTest& t) { return t.mouth(); }},
      {"living room: a toy from the bar", ROOM_LIVING, nothing,
       [](HomeHintsTest& t) -> engine::Node* { return t.toyIcon(kBall); }, none},
      {"living room: the ball", ROOM_LIVING, [](HomeHintsTest& t) { t.tap(t.toyIcon(kBall)); },
       [](HomeHintsTest& t) -> engine::Node* { return t.toy()->getToySprite(); }, none},
      {"living room: the jack-in-the-box", ROOM_LIVING, [](HomeHintsTest& t) { t.tap(t.toyIcon(kShockBox)); },
       [](HomeHintsTest& t) -> engine::Node* { return t.toy()->getToySkeleton(); }, none},
      {"living room: the car's circle", ROOM_LIVING, [](HomeHintsTest& t) { t.tap(t.toyIcon(kCar)); },
       [](HomeHintsTest& t) { return t.rotationPicture(); }, none},
      {"living room: the frisbee's throw", ROOM_LIVING, [](HomeHintsTest& t) { t.tap(t.toyIcon(kFrisbee)); },
       [](HomeHintsTest& t) -> engine::Node* { return t.toy()->getToySprite(); },
       [](HomeHintsTest& t) { return t.swipeEnd(); }},
      {"living room: played, on to the next room", ROOM_LIVING,
       [](HomeHintsTest& t) {
         t.tap(t.toyIcon(kShockBox));
         t.tap(t.toy()->getToySprite());
       },
       nextArrow, none},
      {"bedroom: an item onto the puppy", ROOM_BEDROOM, nothing,
       [](HomeHintsTest& t) -> engine::Node* { return t.bedroomItem(); }, [](HomeHintsTest& t) { return t.puppy(); }},
      {"bedroom: dressed, on to the next room", ROOM_BEDROOM, [](HomeHintsTest& t) { t.tap(t.bedroomItem("002")); },
       nextArrow, none},
      {"outdoor: the camera", ROOM_OUTDOOR, nothing,
       [](HomeHintsTest& t) -> engine::Node* { return t.room<OutDoorRoom>()->getLayout()->getSubNodeByKey("carmera"); },
       none},
      {"outdoor: the photo's close button", ROOM_OUTDOOR,
       [](HomeHintsTest& t) {
         t.play(7);  // the voices first
         t.tap(t.room<OutDoorRoom>()->getLayout()->getSubNodeByKey("carmera"));
       },
       [](HomeHintsTest& t) -> engine::Node* { return t.room<OutDoorRoom>()->getSnapshotLayer()->getCloseButton(); },
       none},
      {"outdoor: a tap stops the puppy running about", ROOM_OUTDOOR,
       [](HomeHintsTest& t) {
         t.play(7);  // the voices first
         t.tap(t.room<OutDoorRoom>()->getLayout()->getSubNodeByKey("button5"));
       },
       [](HomeHintsTest& t) { return t.puppy(); }, none},
      {"a photo of the house: its close button", ROOM_LIVING, [](HomeHintsTest& t) { t.home->screenShot(); },
       [](HomeHintsTest& t) -> engine::Node* { return t.home->getSnapshotLayer()->getCloseButton(); }, none},
      {"book room: a treated puppy", ROOM_BOOK, nothing,
       [](HomeHintsTest& t) -> engine::Node* { return t.gallery()->getGalleryPuppies().front(); }, none},
      {"book room: its rescue once more", ROOM_BOOK,
       [](HomeHintsTest& t) {
         t.play(8);  // the nurse's greeting and prompt
         t.tap(t.gallery()->getGallery()->getSubNodeByKey("Vodod"));
       },
       [](HomeHintsTest& t) -> engine::Node* { return t.gallery()->getBubble()->getSubNodeByKey("save"); }, none},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ASSERT_TRUE(open(step.room));
    step.reach(*this);
    play(QXIdleHint::kIdleSeconds - 2);
    EXPECT_FALSE(hint()->isShowing());
    // The rest of the wait, after whatever the room says first.
    ASSERT_TRUE(waitForHand(10));
    engine::Node* target = step.target(*this);
    ASSERT_NE(target, nullptr);
    EXPECT_LT(hand().distance(middle(target)), 2);
    if (engine::Node* destination = step.destination(*this)) {
      play(1.9f);  // pressed, then slid all the way
      EXPECT_LT(hand().distance(middle(destination)), 2);
    }
    harness_->touchDown(0, middle(target));
    harness_->step();
    EXPECT_FALSE(hint()->isShowing());
    harness_->touchUp(0, middle(target));
    harness_->step();
  }
}

// Let go a fingertip (30 points) short of the target, a drop lands; five fingertips away it
// misses, and the hand shows the way at the next frame.
TEST_F(HomeHintsTest, ADropAFingertipShortLandsAndAMissShowsTheWayAtOnce) {
  // Drags the thing this far right of its target's box, checking that it has not landed before
  // the finger lifts; whether it landed after.
  using Drop = bool (*)(HomeHintsTest&, float);
  struct Case {
    const char* what;
    ROOM_TYPE room;
    Drop drop;
  };
  const Case cases[] = {
      {"a dress item beside the puppy", ROOM_BEDROOM,
       [](HomeHintsTest& t, float off) {
         engine::Rect body = QXUtils::calculateAABBInWorld(t.home->getModel()->getModelSprite());
         t.drag(middle(t.bedroomItem()), {body.getMaxX() + off, body.getMidY()});
         t.step();
         const bool reminded = t.hint()->isShowing();
         t.play(1);
         EXPECT_NE(reminded, t.finished == std::vector<std::string>{"LookBedRoom"});
         return !reminded;
       }},
      {"a drink beside the mouth", ROOM_DINING,
       [](HomeHintsTest& t, float off) {
         LookDining* dining = t.room<LookDining>();
         t.tap(dining->getFood(4)->getLayer());
         LookFoodBase* drink = dining->getPlateFood();
         QXLayer* bowl = drink->getBaseLayer();
         t.dragRightOfMouth(bowl, bowl, off, [&] { EXPECT_FALSE(drink->getDrinkFlg()); });
         EXPECT_NE(t.hint()->isShowing(), drink->getDrinkFlg());
         return drink->getDrinkFlg();
       }},
      {"the stack's top piece beside the mouth", ROOM_DINING,
       [](HomeHintsTest& t, float off) {
         LookDining* dining = t.room<LookDining>();
         t.tap(dining->getFood(7)->getLayer());
         QXLayer* stack = dining->getPlateFood()->getBaseLayer();
         auto chewing = [&t] { return t.home->getModel()->getSkeleton()->getAnimationName(0) == "aniEat"; };
         t.dragRightOfMouth(stack, stack->getChildByTag(LookFoodP007::kPieces), off, [&] { EXPECT_FALSE(chewing()); });
         EXPECT_NE(t.hint()->isShowing(), chewing());
         return chewing();
       }},
  };
  for (const Case& c : cases) {
    for (float off : {30.0f, 150.0f}) {
      SCOPED_TRACE(std::string(c.what) + " by " + std::to_string(off));
      ASSERT_TRUE(open(c.room));
      finished.clear();
      EXPECT_EQ(c.drop(*this, off), off < kFingertip);
    }
  }
}

}  // namespace
