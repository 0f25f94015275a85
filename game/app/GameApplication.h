#pragma once
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Layer.h"
#include "engine/core/Ref.h"

// Every screen is laid out for 1024 × 768 and scaled by these: visible width ÷ 1024 and visible
// height ÷ 768, set at start-up and again whenever the frame changes size (the running scene is
// then laid out again for the new size).
extern float TO_SCALE_WIDTH;
extern float TO_SCALE_HEIGHT;

// A length of the layout at the screen's scale, for what is placed or measured outside a scaled
// layout: tools on a scene's own layer, offsets from a touch, the reach of a tool or a swipe.
inline float scaled(float points) { return points * TO_SCALE_HEIGHT; }
inline engine::Vec2 scaled(engine::Vec2 points) { return points * TO_SCALE_HEIGHT; }

// A fingertip, in layout points: a drop this near its target still lands on it.
inline constexpr float kFingertip = 40;
// `box` (world points) grown on every side by a fingertip at the screen's scale.
inline engine::Rect grownByFingertip(const engine::Rect& box) {
  const float reach = scaled(kFingertip);
  return {box.getMinX() - reach, box.getMinY() - reach, box.size.width + 2 * reach, box.size.height + 2 * reach};
}

// Runs the delayed start tasks (other-games catalogue, rating prompt) 2 s after start-up and after
// long absences.
class SessionTimer : public engine::Ref {
 public:
  bool init() { return true; }
  ~SessionTimer() override;
  void sessionStart();
  void sessionResume();
  void onSessionStartTimer(float dt);
  void onSessionResumeTimer(float dt);

 private:
  void runStartTasks();
};

class GameApplication : public engine::Application {
 public:
  GameApplication();
  ~GameApplication() override;

  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
  void applicationDidChangeFrameSize() override;

  // The host's catalogue service, the store page and the maker's other games in the store (every
  // more-games button and dialog); configuration, not secrets.
  static constexpr const char* kServiceKey = "quibbet-zevuz";
  static constexpr const char* kStoreLink = "market://details?id=qx.quibbetzevuz";
  static constexpr const char* kStoreSearchLink = "market://search?q=pub:Quibbet";
  static constexpr const char* kRatingMessage =
      "If you like this game please rate it to keep free updates coming. Thanks!";
  static constexpr int64_t kSessionResumeMillis = 30000;

 private:
  static void updateScaleFactors();

  engine::RefPtr<SessionTimer> timer_;
  int64_t backgroundTime_ = 0;
};

// The first scene: the six puppies on a meadow, handing over to the title scene no earlier than
// 3 s after it was created.
class Splash : public engine::Layer {
 public:
  static engine::Scene* scene();
  static Splash* create();
  bool init();
  void onEnterTransitionDidFinish() override;
  void onGotoNextSceneTimer(float dt);

  static constexpr int64_t kMinimumMillis = 3000;
  static constexpr const char* kPicture = "game/background/splash.png";

 private:
  int64_t createdAt_ = 0;
  engine::RefPtr<engine::Scene> next_;
};
