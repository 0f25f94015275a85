// The puppy model on the tiny fixture puppy: eyes that follow the finger and drift back, dragging
// the model, clothes put on, taken off and remembered, dirt, the follower layers and callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/pet/PetModelTestSupport.h"

namespace pettest {
namespace {

using engine::Vec2;

// --- eyes

// The eyes sit on the head: however the head is turned, an eye steps towards the finger on screen.
struct EyeCase {
  const char* name;
  Vec2 offset;             // touch position from the left eye's centre
  Vec2 expected;           // the left eye's move on screen
  float headRotation = 0;  // degrees, counter-clockwise as bones turn
};
// GoogleTest finds this by its argument type and prints the case's name in a failure message
// instead of the struct's raw bytes.
void PrintTo(const EyeCase& c, std::ostream* os) { *os << c.name; }

class PetModelEyes : public PetModelTest, public ::testing::WithParamInterface<EyeCase> {};

// The eye's move is the offset times 7/150, with its length capped at 7. It is measured in the
// skeleton's space, not the head's, so one expected value serves for any head rotation.
TEST_P(PetModelEyes, TurnTowardsTheTouchByAtMostSevenPoints) {
  const EyeCase& c = GetParam();
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  QXSkeletonAnimation* skeleton = model->getSkeleton();
  bone(model, "head").rotation = c.headRotation;
  // A changed rotation reaches worldX and worldY only through this call, so it must come before
  // the rest position is read and the touch is placed.
  skeleton->updateWorldTransform();
  const engine::Bone& eye = bone(model, "eyez");
  // A copy is needed here: `eye` is a reference to the live bone, and its world values change once
  // the touch has moved it.
  const Vec2 rest{eye.worldX, eye.worldY};
  harness_->touchDown(0, eyeCentreWorld(true) + c.offset);
  // The touch moves the bone's local x and y. The world values compared below are stale until the
  // transforms are worked out again.
  skeleton->updateWorldTransform();
  EXPECT_NEAR(eye.worldX - rest.x, c.expected.x, 1e-3);
  EXPECT_NEAR(eye.worldY - rest.y, c.expected.y, 1e-3);
  harness_->touchUp(0, eyeCentreWorld(true) + c.offset);
}

// Full reach is 150 points. At 75 the eye moves 7 * 75 / 150 = 3.5, and at 300 it stays at the cap
// of 7. The diagonal (-90, 120) is exactly 150 long, so its move is 7 * (-0.6, 0.8) = (-4.2, 5.6).
// The turned-head cases repeat these offsets and must give the same moves on screen.
INSTANTIATE_TEST_SUITE_P(
    Points, PetModelEyes,
    ::testing::Values(EyeCase{"FarRight", {300, 0}, {7, 0}}, EyeCase{"HalfReachRight", {75, 0}, {3.5f, 0}},
                      EyeCase{"ExactlyAtFullReach", {0, -150}, {0, -7}},
                      EyeCase{"Diagonal", {-90, 120}, {-4.2f, 5.6f}},
                      // No direction to look in: the eye stays at rest rather than going astray.
                      EyeCase{"OnTheCentre", {0, 0}, {0, 0}},
                      EyeCase{"HeadQuarterTurnRight", {300, 0}, {7, 0}, 90},
                      EyeCase{"HeadQuarterTurnDown", {0, -150}, {0, -7}, 90},
                      EyeCase{"HeadTiltedBackDiagonal", {-90, 120}, {-4.2f, 5.6f}, -45},
                      EyeCase{"HeadUpsideDownRight", {75, 0}, {3.5f, 0}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PetModelTest, BothEyesFollowAWorldPoint) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  // The right eye rests at (20, 30) and gets 30 * 7 / 150 = 1.4 upwards and nothing sideways. The
  // left eye, 40 points further left, sees the same point at (40, 30), so its x grows by about
  // 1.87.
  model->eyeMoveByPos(eyeCentreWorld(false) + Vec2{0, 30});  // 30 above the right eye
  EXPECT_NEAR(bone(model, "eyey").y, 30 + 1.4f, 1e-3);
  EXPECT_NEAR(bone(model, "eyey").x, 20, 1e-3);
  EXPECT_GT(bone(model, "eyez").x, -20) << "the left eye looks right, towards the point";
}

// Each call of eyeMoveBack brings an eye one point nearer to rest on each axis. The touch is more
// than 150 points from either eye, so both are 7 off and need the same seven calls.
TEST_F(PetModelTest, AnEyeSevenPointsOffReturnsInSevenSteps) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  const Vec2 touch = eyeCentreWorld(true) + Vec2{300, 0};
  harness_->touchDown(0, touch);
  // A frame with the finger down must not start the return; the eye is still the full 7 points off
  // afterwards.
  harness_->step();
  harness_->touchUp(0, touch);
  ASSERT_NEAR(bone(model, "eyez").x, -13, 1e-3);
  // Interval 0.01 s fires once a frame.
  harness_->step(6);
  // Six calls of one point each: -13 - 6 = -19.
  EXPECT_NEAR(bone(model, "eyez").x, -19, 1e-3);
  EXPECT_TRUE(model->isScheduled(&PetModel::eyeMoveBack));
  harness_->step();
  EXPECT_NEAR(bone(model, "eyez").x, -20, 1e-3);
  // The seventh call brings the eyes home but does not end the schedule. One more is needed, which
  // finds nothing left to move and stops it.
  harness_->step();
  EXPECT_FALSE(model->isScheduled(&PetModel::eyeMoveBack)) << "both eyes at rest: the return stops";
}

TEST_F(PetModelTest, AnEyeStepsOnEachAxisAndLeavesLessThanAPoint) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  // The rest place is (-20, 30), so the eye now stands at (-24.2, 35.6).
  model->eyeMoveByPos(eyeCentreWorld(true) + Vec2{-90, 120});  // (−4.2, +5.6)
  // Calling the step by hand counts the calls exactly, with no scheduler in between. After four, x
  // has 0.2 left to go and y has 1.6.
  for (int i = 0; i < 4; ++i) model->eyeMoveBack(0.01f);
  EXPECT_NEAR(bone(model, "eyez").x, -20.2f, 1e-3);
  EXPECT_NEAR(bone(model, "eyez").y, 31.6f, 1e-3);
  // The axes are judged apart: x, with 0.2 left, is not moved, as a whole step would overshoot,
  // while y still takes its step from 31.6 to 30.6.
  model->eyeMoveBack(0.01f);
  EXPECT_NEAR(bone(model, "eyez").x, -20.2f, 1e-3) << "under a point: left where it is";
  EXPECT_NEAR(bone(model, "eyez").y, 30.6f, 1e-3);
}

TEST_F(PetModelTest, ATouchStopsTheReturn) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  const Vec2 touch = eyeCentreWorld(true) + Vec2{300, 0};
  harness_->tap(touch);
  ASSERT_TRUE(model->isScheduled(&PetModel::eyeMoveBack));
  // A different finger id shows that any new touch, not just the one that moved the eyes before,
  // cancels the return.
  harness_->touchDown(1, touch);
  EXPECT_FALSE(model->isScheduled(&PetModel::eyeMoveBack));
  // Ten frames are more than the seven a return takes, so an eye still at -13 proves that nothing
  // pulled it back meanwhile.
  harness_->step(10);
  EXPECT_NEAR(bone(model, "eyez").x, -13, 1e-3) << "held while the finger is down";
  harness_->touchUp(1, touch);
}

// --- dragging

struct DragCase {
  const char* name;
  // Written to the model's field of the same name before the drag starts.
  bool modelMoveAble;
  Vec2 start;
  bool moves;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class PetModelDrag : public PetModelTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(PetModelDrag, MovesTheModelOnlyWhenAllowedAndStartedOnThePuppy) {
  const DragCase& c = GetParam();
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  model->modelMoveAble = c.modelMoveAble;
  // The path has two moves, (20, 0) and then (30, 10). The model must end up shifted by their sum,
  // (50, 10), so a move that is lost or counted twice shows.
  harness_->drag({c.start, c.start + Vec2{20, 0}, c.start + Vec2{50, 10}});
  const Vec2 expected = c.moves ? Vec2{kCentreX + 50, kCentreY + 10} : Vec2{kCentreX, kCentreY};
  EXPECT_NEAR(model->getPositionX(), expected.x, 1e-3);
  EXPECT_NEAR(model->getPositionY(), expected.y, 1e-3);
  EXPECT_NE(bone(model, "eyez").x, -20) << "the eyes follow the drag either way";
}

// Both conditions are needed: the first case fails only on the flag and the last only on the
// starting point.
INSTANTIATE_TEST_SUITE_P(
    Cases, PetModelDrag,
    ::testing::Values(DragCase{"NotMoveAble", false, {512, 300}, false},
                      DragCase{"MoveAbleOnThePuppy", true, {512, 300}, true},
                      DragCase{"MoveAbleOffThePuppy", true, {100, 100}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The model looks at touches anywhere on screen to turn its eyes, so it must let them through; a
// swallowed touch would leave this button dead.
TEST_F(PetModelTest, OtherNodesStillReceiveTheTouch) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  QXSprite* button = QXSprite::create();
  // The sprite is made without a picture, so this size is what gives it an area for the tap to
  // land in.
  button->setContentSize({60, 60});
  button->setPosition({100, 100});
  button->setOnClick(&recorder, &qxtest::Recorder::onClick);
  scene()->addChild(button);
  harness_->tap({100, 100});
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});
}

// --- callbacks

struct Listener : engine::Ref {
  // Plain pointers, kept only to be compared with the expected nodes.
  std::vector<engine::Node*> clicked;
  std::vector<std::pair<engine::Node*, int>> completed;
  void onClick(engine::Node* node, engine::Touch*) { clicked.push_back(node); }
  void onCompleted(engine::Node* model, int track) { completed.emplace_back(model, track); }
};

TEST_F(PetModelTest, ATapOnThePuppyCallsTheClickCallbackWithThePlaceholder) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  harness_->tap({512, 384});  // nobody listens yet: nothing happens
  Listener listener;
  model->setOnClikCallback(&listener, &Listener::onClick);
  harness_->tap({100, 100});
  EXPECT_TRUE(listener.clicked.empty()) << "off the puppy";
  // Another spot than the first tap's: the whole area of the placeholder counts as the puppy, not
  // just its middle.
  harness_->tap({512, 250});
  ASSERT_EQ(listener.clicked.size(), 1u);
  // The callback's node is the placeholder sprite and not the model, so a listener that wants the
  // model cannot simply cast what it is given.
  EXPECT_EQ(listener.clicked[0], model->getModelSprite());
  EXPECT_FALSE(model->getModelSprite()->isVisible()) << "the placeholder is a hidden tap target";
}

TEST_F(PetModelTest, ACompletedAnimationIsToldWithTheModel) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  Listener listener;
  // This run ends before anyone has registered. It must pass without a call, and it must not be
  // reported later when the listener arrives.
  model->getSkeleton()->playAnimation("aniHappy", false);
  harness_->advance(0.6f);  // nobody listens yet
  model->setOnSkeletonCompleted(&listener, &Listener::onCompleted);
  // Track 1 rather than the default one, so that the number handed to the callback is seen to come
  // from the animation that ended.
  model->getSkeleton()->playAnimation("aniHappy", false, 1);
  harness_->advance(0.6f);
  ASSERT_EQ(listener.completed.size(), 1u);
  EXPECT_EQ(listener.completed[0].first, model);
  EXPECT_EQ(listener.completed[0].second, 1);
}

// --- dress

TEST_F(PetModelTest, AFreshInstallationWearsNothing) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  for (const char* slot : {"hat", "glass", "neck"}) {
    // Two things are compared: the path the model remembers for a slot and the picture the
    // skeleton really shows there. They can differ, as when the dress is hidden.
    EXPECT_EQ(model->getSlotPath(slot), "base/none.png") << slot;
    EXPECT_EQ(shownPicture(model->getSkeleton(), slot), "base/none.png") << slot;
  }
}

TEST_F(PetModelTest, WearingTheSameItemTwicePutsItOnAndTakesItOff) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  picture("cap.png", 16, 8, qztest::kRed);
  // The item is never added to the scene, so the test holds its own reference across both calls.
  engine::RefPtr<QXSprite> cap(QXSprite::create("cap.png"));
  ASSERT_TRUE(cap);

  model->wearHat(cap.get());
  EXPECT_EQ(shownPicture(model->getSkeleton(), "hat"), "cap.png");
  // The settings key is the model's name, a colon and the slot, which keeps each puppy's clothes
  // apart.
  EXPECT_EQ(engine::Settings::instance().getString("Vodod:hat"), "cap.png");

  // An item whose picture is already in the slot counts as being taken off, so the same call
  // serves as a toggle.
  model->wearHat(cap.get());
  EXPECT_EQ(shownPicture(model->getSkeleton(), "hat"), "base/none.png");
  // A bare slot is stored as the empty picture's path; the key is not removed.
  EXPECT_EQ(engine::Settings::instance().getString("Vodod:hat"), "base/none.png");
  EXPECT_EQ(model->getGlassSlotPath(), "base/none.png") << "the other slots are untouched";
}

TEST_F(PetModelTest, TheDressIsRememberedOnDiskAndWornByTheNextModel) {
  picture("shades.png", 16, 8, qztest::kBlue);
  picture("bell.png", 8, 8, qztest::kGreen);
  {
    PetModel* model = addModel();
    ASSERT_NE(model, nullptr);
    engine::RefPtr<QXSprite> shades(QXSprite::create("shades.png"));
    engine::RefPtr<QXSprite> bell(QXSprite::create("bell.png"));
    model->wearGlass(shades.get());
    model->wearNecklace(bell.get());
    // The first model leaves the scene before the next is made, so the clothes can reach the
    // second one only through the settings.
    model->removeFromParent();
  }
  // Every write is flushed: a store read afresh from the file has it.
  engine::Settings fromDisk(folder / "settings.xml");
  // Read through a second Settings object, since the shared instance would answer from memory even
  // if nothing had been written.
  EXPECT_EQ(fromDisk.getString("Vodod:glass"), "shades.png");
  EXPECT_EQ(fromDisk.getString("Vodod:neck"), "bell.png");

  // Creating the model is enough to dress it; no load call is made here.
  PetModel* next = addModel();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(shownPicture(next->getSkeleton(), "glass"), "shades.png");
  EXPECT_EQ(shownPicture(next->getSkeleton(), "neck"), "bell.png");
  EXPECT_EQ(shownPicture(next->getSkeleton(), "hat"), "base/none.png");
}

TEST_F(PetModelTest, HidingTheDressKeepsWhatIsRemembered) {
  picture("cap.png", 16, 8, qztest::kRed);
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  model->setHatSlotPath("cap.png");
  // Setting the path only changes what is remembered. loadHat is the call that puts the picture
  // into the slot.
  model->loadHat();
  ASSERT_EQ(shownPicture(model->getSkeleton(), "hat"), "cap.png");
  // Only the shown pictures are emptied. The remembered paths stay, which is what lets
  // loadModelSaveDress put the clothes back below.
  model->hideModelDress();
  EXPECT_EQ(shownPicture(model->getSkeleton(), "hat"), "base/none.png");
  EXPECT_EQ(model->getHatSlotPath(), "cap.png");
  model->loadModelSaveDress();
  EXPECT_EQ(shownPicture(model->getSkeleton(), "hat"), "cap.png");
}

// --- dirt

TEST_F(PetModelTest, DirtIsHiddenUntilShownAndTaggedByItsState) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  // The first and last dirt picture of each body part stand for the four numbered ones between
  // them.
  const char* names[] = {"dirthead001", "dirthead004", "dirtbody001", "dirtbody004"};
  for (const char* name : names) {
    QXSprite* dirt = model->getSubSpriteByKey(name);
    ASSERT_NE(dirt, nullptr) << name;
    EXPECT_FALSE(dirt->isVisible()) << name;
    // The tag mirrors the visibility: 1006 while a dirt picture is hidden and 1005 while it is
    // shown.
    EXPECT_EQ(dirt->getUserTag(), 1006) << name;
    dirt->setOpacity(40);  // half washed off
  }
  // Showing the dirt also starts it afresh: the opacity of 40 set above must be back at 255, or a
  // second wash would begin with dirt that is half gone.
  model->setModelLayerDirtVisible(true);
  for (const char* name : names) {
    QXSprite* dirt = model->getSubSpriteByKey(name);
    EXPECT_TRUE(dirt->isVisible()) << name;
    EXPECT_EQ(dirt->getUserTag(), 1005) << name;
    EXPECT_EQ(dirt->getOpacity(), 255) << name;
  }
  model->setModelLayerDirtVisible(false);
  EXPECT_FALSE(model->getSubSpriteByKey("dirtbody004")->isVisible());
  EXPECT_EQ(model->getSubSpriteByKey("dirtbody004")->getUserTag(), 1006);
}

TEST_F(PetModelTest, DirtFollowsItsBoneAndStaysPutWithoutOne) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  harness_->step();
  QXSkeletonAnimation* skeleton = model->getSkeleton();
  bone(model, "head").rotation = 30;
  bone(model, "body").y = 120;
  // The order matters: the bones' world values are refreshed first, then a frame lets the model
  // place its dirt by them.
  skeleton->updateWorldTransform();
  harness_->step();

  for (const char* pair : {"dirthead001:head01", "dirtbody001:body01"}) {
    const std::string text(pair);
    // Both sprite names are 11 characters long, with the colon at index 11, so the bone's name
    // starts at 12.
    QXSprite* dirt = model->getSubSpriteByKey(text.substr(0, 11));
    const engine::Bone& b = bone(model, text.substr(12).c_str());
    // The bone's point is in the skeleton's space and the dirt's position in the model's. Both are
    // taken to world space before they are compared.
    const Vec2 expected = skeleton->convertToWorldSpace({b.worldX, b.worldY});
    const Vec2 shown = model->convertToWorldSpace(dirt->getPosition());
    EXPECT_NEAR(shown.x, expected.x, 1e-2) << pair;
    EXPECT_NEAR(shown.y, expected.y, 1e-2) << pair;
  }
  // dirthead002 has no bone "head02": it keeps its layout place, 30 right and 40 below the centre.
  EXPECT_EQ(model->getSubSpriteByKey("dirthead002")->getPosition(), Vec2(130, 110));
}

// --- follower layers

// A sticker put on a follower layer, `offset` from the point the layer turns about.
QXSprite* addSticker(QXLayer* layer, Vec2 offset) {
  // The reference keeps the sprite alive until the layer has taken it. The plain pointer returned
  // is good for as long as the layer keeps its child.
  engine::RefPtr<QXSprite> sticker(QXSprite::create());
  // Measured from the anchor, because the layer puts that point on the bone; an offset here then
  // equals the same offset in the bone's own axes.
  sticker->setPosition(layer->getAnchorPointInPoints() + offset);
  layer->addChild(sticker.get());
  return sticker.get();
}

// A point of a node that follows a bone shows on screen where the bone puts its own point.
void expectFollows(PetModel* model, engine::Node* follower, Vec2 onFollower, const char* boneName, Vec2 onBone) {
  QXSkeletonAnimation* skeleton = model->getSkeleton();
  // localToWorld applies the bone's turn, stretch and place within the skeleton, and the node
  // conversion adds the rest of the way to the screen. A follower with a wrong angle or scale
  // therefore misses, unless the point chosen is its anchor.
  const Vec2 expected = skeleton->convertToWorldSpace(skeleton->findBone(boneName)->localToWorld(onBone));
  const Vec2 shown = follower->convertToWorldSpace(onFollower);
  EXPECT_NEAR(shown.x, expected.x, 1e-2) << boneName;
  EXPECT_NEAR(shown.y, expected.y, 1e-2) << boneName;
}

TEST_F(PetModelTest, AStickerOnTheHeadLayerRidesOnTheTurningHead) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  QXLayer* head = model->getModelTopLayerHead();
  EXPECT_EQ(head->getContentSize(), engine::Size(100, 90)) << "the head picture's size";
  QXSprite* sticker = addSticker(head, {0, 50});  // 50 above the head bone's origin, in the head picture

  // With this turn the point (0, 50) swings to about (-25, 43.3) from the bone's origin. A layer
  // turned the wrong way would show it at +25.
  bone(model, "head").rotation = 30;  // counter-clockwise, as bones turn
  model->getSkeleton()->updateWorldTransform();
  harness_->step();
  expectFollows(model, head, sticker->getPosition(), "head", {0, 50});
}

TEST_F(PetModelTest, AStickerOnTheBodyLayerFollowsTheBodysMoveAndStretch) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  QXLayer* body = model->getModelTopLayerBody();
  QXSprite* sticker = addSticker(body, {30, 20});

  bone(model, "body").y = 112;
  // The stretch lifts the sticker's offset from (30, 20) to (30, 24), on top of the bone's own
  // move.
  bone(model, "body").scaleY = 1.2f;
  model->getSkeleton()->updateWorldTransform();
  harness_->step();
  expectFollows(model, body, sticker->getPosition(), "body", {30, 20});
}

// Bones turn counter-clockwise and nodes clockwise: the body layer and the dirt turn the bone's
// way, so a point on them stays on the same spot of the turned body.
TEST_F(PetModelTest, TheBodyLayerAndTheDirtTurnWithTheBody) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  QXLayer* body = model->getModelTopLayerBody();
  QXSprite* sticker = addSticker(body, {30, 20});
  bone(model, "body").rotation = 40;
  // The head gets a turn of its own, so the head's dirt and the body's dirt cannot both pass by
  // sharing one angle.
  bone(model, "head").rotation = -15;
  model->getSkeleton()->updateWorldTransform();
  harness_->step();

  expectFollows(model, body, sticker->getPosition(), "body", {30, 20});
  // 5 along a dirt picture's x axis is 5 along its bone's.
  for (const char* pair : {"dirthead001:head01", "dirtbody001:body01"}) {
    const std::string text(pair);
    QXSprite* dirt = model->getSubSpriteByKey(text.substr(0, 11));
    // A point away from the anchor is needed: the anchor itself lies on the bone whatever the
    // dirt's rotation, and so would not show a wrong turn.
    expectFollows(model, dirt, dirt->getAnchorPointInPoints() + Vec2{5, 0}, text.substr(12).c_str(), {5, 0});
  }
}

// The model is a layer; a fade of it that stops everything first leaves the puppy moving and the
// head layer riding on it.
TEST_F(PetModelTest, AStopFirstFadeOfTheModelLeavesThePuppyAnimating) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  QXSkeletonAnimation* skeleton = model->getSkeleton();
  skeleton->playAnimation("aniHappy", false);
  harness_->step();
  model->runActionFadeOut(0.2f, 0, false, 1, true);
  harness_->advance(0.3f);
  // One frame and 0.3 s have passed since the animation began. Had the fade stopped the skeleton,
  // the track would stand at about one frame.
  EXPECT_GT(skeleton->getCurrent(0)->getTrackTime(), 0.25f);
  const float headTurn = bone(model, "head").rotation;
  // Makes sure that the head has really turned; with both angles at zero the comparison below
  // would prove nothing.
  EXPECT_GT(headTurn, 5);
  // The sign flips because the layer is a node and turns clockwise for positive angles, while the
  // bone turns the other way.
  EXPECT_NEAR(model->getModelTopLayerHead()->getRotation(), -headTurn, 1e-3);
}

TEST_F(PetModelTest, TheToppersCanBeHiddenAndCleared) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  model->getModelTopLayerHead()->addChild(QXSprite::create());
  model->getModelTopLayerBody()->addChild(QXSprite::create());
  model->showModelTopLayer(false);
  EXPECT_FALSE(model->getModelTopLayerHead()->isVisible());
  EXPECT_FALSE(model->getModelTopLayerBody()->isVisible());
  // Clearing empties the layers but leaves the layers themselves in place, ready for new children.
  model->clearModelTopper();
  EXPECT_TRUE(model->getModelTopLayerHead()->getChildren().empty());
  EXPECT_TRUE(model->getModelTopLayerBody()->getChildren().empty());
}

// --- layout look-ups

TEST_F(PetModelTest, LayoutPointsAreGivenInTheWorld) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->getModelRectMiddlePointWorld("rect_mouth"), Vec2(512, 424));
  EXPECT_EQ(model->getDressMoldePointWorld("hat"), Vec2(512, 504));
  // An unknown name gives the origin rather than an error, so a caller cannot tell it from a real
  // point at (0, 0).
  EXPECT_EQ(model->getModelRectMiddlePointWorld("no_such_layer"), Vec2(0, 0));
  EXPECT_EQ(model->getDressMoldePointWorld("no_such_sprite"), Vec2(0, 0));
  EXPECT_EQ(model->getModelRectLayer("hat"), nullptr) << "a sprite is not a layer";
}

TEST_F(PetModelTest, TheSkeletonStandsOnThePlaceholdersBottomEdge) {
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  // In the model's own space: x is the middle of the placeholder and y its bottom edge.
  EXPECT_EQ(model->getSkeleton()->getPosition(), Vec2(100, 0));
  EXPECT_EQ(model->getSkeleton()->getZOrder(), 10);
  EXPECT_EQ(model->getModelNo(), 1);
  EXPECT_EQ(model->getModelName(), "Vodod");
}

// --- broken input

TEST_F(PetModelTest, UnknownNumbersAndMissingSkeletonsGiveNoModel) {
  qztest::LogCapture log;
  // 0 and 7 lie just outside the valid numbers 1 to 6. Number 2 is valid, but the fixture folder
  // holds no files for it; all three end in null.
  EXPECT_EQ(PetModel::create(0), nullptr);
  EXPECT_EQ(PetModel::create(7), nullptr);
  EXPECT_EQ(PetModel::create(2), nullptr) << "Kuby has no files here";
  EXPECT_FALSE(log.lines.empty());
}

// A happy jump that would never end (a damaged key time) would hold the pet selection for ever:
// such a skeleton is refused, so the puppy is not offered at all.
TEST_F(PetModelTest, APuppyWhoseAnimationCouldNeverEndIsNotMade) {
  std::string skeleton = kPuppySkeleton;
  const std::string end = R"({"time": 0.5, "angle": 10})";
  // If the fixture's text ever changes and the key is not found, replace throws for the bad
  // position and the test fails instead of passing on an undamaged file.
  skeleton.replace(skeleton.find(end), end.size(), R"({"time": 1e308, "angle": 10})");
  folder.write("game/skeleton/dog/Vodod.json", skeleton);
  qztest::LogCapture log;
  // The refusal comes at creation, before any caller could start the animation and wait for its
  // end.
  EXPECT_EQ(PetModel::create(1), nullptr);
  EXPECT_FALSE(log.lines.empty());
}

TEST_F(PetModelTest, AMissingLayoutStillGivesAPuppyThatCanBeTouched) {
  ::remove((folder / "game/json/model_Vodod.json").c_str());
  qztest::LogCapture log;
  PetModel* model = addModel();
  ASSERT_NE(model, nullptr);
  // This call and the next ones reach for sprites that only the layout provides, and wearHat is
  // given no item either. Each must do nothing rather than fail.
  model->setModelLayerDirtVisible(true);
  model->wearHat(nullptr);
  harness_->tap({512, 384});
  harness_->step(3);
  EXPECT_EQ(model->getModelSprite(), nullptr);
  // The skeleton does not hang on the placeholder: it is in the model's tree even when no
  // placeholder was made.
  EXPECT_NE(model->getSkeleton()->getParent(), nullptr);
}

}  // namespace
}  // namespace pettest
