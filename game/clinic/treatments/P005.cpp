/*
 * Removes two randomly drawn parasites, then disinfects and plasters the spot between them.
 * buildDisease makes every tool up front, with the plaster list hidden; onTweezersDone creates the
 * wound and brings the cotton, onDisinfected slides the list in, and a plaster dragged over the
 * wound is laid on it by applyPlaster. Two seconds later startShine makes the laid plaster
 * tappable; the tap peels it off and lifting the finger finishes the treatment. cottonDone_ and
 * plastered_ keep these steps in order.
 */
#include "game/clinic/treatments/P005.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/app/GameApplication.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXScrollItem.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/framework/QXVScrollLayer.h"

namespace {
constexpr const char* kParasitePicture = "game/treat/shoutao/parasite_1.png";
constexpr const char* kWoundPicture = "game/treat/shoutao/mass_1.png";
constexpr const char* kCardPicture = "game/treat/shoutao/Band_aid/card.png";
constexpr float kCardMargin = 10;
constexpr const char* kShinePicture = "game/treat/shoutao/Band_aid/Band_aid_10.png";
constexpr const char* kBugStem = "bug0";
constexpr float kBugScale = 0.5f;
constexpr float kPlasterTurn = 30;
constexpr float kItemGap = 35;
constexpr float kWindowGap = 50;
constexpr int kWindowItems = 4;
constexpr float kWindowBottom = 20;
constexpr float kWindowMargin = 10;
constexpr int kListPriority = -100;
constexpr float kListSeconds = 0.2f;
constexpr float kListHiddenX = -200;
constexpr float kListOutDelay = 0.1f;
constexpr float kAppliedScale = 0.5f;
constexpr float kShineDelay = 2;
constexpr float kShineIn = 0.5f;
constexpr float kShineOut = 0.3f;
constexpr float kPeelDrop = 200;
constexpr float kPeelSeconds = 0.5f;
constexpr float kPlasterBackSeconds = 0.2f;

std::string plasterPicture(int n) { return "game/treat/shoutao/Band_aid/Band_aid_" + std::to_string(n) + ".png"; }
}  // namespace

P005* P005::create() { return engine::createAutoreleased<P005>(); }

P005::~P005() {
  // The laid plaster hangs in the layout, and its pending actions call back into this treatment.
  if (QXSprite* applied = getAppliedPlaster()) applied->stopAllActions();
}

void P005::buildDisease() {
  drawTargets();
  for (int i = 1; i <= kParasiteCount; ++i)
    followBone(layoutSprite("disease_" + std::to_string(i)), kBugStem + std::to_string(i), kBugScale);
  sanitizer_ = layoutSprite("sanitizer_1");
  makeTweezers();
  makeBox();
  initToolScroll();
  makeCotton();
}

void P005::drawTargets() {
  QXUtils::randomize();
  // The two draws are independent and may give the same parasite. targets_ then holds it twice and
  // a single one shows; the midpoint taken later is its own position, and the plaster's turn stays
  // 0.
  for (int i = 0; i < 2; ++i)
    if (QXSprite* target = layoutSprite("disease_" + std::to_string(QXUtils::randomInt(kParasiteCount) + 1)))
      targets_.push_back(target);
  // Only the two drawn parasites are on the puppy.
  for (int i = 1; i <= kParasiteCount; ++i)
    if (QXSprite* parasite = layoutSprite("disease_" + std::to_string(i)))
      parasite->setVisible(std::find(targets_.begin(), targets_.end(), parasite) != targets_.end());
}

std::string P005::loadedSuffix(QXSprite* target) const {
  return target->getSpriteFileName() == kParasitePicture ? "03" : "04";
}

std::string P005::removedPicture(QXSprite* target) const { return target->getSpriteFileName(); }

void P005::onPicked() { QXUtils::playEffect("sfx_magnifying_4_1"); }

void P005::onTweezersDone() { showCottonAfterTweezers(); }

// --- cotton

void P005::showCottonAfterTweezers() {
  onRestoreTweezers(false);
  // The wound is not part of the layout: it is made here, once the parasites are out, and the
  // later steps test against wound_.
  if (targets_.size() == 2 && layout_) {
    QXSprite* wound = QXSprite::create(kWoundPicture);
    if (wound) {
      // Halfway between the two: parasites at (100, 40) and (160, 80) give (130, 60). The stain
      // moves to the same point.
      engine::Vec2 middle = (targets_[0]->getPosition() + targets_[1]->getPosition()) * 0.5f;
      wound->setPosition(middle);
      wound->setTag(kWoundTag);
      wound->setName("wound");
      // One below the stain, so the disinfectant shows on top of the wound.
      layout_->addChild(wound, sanitizer_ ? sanitizer_->getZOrder() - 1 : 0);
      if (sanitizer_) sanitizer_->setPosition(middle);
      wound_ = wound;
    }
  }
  slideIn(cotton_);
  if (wound_) wound_->setVisible(true);
}

void P005::onDisinfected() { moveInGauze(); }

// --- plasters

void P005::initToolScroll() {
  if (!cure_) return;
  // The plasters are made and measured first, as every row of the list takes the size of the
  // widest and the tallest. A picture that fails to load is left out.
  std::vector<QXSprite*> plasters;
  float w = 0, h = 0;
  for (int n = 1; n <= kPlasterCount; ++n) {
    QXSprite* plaster = QXSprite::create(plasterPicture(n));
    if (!plaster) continue;
    plaster->setTag(n);
    plaster->setName("plaster_" + std::to_string(n));
    plaster->setRotation(kPlasterTurn);
    engine::Size size = scaledSize(plaster);
    plaster->setPosition({size.width / 2, 0});
    w = std::max(w, size.width);
    h = std::max(h, size.height);
    plasters.push_back(plaster);
  }
  std::vector<QXScrollItem*> items;
  for (QXSprite* plaster : plasters) items.push_back(QXScrollItem::create(plaster, w, h + kItemGap));
  list_ = QXVScrollLayer::create();
  if (!list_) return;
  list_->setName("plasters");
  list_->touchPriority = kListPriority;
  // Neither the list nor its plasters swallow touches, so one finger can scroll the list and also
  // pull a plaster out; onGauzeMoving pauses the scrolling once it is a pull.
  list_->swallowsTouches = false;
  // Scrolled freely: turned by pages, its last page would stand past the end of the nine.
  list_->setPaging(false);
  // The window is a little taller than four rows: with h 60 a row takes 95 and the window 440, so
  // part of a fifth row shows.
  list_->initWithItems(items, engine::Rect(0, kWindowBottom, w + kWindowMargin, (h + kWindowGap) * kWindowItems),
                       std::nullopt, false, nullptr, nullptr, 255, engine::Color3B::white(), false, false, true, 0);
  list_->setFirstPageLoaded(true);
  list_->saveCurrentPosition();
  engine::Node* band = layout_ ? layout_->getSubNodeByKey("bandLayer") : nullptr;
  float bandWidth = band ? band->getContentSize().width : w;
  listZ_ = band ? band->getZOrder() : 0;
  // Parked to the left of the shelf, wholly past its edge by the band's width and the margin,
  // until moveInGauze.
  list_->setPosition({-bandWidth - kWindowMargin, 0});
  list_->setVisible(false);
  // The shelf stands on the visible area's bottom left corner: the whole list shows at every shape.
  shelf_ = engine::Node::create();
  shelf_->setScale(scaled(1));
  shelf_->setPosition(engine::Director::getInstance()->getVisibleOrigin());
  cure_->addChild(shelf_, listZ_);
  shelf_->addChild(list_, listZ_);
  card_ = QXSprite::create(kCardPicture);
  if (card_) {
    engine::Size size = card_->getContentSize();
    card_->setAnchorPoint({0, 0});
    // Stretches the picture to the window's size plus a rim on both sides. With w 80 the card must
    // be 110 wide, so a picture 55 wide gets a scale of 2.
    card_->setScaleX((w + kWindowMargin + 2 * kCardMargin) / size.width);
    card_->setScaleY(((h + kWindowGap) * kWindowItems + 2 * kCardMargin) / size.height);
    card_->setPosition(cardPosition(list_->getPositionX()));
    card_->setVisible(false);
    shelf_->addChild(card_, listZ_ - 1);
  }
  for (QXSprite* plaster : plasters) {
    // Saved after the list has taken the plasters in, so that onGauzeEnded brings each back to its
    // place in the list and not to where it was created.
    plaster->saveCurrentPosition();
    plaster->moveAble = true;
    plaster->setNewTouchPriority(kToolPriority);
    plaster->swallowsTouches = false;
    plaster->noClickMoveEffect();
    plaster->setOnTouchAble(this, &P005::onGauzeTouchAble);
    plaster->setOnWillMoveTo(this, &P005::onGauzeMoving);
    plaster->setOnTouchEnded(this, &P005::onGauzeEnded);
  }
}

// The lower left corner of the card: with the list at x 0 it is (-10, 10), one rim outside the
// window, whose bottom is at 20.
engine::Vec2 P005::cardPosition(float listX) const { return {listX - kCardMargin, kWindowBottom - kCardMargin}; }

void P005::moveInGauze() {
  if (!list_) return;
  list_->setVisible(true);
  // List and card move for the same time and keep their offset, so they slide as one piece.
  list_->runAction(engine::MoveTo::create(kListSeconds, {0, 0}));
  if (card_) {
    card_->setVisible(true);
    card_->runAction(engine::MoveTo::create(kListSeconds, cardPosition(0)));
  }
  QXUtils::playEffect("sfx_general_09");
}

void P005::moveOutGauze() {
  if (list_) list_->runAction(engine::MoveTo::create(kListSeconds, {kListHiddenX, 0}));
  if (card_) card_->runAction(engine::MoveTo::create(kListSeconds, cardPosition(kListHiddenX)));
}

// Provides the copy that is seen under the finger, while the real plaster stays in the list. A
// copy of another plaster is thrown away first; the tag tells them apart.
void P005::createNewGauze(QXSprite* plaster) {
  if (dragged_ && dragged_->getTag() != plaster->getTag()) {
    dragged_->removeFromParent();
    dragged_.reset();
  }
  // The same plaster was grabbed again, perhaps with its copy still flying home. Stopping the
  // actions also cancels the Hide at the end of that flight.
  if (dragged_) {
    dragged_->stopAllActions();
    dragged_->setVisible(true);
    return;
  }
  dragged_ = QXSprite::create(plaster->getSpriteFileName());
  if (!dragged_ || !cure_) return;
  dragged_->setName("plaster_dragged");
  dragged_->setTag(plaster->getTag());
  dragged_->setRotation(plaster->getRotation());
  // The copy hangs on the clinic layer and not on the scaled shelf, so it needs the scale itself.
  dragged_->setScale(scaled(1));
  dragged_->setPosition(clinicPoint(worldOf(plaster)));
  dragged_->saveCurrentPosition();
  cure_->addChild(dragged_, listZ_ + 1);
}

void P005::onGauzeTouchAble(engine::Node* node, engine::Touch*) {
  QXSprite* plaster = dynamic_cast<QXSprite*>(node);
  if (!plaster) return;
  // Hidden but still the node that is dragged: it receives the moves, and its box is the one
  // tested against the wound.
  plaster->setVisible(false);
  createNewGauze(plaster);
  QXUtils::playEffect("sfx_glove_6");
}

bool P005::onGauzeMoving(engine::Node* node, QXMoveEvent* event) {
  QXSprite* plaster = dynamic_cast<QXSprite*>(node);
  if (!plaster || !event || !cottonDone_ || plastered_) return false;
  // A drag far enough to the right is a pull, not a scroll. From then on the list stands still
  // until onGauzeEnded resumes it.
  if (list_ && !list_->isScrollPaused() && event->touchOffset.x > scaled(kPullOutTravel)) list_->pauseScroll();
  // The event's position lies in the space of the plaster's parent, so it goes through the world
  // to reach the clinic layer, where the copy lives.
  if (dragged_ && plaster->getParent())
    dragged_->setPosition(clinicPoint(plaster->getParent()->convertToWorldSpace(event->movePosition)));
  if (wound_ && plaster->getContentRectInWorld().intersectsRect(wound_->getContentRectInWorld())) applyPlaster(plaster);
  return true;
}

// The caller has checked wound_, which is used here without a test. plastered_ is set at once, so
// the rest of the same drag can't lay a second plaster.
void P005::applyPlaster(QXSprite* plaster) {
  QXUtils::playEffect("sfx_glove_7");
  plastered_ = true;
  wound_->setUserTag(1);
  if (list_)
    list_->runAction(engine::Sequence::create(engine::DelayTime::create(kListOutDelay),
                                              engine::CallFunc::create(this, &P005::moveOutGauze)));
  if (dragged_) {
    dragged_->removeFromParent();
    dragged_.reset();
  }
  if (!layout_) return;
  float turn = 0;
  if (targets_.size() == 2) {
    engine::Vec2 d = targets_[1]->getPosition() - targets_[0]->getPosition();
    // Lays the plaster along the line between the parasites. A difference of (50, 50) is 45
    // degrees by atan2 and gives a turn of -45; with no difference there is no direction and the
    // turn stays 0.
    if (d.x != 0 || d.y != 0) turn = -std::atan2(d.y, d.x) * 180.0f / static_cast<float>(M_PI);
  }
  // Plaster and shine get the same place, scale and turn, so that they cover each other exactly;
  // their tags are how later steps find them.
  auto lay = [&](const std::string& picture, int tag) {
    QXSprite* sprite = QXSprite::create(picture);
    if (!sprite) return sprite;
    sprite->setPosition(wound_->getPosition());
    sprite->setScale(kAppliedScale);
    sprite->setTag(tag);
    sprite->setRotation(turn);
    layout_->addChild(sprite, kLayoutZ);
    return sprite;
  };
  if (QXSprite* applied = lay(plaster->getSpriteFileName(), kAppliedTag)) {
    applied->setName("plaster_applied");
    // User tag 0 means that it can't be peeled yet. startShine sets it to 1, and the first tap
    // sets it back to 0, so a second tap does nothing.
    applied->setUserTag(0);
    applied->runAction(engine::Sequence::create(engine::DelayTime::create(kShineDelay),
                                                engine::CallFunc::create(this, &P005::startShine)));
  }
  // Invisible until startShine begins its pulse of 0.5 s in and 0.3 s out.
  if (QXSprite* shine = lay(kShinePicture, kShineTag)) shine->setOpacity2(0);
}

// Looked up by tag on each call instead of kept as a pointer, so once the peeled plaster has
// removed itself the answer is null.
QXSprite* P005::getAppliedPlaster() const {
  return layout_ ? dynamic_cast<QXSprite*>(layout_->getChildByTag(kAppliedTag)) : nullptr;
}

void P005::startShine() {
  if (engine::Node* shine = layout_ ? layout_->getChildByTag(kShineTag) : nullptr)
    shine->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(kShineIn), engine::FadeOut::create(kShineOut))));
  if (QXSprite* applied = getAppliedPlaster()) {
    applied->clickAble = true;
    applied->setUserTag(1);
    applied->noClickMoveEffect();
    applied->setOnTouchAble(this, &P005::onGauzeOkAble);
    applied->setOnTouchEnded(this, &P005::onGauzeOkEnded);
    applied->addTouchDelegate();
  }
  // Both go while the plaster covers them, so nothing is left underneath when it is peeled off.
  if (sanitizer_) sanitizer_->setVisible(false);
  if (wound_) wound_->setVisible(false);
}

// Runs after every drag, also after one that laid the plaster; then dragged_ is already gone and
// just the plaster in the list is put back.
void P005::onGauzeEnded(engine::Node* node, QXMoveEvent*) {
  QXSprite* plaster = dynamic_cast<QXSprite*>(node);
  if (!plaster) return;
  plaster->stopAllActions();
  plaster->setPosition(plaster->getSavedPosition());
  // The plaster jumps back unseen and appears after 0.2 s, just when the copy ends its flight of
  // the same length and hides, so the copy seems to land in the list.
  plaster->runAction(engine::Sequence::create(engine::DelayTime::create(kPlasterBackSeconds), engine::Show::create()));
  if (dragged_ && plaster->getParent()) {
    dragged_->stopAllActions();
    // The target is worked out at the release, because the list may have scrolled since the
    // plaster was grabbed.
    dragged_->runAction(engine::Sequence::create(
        engine::MoveTo::create(kPlasterBackSeconds,
                               clinicPoint(plaster->getParent()->convertToWorldSpace(plaster->getSavedPosition()))),
        engine::Hide::create()));
  }
  if (list_ && list_->isScrollPaused()) list_->resumeScroll();
}

void P005::onGauzeOkAble(engine::Node* node, engine::Touch*) {
  QXSprite* applied = dynamic_cast<QXSprite*>(node);
  if (!applied || applied->getUserTag() != 1) return;
  // The shine goes at once, so that it doesn't stay behind while the plaster falls 200 and removes
  // itself after 0.5 s.
  if (layout_) layout_->removeChildByTag(kShineTag);
  applied->setUserTag(0);
  applied->runAction(engine::Sequence::create(engine::MoveBy::create(kPeelSeconds, {0, -kPeelDrop}),
                                              engine::RemoveSelf::create()));
}

// The treatment ends when the finger lifts, possibly with the plaster still falling. Once it is
// completed, further releases do nothing.
void P005::onGauzeOkEnded(engine::Node*, QXMoveEvent*) {
  if (!isRemoved(wound_) || isCompleted()) return;
  finishTreatment();
  onRestoreCotton();
}
