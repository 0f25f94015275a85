#include "game/app/Middle.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "game/app/Common.h"
#include "game/app/CustomTransProgressInOut.h"
#include "game/app/EffectSets.h"
#include "game/app/GameApplication.h"
#include "game/app/SceneBuildLog.h"
#include "game/app/SceneRouter.h"
#include "game/framework/QXLayerJson.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/menukit/ZQSceneMenu.h"

namespace {
constexpr const char* kLayoutFile = "game/json/middle.json";
constexpr const char* kCarData = "game/skeleton/hushiche/hushiche.json";
constexpr const char* kCarAtlas = "game/skeleton/hushiche/hushiche.atlas";
constexpr int kLayoutTouchPriority = -10;
constexpr float kCarStartDelay = 0.3f;
constexpr float kCarDriveSeconds = 3.0f;
constexpr float kCarExitPastRightEdge = 211;
constexpr float kLogoGrowSeconds = 0.2f;
constexpr float kLogoSettleSeconds = 0.1f;
constexpr float kLogoWaitSeconds = 3.0f;

// A destination that cannot be built (a broken puppy, a broken layout) must not leave the child on
// the loading scene: back to the pet selection, or to the title when that is what failed.
engine::Scene* createFallbackScene(const Route& failed) {
  const bool choosing = failed.destination == Destination::ChoosePet;
  const Route back = choosing ? Route{Destination::Title, 0, EffectSet::None, JumpWelcome}
                              : Route{Destination::ChoosePet, 0, EffectSet::None, JumpChoosePet};
  QZ_LOGE("QXUtils", "%s: %s cannot be built; back to the %s", "gotoNextScene", jumpTypeName(failed.jump),
          choosing ? "title" : "pet selection");
  GameManager::sharedGameManager()->setJumpType(back.jump);
  return SceneRouter::createScene(back);
}

}  // namespace

void Middle::gotoMiddleScene(JumpType jumpType) {
  QXUtils::stopAllEffect();
  // The scene is created without arguments, so the jump travels through the shared manager, where
  // gotoNextScene reads it seconds later.
  GameManager::sharedGameManager()->setJumpType(jumpType);
  QXUtils::showScene(
      CustomTransProgressInOut::create(kTransitionSeconds, SceneBuildLog::measure(scene), kShapeFile, false));
}

engine::Scene* Middle::scene() { return engine::Scene::createWith(create(), "Middle"); }

Middle* Middle::create() { return engine::createAutoreleased<Middle>(); }

Middle::~Middle() = default;

bool Middle::init() {
  if (!QXLayer::init() || !initSceneJson(kLayoutFile)) return false;
  addToolbar();
  return true;
}

// Only a missing layout makes this fail. The car and the logo may be absent, so code that uses
// them checks for null.
bool Middle::initSceneJson(const std::string& file) {
  layout_ = QXLayerJson::create(file);
  if (!layout_) return false;
  engine::Size window = engine::Director::getInstance()->getWinSize();
  // The height factor serves both directions, which keeps the layout's proportions.
  layout_->setScale(TO_SCALE_HEIGHT);
  layout_->setAnchorPoint({0.5f, 0.5f});
  // Makes the position below refer to the anchor point, so the layout's middle lands on the
  // window's centre.
  layout_->ignoreAnchorPointForPosition(false);
  layout_->setPosition({window.width / 2, window.height / 2});
  layout_->noClickMoveEffect();
  layout_->setNewTouchPriority(kLayoutTouchPriority);
  layout_->swallowsTouches = false;
  addCar();
  addChild(layout_);

  logo_ = layout_->getSubSpriteByKey("logo");
  if (logo_) logo_->setScale(0);
  return true;
}

void Middle::addCar() {
  car_ = QXSkeletonAnimation::createWithFile(kCarData, kCarAtlas, 1);
  if (!car_) return;
  layout_->replaceSubNode("car", car_, true);
  car_->playAnimation("aniIdle", true, 0);
}

// Only the back key's invisible item: the back key leads to the title scene.
void Middle::addToolbar() {
  toolbar_ = ZQSceneMenu::createBackKeyBar(this, &Middle::onBackToWelcome);
  if (toolbar_) addChild(toolbar_);
}

void Middle::onEnterTransitionDidFinish() {
  QXLayer::onEnterTransitionDidFinish();
  QXUtils::stopAllEffect();
  if (car_ && car_->getParent()) {
    engine::Vec2 exit{layout_->getContentSize().width + kCarExitPastRightEdge, car_->getPosition().y};
    car_->runAction(engine::Sequence::create(engine::DelayTime::create(kCarStartDelay),
                                             engine::MoveTo::create(kCarDriveSeconds, exit)));
  }
  // The old scene is gone by now: its pictures go while frames are still drawn, as the driver may
  // let go of their memory only frames after they are deleted, not in the frame that builds the
  // destination.
  runAction(engine::Sequence::create(engine::DelayTime::create(kLogoGrowSeconds),
                                     engine::CallFunc::create(this, &Middle::dropUnusedTextures)));
  // Built once the logo has settled, the destination has the logo's wait to get its pictures
  // decoded off the frame; it is shown at the end of the wait.
  engine::CallFunc* build = engine::CallFunc::create(this, &Middle::buildNextScene);
  engine::CallFunc* next = engine::CallFunc::create(this, &Middle::gotoNextScene);
  if (logo_) {
    logo_->runAction(engine::Sequence::create(engine::ScaleTo::create(kLogoGrowSeconds, 1.2f),
                                              engine::ScaleTo::create(kLogoSettleSeconds, 1.0f), build,
                                              engine::DelayTime::create(kLogoWaitSeconds), next));
  } else {
    // A layout without its logo still moves on at the same moments.
    runAction(engine::Sequence::create(engine::DelayTime::create(kLogoGrowSeconds + kLogoSettleSeconds), build,
                                       engine::DelayTime::create(kLogoWaitSeconds), next));
  }
}

void Middle::onExitTransitionDidStart() {
  QXLayer::onExitTransitionDidStart();
  leaving_ = true;
}

void Middle::onBackToWelcome(engine::Node*) {
  if (leaving_) return;
  engine::Scene* title = SceneRouter::createScene({Destination::Title, 0, EffectSet::None});
  // The flag is still unset here, so without a title scene the loading sequence simply carries on
  // to its destination.
  if (!title) return;
  leaving_ = true;
  QXUtils::showScene(title, kTransitionSeconds);
}

void Middle::buildNextScene() {
  if (leaving_ || destination_) return;
  GameManager* game = GameManager::sharedGameManager();
  route_ = SceneRouter::routeFor(game->getJumpType(), game->getModelNo());
  destination_ = SceneRouter::createScene(route_);
  if (!destination_) destination_ = createFallbackScene(route_);
}

void Middle::dropUnusedTextures() {
  QZ_LOGD("QXUtils", "%s: %s", "gotoNextScene", "removeUnusedTextures...");
  engine::TextureCache::instance().removeUnusedTextures();
}

void Middle::gotoNextScene() {
  if (leaving_) return;
  Common::loadEffect();

  buildNextScene();
  preloadEffectSet(route_.effects);  // those of the jump asked for, even when it fell back
  if (!destination_) return;
  leaving_ = true;
  QXUtils::showScene(CustomTransProgressInOut::create(kTransitionSeconds, destination_, kShapeFile, true));
  destination_.reset();
}
