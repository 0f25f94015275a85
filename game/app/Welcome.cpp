/*
 * Puts the title screen together in two stages and plays its intro. init lays out the still parts
 * and parks the corner items out of view, each with its resting place saved. Once the entering
 * transition is over the skeletons are loaded and a timed sequence on the layout calls the intro
 * steps, which slide those items back to their saved places. Parts that the layout or the host
 * lacks stay null, and the steps test for that. A press on play builds the pet selection into
 * next_, runs the button's exit and then hands the scene over.
 */
#include "game/app/Welcome.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/app/ChoosePetRoute.h"
#include "game/app/GameApplication.h"
#include "game/app/SceneBuildLog.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXSpritePList.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQModalDialog.h"
#include "game/menukit/ZQToolbar.h"

namespace {
constexpr const char* kLayoutFile = "game/json/welcome.json";
constexpr const char* kDialogFile = "infoDialog/dialog.plist";
constexpr const char* kMusicFile = "sound/background1.mp3";
constexpr const char* kNoPicture = "base/none.png";
constexpr const char* kNurseIdle = "aniIdle";
constexpr const char* kNurseIdle2 = "aniIdle2";

constexpr int kTopTouchPriority = -128;
constexpr int kParentsTouchPriority = -100;
constexpr int kDialogZOrder = 500;
constexpr float kDialogScale = 1.3f;
constexpr float kDialogFitShare = 0.92f;  // of the visible area, at most, so the mask shows round it
constexpr float kCornerMargin = 15;
constexpr float kBottomMargin = 7;
constexpr float kInfoLeftMargin = 20;
constexpr float kMusicRightMargin = 135;
constexpr float kMusicRightMarginSmallScreen = 160;
// How far the buttons wait out of view before the intro brings them in.
constexpr float kOutOfView = 100;
constexpr float kSlideInSeconds = 0.2f;

constexpr float kCloudSeconds = 30;
constexpr float kCloudBeyondWindow = 200;
constexpr float kLightSeconds = 2;
constexpr uint8_t kLightDimOpacity = 80;
constexpr float kPulseSeconds = 1;
constexpr float kPulseScale = 1.1f;

// The intro, from its start.
constexpr float kPlayButtonAt = 1.5f;
// Counted from the play button and not from the start: 1.5 + 0.8 puts the bottom items at 2.3 s,
// just before the nurse at 2.5 s.
constexpr float kBottomAfterPlayButton = 0.8f;
constexpr float kNurseAt = 2.5f;
constexpr float kNurseSecondIdleAt = 5.5f;

constexpr float kExitWaitSeconds = 0.3f;
constexpr float kExitSeconds = 0.3f;
// Six turns of 0.05 s fill the 0.3 s of kExitSeconds, and 6 × −60° make one full turn; a change to
// one of these values needs the others adjusted to keep the spin in step with the shrinking.
constexpr int kExitTurns = 6;
constexpr float kExitTurnSeconds = 0.05f;
constexpr float kExitTurnDegrees = -60;
constexpr float kNextSceneFadeSeconds = 1;

constexpr int64_t kParentsClickGuardMillis = 1500;

// Host bridge actions.
constexpr int kHostBackKeyAction = 16;
constexpr int kHostComposeMailAction = 2;
constexpr int kHostVersionAction = 18;
constexpr int kHostRatingAction = 23;
constexpr int kHostParentsAction = 63;

// The info dialog's buttons, by their slot in the dialog file.
constexpr const char* kDialogButtons[] = {"btnClose", "btnLikeUs", "btnContactUs", "btnRateForUs"};
// Each value is both an index into kDialogButtons and the node tag that onInfoDialogClick switches
// on, so the order here, in the array and in the dialog file must agree.
enum DialogButton { kDialogClose = 0, kDialogLikeUs = 1, kDialogContactUs = 2, kDialogRateForUs = 3 };

// Ends in a bare V because onInfoDialogClick appends the host's version string straight after it.
constexpr const char* kFeedbackSubject = "Feedback about Quibbet Zevuz!(Android) V";

constexpr float kMoreGamesSize = 74;
}  // namespace

engine::Scene* Welcome::scene() { return engine::Scene::createWith(create(), "Welcome"); }

Welcome* Welcome::create() { return engine::createAutoreleased<Welcome>(); }

Welcome::~Welcome() = default;

bool Welcome::init() {
  if (!engine::Layer::init()) return false;
  initLayout();
  initToolBar();
  return true;
}

// --- building

void Welcome::initLayout() {
  // A missing file gives an empty layout: the scene still has its toolbar and its back key.
  layout_ = QXLayerJson::create(kLayoutFile);
  if (!layout_) return;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  layout_->ignoreAnchorPointForPosition(false);
  layout_->setAnchorPoint({0.5f, 0.5f});
  layout_->setScale(TO_SCALE_HEIGHT);
  layout_->setPosition({window.width * 0.5f, window.height * 0.5f});
  addChild(layout_);

  initPlayButton();
  initParentsButton();
  cloud_ = layout_->getSubSpriteByKey("cloud");
  if (cloud_) {
    cloud_->setPositionX(-cloud_->boundingBox().size.width / 2);
    cloud_->saveCurrentPosition();
  }
  if (QXSprite* front = layout_->getSubSpriteByKey("bg03"))
    front->setPositionY(-front->boundingBox().size.height / 2);
  if (QXSprite* title = layout_->getSubSpriteByKey("title"))
    title->setPositionY(title->getPositionY() + title->boundingBox().size.height / 2);
}

void Welcome::initPlayButton() {
  play_ = layout_->getSubButtonByKey("play");
  if (!play_) return;
  play_->swallowsTouches = true;
  play_->setNewTouchPriority(kTopTouchPriority);
  play_->clickAble = true;
  play_->noClickMoveEffect();
  play_->idleEffectType = 1;
  play_->setVisible(false);
  play_->setEnabled(true);
  play_->setOnClick(this, &Welcome::onPlayButtonClick);
}

void Welcome::initParentsButton() {
  parents_ = layout_->getSubSpriteByKey("parents");
  if (parents_ && !QXUtils::hostServes(kHostParentsAction)) {
    // Hiding alone would not do: onPlayBottomAni makes a non-null parents_ visible again, so the
    // pointer is dropped as well.
    parents_->setVisible(false);
    parents_ = nullptr;
  }
  if (!parents_) return;
  parents_->swallowsTouches = true;
  parents_->setNewTouchPriority(kParentsTouchPriority);
  parents_->setAnchorPoint({1, 1});
  parents_->screenHold = ScreenHold::NearestSide;
  parents_->defaultClickMoveEffect();
  parents_->setOnClick(this, &Welcome::onParentsButtonClick);

  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize();
  engine::Vec2 origin = director->getVisibleOrigin();
  // Takes the visible area as centred in the window, which makes its right and top edges the
  // window size less the origin. A 1024 × 768 window with the origin at (0, 64) gives 1024 − 0 −
  // 15 = 1009 and 768 − 64 − 15 = 689.
  engine::Vec2 corner{window.width - origin.x - kCornerMargin, window.height - origin.y - kCornerMargin};
  // The layout is not in the scene yet, but nothing above it moves: scene and layer sit at (0, 0).
  parents_->setPosition(layout_->convertToNodeSpace(corner));
  // Saved before it is raised: the saved place is the goal of the slide in onPlayBottomAni, and
  // saving after the raise would leave the button out of view.
  parents_->saveCurrentPosition();
  parents_->setPositionY(parents_->getPositionY() + kOutOfView);
}

void Welcome::initToolBar() {
  toolbar_ = ZQToolbar::create(this, &Welcome::onButtonClick);
  if (!toolbar_) return;
  addChild(toolbar_);

  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize();
  engine::Vec2 origin = director->getVisibleOrigin();
  float s = TO_SCALE_HEIGHT;

  // An item without a picture, kept out of sight: it is there for its tag, which onButtonClick
  // turns into the host's back key action.
  if (QXSprite* back =
          toolbar_->addSpriteMenuItem(kNoPicture, 0, 0, kBackKeyItemTag, 1, "", "", 0, kTopTouchPriority))
    back->setVisible(false);

  infoItem_ = toolbar_->addSpriteMenuItem("button/uiButton014.png", origin.x + kInfoLeftMargin,
                                          origin.y + kBottomMargin, kInfoItemTag, s, "", "", 0, kTopTouchPriority);
  if (infoItem_) infoItem_->setAnchorPoint({0, 0});

  float musicMargin = QXUtils::isSmallScreen() ? kMusicRightMarginSmallScreen : kMusicRightMargin;
  musicItem_ = toolbar_->addSpriteMenuItem(kNoPicture, window.width - origin.x - musicMargin * s,
                                           origin.y + kBottomMargin, kMusicItemTag, s, "", "", 0, kTopTouchPriority);
  if (musicItem_) musicItem_->setAnchorPoint({1, 0});
  toolbar_->setMusicButtonFile("button/uiButton015.png", "button/uiButton016.png");

  initInfoDialog();
  hideBelow(infoItem_);
  hideBelow(musicItem_);
}

void Welcome::initInfoDialog() {
  QXSpritePList* content = QXSpritePList::create(kDialogFile, false);
  // Without the dialog content infoDialog_ stays null, and the info button makes its sound but
  // opens nothing.
  if (!content) return;
  for (const char* key : kDialogButtons)
    content->setSubSpriteOnClick(key, this, &Welcome::onInfoDialogClick, kTopTouchPriority, "", "");
  // No rate button where the host cannot rate: it would do nothing.
  if (QXSprite* rate = content->getSubSpriteByKey(kDialogButtons[kDialogRateForUs]);
      rate && !QXUtils::hostServes(kHostRatingAction)) {
    rate->setVisible(false);
    rate->setEnabled(false);
  }
  engine::Size window = engine::Director::getInstance()->getWinSize();
  content->setScale(dialogScale(content->nodeInstance()->getContentSize()));
  content->setPosition({window.width * 0.5f, window.height * 0.5f});
  infoDialog_ = ZQModalDialog::create(content);
  if (infoDialog_) addChild(infoDialog_, kDialogZOrder);
}

// The dialog's own size, unless the screen shows less: a phone held upright shows only 480 points
// of the width.
float Welcome::dialogScale(engine::Size content) {
  // Takes the tighter of the two directions. A 600 × 400 dialog on a visible 480 × 768 gives
  // min(0.8, 1.92) × 0.92 = 0.736; on 1024 × 768 the fit is about 1.57 and kDialogScale caps it at
  // 1.3.
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  if (content.width <= 0 || content.height <= 0) return kDialogScale;
  float fit = std::min(visible.width / content.width, visible.height / content.height) * kDialogFitShare;
  return std::min(kDialogScale, fit);
}

void Welcome::hideBelow(QXSprite* item) {
  if (!item) return;
  item->saveCurrentPosition();
  item->setPositionY(item->getPositionY() - kOutOfView);
}

void Welcome::initPetsSkeleton() {
  kuby_ = addSkeleton("kuby", "game/skeleton/dog/Kuby.json", "game/skeleton/dog/Kuby.atlas", 0.8f, {80, -190},
                      "aniStroke", true);
  yomi_ = addSkeleton("yomi", "game/skeleton/dog/Yomi.json", "game/skeleton/dog/Yomi.atlas", 0.7f, {30, -160},
                      "aniStroke", true);
  vodod_ = addSkeleton("vodod", "game/skeleton/dog/Vodod.json", "game/skeleton/dog/Vodod.atlas", 0.7f, {20, -80},
                       "aniStroke", true);
  buck_ = addSkeleton("buck", "game/skeleton/dog/Buck.json", "game/skeleton/dog/Buck.atlas", 1.0f, {60, -140},
                      "aniStroke", true);
  // The nurse stands still until the intro calls her.
  nurse_ = addSkeleton("doctor", "game/skeleton/hushi/hushi.json", "game/skeleton/hushi/hushi.atlas", 0.4f,
                       {20, -100}, nullptr, false);
  // Only the nurse needs the callback: her first idle plays once and must be followed by the
  // second, while the puppies loop one animation.
  if (nurse_) nurse_->setOnSkeletonCompleted(this, &Welcome::onSkeletonCompleted);
}

QXSkeletonAnimation* Welcome::addSkeleton(const char* key, const char* dataFile, const char* atlasFile, float scale,
                                          engine::Vec2 offset, const char* animation, bool loop) {
  if (!layout_) return nullptr;
  QXSkeletonAnimation* skeleton = QXSkeletonAnimation::createWithFile(dataFile, atlasFile, scale);
  if (!skeleton) return nullptr;
  // The offset is added to the position the skeleton has after the replacement, so this line and
  // the next cannot change places.
  layout_->replaceSubNode(key, skeleton, true);
  skeleton->setPosition(skeleton->getPosition() + offset);
  if (animation) skeleton->playAnimation(animation, loop, 0);
  return skeleton;
}

// --- lifecycle

void Welcome::onEnterTransitionDidFinish() {
  engine::Layer::onEnterTransitionDidFinish();
  QXUtils::playBackgroundMusic(kMusicFile);
  initPetsSkeleton();
  onPlayStartAni();
  if (layout_) {
    if (QXSprite* light = layout_->getSubSpriteByKey("light"))
      light->runAction(engine::RepeatForever::create(engine::Sequence::create(
          engine::FadeTo::create(kLightSeconds, kLightDimOpacity), engine::FadeTo::create(kLightSeconds, 255))));
  }
  QZ_LOGD("QXUtils", "%s: %s", "onEnterTransitionDidFinish", "removeUnusedTextures...");
  engine::TextureCache::instance().removeUnusedTextures();
}

void Welcome::onExit() {
  engine::Layer::onExit();
  QXUtils::stopAllEffect();
  // The more-games button is put up through QXUtils and not added to this layer, so leaving the
  // scene has to hide it explicitly.
  QXUtils::hideMoreGameButton();
}

// --- the intro

void Welcome::onPlayStartAni() {
  if (!layout_) return;
  // The constants are times from the start, the delays are the gaps between them: 1.5 s, then 2.5
  // − 1.5 = 1 s, then 5.5 − 2.5 = 3 s. Cloud and house have no delay and start together.
  layout_->runAction(engine::Sequence::create(
      engine::CallFunc::create(this, &Welcome::onPlayCloudMove), engine::CallFunc::create(this, &Welcome::onPlayHouseAni),
      engine::DelayTime::create(kPlayButtonAt), engine::CallFunc::create(this, &Welcome::onPlayStartButtonAni),
      engine::DelayTime::create(kNurseAt - kPlayButtonAt),
      engine::CallFunc::create(this, &Welcome::onPlayDoctorSkeleton),
      engine::DelayTime::create(kNurseSecondIdleAt - kNurseAt),
      engine::CallFunc::create(this, &Welcome::onPlayDoctorAni2)));
}

void Welcome::onPlayCloudMove() {
  if (!cloud_) return;
  float width = cloud_->boundingBox().size.width;
  // A cloud 300 wide in a window of 1024 starts at −150, travels 1024 + 300 + 200 = 1524 and ends
  // at 1374 after 30 s.
  float distance = engine::Director::getInstance()->getWinSize().width + width + kCloudBeyondWindow;
  cloud_->runAction(engine::RepeatForever::create(
      engine::Sequence::create(engine::MoveBy::create(kCloudSeconds, {distance, 0}),
                               engine::CallFunc::create(this, &Welcome::onPlayCloudMoveEnd))));
}

void Welcome::onPlayCloudMoveEnd() {
  // MoveBy is relative, so without this jump back to the saved start each repeat would begin where
  // the last one ended and the cloud would not return.
  if (cloud_) cloud_->setPositionX(cloud_->getSavedPosition().x);
}

void Welcome::onPlayHouseAni() {
  if (layout_) layout_->playAnimation("StartAni", false);
}

void Welcome::onPlayStartButtonAni() {
  if (play_) {
    play_->setVisible(true);
    onSetPlayEnable();
  }
  // Runs on this layer and outside the test above, so the bottom items still arrive when there is
  // no play button.
  runAction(engine::Sequence::create(engine::DelayTime::create(kBottomAfterPlayButton),
                                     engine::CallFunc::create(this, &Welcome::onPlayBottomAni)));
}

void Welcome::onSetPlayEnable() {
  if (!play_) return;
  play_->setEnabled(true);
  // Clears a pulse that may already run; two at once would both set the scale.
  play_->stopAllActions();
  play_->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::ScaleTo::create(kPulseSeconds, kPulseScale), engine::ScaleTo::create(kPulseSeconds, 1.0f))));
}

void Welcome::onPlayBottomAni() {
  for (QXSprite* item : {infoItem_.get(), musicItem_.get()})
    if (item) item->runAction(engine::MoveTo::create(kSlideInSeconds, item->getSavedPosition()));
  showMoreGameButton();
  if (parents_) {
    parents_->setVisible(true);
    parents_->runAction(engine::MoveTo::create(kSlideInSeconds, parents_->getSavedPosition()));
  }
  QXUtils::playEffect("P000_1");
}

void Welcome::onPlayDoctorSkeleton() {
  // Played once; the second idle follows, started by onSkeletonCompleted when this one ends or by
  // onPlayDoctorAni2 3 s later, whichever comes first.
  if (nurse_) nurse_->playAnimation(kNurseIdle, false, 0);
}

void Welcome::onPlayDoctorAni2() {
  if (!nurse_) return;
  // Returns the skeleton to its rest before the switch, so nothing the first idle has set carries
  // over into an animation that does not key it.
  nurse_->setToSetupPose();
  nurse_->playAnimation(kNurseIdle2, true, 0);
}

void Welcome::onSkeletonCompleted(QXSkeletonAnimation* node, int track) {
  (void)track;
  // Every pass of the looping second idle completes too; it simply goes on.
  if (!node || (node->getPlayingAnimationName(0) == kNurseIdle2 && node->isAnimationLoop(0))) return;
  node->playAnimation(kNurseIdle2, true, 0);
}

void Welcome::showMoreGameButton() {
  QXUtils::showMoreGameButton(-1, -1, kMoreGamesSize, kMoreGamesSize, GameApplication::kServiceKey,
                              GameApplication::kStoreSearchLink, 0, '1');
}

// --- leaving

void Welcome::onPlayButtonClick(engine::Node*, engine::Touch*) {
  if (!play_ || !play_->isEnabled()) return;
  // Disabled at once, so that a second tap during the exit is turned away by the test above and
  // neither builds another scene nor starts another exit.
  play_->setEnabled(false);
  // The pulse would fight the shrinking.
  play_->stopAllActions();
  // Built now, the pet selection has the button's exit to get its pictures decoded off the frame.
  next_ = SceneBuildLog::measure(createChoosePetScene);
  // Waits 0.3 s, then shrinks, fades and spins together for 0.3 s, so the scene change is asked
  // for 0.6 s after the press. Until then next_ holds the reference that keeps the built scene
  // alive.
  play_->runAction(engine::Sequence::create(
      engine::DelayTime::create(kExitWaitSeconds),
      engine::Spawn::create(engine::ScaleTo::create(kExitSeconds, 0), engine::FadeOut::create(kExitSeconds),
                            engine::Repeat::create(engine::RotateBy::create(kExitTurnSeconds, kExitTurnDegrees),
                                                   kExitTurns)),
      engine::Hide::create(), engine::CallFunc::create(this, &Welcome::onGotoNextScene)));
}

void Welcome::onGotoNextScene() {
  if (!next_) next_ = SceneBuildLog::measure(createChoosePetScene);
  if (!next_) {
    QZ_LOGE("QXUtils", "%s: %s", "onGotoNextScene", "the pet selection scene could not be built");
    return;
  }
  QXUtils::showScene(next_, kNextSceneFadeSeconds);
  // Gives up this layer's reference once the scene has been handed over, so the outgoing title
  // does not keep it alive.
  next_.reset();
}

// --- toolbar, dialog and parents

void Welcome::onButtonClick(engine::Node* item) {
  if (!item) return;
  QXUtils::playEffect("button");
  switch (item->getTag()) {
    case kInfoItemTag:
      if (infoDialog_) infoDialog_->show(ZQModalDialogAnimationPop);
      break;
    case kBackKeyItemTag:
      QXUtils::callaction_void(kHostBackKeyAction, "");
      break;
    default:  // the music switch: the toolbar has already switched
      break;
  }
}

void Welcome::onInfoDialogClick(engine::Node* node, engine::Touch*) {
  if (!node) return;
  switch (node->getTag()) {
    case kDialogClose:
      QXUtils::playEffect("close");
      if (infoDialog_) infoDialog_->close(false);
      break;
    case kDialogLikeUs:
      QXUtils::playEffect("button");
      QXUtils::openURL(kSocialPage);
      break;
    case kDialogContactUs: {
      QXUtils::playEffect("button");
      std::string version = QXUtils::callaction_retstr(kHostVersionAction, "");
      // One string carries both parts: the address, a bar, then the subject with the version
      // joined on without a space.
      QXUtils::callaction_void(kHostComposeMailAction,
                               std::string(kFeedbackAddress) + "|" + kFeedbackSubject + version);
      break;
    }
    case kDialogRateForUs:
      QXUtils::playEffect("button");
      QXUtils::promptForRating("", GameApplication::kRatingMessage, GameApplication::kStoreLink, false);
      break;
    default:
      break;
  }
}

void Welcome::onParentsButtonClick(engine::Node*, engine::Touch*) {
  // A refused tap ends here, before the dialog is asked for; the guard is given 1500 ms to hold
  // off quick repeats.
  if (!QXUtils::canClick(kParentsClickGuardMillis)) return;
  QXUtils::showForParentDialog(GameApplication::kServiceKey, kParentsPage);
}
