/*
 * Heals the mouth sores in a close-up pop-up through a cycle: the tube slides in, a tap squeezes
 * out a blob, the tube leaves, and rubbing fades the sores while the blob shrinks. A spent blob
 * brings the tube back through onMoveToolIntoScene, and the cycle goes on until rubSores finds no
 * sore left. Whether the tube is enabled and whether blob_ is set tell which stage is current, and
 * both must agree before a tap counts. The tube is two nodes moved together: an invisible one that
 * takes touches and an animated one that is seen.
 */
#include "game/clinic/treatments/P009.h"

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "game/clinic/Cure.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXSpriteAni.h"
#include "game/framework/QXUtils.h"
#include "game/pet/PetModel.h"

namespace {
constexpr int kLayoutZ = 600;
constexpr int kBlobZ = 100;
constexpr float kToolInDelay = 0.7f;
constexpr float kToolSeconds = 0.3f;
constexpr float kBlobDelay = 0.5f;
// Starting at 1.5 and losing 0.01 for each rubbing move, a blob reaches kSpentScale after about
// 100 such moves.
constexpr float kBlobScale = 1.5f;
constexpr float kFadeSeconds = 0.3f;
constexpr float kRemoveDelay = 0.6f;
constexpr float kTrayDelay = 0.3f;
constexpr int64_t kBlobChangeMs = 249;
constexpr int64_t kSoundEveryMs = 1000;
// A sore at or below this opacity is cleared to 0. From a full 255 at 2 a move, 102 moves leave 51
// and the 103rd gives 49, so one full sore outlasts a single blob by a little.
constexpr uint8_t kSoreGone = 50;
constexpr int kBlobPictures = 8;
constexpr const char* kSqueezeFolder = "game/treat/fangdajing/battle/";
const engine::Rect kBlobTouchRect{-50, -50, 200, 200};
// The blob sits up and left of the finger, where the child can see it.
const engine::Vec2 kBlobGrip{-30, 30};

std::string blobPicture(int n) { return QXUtils::stringAddInt("game/treat/fangdajing/Ointment/Ointment", n, 2) + ".png"; }
}  // namespace

P009* P009::create() { return engine::createAutoreleased<P009>(); }

void P009::initDisease(PetModel* model) {
  loadDisease("game/json/P009.json", kLayoutZ);
  replaceByParticles("disease001", "particles/red.plist");
  // Kept because the close-up's mouth picture is chosen by this name later, when the model is no
  // longer passed in. Without a model it is empty.
  modelName_ = model ? model->getModelName() : std::string();
}

void P009::playFindDiseaseAni() {
  PLensBase::playFindDiseaseAni();
  if (!createPopup("game/json/P009_POP.json", "tooth", "game/treat/fangdajing/Oral/" + modelName_ + "/Oral_02.png"))
    return;
  tube_ = popup_->getSubSpriteByKey("tool");
  if (tube_) {
    tube_->setName("tube");
    tube_->clickAble = true;
    makePopupTool(tube_);
    // The tube is hidden yet still has to receive the tap, while squeezing_ is drawn in its place.
    tube_->setInvisibleTouchAble(true);
    tube_->setVisible(false);
    tube_->setRotation(-180);
    tube_->setOnTouchAble(this, &P009::onClickPopToolSprite);
    squeezing_ = QXSpriteAni::create(std::string(kSqueezeFolder) + "001.png");
  }
  if (squeezing_) {
    squeezing_->clickAble = false;
    squeezing_->moveAble = false;
    squeezing_->initAni(kSqueezeFolder, 2, 0.2f, 1, false, 1, 3);
    squeezing_->setRotation(-90);
    squeezing_->setPosition(tube_->getPosition());
    // Same parent, position and z-order as the tube, so one target point serves both nodes when
    // they slide.
    if (tube_->getParent()) tube_->getParent()->addChild(squeezing_, tube_->getZOrder());
  }
  showPopup(kToolInDelay, engine::CallFunc::create(this, &P009::onMoveToolIntoScene));
}

// Runs both for the first entry and after each spent blob. The tube stays disabled during the
// slide, so a tap can't start a squeeze before onToolArrived.
void P009::onMoveToolIntoScene() {
  engine::Node* place = popup_ ? popup_->getSubNodeByKey("to_tool") : nullptr;
  if (!tube_ || !place || !tube_->getParent()) return;
  engine::Vec2 to = tube_->getParent()->convertToNodeSpace(worldOf(place));
  tube_->setEnabled(false);
  tube_->runAction(engine::Sequence::create(engine::MoveTo::create(kToolSeconds, to),
                                            engine::CallFunc::create(this, &P009::onToolArrived)));
  if (squeezing_) {
    // Ends a slide-out that may still be running; its closing Hide would otherwise make the
    // returning tube vanish.
    squeezing_->stopAllActions();
    squeezing_->setVisible(true);
    squeezing_->runAction(engine::MoveTo::create(kToolSeconds, to));
  }
}

void P009::onToolArrived() {
  // The treatment may have been completed during the slide, and then the tube must stay disabled.
  if (tube_ && !isCompleted()) tube_->setEnabled(true);
}

void P009::onClickPopToolSprite(engine::Node*, engine::Touch*) {
  // Both tests are needed: during the half second before the blob appears blob_ is still null, and
  // only the disabled tube turns a second tap away.
  if (!tube_ || !tube_->isEnabled() || blob_ || isCompleted()) return;
  QXUtils::playEffect("sfx_magnifying_6");
  tube_->setEnabled(false);
  if (squeezing_) squeezing_->playAni(false, false, false);
  tube_->runAction(engine::Sequence::create(engine::DelayTime::create(kBlobDelay),
                                            engine::CallFunc::create(this, &P009::squeezeOutBlob)));
}

// Called half a second after the tap, so the squeeze animation is seen before the salve. The tube
// then goes back to its saved position and stays disabled until blobSpent calls it in again.
void P009::squeezeOutBlob() {
  engine::Node* place = popup_ ? popup_->getSubNodeByKey("to_drug") : nullptr;
  blobPicture_ = 1;
  blob_ = place ? QXSprite::create(blobPicture(blobPicture_)) : nullptr;
  if (blob_) {
    blob_->setName("salve");
    blob_->noClickMoveEffect();
    blob_->moveAble = true;
    blob_->setNewTouchPriority(-10000);
    blob_->swallowsTouches = true;
    blob_->setScale(kBlobScale);
    blob_->setCustomizeTouchRect(kBlobTouchRect, true);
    blob_->setOnWillMoveTo(this, &P009::onDrupSpriteWillMoveTo);
    blob_->setPosition(popup_->convertToNodeSpace(worldOf(place)));
    popup_->addChild(blob_, kBlobZ);
    // Starts the clock for picture changes, so the first picture stays for at least kBlobChangeMs.
    lastBlobChange_ = QXUtils::millisecond();
  }
  if (squeezing_) squeezing_->stopAni(true);
  tube_->runAction(engine::MoveTo::create(kToolSeconds, tube_->getSavedPosition()));
  if (squeezing_)
    squeezing_->runAction(engine::Sequence::create(engine::MoveTo::create(kToolSeconds, tube_->getSavedPosition()),
                                                   engine::Hide::create()));
}

NextTouch P009::toolTouch() const {
  if (!popup_) return {};
  // The hint goes to the visible animated node, as the tube itself is hidden. While the tube is
  // sliding or being squeezed it is disabled, and there is no hint.
  if (!blob_) return {tube_ && tube_->isEnabled() ? squeezing_.get() : nullptr};  // the tube shows as it
  for (int i = 0; i < popup_->getSubNodeCount(); ++i) {
    if (!popup_->getSubKeyByIndex(i).starts_with("disease")) continue;
    QXBase* sore = QXBase::convertToQXBase(popup_->getSubNodeByIndex(i));
    if (sore && sore->getUserTag() != kHealedTag) return {blob_, popup_->getSubNodeByIndex(i)};
  }
  return {};
}

// Places the blob itself and returns false in every case, so the grip offset is kept. The rest of
// the move's work depends on the new position: rubSores tests the blob where it has just been put.
bool P009::onDrupSpriteWillMoveTo(engine::Node*, QXMoveEvent* event) {
  if (!blob_ || !event || !event->touch || !blob_->getParent() || !blob_->moveAble) return false;
  blob_->setPosition(blob_->getParent()->convertToNodeSpace(event->touch->getLocation()) + kBlobGrip);
  if (QXUtils::millisecond() - lastBlobChange_ > kBlobChangeMs) changeBlobPicture();
  if (isCompleted()) return false;
  // One step of the salve for every move that touches a sore.
  if (rubSores()) blob_->setScale(blob_->getScale() - kRubScale);
  // rubSores may just have healed the last sore. Without this second test, a blob used up on that
  // same move would call the tube back into a pop-up that is closing.
  if (isCompleted()) return false;
  if (blob_->getScale() <= kSpentScale) blobSpent();
  return false;
}

void P009::changeBlobPicture() {
  // Draws from one number fewer than there are pictures and steps over the current one. With
  // picture 3 shown, a 2 stays 2 while a 3 becomes 4 and a 7 becomes 8.
  int next = 1 + static_cast<int>(QXUtils::randomInt(kBlobPictures - 1));
  if (next >= blobPicture_) ++next;  // another picture than the one shown
  blobPicture_ = next;
  blob_->loadSpriteTexture(blobPicture(next), false);
  lastBlobChange_ = QXUtils::millisecond();
}

// Fades each unhealed sore the blob overlaps by one step. allHealed survives only if no sore was
// left out of reach or still visible, so healed runs on the very move that clears the last one.
bool P009::rubSores() {
  engine::Rect salve = blob_->getContentRectInWorld();
  bool rubbed = false, allHealed = true;
  for (int i = 0; i < popup_->getSubNodeCount(); ++i) {
    if (!popup_->getSubKeyByIndex(i).starts_with("disease")) continue;
    QXBase* sore = QXBase::convertToQXBase(popup_->getSubNodeByIndex(i));
    if (!sore || sore->getUserTag() == kHealedTag) continue;
    if (!sore->getContentRectInWorld().intersectsRect(salve)) {
      allHealed = false;
      continue;
    }
    rubbed = true;
    const int64_t now = QXUtils::millisecond();
    if (now - lastRubSound_ > kSoundEveryMs) {
      lastRubSound_ = now;
      rubSoundId_ = QXUtils::playEffect("sfx_magnifying_3");
    }
    engine::Node* node = sore->nodeInstance();
    // Worked out as an int so that a low opacity goes negative instead of wrapping round to a high
    // one. A sore at 52 drops to 50 and is cleared; one at 53 drops to 51 and needs another move.
    const int opacity = node->getOpacity() - kRubOpacity;
    if (opacity <= kSoreGone) {
      node->setOpacity(0);
      sore->setUserTag(kHealedTag);
    } else {
      node->setOpacity(static_cast<uint8_t>(opacity));
      allHealed = false;
    }
  }
  if (allHealed) healed();
  return rubbed;
}

void P009::healed() {
  QXUtils::stopEffect(rubSoundId_);
  rubSoundId_ = -1;
  // Set before the pop-up closes, so blob moves and taps that still arrive do no more healing or
  // squeezing.
  setCompleted(true);
  closePopup();
  moveToolsInAfter(kTrayDelay);
}

void P009::blobSpent() {
  blob_->moveAble = false;
  blob_->runAction(engine::FadeOut::create(kFadeSeconds));
  blob_->runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay), engine::RemoveSelf::create()));
  // The pop-up still holds the fading node, which removes itself after 0.6 seconds. Clearing blob_
  // now lets the tube be tapped again; with a 0.3 second slide and a 0.5 second squeeze, the next
  // blob comes out no sooner than 0.8 seconds, after the old one has gone.
  blob_ = nullptr;
  onMoveToolIntoScene();
}
