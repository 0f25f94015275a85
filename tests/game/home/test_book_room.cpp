// The book room built from the shipped resources, played through the touch dispatcher: who sits
// in the gallery, the bubble and its two ways out and back, the nurse's prompt, broken files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "game/app/ActivityLog.h"
#include "game/app/Common.h"
#include "game/app/EffectSets.h"
#include "game/app/GameManager.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXUtils.h"
#include "game/home/LookScene.h"
#include "game/home/rooms/BookRoom.h"
#include "game/pet/PetModel.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/game/home/RoomTestSupport.h"

namespace {

constexpr int kCara = 4, kKuby = 2;
const char* const kNames[] = {"Vodod", "Kuby", "Buck", "Cara", "Yomi", "Rorer"};

class BookRoomTest : public hometest::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    GameManager::sharedGameManager()->setModelNo(kCara);
    // A broken copy of a file in the scratch folder goes before the shipped one.
    engine::FileUtils::instance().setSearchPaths({folder.path(), QZ_RES_DIR});
    Common::loadEffect();
    preloadEffectSet(EffectSet::Home);
  }

  void treat(std::initializer_list<const char*> names) {
    for (const char* name : names) GameManager::sharedGameManager()->cureThisDogDone(name);
  }
  // Opens the house on the book room; the room's background, or null.
  BookRoomBg* enter() {
    return enterRoom<BookRoom>(ROOM_BOOK) ? dynamic_cast<BookRoomBg*>(home->getCurrentBackground()) : nullptr;
  }
  static engine::Vec2 centreOf(engine::Node* node) {
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }
  static engine::Vec2 worldPosition(engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
  }
  // Taps a node of the gallery (a puppy's place, the nurse's), then lets the tap settle.
  void tapKey(BookRoomBg* room, const char* key) {
    engine::Node* node = room->getGallery()->getSubNodeByKey(key);
    ASSERT_NE(node, nullptr) << key;
    harness_->tap(centreOf(node));
    play(0.6f);
  }
  void tapChoice(BookRoomBg* room, const char* key) {
    ASSERT_NE(room->getBubble(), nullptr);
    engine::Node* choice = room->getBubble()->getSubNodeByKey(key);
    ASSERT_NE(choice, nullptr) << key;
    harness_->tap(centreOf(choice));
  }
  void waitOutClickGuard() { engine::Clock::advanceOverride(1100); }
  PetModel* galleryPuppy(BookRoomBg* room, const std::string& name) {
    for (auto& puppy : room->getGalleryPuppies())
      if (puppy->getModelName() == name) return puppy;
    return nullptr;
  }
  static std::string playing(PetModel* puppy) { return puppy->getSkeleton()->getAnimationName(0); }

};

TEST_F(BookRoomTest, OnlyTreatedPuppiesHaveAPlaceAndTheHomePuppyStandsInForItsCopy) {
  const std::vector<std::vector<const char*>> cases = {
      {"Cara"}, {"Vodod", "Cara", "Rorer"}, {"Vodod", "Kuby", "Buck", "Cara", "Yomi", "Rorer"}};
  for (const auto& treatedNames : cases) {
    GameManager::sharedGameManager()->resetForTesting();
    engine::Settings::instance().open(folder / ("settings" + std::to_string(treatedNames.size()) + ".xml"));
    GameManager::sharedGameManager()->setModelNo(kCara);
    for (const char* name : treatedNames) GameManager::sharedGameManager()->cureThisDogDone(name);
    std::set<std::string> treated(treatedNames.begin(), treatedNames.end());
    BookRoomBg* room = enter();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->getGalleryPuppies().size(), treated.size());
    for (const char* name : kNames)
      EXPECT_EQ(room->getGallery()->getSubLayerByKey(name) != nullptr, treated.count(name) > 0) << name;

    PetModel* copy = galleryPuppy(room, "Cara");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isVisible());  // the home's puppy walks in first
    play(0.5f);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_FALSE(home->getModel()->isVisible());
    EXPECT_NEAR(home->getModel()->getPosition().x, worldPosition(room->getGallery()->getSubLayerByKey("Cara")).x, 1);
  }
}

TEST_F(BookRoomTest, AnEmptyPlaceCannotBeTapped) {
  treat({"Cara"});
  BookRoomBg* room = enter();
  ASSERT_NE(room, nullptr);
  play(0.5f);
  harness_->tap(worldPosition(room->getGallery()->getSubNodeByKey("cushion_Kuby")) + engine::Vec2{0, 40});
  play(0.6f);
  EXPECT_EQ(room->getBubble(), nullptr);
  EXPECT_EQ(audio.count("sfx_dog_1"), 0);
}

TEST_F(BookRoomTest, TheBubbleStaysForItsOwnPuppyAndClosesOnATapElsewhere) {
  treat({"Cara", "Kuby"});
  BookRoomBg* room = enter();
  ASSERT_NE(room, nullptr);
  play(0.5f);
  PetModel* kuby = galleryPuppy(room, "Kuby");
  tapKey(room, "Kuby");
  QXLayerJson* bubble = room->getBubble();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(room->getChosenPuppy(), kuby);
  EXPECT_EQ(playing(kuby), "aniStand");
  EXPECT_EQ(audio.count("sfx_study_1"), 1);

  waitOutClickGuard();
  tapKey(room, "Kuby");
  EXPECT_EQ(room->getBubble(), bubble);
  EXPECT_EQ(audio.count("sfx_dog_1"), 2);
  EXPECT_EQ(audio.count("sfx_study_1"), 1);

  // Another puppy while the bubble is open: the tap closes it and opens nothing.
  waitOutClickGuard();
  tapKey(room, "Cara");
  EXPECT_EQ(room->getBubble(), nullptr);
  EXPECT_EQ(playing(kuby), "aniSit");

  waitOutClickGuard();
  tapKey(room, "Cara");
  ASSERT_NE(room->getBubble(), nullptr);
  EXPECT_EQ(room->getChosenPuppy(), galleryPuppy(room, "Cara"));
  harness_->tap({600, 20});  // the floor
  play(0.5f);
  EXPECT_EQ(room->getBubble(), nullptr);
}

TEST_F(BookRoomTest, AChoiceSendsThePuppyOffAndItsVisitComesBackToItsPlace) {
  struct Case {
    const char* choice;
    JumpType jump;
  };
  for (Case c : {Case{"save", JumpBookRoomRescue}, Case{"cure", JumpBookRoomCure}}) {
    GameManager* game = GameManager::sharedGameManager();
    game->setModelNo(kCara);
    game->setJumpType(JumpNone);
    finished.clear();
    treat({"Cara", "Kuby"});
    BookRoomBg* room = enter();
    ASSERT_NE(room, nullptr);
    play(0.5f);
    PetModel* model = home->getModel();
    tapKey(room, "Kuby");
    tapChoice(room, c.choice);
    tapChoice(room, c.choice);  // a second press of the disabled bubble sends nothing more
    play(0.4f);
    EXPECT_EQ(finished, std::vector<std::string>{"BookRoom"}) << c.choice;
    EXPECT_EQ(game->getJumpType(), c.jump) << c.choice;
    EXPECT_EQ(game->getModelNo(), kKuby) << c.choice;
    EXPECT_FALSE(model->isVisible()) << "the puppy does not walk back when it leaves";
    EXPECT_EQ(BookRoomBg::getReturnPoint(), model->getSavedPosition());

    // The visit ends with a jump back here: Kuby is at its place at once, the jump is used up.
    engine::Vec2 returnPoint = BookRoomBg::getReturnPoint();
    game->setJumpType(JumpBookRoom);
    room = enter();
    ASSERT_NE(room, nullptr);
    model = home->getModel();
    EXPECT_EQ(model->getModelNo(), kKuby);
    EXPECT_EQ(game->getJumpType(), JumpNone);
    EXPECT_EQ(model->getSavedPosition(), returnPoint);
    EXPECT_FALSE(model->isVisible());
    EXPECT_TRUE(galleryPuppy(room, "Kuby")->isVisible());
    engine::Vec2 place = worldPosition(room->getGallery()->getSubLayerByKey("Kuby"));
    EXPECT_NEAR(model->getPosition().x, place.x, 1);
    EXPECT_NEAR(model->getPosition().y, place.y, 1);
  }
}

// The bubble of a floor puppy reaches up over the shelf puppy above it, its copy in sight or the
// home's puppy hidden in its place: the bubble's buttons answer all the same, all six treated.
TEST_F(BookRoomTest, AFloorPuppysBubbleAnswersUnderATreatedShelfPuppy) {
  struct Case {
    int homePuppy;
    const char* floor;
    int floorNo;
    const char* choice;
    JumpType jump;
  };
  const Case cases[] = {{kKuby, "Vodod", 1, "cure", JumpBookRoomCure},
                        {kCara, "Buck", 3, "save", JumpBookRoomRescue},
                        {5, "Rorer", 6, "cure", JumpBookRoomCure},
                        {1, "Buck", 3, "cure", JumpBookRoomCure}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.floor) + " " + c.choice);
    GameManager* game = GameManager::sharedGameManager();
    game->setModelNo(c.homePuppy);
    game->setJumpType(JumpNone);
    finished.clear();
    treat({"Vodod", "Kuby", "Buck", "Cara", "Yomi", "Rorer"});
    BookRoomBg* room = enter();
    ASSERT_NE(room, nullptr);
    play(0.5f);
    waitOutClickGuard();
    tapKey(room, c.floor);
    ASSERT_EQ(room->getChosenPuppy(), galleryPuppy(room, c.floor));
    tapChoice(room, c.choice);
    play(0.4f);
    EXPECT_EQ(finished, std::vector<std::string>{"BookRoom"});
    EXPECT_EQ(game->getJumpType(), c.jump);
    EXPECT_EQ(game->getModelNo(), c.floorNo);
  }
}

// Leaving by the back arrow the home's puppy shows again and walks back, also when the child
// leaves before it has reached its place.
TEST_F(BookRoomTest, ThePuppyLeavesInSightEvenMidWayToItsPlace) {
  for (float stay : {0.5f, 0.1f}) {
    treat({"Cara"});
    BookRoomBg* room = enter();
    ASSERT_NE(room, nullptr);
    PetModel* model = home->getModel();
    play(stay);
    engine::Vec2 saved = model->getSavedPosition();
    harness_->tap(centreOf(home->getBackButton()));
    for (int frame = 0; frame < 20; ++frame) {  // never out of sight while it walks back
      play(1 / 60.0f);
      ASSERT_TRUE(model->isVisible()) << stay << " frame " << frame;
    }
    EXPECT_FALSE(galleryPuppy(room, "Cara")->isVisible()) << stay;
    EXPECT_EQ(BookRoomBg::getReturnPoint(), saved) << stay;
    play(1.5f);
    EXPECT_EQ(home->getCurrentRoomType(), ROOM_OUTDOOR) << stay;
    EXPECT_TRUE(model->isVisible()) << stay;
    engine::Clock::advanceOverride(1300);
  }
}

TEST_F(BookRoomTest, TheNursePromptsByItselfOnlyOnAFirstVisitLeftUntouched) {
  struct Case {
    bool tapPuppyFirst;
    int prompts;
  };
  for (Case c : {Case{false, 1}, Case{true, 0}}) {
    GameManager::sharedGameManager()->setIsFirstIntoBookroom(true);
    treat({"Cara"});
    BookRoomBg* room = enter();
    ASSERT_NE(room, nullptr);
    audio.effects.clear();
    if (c.tapPuppyFirst) tapKey(room, "Cara");
    play(4.0f);
    EXPECT_EQ(audio.count("P005_2"), c.prompts) << c.tapPuppyFirst;
    engine::Node* box = room->getGallery()->getSubNodeByKey("box_s");
    engine::Node* boxEnd = room->getGallery()->getSubNodeByKey("box_e");
    EXPECT_EQ(box->getPosition() == boxEnd->getPosition(), c.prompts == 1) << c.tapPuppyFirst;
  }
  // Any touch in the room ends the first visit; the box slides back.
  BookRoomBg* room = enter();
  ASSERT_NE(room, nullptr);
  play(4.0f);
  harness_->tap({600, 20});
  play(0.5f);
  EXPECT_FALSE(GameManager::sharedGameManager()->getIsFirstIntoBookroom());
  engine::Node* box = room->getGallery()->getSubNodeByKey("box_s");
  EXPECT_NE(box->getPosition(), room->getGallery()->getSubNodeByKey("box_e")->getPosition());
  audio.effects.clear();
  room = enter();
  play(4.0f);
  EXPECT_EQ(audio.count("P005_2"), 0);

  // The nurse answers a tap with the same prompt, but not while she is still speaking.
  tapKey(room, "doctor");
  EXPECT_EQ(audio.count("P005_2"), 1);
  tapKey(room, "doctor");
  EXPECT_EQ(audio.count("P005_2"), 1);
}

// The nurse's first-visit prompt waits 3.5 s; a child who leaves before does not hear it in the
// next room.
TEST_F(BookRoomTest, TheFirstVisitPromptStaysBehindWhenTheChildLeavesFirst) {
  GameManager::sharedGameManager()->setIsFirstIntoBookroom(true);
  treat({"Cara"});
  BookRoomBg* room = enter();
  ASSERT_NE(room, nullptr);
  play(3.0f);
  harness_->tap(centreOf(home->getBackButton()));
  play(2.0f);
  EXPECT_EQ(home->getCurrentRoomType(), ROOM_OUTDOOR);
  EXPECT_EQ(audio.count("P005_2"), 0);
}

TEST_F(BookRoomTest, BrokenLayoutsLeaveTheRoomStandingAndThePuppyInSight) {
  std::filesystem::create_directories(folder / "game/json");
  for (const char* file : {"game/json/bookRoom.json", "game/json/BubbleBox.json"}) {
    folder.write(file, "{\"widgetTree\": [1, 2");
    treat({"Cara"});
    BookRoomBg* room = enter();
    ASSERT_NE(room, nullptr) << file;
    play(4.0f);
    for (engine::Vec2 point : {engine::Vec2{512, 384}, engine::Vec2{512, 520}, engine::Vec2{860, 300}}) {
      harness_->tap(point);
      play(1.1f);
    }
    EXPECT_EQ(finished, std::vector<std::string>{}) << file;
    std::filesystem::remove(folder / file);
  }
  // Without a gallery the home's puppy has no place to walk to and stays in sight.
  folder.write("game/json/bookRoom.json", "not json");
  BookRoomBg* room = enter();
  ASSERT_NE(room, nullptr);
  play(0.5f);
  EXPECT_TRUE(home->getModel()->isVisible());
}

}  // namespace
