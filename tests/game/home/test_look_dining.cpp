// The dining room built from the shipped resources and driven through the touch dispatcher: taps
// and long presses on the bar, bitten foods and what counts as eaten up, the refusal, dropping a
// food back into the bar, drinks sipped by themselves or by a pinch, and the stack of cookies.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "engine/render/Image.h"
#include "game/app/ActivityLog.h"
#include "game/app/GameManager.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/foods/LookFoods.h"
#include "game/home/rooms/LookDining.h"
#include "game/pet/PetModel.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/game/home/RoomTestSupport.h"

namespace {

using engine::Vec2;
constexpr int kCara = 4;
constexpr int64_t kFrameMillis = 1000 / 60;

class LookDiningTest : public hometest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    setFrameSize(256, 192);  // the same design points, a quarter of the pixels to draw
    GameManager::sharedGameManager()->setModelNo(kCara);
    for (const char* key : {"sfx_dog_3", "sfx_dining_1", "sfx_dining_3"})
      QXUtils::addEffect(key, std::string("sound/") + key + ".mp3");
    dining = enterRoom<LookDining>(ROOM_DINING);
    ASSERT_NE(dining, nullptr);
    play(1.5f);  // past the first click guards
  }

  // One frame with the wall clock moving along, as on a device.
  void frame() {
    engine::Clock::advanceOverride(kFrameMillis);
    harness_->step();
  }
  static Vec2 centreOf(QXBase* node) {
    engine::Rect r = node->getContentRectInWorld();
    return {r.getMidX(), r.getMidY()};
  }
  // Where a layer that is placed by its centre stands, in the world.
  static Vec2 positionOf(engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }
  Vec2 iconOf(int type) const { return centreOf(dining->getFood(type)->getLayer()); }
  Vec2 mouth() const { return home->getModel()->getModelRectMiddlePointWorld("rect_mouth"); }
  // One finger: down, a move every frame along the straight path, then `hold` frames of small
  // wiggles at the end (a held finger keeps twitching), up.
  void stroke(Vec2 from, Vec2 to, int moves, int hold = 0) {
    harness_->touchDown(0, from);
    frame();
    for (int i = 1; i <= moves; ++i) {
      harness_->touchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
      frame();
    }
    for (int i = 0; i < hold; ++i) {
      harness_->touchMove(0, to + Vec2{i % 2 ? 3.0f : -3.0f, 0});
      frame();
    }
    harness_->touchUp(0, to);
    frame();
  }
  // A quick tap on the food's icon sends it to the plate.
  LookFoodBase* serve(int type) {
    Vec2 icon = iconOf(type);
    harness_->touchDown(0, icon);
    frame();
    harness_->touchUp(0, icon);
    play(0.5f);
    return dining->getFood(type);
  }
  // Leaves food only in the cells x, y < `cells` (16 points each) at the bottom left.
  static void keepFoodCorner(LookFoodBase* food, int cells) {
    engine::RenderTexture* render = food->getCanvas()->getRender();
    engine::Size size = food->getCanvas()->getCanvasSize();
    const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
    engine::RefPtr<engine::Image> picture = engine::Image::create(width, height);
    for (int y = height - LookFoodBase::kCellSize * cells; y < height; ++y)
      for (int x = 0; x < LookFoodBase::kCellSize * cells; ++x) std::fill_n(picture->data() + 4 * (x + y * width), 4, 255);
    picture->setPremultiplied(true);
    ASSERT_TRUE(render->setPixels(picture));
  }
  int plays(const std::string& key) const {
    return static_cast<int>(std::count(audio.effects.begin(), audio.effects.end(), "sound/" + key + ".mp3"));
  }
  std::string puppyAnimation() const { return home->getModel()->getSkeleton()->getAnimationName(0); }

  LookDining* dining = nullptr;
};

TEST_F(LookDiningTest, QuickTapsServeAFoodButLongPressesDoNot) {
  struct Case {
    int holdFrames;
    bool served;
  };
  for (Case c : {Case{1, true}, Case{24, false}}) {
    play(1.0f);
    const int type = c.served ? 2 : 5;
    Vec2 icon = iconOf(type);
    harness_->touchDown(0, icon);
    for (int i = 0; i < c.holdFrames; ++i) frame();
    harness_->touchUp(0, icon);
    play(0.5f);
    LookFoodBase* food = dining->getFood(type);
    EXPECT_EQ(dining->getPlateFood() == food, c.served) << c.holdFrames;
    EXPECT_EQ(food->getLayer()->isVisible(), !c.served) << c.holdFrames;
    EXPECT_EQ(food->getBaseLayer() != nullptr, c.served) << c.holdFrames;
  }
}

// The food is counted cell by cell; crumbs in the cells counted first must not hide that the rest
// is gone.
TEST_F(LookDiningTest, ABittenFoodIsEatenUpWhenAtMostTwentyCellsShowFood) {
  struct Case {
    int type;
    int cornerCells;  // a square of cornerCells × cornerCells cells keeps its food
    bool eatenUp;
  };
  for (Case c : {Case{1, 4, true}, Case{5, 5, false}}) {
    finished.clear();
    play(1.0f);
    LookFoodBase* food = serve(c.type);
    ASSERT_NE(food->getCanvas(), nullptr);
    keepFoodCorner(food, c.cornerCells);
    Vec2 start = centreOf(food->getBaseLayer());
    stroke(start, start + Vec2{0, 60}, 30);  // away from the puppy and the bar, past the 300 ms throttle
    EXPECT_EQ(food->isFinished(), c.eatenUp) << c.cornerCells;
    EXPECT_EQ(finished.size(), c.eatenUp ? 1u : 0u) << c.cornerCells;
    play(0.5f);
    EXPECT_EQ(food->getLayer()->isVisible(), c.eatenUp) << c.cornerCells;
  }
}

TEST_F(LookDiningTest, ThePuppyRefusesTheFoodItHasJustFinished) {
  LookFoodBase* food = serve(6);
  keepFoodCorner(food, 0);
  Vec2 start = centreOf(food->getBaseLayer());
  stroke(start, start + Vec2{0, 60}, 30);
  ASSERT_TRUE(food->isFinished());
  play(2.0f);
  const int before = plays("sfx_dog_3");
  serve(6);
  EXPECT_EQ(plays("sfx_dog_3"), before + 1);
  EXPECT_EQ(puppyAnimation(), "aniRefuse");
  EXPECT_EQ(dining->getPlateFood(), food);
  EXPECT_TRUE(food->getLayer()->isVisible());
}

TEST_F(LookDiningTest, AFoodDraggedFromThePlateDownToTheBarGoesBackThere) {
  LookFoodBase* food = serve(3);
  ASSERT_TRUE(food->isFromPlate());
  Vec2 start = centreOf(food->getBaseLayer());
  stroke(start, {start.x, 40}, 30);
  play(0.5f);
  EXPECT_TRUE(food->getLayer()->isVisible());
  EXPECT_FALSE(food->getBaseLayer()->isVisible());
  EXPECT_FALSE(food->isFromPlate());
}

// A food pulled up out of the bar while another, uneaten, is on the plate takes its place at
// once, however short the pull; the other one goes back to the bar.
TEST_F(LookDiningTest, PullingAFoodUpSwapsItForTheUneatenOneOnThePlate) {
  LookFoodBase* first = serve(2);
  ASSERT_EQ(dining->getPlateFood(), first);
  play(1.0f);
  LookFoodBase* second = dining->getFood(5);
  Vec2 icon = iconOf(5);
  stroke(icon, icon + Vec2{0, 120}, 6);
  EXPECT_EQ(dining->getPlateFood(), second);
  ASSERT_NE(second->getBaseLayer(), nullptr);
  EXPECT_TRUE(second->getBaseLayer()->isVisible());
  EXPECT_FALSE(second->getLayer()->isVisible());
  play(0.5f);
  EXPECT_TRUE(first->getLayer()->isVisible());
  EXPECT_EQ(first->getBaseLayer(), nullptr);
}

// Three sips 1.5 s apart empty a drink left at the mouth; a pinch sips once per chew. There is
// no fourth stage picture, so there is no fourth sip.
TEST_F(LookDiningTest, ADrinkAtTheMouthIsEmptiedInThreeSips) {
  struct Case {
    bool pinch;
    float secondsToFirstSip;
  };
  for (Case c : {Case{false, 1.6f}, Case{true, 0.1f}}) {
    finished.clear();
    play(1.0f);
    auto* drink = dynamic_cast<LookFoodDrink*>(serve(c.pinch ? 8 : 4));
    ASSERT_NE(drink, nullptr);
    stroke(centreOf(drink->getBaseLayer()), mouth(), 30);
    play(0.3f);
    ASSERT_TRUE(drink->getDrinkFlg()) << c.pinch;
    if (c.pinch) {
      Vec2 centre = mouth();
      harness_->touchDown(0, centre + Vec2{-100, 0});
      harness_->touchDown(1, centre + Vec2{100, 0});
      frame();
      for (int i = 1; i <= 12; ++i) {
        harness_->touchMove(0, centre + Vec2{-100.0f + 6.0f * static_cast<float>(i), 0});
        harness_->touchMove(1, centre + Vec2{100.0f - 6.0f * static_cast<float>(i), 0});
        frame();
      }
      harness_->touchUp(0, centre);
      harness_->touchUp(1, centre);
    }
    play(c.secondsToFirstSip);
    EXPECT_EQ(drink->getSipCount(), 1) << c.pinch;
    QXSprite* sprite = dynamic_cast<QXSprite*>(drink->getBaseLayer()->getChildByTag(drink->getBaseType()));
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(sprite->getSpriteFileName().find("_01.png"), std::string::npos) << sprite->getSpriteFileName();
    play(3.2f);
    EXPECT_EQ(drink->getSipCount(), LookFoodDrink::kSips) << c.pinch;
    EXPECT_TRUE(drink->isFinished()) << c.pinch;
    qztest::LogCapture log;
    play(3.0f);
    EXPECT_EQ(drink->getSipCount(), LookFoodDrink::kSips) << c.pinch;
    EXPECT_EQ(drink->getBaseLayer(), nullptr) << c.pinch;  // the empty bowl is gone
    EXPECT_TRUE(drink->getLayer()->isVisible()) << c.pinch;
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    EXPECT_EQ(finished.size(), 1u);
  }
}

// Held under the mouth the cookies go one by one, the top one first; the stack is eaten up with
// its last cookie, not when the finger lifts while one is still there.
TEST_F(LookDiningTest, TheStackIsEatenCookieByCookie) {
  LookFoodBase* stack = serve(7);
  QXLayer* plate = stack->getBaseLayer();
  auto cookies = [plate] {
    int left = 0;
    for (int tag = 1; tag <= LookFoodP007::kPieces; ++tag) left += plate->getChildByTag(tag) ? 1 : 0;
    return left;
  };
  ASSERT_EQ(cookies(), LookFoodP007::kPieces);
  // The bowl's centre 85 points below the mouth puts every cookie on it.
  Vec2 under = mouth() - Vec2{0, 85};
  stroke(positionOf(plate), under, 20, 60 * 5);
  play(0.6f);
  EXPECT_EQ(cookies(), 1);
  EXPECT_FALSE(stack->isFinished());
  stroke(positionOf(plate), under, 20, 60 * 2);
  play(0.6f);
  EXPECT_EQ(cookies(), 0);
  EXPECT_TRUE(stack->isFinished());
  EXPECT_EQ(finished, std::vector<std::string>{"LookFoodP007"});
  EXPECT_TRUE(stack->getLayer()->isVisible());
}

}  // namespace
