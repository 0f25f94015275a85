/*
 * Starts the game, follows the app into the background and back, and shows the splash picture
 * until the title scene is ready. Start-up sets the design resolution, then the scale factors,
 * then runs the first scene. Going to the background stores the time, and coming back compares it
 * with the clock to decide whether SessionTimer repeats its start tasks. Splash builds the title
 * while its picture is on screen and holds it in next_ until the minimum time has passed.
 */
#include "game/app/GameApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "game/app/Common.h"
#include "game/app/SceneBuildLog.h"
#include "game/app/TitleRoute.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXUtils.h"
#include "game/framework/ScreenRefit.h"
#include "game/menukit/ZQParentsGate.h"

float TO_SCALE_WIDTH = 1.0f;
float TO_SCALE_HEIGHT = 1.0f;

namespace {
}

// --- SessionTimer

SessionTimer::~SessionTimer() { engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

// Fires once, after 2 s. The lambda holds a bare this, so the destructor must unschedule
// everything for this target.
void SessionTimer::sessionStart() {
  engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSessionStartTimer(dt); }, this,
                                                            "start", 0, 0, 2.0f);
}

// Has its own key, which keeps it apart from a start timer that may still be waiting.
void SessionTimer::sessionResume() {
  engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { onSessionResumeTimer(dt); }, this,
                                                            "resume", 0, 0, 2.0f);
}

void SessionTimer::onSessionStartTimer(float) { runStartTasks(); }
void SessionTimer::onSessionResumeTimer(float) { runStartTasks(); }

// No rating prompt here: a children's game asks for a rating only when a grown-up taps the rate
// item, past the parents' gate.
void SessionTimer::runStartTasks() { QXUtils::updateMoreGameData("", true, GameApplication::kServiceKey); }

// --- GameApplication

GameApplication::GameApplication() : timer_(engine::createAutoreleased<SessionTimer>()) {}

GameApplication::~GameApplication() {
  engine::AudioEngine& audio = engine::AudioEngine::instance();
  audio.stopAllEffects();
  audio.stopMusic();
}

bool GameApplication::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::getInstance();
  director->getView().setDesignResolution({1024, 768});  // fill the screen, keep the aspect, crop
  // Reads the visible size, so it must follow the design resolution and precede any scene laid out
  // with the factors.
  updateScaleFactors();
  director->setAnimationInterval(1.0f / 60);
  director->runWithScene(SceneBuildLog::measure(Splash::scene));
  timer_->sessionStart();
  Common::loadEffect();
  QXButton::setClickEffectDefault(1);
  QXUtils::setParentsGate(ZQParentsGate::ask);
  return true;
}

void GameApplication::applicationDidChangeFrameSize() {
  // The old factor is saved before the update because the refit needs the ratio: from 1.0 to 0.75
  // the running scene is refitted by 0.75.
  float built = TO_SCALE_HEIGHT;
  updateScaleFactors();
  refitScene(engine::Director::getInstance()->getRunningScene(), TO_SCALE_HEIGHT / built);
}

void GameApplication::updateScaleFactors() {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // The constant is exactly 1/1024. A visible size of 1024 × 576 gives a width factor of 1.0 and a
  // height factor of 0.75.
  TO_SCALE_WIDTH = visible.width * 0.0009765625f;
  TO_SCALE_HEIGHT = visible.height / 768.0f;
}

void GameApplication::applicationDidEnterBackground() {
  engine::Director* director = engine::Director::getInstance();
  director->stopAnimation();
  director->pause();
  QXUtils::pauseMusic();
  backgroundTime_ = QXUtils::millisecond();
  engine::NotificationCenter::instance().postNotification("pausegame");
}

void GameApplication::applicationWillEnterForeground() {
  engine::Director* director = engine::Director::getInstance();
  director->resume();
  director->startAnimation();
  QXUtils::resumeMusic();
  // An absence of exactly 30000 ms runs the tasks again; 29999 ms only writes the log line.
  if (QXUtils::millisecond() - backgroundTime_ >= kSessionResumeMillis) {
    timer_->sessionResume();
  } else {
    QZ_LOGD("QXUtils", "%s: %s %d", "applicationWillEnterForeground", "session resume less than:",
            static_cast<int>(kSessionResumeMillis));
  }
}

// --- Splash

engine::Scene* Splash::scene() {
  return engine::Scene::createWith(Splash::create(), "Splash");
}

Splash* Splash::create() { return engine::createAutoreleased<Splash>(); }

bool Splash::init() {
  if (!Layer::init()) return false;
  // Taken before the picture loads, so loading time counts towards the 3 s minimum.
  createdAt_ = QXUtils::millisecond();
  // The picture fills the height and is centred: wider screens see more meadow at the sides.
  if (engine::Sprite* picture = engine::Sprite::create(kPicture)) {
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    picture->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    picture->setScale(visible.height / picture->getContentSize().height);
    addChild(picture);
  }
  return true;
}

void Splash::onEnterTransitionDidFinish() {
  Layer::onEnterTransitionDidFinish();
  next_ = SceneBuildLog::measure(createTitleScene);
  // Building the title uses up part of the wait: created at 10000 and built by 11200, 1800 ms
  // remain and the timer gets 1.8 s. At zero or less the handover happens at once.
  int64_t remaining = createdAt_ + kMinimumMillis - QXUtils::millisecond();
  if (remaining > 0) scheduleOnce(&Splash::onGotoNextSceneTimer, static_cast<float>(remaining) / 1000.0f);
  else onGotoNextSceneTimer(0);
}

void Splash::onGotoNextSceneTimer(float) {
  // Keeps null away from replaceScene when no title was built; the reset below makes a repeated
  // call do nothing.
  if (!next_) return;
  engine::Director::getInstance()->replaceScene(next_);
  QXUtils::callaction_void(14, "");
  next_.reset();
}
