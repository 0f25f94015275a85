/*
 * Runs one clinic visit. init puts up the scene, the puppy in it and the tray, where a drawn tool
 * gets a treatment that is kept in diseases_ and attached to its sprite. The tool handlers pass a
 * touch to all treatments and, beyond that, to the tool's own one if it holds activeDisease_;
 * currentDisease_ is the treatment whose tool was pulled from the tray, and it takes the
 * multi-touch events. A finished treatment comes in through playDiseaseCompleteAni and gets its
 * check mark; when none is left, finishVisit plays the happy animation, whose end leads to the
 * loading scene.
 */
#include "game/clinic/Cure.h"

#include <algorithm>
#include <utility>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "game/app/Common.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/clinic/ClinicDraw.h"
#include "game/clinic/PBase.h"
#include "game/clinic/ToolKinds.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXMoveEvent.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQPopupMenu.h"
#include "game/menukit/ZQSnapshotLayer.h"
#include "game/menukit/ZQToolbar.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kSceneFile = "game/json/scene.json";
constexpr const char* kToolFile = "game/json/tool.json";
constexpr const char* kMusic = "sound/background3.mp3";
constexpr int kSceneTouchPriority = -1001;
constexpr int kToolTouchPriority = -10;
constexpr int kLayerTouchPriority = -200;
constexpr int kToolLayoutZ = 100;
constexpr int kHeldToolZ = 1000;
constexpr int kPulledToolZ = 100;
constexpr int kFinaleParticlesZ = 50;
constexpr float kTrayBottomMargin = 80;
constexpr float kTrayMoveSeconds = 1;
constexpr float kCheckMarkDelay = 1.3f;
constexpr float kLastButOneVoiceDelay = 2;
constexpr float kHomeDelay = 3;
constexpr float kFirstReminderDelay = 5;
// The first reminder comes from a delayed action at 5 s. The ticks start at 8 s, one a second, and
// only every tenth speaks: the tenth falls at 8 + 9 = 17 s, the next at 27 s.
constexpr float kReminderFirstTick = 8;
constexpr unsigned kReminderRepeats = 999;
constexpr int kReminderEveryTicks = 10;

engine::Size winSize() { return engine::Director::getInstance()->getWinSize(); }
engine::Vec2 visibleOrigin() { return engine::Director::getInstance()->getVisibleOrigin(); }
engine::Vec2 windowCentre() { return {winSize().width / 2, winSize().height / 2}; }

// Names a slot's picture or, with the suffix "_ok", its check mark.
std::string slotName(int slot, const char* suffix = "") {
  return QXUtils::stringAddInt("tool", slot, 3) + suffix;
}

void startParticles(const char* file, engine::Node* parent, engine::Vec2 position, int z) {
  // Effects are optional: without a parent or a particle system nothing happens. The system
  // removes itself when it ends, so no caller keeps hold of it.
  if (!parent) return;
  engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
  if (!particles) return;
  particles->setPosition(position);
  particles->setAutoRemoveOnFinish(true);
  parent->addChild(particles, z);
}
}  // namespace

engine::Scene* Cure::scene() { return engine::Scene::createWith(create(), "Cure"); }

Cure* Cure::create() { return engine::createAutoreleased<Cure>(); }

Cure::~Cure() = default;

bool Cure::init() {
  if (!QXLayer::init()) return false;
  // Comes before initToolLayer draws the tools. The order of the steps matters too: the puppy
  // takes a place in the scene layout, and the treatments are handed the puppy when the tray is
  // built.
  QXUtils::randomize();
  initSceneJson();
  initModel();
  initPopMenu();
  initSnapShotLayer();
  initToolLayer();
  initRenderModel();
  touchPriority = kLayerTouchPriority;
  swallowsTouches = false;
  initBackKey();
  idleHint_ = QXIdleHint::attach(this);
  return true;
}

void Cure::initSceneJson() {
  sceneJson_ = QXLayerJsonEx::create(kSceneFile);
  if (!sceneJson_) return;
  sceneJson_->setScale(TO_SCALE_HEIGHT);
  sceneJson_->setAnchorPoint({0.5f, 0.5f});
  sceneJson_->ignoreAnchorPointForPosition(false);
  sceneJson_->setPosition(windowCentre());
  sceneJson_->moveAble = true;
  sceneJson_->noClickMoveEffect();
  sceneJson_->setCustomizeTouchRect({0, 0, 1024, 768}, true);
  sceneJson_->setNewTouchPriority(kSceneTouchPriority);
  sceneJson_->swallowsTouches = false;
  sceneJson_->setOnTouchAble(this, &Cure::onScreenTouchAble);
  sceneJson_->setOnTouchEnded(this, &Cure::onScreenTouchEnded);
  sceneJson_->setOnWillMoveTo(this, &Cure::onScreenWillMoveTo);
  sceneJson_->saveCurrentPosition();
  sceneJson_->saveCurrentScale();
  addChild(sceneJson_);
  // The backdrop is four tiles; each carries on past the outer edges it meets, where a zoom or a
  // wider screen looks.
  using engine::Sprite;
  const std::pair<const char*, unsigned> tiles[] = {{"bg00", Sprite::kEdgeLeft | Sprite::kEdgeTop},
                                                    {"bg01", Sprite::kEdgeRight | Sprite::kEdgeTop},
                                                    {"bg10", Sprite::kEdgeLeft | Sprite::kEdgeBottom},
                                                    {"bg11", Sprite::kEdgeRight | Sprite::kEdgeBottom}};
  for (auto [key, edges] : tiles)
    if (QXSprite* tile = sceneJson_->getSubSpriteByKey(key)) tile->setMirroredEdges(edges);
}

void Cure::initModel() {
  model_ = PetModel::create(GameManager::sharedGameManager()->getModelNo());
  if (!model_ || !sceneJson_) return;
  // The layout already carries the screen's scale: scaled again, the puppy would shrink twice
  // on every screen but 4:3, away from its disease marks, the magnifier and the tools.
  engine::Node* placeholder = sceneJson_->getSubNodeByKey("model");
  float x = placeholder ? placeholder->getPositionX() : sceneJson_->getContentSize().width / 2;
  model_->setPosition({x, model_->getContentSize().height / 2});
  sceneJson_->replaceSubNode("model", model_, false);
  model_->hideModelDress();
  model_->saveCurrentPosition();
  model_->saveCurrentScale();
  model_->setOnSkeletonCompleted(this, &Cure::onModelSkeletonComplete);
  if (QXSkeletonAnimation* skeleton = model_->getSkeleton()) skeleton->playAnimation("aniIdle", true, 0);
  if (QXSprite* body = model_->getModelSprite()) body->clickAble = false;
}

// --- the tray and the treatments

void Cure::initToolLayer() {
  toolJson_ = QXLayerJson::create(kToolFile);
  if (!toolJson_) return;
  toolJson_->setAnchorPoint({0.5f, 0.5f});
  toolJson_->ignoreAnchorPointForPosition(false);
  toolJson_->setPosition(windowCentre());
  toolJson_->saveCurrentPosition();
  toolJson_->setScale(TO_SCALE_HEIGHT);
  addChild(toolJson_, kToolLayoutZ);

  tray_ = toolJson_->getSubNodeByKey("tool");
  if (tray_ && tray_->getParent()) {
    engine::Size traySize = tray_->getContentSize();
    // World coordinates first, then the space of the tray's parent. With a window 1024 wide, the
    // origin at 0, a tray of 200 × 600 and a scale of 1 the position is 1024 − 100 = 924 and 300 +
    // 80 = 380.
    engine::Vec2 world{winSize().width - visibleOrigin().x - traySize.width / 2,
                       traySize.height / 2 * TO_SCALE_HEIGHT + visibleOrigin().y + kTrayBottomMargin * TO_SCALE_HEIGHT};
    tray_->setPosition(tray_->getParent()->convertToNodeSpace(world));
    if (QXBase* tray = QXBase::convertToQXBase(tray_)) {
      tray->saveCurrentPosition();
      tray->screenHold = ScreenHold::NearestSide;
    }
  }

  ClinicDraw draw = drawClinicTools(GameManager::sharedGameManager()->getModelNo(), takeFixedClinicDraw(),
                                    toolKinds(), [](long n) { return QXUtils::randomInt(n); });
  // Slots count from 1 in the layout's names and from 0 in the arrays: slot 1 is draw[0] and
  // slotKinds_[0]. An empty slot stores its −1 as well, so that playDiseaseCompleteAni finds no
  // real tool number there.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const ClinicSlot& drawn = draw[static_cast<size_t>(slot - 1)];
    slotKinds_[static_cast<size_t>(slot - 1)] = drawn.kind;
    QXSprite* sprite = toolJson_->getSubSpriteByKey(slotName(slot));
    if (!sprite) continue;
    if (drawn.kind < 0) {
      sprite->setVisible(false);  // fewer kinds have landed than the tray has slots
      continue;
    }
    initTool(sprite, slot);
    engine::RefPtr<PBase> disease(createTreatment(drawn.treatment));
    // Without a treatment the tool stays on the tray and can be dragged, but it is not in
    // diseases_ and so does not count towards the end of the visit.
    if (!disease) continue;
    disease->initTool(sprite, this, model_);
    // The sprite leads back to its treatment through diseaseOf; diseases_ keeps the tray order
    // that followNextTouch relies on.
    sprite->setUserObject(disease);
    diseases_.push_back(disease);
  }
}

void Cure::initTool(QXSprite* sprite, int slot) {
  // Needs the slot's kind stored already and not negative: −1 cast to size_t would index far past
  // the end. initToolLayer skips empty slots before it calls this.
  const ToolKind& kind = toolKinds()[static_cast<size_t>(slotKinds_[static_cast<size_t>(slot - 1)])];
  sprite->moveAble = true;
  sprite->clickAble = true;
  sprite->setNewTouchPriority(kToolTouchPriority);
  sprite->swallowsTouches = true;
  sprite->noClickMoveEffect();
  sprite->setRelativeMove(true);
  sprite->setOnTouchAble(this, &Cure::onScrollItemTouchAble);
  sprite->setOnTouchEnded(this, &Cure::onScrollItemTouchEnded);
  sprite->setOnWillMoveTo(this, &Cure::onScrollItemWillMoveTo);
  sprite->saveCurrentZOrder();
  sprite->saveCurrentPosition();
  sprite->saveCurrentScale();
  sprite->saveCurrentRotate();
  sprite->loadSpriteTexture(kind.trayPicture, false);
}

PBase* Cure::diseaseOf(engine::Node* sprite) const {
  return sprite ? dynamic_cast<PBase*>(sprite->getUserObject()) : nullptr;
}

// --- touches

void Cure::onScrollItemTouchAble(engine::Node* node, engine::Touch* touch) {
  // Taking a tool ends both reminders: the one-off action by its tag, the ticks by unscheduling.
  // Only onEnterTransitionDidFinish starts them.
  stopActionByTag(kReminderActionTag);
  unschedule(&Cure::reminderTick);
  auto* sprite = dynamic_cast<QXSprite*>(node);
  PBase* disease = diseaseOf(node);
  // While one treatment holds activeDisease_, the tool of another gets no callbacks of its own,
  // here or in the two handlers below; its touches still reach all treatments through the screen
  // handlers.
  if (sprite && disease && !activeDisease_) {
    QXUtils::playEffect("sfx_general_11");
    disease->onToolTouchAble(sprite, touch);
    activeDisease_ = disease;
  }
  onScreenTouchAble(node, touch);
  if (node) node->setZOrder(kHeldToolZ);
}

bool Cure::onScrollItemWillMoveTo(engine::Node* node, QXMoveEvent* event) {
  onScreenWillMoveTo(node, event);
  auto* sprite = dynamic_cast<QXSprite*>(node);
  PBase* disease = diseaseOf(node);
  if (!sprite || !disease || disease != activeDisease_ || !event) return false;
  // Leftwards is out of the tray, so the offset is negative. With a scaled distance of 50, −50 is
  // still inside and −51 is out. The status makes this happen once per drag, until
  // onScrollItemTouchEnded sets it to idle.
  if (event->touchOffset.x < -scaled(kPullOutDistance) && disease->getMoveStatus() != MoveStatusMovedOut) {
    currentDisease_ = disease;
    sprite->setZOrder(kPulledToolZ);
    disease->setMoveStatus(MoveStatusMovedOut);
    disease->onToolMoveOut(sprite, event);
  }
  return disease->onToolWillMoveTo(sprite, event);
}

void Cure::onScrollItemTouchEnded(engine::Node* node, QXMoveEvent* event) {
  onScreenTouchEnded(node, event);
  auto* sprite = dynamic_cast<QXSprite*>(node);
  PBase* disease = diseaseOf(node);
  if (sprite && disease && disease == activeDisease_) {
    disease->onToolTouchEnded(sprite, event);
    // Reset only after the treatment has dealt with the release, which lets it still see whether
    // the tool had been pulled out.
    disease->setMoveStatus(MoveStatusIdle);
    currentDisease_ = nullptr;
    purgeTextures("onScrollItemTouchEnded");
  }
  // Outside the test above, because onScrollItemTouchAble raises every touched tool, active or
  // not.
  if (sprite) sprite->restoreSavedZOrder();
}

// The list is fixed for the visit: indices stay valid while the treatments answer.
void Cure::onScreenTouchAble(engine::Node* node, engine::Touch* touch) {
  for (size_t i = 0; i < diseases_.size(); ++i) diseases_[i]->onScreenTouchAble(node, touch);
  if (popupMenu_ && popupMenu_->isOpened()) {
    popupMenu_->closeMenu(true, false);
    moveMoreGameItem();
  }
}

bool Cure::onScreenWillMoveTo(engine::Node* node, QXMoveEvent* event) {
  for (size_t i = 0; i < diseases_.size(); ++i) diseases_[i]->onScreenWillMoveTo(node, event);
  return false;
}

void Cure::onScreenTouchEnded(engine::Node* node, QXMoveEvent* event) {
  for (size_t i = 0; i < diseases_.size(); ++i) diseases_[i]->onScreenTouchEnded(node, event);
}

void Cure::addTouchDelegate() { registerStandardDelegate(this); }

void Cure::onTouchesBegan(const engine::TouchList& touches) {
  // Null until a tool has been pulled out, so fingers that go down before that are not reported to
  // a treatment.
  if (currentDisease_) currentDisease_->multiTouchesBegan(touches);
}
void Cure::onTouchesMoved(const engine::TouchList& touches) {
  if (currentDisease_) currentDisease_->multiTouchesMoved(touches);
}
void Cure::onTouchesEnded(const engine::TouchList& touches) {
  if (currentDisease_) currentDisease_->multiTouchesEnded(touches);
}

// --- the tray moving away and back

void Cure::moveToolsOutofScene() {
  if (!tray_ || !tray_->getParent()) return;
  engine::Size size = tray_->getContentSize();
  // A full tray width past the right edge: with a window of 1024 and a tray of 200 the centre goes
  // to 1224 and the left side to 1124, out of sight.
  engine::Vec2 world{winSize().width + size.width, visibleOrigin().y + kTrayBottomMargin + size.height / 2};
  tray_->runAction(engine::EaseBackOut::create(
      engine::MoveTo::create(kTrayMoveSeconds, tray_->getParent()->convertToNodeSpace(world))));
}

void Cure::moveToolsIntoScene() {
  QXBase* tray = QXBase::convertToQXBase(tray_);
  if (!tray) return;
  tray_->stopAllActions();
  tray_->runAction(engine::EaseBackIn::create(engine::MoveTo::create(kTrayMoveSeconds, tray->getSavedPosition())));
}

// The treatments lie in tray order.
void Cure::followNextTouch(float dt) {
  if (!idleHint_) return;
  // A treatment already underway wins at once; otherwise the first in tray order that offers a
  // target does. If slot 1 offers one and slot 3 is underway, the hint goes to slot 3.
  NextTouch next;
  for (const auto& disease : diseases_) {
    NextTouch touch = disease->nextTouch();
    if (touch.underway) {
      next = touch;
      break;
    }
    if (!next.target) next = touch;
  }
  if (!(next == hinted_)) {
    hinted_ = next;
    idleHint_->point(next.target, next.destination);
  }
  // Negative means no countdown. From 0.01 a frame of 0.016 s leads to −0.006, which reminds once;
  // the first test then keeps the next frame out.
  if (remindIn_ >= 0 && (remindIn_ -= dt) < 0) idleHint_->remind();
}

// --- voices

void Cure::onEnter() {
  purgeTextures("onEnter");
  QXLayer::onEnter();
}

void Cure::onEnterTransitionDidFinish() {
  QXLayer::onEnterTransitionDidFinish();
  Common::playBgMusic(kMusic);
  QXUtils::playEffect("P009_1");
  engine::Action* reminder = runAction(engine::Sequence::create(engine::DelayTime::create(kFirstReminderDelay),
                                                                engine::CallFunc::create(this, &Cure::playReminder)));
  if (reminder) reminder->setTag(kReminderActionTag);
  schedule(&Cure::reminderTick, 1, kReminderRepeats, kReminderFirstTick);
  runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::CallFunc::create([this] {
                                       purgeTextures("onEnterTransitionDidFinish");
                                     })));
  for (const auto& disease : diseases_) disease->onSceneEnterTransitionDidFinish();
  schedule(&Cure::followNextTouch, 0);
}

void Cure::onExit() {
  // The treatments are told before the base class handles the exit, while the layer is still in
  // place.
  for (const auto& disease : diseases_) disease->willGoToNextScene();
  QXLayer::onExit();
}

void Cure::reminderTick(float) {
  if (++reminderCount_ % kReminderEveryTicks == 0) playReminder();
}

void Cure::playReminder() { QXUtils::playEffect("P009_2"); }

void Cure::purgeTextures(const char* where) {
  QZ_LOGD(kTag, "%s: %s", where, "removeUnusedTextures...");
  engine::TextureCache::instance().removeUnusedTextures();
}

void Cure::playFoundDiseaseEffect() {
  if (foundDiseasePlayed_) return;
  foundDiseasePlayed_ = true;
  QXUtils::playEffect("P009_3");
}

void Cure::playFoundLastDiseaseEffect() { QXUtils::playEffect("P009_5"); }
void Cure::playUseToolEffect() { QXUtils::playEffect("P009_4"); }

void Cure::playCureAllDiseaseEffect() {
  QXUtils::playEffect("P009_6");
  QXUtils::playEffect("sfx_general_06");
}

// --- completing treatments and the visit

void Cure::playDiseaseCompleteAni(int toolNumber) {
  completedSlot_ = 1;
  // Tool numbers are the kind plus one. With the kinds {3, 0, 4, 1} tool number 5 is kind 4 and so
  // slot 3; a number that matches no slot leaves slot 1.
  for (int slot = 1; slot <= kSlotCount; ++slot)
    if (slotKinds_[static_cast<size_t>(slot - 1)] + 1 == toolNumber) {
      completedSlot_ = slot;
      break;
    }
  // Two treatments may finish within the delay: each check mark keeps its own slot.
  const int slot = completedSlot_;
  runAction(engine::Sequence::create(engine::DelayTime::create(kCheckMarkDelay), engine::CallFunc::create([this, slot] {
                                       // Set again just before use, since another treatment may
                                       // have overwritten the member during the 1.3 s.
                                       completedSlot_ = slot;
                                       onPlayDiseaseCompleteAni();
                                     })));
}

void Cure::onPlayDiseaseCompleteAni() {
  const int slot = completedSlot_;
  if (QXSprite* mark = toolJson_ ? toolJson_->getSubSpriteByKey(slotName(slot, "_ok")) : nullptr) {
    mark->stopAllActions();
    mark->setVisible(true);
    mark->setOpacity(0);
    // The two moves cancel out, (40, −25) and (−40, 25), so the mark ends where it began, 0.35 s
    // later. Only then is the visit checked.
    mark->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0.1f), engine::MoveBy::create(0.2f, {40, -25}),
                              engine::ScaleTo::create(0.2f, 1.2f)),
        engine::Spawn::create(engine::MoveBy::create(0.15f, {-40, 25}), engine::ScaleTo::create(0.15f, 1.0f)),
        engine::CallFunc::create(this, &Cure::checkFinishAllCure)));
  } else {
    // Without a check mark the count must still be taken, or the last treatment would not end the
    // visit.
    checkFinishAllCure();
  }
  if (QXSprite* tool = toolJson_ ? toolJson_->getSubSpriteByKey(slotName(slot)) : nullptr)
    startParticles("particles/magic.plist", tool->getParent(), tool->getPosition(), 0);
  if (model_ && model_->getSkeleton()) model_->getSkeleton()->playAnimation("aniStroke", false, 0);
  playCureOneDiseaseEffect();
}

void Cure::playCureOneDiseaseEffect() {
  QXUtils::playEffect("sfx_toolfinish");
  long left = std::count_if(diseases_.begin(), diseases_.end(), [](const auto& d) { return !d->isCompleted(); });
  // With one left this voice stays out, as checkFinishAllCure has another line for that case.
  if (left > 1) playUseToolEffect();
}

void Cure::checkFinishAllCure() {
  long left = std::count_if(diseases_.begin(), diseases_.end(), [](const auto& d) { return !d->isCompleted(); });
  if (left >= 2) return;
  if (left == 1) {
    runAction(engine::Sequence::create(engine::DelayTime::create(kLastButOneVoiceDelay),
                                       engine::CallFunc::create(&Cure::playFoundLastDiseaseEffect)));
    return;
  }
  finishVisit();
}

void Cure::finishVisit() {
  if (visitFinished_) return;  // the last check marks may land together
  visitFinished_ = true;
  GameManager::recordProgress("isFirstCured");
  GameManager* game = GameManager::sharedGameManager();
  // Reported once per puppy: a repeat visit finds the name done and does not report it again.
  if (model_ && !game->isThisDogCureDone(model_->getModelName())) game->cureThisDogDone(model_->getModelName());
  startParticles("particles/donebig.plist", this, {winSize().width * 0.5f, 0}, kFinaleParticlesZ);
  if (QXSkeletonAnimation* skeleton = model_ ? model_->getSkeleton() : nullptr) {
    skeleton->setToSetupPose();
    skeleton->playAnimation("aniHappy", false, 0);
    // The tag sets this happy animation apart from an untagged one; onModelSkeletonComplete leaves
    // the scene for the tagged one only.
    skeleton->setTag(kHappySkeletonTag);
  }
  QXUtils::playEffect("sfx_dog_1");
  playCureAllDiseaseEffect();
  setEnabled(false, true);
}

void Cure::onModelSkeletonComplete(engine::Node*, int) {
  QXSkeletonAnimation* skeleton = model_ ? model_->getSkeleton() : nullptr;
  if (!skeleton) return;
  const std::string name = skeleton->getAnimationName(0);
  if (name == "aniHappy" && skeleton->getTag() == kHappySkeletonTag) {
    // A further completion must not queue a second departure during the 3 s.
    if (leaving_) return;
    leaving_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kHomeDelay),
                                       engine::CallFunc::create(&Cure::gotoLookScene)));
    return;
  }
  // aniIdle is not listed: it loops by itself, so its completed passes need no answer here.
  if (name == "aniStroke" || name == "aniHappy" || name == "aniStand") {
    skeleton->setToSetupPose();
    skeleton->playAnimation("aniIdle", true, 0);
  }
}

void Cure::gotoLookScene() {
  GameManager* game = GameManager::sharedGameManager();
  // The jump type in force picks the way out: a visit made under JumpBookRoomCure returns to
  // JumpBookRoom, and other types lead to JumpHomeAfterCure.
  Middle::gotoMiddleScene(game->getJumpType() == JumpBookRoomCure ? JumpBookRoom : JumpHomeAfterCure);
}
