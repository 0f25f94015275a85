/*
 * Builds the puppy selection from a JSON layout and turns a tap on a panel into a scene change.
 * While the layout loads, addDog puts a PetModel into each slot and links panel, model and
 * skeleton through user objects and user tags. A tap follows those links to start the happy
 * animation; the end of that animation, not the tap, stores the model number and leaves. The cured
 * flag, looked up by puppy name, sets the panel's look at first and the destination at the end.
 * Both ways out share leaving_, so one scene change does not cut into another.
 */
#include "game/app/ChoosePet.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/app/ChoosePetRoute.h"
#include "game/app/GameApplication.h"
#include "game/app/GameManager.h"
#include "game/app/Middle.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQSceneMenu.h"
#include "game/pet/PetModel.h"

namespace {
constexpr const char* kTag = "QXUtils";
constexpr const char* kLayoutFile = "game/json/choose.json";
constexpr const char* kUncuredPanel = "game/background/choose_role/Background03.png";
constexpr const char* kPromptVoice = "P001_7";
constexpr const char* kHappyBark = "sfx_dog_1";
constexpr const char* kHappyAnimation = "aniHappy";
constexpr const char* kTitleMusic = "sound/background1.mp3";
constexpr int kLayoutTouchPriority = -10;
constexpr int kPanelTouchPriority = -200;
constexpr int kCountRepeats = 999;
constexpr float kCountInterval = 1;
constexpr float kBarkDelaySeconds = 1;
constexpr float kDogShiftLeft = 30;
const engine::Vec2 kBackNudge{5, -5};
constexpr engine::Color3B kGrey{127, 127, 127};

// QX nodes keep their colour across texture reloads; plain nodes take it directly.
void paintGrey(engine::Node* node) {
  if (!node) return;
  if (auto* qx = dynamic_cast<QXBase*>(node))
    qx->setColor2(kGrey);
  else
    node->setColor(kGrey);
}
}  // namespace

engine::Scene* createChoosePetScene() { return ChoosePet::scene(); }

// A number outside 1–6 falls back to the first entry, so the index stays inside the table: 6 gives
// index 5, while 0 and 7 both give index 0.
const ChoosePet::DogInfo& ChoosePet::dogInfo(int modelNo) {
  // The order and spelling must match the name table in GameManager.cpp. The name is also the
  // settings key of the cured flag, so a changed spelling would look up a different flag.
  static const DogInfo dogs[kDogCount] = {{"Vodod", 0.33f, "P001_3"}, {"Kuby", 0.3f, "P001_2"},
                                          {"Buck", 0.4f, "P001_1"},   {"Cara", 0.28f, "P001_5"},
                                          {"Yomi", 0.32f, "P001_4"},  {"Rorer", 0.38f, "P001_6"}};
  return dogs[(modelNo >= 1 && modelNo <= kDogCount ? modelNo : 1) - 1];
}

std::string ChoosePet::keyOf(const char* prefix, int modelNo) { return QXUtils::stringAddInt(prefix, modelNo, 0); }

engine::Scene* ChoosePet::scene() { return engine::Scene::createWith(create(), "ChoosePet"); }

ChoosePet* ChoosePet::create() { return engine::createAutoreleased<ChoosePet>(); }

ChoosePet::~ChoosePet() = default;

bool ChoosePet::init() {
  if (!QXLayer::init()) return false;
  QXUtils::randomize();
  if (!initSceneJson(kLayoutFile)) return false;
  noChooseSeconds_ = 0;
  idleHint_ = QXIdleHint::attach(this);
  // Needs layout_, so it has to come after initSceneJson.
  if (idleHint_) idleHint_->point(layout_->getSubSpriteByKey(keyOf("background", 1)));
  return true;
}

bool ChoosePet::initSceneJson(const std::string& file) {
  layout_ = QXLayerJson::create(file);
  if (!layout_) return false;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  layout_->setScale(TO_SCALE_HEIGHT);
  layout_->setAnchorPoint({0.5f, 0.5f});
  // With the anchor point honoured, the position set next is the layout's centre, which puts it in
  // the middle of the window.
  layout_->ignoreAnchorPointForPosition(false);
  layout_->setPosition({window.width * 0.5f, window.height * 0.5f});
  layout_->setNewTouchPriority(kLayoutTouchPriority);
  layout_->swallowsTouches = false;
  layout_->noClickMoveEffect();

  addToolbar();
  placeBackButton();
  GameManager::sharedGameManager()->cleanStoredDog();
  for (int n = 1; n <= kDogCount; ++n) addDog(n);
  addChild(layout_);
  return true;
}

// Only the back key's invisible item.
void ChoosePet::addToolbar() {
  toolbar_ = ZQSceneMenu::createBackKeyBar(this, &ChoosePet::onBackToWelcome);
  if (toolbar_) addChild(toolbar_);
}

// The button keeps its distance from the left edge of what the screen shows of the layout.
void ChoosePet::placeBackButton() {
  QXSprite* back = layout_->getSubSpriteByKey("back");
  if (!back) return;
  engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
  origin = convertToNodeSpace(layout_->convertToWorldSpace(origin));
  // Only the x of the converted origin is used; the button's height comes from the layout and the
  // nudge.
  back->setPositionX(back->getPositionX() - origin.x);
  back->setPosition(back->getPosition() + kBackNudge);
  back->screenHold = ScreenHold::NearestSide;
  back->setOnClick(this, &ChoosePet::onBackButtonClick);
  back->defaultClickMoveEffect();
}

// The panel gets its handler before the model is built. When the model fails, the panel never
// receives a user object, and onDogClick ignores a panel without one.
void ChoosePet::addDog(int n) {
  const DogInfo& info = dogInfo(n);
  GameManager* game = GameManager::sharedGameManager();
  QXSprite* panel = layout_->getSubSpriteByKey(keyOf("background", n));
  if (panel) {
    panel->setOnClick(this, &ChoosePet::onDogClick);
    panel->swallowsTouches = true;
    panel->setNewTouchPriority(kPanelTouchPriority);
    // The model number travels as the user tag and is cast back to int in onDogClick; a float
    // holds 1 to 6 exactly.
    panel->setUserTag(static_cast<float>(n));
  }

  PetModel* dog = PetModel::create(n);
  // A puppy that cannot be read cannot be chosen either: it must not look cured.
  const bool cured = dog && game->isThisDogCureDone(info.name);
  // Comes before the early return, so a slot without a puppy also gets the uncured panel and hides
  // its flower.
  showCuredLook(n, panel, cured);
  if (!dog) return;  // logged by the model; the panel stays empty and cannot be chosen
  game->storeDog(dog->getModelName(), dog);
  dog->setOnSkeletonCompleted(this, &ChoosePet::onDogSkeletonComplete);
  // The model goes in under the slot's key, which is where getDog looks for it later.
  layout_->replaceSubNode(keyOf("dog", n), dog, true);
  dog->setScale(info.scale);
  dog->setPositionX(dog->getPositionX() - kDogShiftLeft);

  engine::Node* fence = layout_->getSubNodeByKey(keyOf("fence", n));
  if (fence && fence->isVisible()) fence->setVisible(false);

  QXSkeletonAnimation* skeleton = dog->getSkeleton();
  // The completion handler reads the number from the skeleton, not from the panel, so both carry
  // it.
  skeleton->setUserTag(static_cast<float>(n));
  if (panel) panel->setUserObject(dog);
  skeleton->playAnimation(cured ? "aniSit" : "aniIdle", true, 0);
}

void ChoosePet::showCuredLook(int n, QXSprite* panel, bool cured) {
  if (panel && !cured) panel->loadSpriteTexture(kUncuredPanel, false);
  if (engine::Node* flower = layout_->getSubNodeByKey(keyOf("flower", n))) flower->setVisible(cured);
}

// The cast gives null when the node under the key is not a PetModel, so callers must check the
// result.
PetModel* ChoosePet::getDog(int modelNo) const {
  if (!layout_) return nullptr;
  return dynamic_cast<PetModel*>(layout_->getSubNodeByKey(keyOf("dog", modelNo)));
}

// This starts the title music only for JumpChoosePet; under another jump type it leaves the music
// alone.
void ChoosePet::onEnter() {
  QXLayer::onEnter();
  // The plain start: the numbered switch would skip a track it started on an earlier visit and
  // keep the home's music playing.
  if (GameManager::sharedGameManager()->getJumpType() == JumpChoosePet) QXUtils::playBackgroundMusic(kTitleMusic);
}

void ChoosePet::onEnterTransitionDidFinish() {
  QXLayer::onEnterTransitionDidFinish();
  playAlertChoosePetEffect();
  // The first count comes 13 s after the transition and the tenth about 9 s later, so the prompt
  // is heard again at about 22 s and then every 10 s.
  schedule(&ChoosePet::noChooseTimeCount, kCountInterval, kCountRepeats, kFirstCountDelaySeconds);
  QZ_LOGD(kTag, "%s: %s", "onEnterTransitionDidFinish", "removeUnusedTextures...");
  // The outgoing scene is gone once the transition has finished, so pictures that only it used can
  // be dropped now.
  engine::TextureCache::instance().removeUnusedTextures();
}

void ChoosePet::noChooseTimeCount(float) {
  ++noChooseSeconds_;
  if (noChooseSeconds_ % kPromptEverySeconds == 0) playAlertChoosePetEffect();
}

void ChoosePet::playAlertChoosePetEffect() { QXUtils::playEffect(kPromptVoice); }

void ChoosePet::playDogHappyEffect() { QXUtils::playEffect(kHappyBark); }

void ChoosePet::onDogClick(engine::Node* panel, engine::Touch*) {
  if (!QXUtils::canClick(kClickIntervalMillis)) return;
  QXBase* qxPanel = QXBase::convertToQXBase(panel);
  // This is the model addDog attached. Without it the tap ends here, before a voice plays or
  // anything turns grey.
  PetModel* dog = panel ? dynamic_cast<PetModel*>(panel->getUserObject()) : nullptr;
  if (!qxPanel || !dog) return;
  const int n = static_cast<int>(qxPanel->getUserTag());

  QXUtils::playEffect(dogInfo(n).voice);
  // The count goes on until the happy animation ends. Starting again from 0 leaves ten calls
  // before the prompt could talk over it.
  noChooseSeconds_ = 0;
  // Leaving depends on this animation: its completion reaches onDogSkeletonComplete, which checks
  // for this name.
  dog->getSkeleton()->playAnimation(kHappyAnimation, false, 0);
  runAction(engine::Sequence::create(engine::DelayTime::create(kBarkDelaySeconds),
                                     engine::CallFunc::create(this, &ChoosePet::playDogHappyEffect)));
  changeBackgroundToGray(n);
  // Turns the layer off so that a second puppy is not chosen while the first one celebrates.
  setEnabled(false, true);
  if (idleHint_) idleHint_->clear();
}

// With 3 chosen, the loop paints 1, 2, 4, 5 and 6. paintGrey accepts null, so a slot may lack a
// flower or a fence; a missing puppy is checked here because its skeleton is reached through it.
void ChoosePet::changeBackgroundToGray(int chosen) {
  paintGrey(layout_->getSubNodeByKey("background"));
  for (int m = 1; m <= kDogCount; ++m) {
    if (m == chosen) continue;
    paintGrey(layout_->getSubNodeByKey(keyOf("background", m)));
    if (PetModel* dog = getDog(m)) paintGrey(dog->getSkeleton());
    paintGrey(layout_->getSubNodeByKey(keyOf("flower", m)));
    engine::Node* fence = layout_->getSubNodeByKey(keyOf("fence", m));
    paintGrey(fence);
    // The emptiness check must come first, as front() needs at least one child.
    if (fence && !fence->getChildren().empty()) paintGrey(fence->getChildren().front());
  }
}

void ChoosePet::onDogSkeletonComplete(engine::Node* dog, int) {
  auto* model = dynamic_cast<PetModel*>(dog);
  QXSkeletonAnimation* skeleton = model ? model->getSkeleton() : nullptr;
  // The sitting and idle animations report here too, and the name check filters them out. The
  // leaving_ check drops a completion that arrives after the back button has already started a
  // change.
  if (!skeleton || skeleton->getAnimationName(0) != kHappyAnimation || leaving_) return;
  leaving_ = true;

  const int n = static_cast<int>(skeleton->getUserTag());
  GameManager* game = GameManager::sharedGameManager();
  // Must be set before going to Middle, which reads the model number when it builds the
  // destination.
  game->setModelNo(n);
  // Keeps the prompt from sounding during the transition.
  unschedule(&ChoosePet::noChooseTimeCount);
  noChooseSeconds_ = 0;
  // For n = 3 the flag "Buck" decides: set leads to JumpHome, not set to JumpRescue.
  Middle::gotoMiddleScene(game->isThisDogCureDone(dogInfo(n).name) ? JumpHome : JumpRescue);
}

void ChoosePet::onBackButtonClick(engine::Node*, engine::Touch*) {
  if (leaving_) return;
  engine::Scene* title = SceneRouter::createScene({Destination::Title, 0, EffectSet::None});
  if (!title) return;
  // Set only once the title exists, so a failed build leaves this scene usable and the button can
  // be tried again.
  leaving_ = true;
  QXUtils::showScene(title, kTransitionSeconds);
}

// Other toolbar items are ignored. The click handler uses neither of its arguments, so its null
// defaults are enough here.
void ChoosePet::onBackToWelcome(engine::Node* item) {
  if (item && item->getTag() == kZQBackKeyItemTag) onBackButtonClick();
}
