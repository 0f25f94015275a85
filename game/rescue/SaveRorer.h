#pragma once
#include <cstdint>
#include <vector>

#include "game/rescue/SaveBase.h"

namespace engine {
class ParticleSystem;
}
class Doctor;
class FireSprite;
class QXSprite;
class RorerSprite;
struct QXMoveEvent;

// The rescue of Rorer: five fires flare up around his kennel and he cowers. The nurse explains;
// a tap brings a fire extinguisher in at the right edge, and every fire the child sprays shrinks
// away. Rorer jumps for joy, the scene zooms onto him and a sponge rubs the six soot stains off
// his coat. Then the view zooms back and on to the clinic. Clouds drift by all the while.
class SaveRorer : public SaveBase {
 public:
  static engine::Scene* scene();
  static SaveRorer* create();
  ~SaveRorer() override;
  bool init();

  void update(float dt) override;
  void onEnterTransitionDidFinish() override;
  void didRefitToScreen() override;
  void onExit() override;

  // --- the nurse
  void initDoctor();
  void intoPlaySoundState();
  void onStarDoctorSpeak();
  void onSoundMoveDone();
  void onScreenTouchAble(engine::Node* node, engine::Touch* touch);

  // --- the extinguisher and the fires
  void moveInExtinguisher();
  void moveOutExtinguisher();
  void onExtinguisherAble(engine::Node* node, engine::Touch* touch);
  bool onExtinguisherMove(engine::Node* node, QXMoveEvent* event);
  void onExtinguisherEnd(engine::Node* node, QXMoveEvent* event);
  void playParticle(const char* plistFile, const char* nodeName);
  void removeParticle();
  void releaseFire();
  void removeFire();
  bool checkRemoveFireFinished() const { return fires_.empty(); }

  // --- the stains and the sponge
  void createBlot();
  void updateBlotPostion();
  void updateSpriteWithBone(const std::string& boneName, QXSprite* sprite, RorerSprite* rorerSprite);
  void moveInSpongia();
  void moveOutSpongia();
  void onSpongiaAble(engine::Node* node, engine::Touch* touch);
  bool onSpongiaMove(engine::Node* node, QXMoveEvent* event);
  void onSpongiaEnd(engine::Node* node, QXMoveEvent* event);
  void onCheckBlotFinished();

  // --- the jump, the zoom and the end
  void onScaleRorer(bool zoomIn);
  void onJumping();
  void onJumpDone();
  void onPlayGameDone();
  void onPlayFinishedSound();
  void onPlayDogFearSound();

  // --- clouds
  void addClound(float dt);
  void removeClound();

  enum State {
    kIntro = 0,
    kFire = 1,
    kNurse = 2,
    kExtinguisherIn = 3,
    kSpraying = 4,
    kFireGoingOut = 6,
    kFireOut = 7,
    kAllFiresOut = 8,
    kJumping = 9,
    kCleaning = 10,
    kClean = 11,
    kZoomingOut = 12,
    kClosingVoice = 13,
    kLeaving = 14,
  };
  int getState() const { return state_; }

  RorerSprite* getRorer() const { return rorer_; }
  RorerSprite* getFrightenedRorer() const { return frightened_; }
  const std::vector<engine::RefPtr<FireSprite>>& getFires() const { return fires_; }
  FireSprite* getTargetFire() const { return targetFire_; }
  QXSprite* getExtinguisher() const { return extinguisher_; }
  QXSprite* getSpongia() const { return spongia_; }
  const std::vector<engine::RefPtr<QXSprite>>& getBlots() const { return blots_; }
  const std::vector<engine::RefPtr<QXSprite>>& getClouds() const { return clouds_; }
  engine::ParticleSystem* getParticle() const { return particle_; }
  Doctor* getDoctor() const { return doctor_; }
  bool isNurseFinished() const { return nurseFinished_; }
  // The spray's reach below the nozzle, in world space.
  engine::Rect sprayArea() const;

  static constexpr int kFireCount = 5;
  static constexpr int kBlotCount = 6;
  // Of the screen's own scale.
  static constexpr float kZoomScale = 3;
  static constexpr float kCloudEverySeconds = 10;
  static constexpr int64_t kRubSoundMillis = 400;

 private:
  void initRorer();
  void initFires();
  void initExtinguisher();
  void initSpongia();
  void startFires();
  void startJump();
  // Every fire is out: the loops stop and the extinguisher goes back.
  void finishSpraying();
  void scanFires();
  // The hand from the tool to the next fire, or to the next stain.
  void hintTheFire();
  void hintTheStain();
  void stopLoop(int& soundId);
  engine::Vec2 layoutPosition(const char* key) const;

  engine::RefPtr<RorerSprite> rorer_;
  engine::RefPtr<RorerSprite> frightened_;
  std::vector<engine::RefPtr<FireSprite>> fires_;
  engine::RefPtr<FireSprite> targetFire_;
  engine::RefPtr<QXSprite> extinguisher_;
  engine::RefPtr<QXSprite> spongia_;
  std::vector<engine::RefPtr<QXSprite>> blots_;
  std::vector<engine::RefPtr<QXSprite>> clouds_;
  engine::RefPtr<engine::ParticleSystem> particle_;
  engine::RefPtr<Doctor> doctor_;
  bool nurseFinished_ = false;
  bool spraying_ = false;
  bool reached_ = false;  // the tool in the child's hand has met a fire or a stain since it was taken
  int64_t lastRubTime_ = 0;
  int state_ = kIntro;
  int fireSound_ = -1, dogSound_ = -1, spraySound_ = -1, rubSound_ = -1;
};
