#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/app/GameManager.h"
#include "game/home/LookBase.h"
#include "game/home/LookBgBase.h"

class QXLayerJson;
class QXSkeletonAnimation;

// The book room's activity layer. It has no tools of its own: the whole room is its background.
class BookRoom : public LookBase {
 public:
  static BookRoom* create(PetModel* model);
  bool init(PetModel* model);
  // What the gallery behind waits for.
  NextTouch nextTouch() const override;
};

// The puppies' gallery: every treated puppy sits at its own place, a nurse stands by. Tapping a
// puppy opens a bubble that sends it to its rescue or to the clinic once more; the visit comes
// back here. The home's own puppy walks to its place in the gallery and stands in for its copy.
class BookRoomBg : public LookBgBase {
 public:
  static BookRoomBg* create(PetModel* model);
  ~BookRoomBg() override;
  bool initWithPetModel(PetModel* model);

  // Sees every touch first and never claims it: closes the bubble when the touch misses it.
  bool onTouchBegan(engine::Touch* touch) override;

  void initDog();
  void initNurse();
  void dogMoveIn();
  void dogMoveOut();
  // Swaps the home's puppy for its gallery copy, or back.
  void reversal();
  void onClickDog(engine::Node* spot, engine::Touch* touch);
  void showDialog(engine::Vec2 point);
  void hideDialog();
  void onClickSave(engine::Node* button, engine::Touch* touch);
  void onClickCure(engine::Node* button, engine::Touch* touch);
  void excuteSave();
  void excuteCure();
  void playNurseIdleAni();
  void playNurseSpeakAni();
  void playSaveOrCureEffect();
  void onNurseTouched(engine::Node* node, engine::Touch* touch);
  void onNurseAnimationComplete(QXSkeletonAnimation* nurse, int track);

  // A puppy of the gallery; with its bubble open, the way back to its rescue. None while the
  // nurse speaks or a visit starts.
  NextTouch nextTouch() const;

  QXLayerJson* getGallery() const { return gallery_; }
  QXLayerJson* getBubble() const { return bubble_; }
  PetModel* getChosenPuppy() const { return chosen_; }
  const std::vector<engine::RefPtr<PetModel>>& getGalleryPuppies() const { return puppies_; }
  // Where the home's puppy stood before its last visit from here; kept across scene changes.
  static engine::Vec2 getReturnPoint();

  static constexpr int kFirstVisitPromptTag = 201;

 protected:
  void _onStartPlayGame(PositionType position) override;
  void _onEndedPlayGame() override;

 private:
  void addGalleryPuppy(int modelNo, QXLayer* spot);
  void placeModelAtOnce();
  void nurseSays(const char* voice, float seconds);
  void slideBox(engine::Vec2 to);
  void setUpChoice(const char* key, void (BookRoomBg::*onClick)(engine::Node*, engine::Touch*), float sideWait,
                   float topWait);
  void pressChoice(engine::Node* button, void (BookRoomBg::*then)());
  void sendChosenPuppy(JumpType jump);
  void updateSpotsClickAble();
  QXLayer* spotOf(const std::string& name) const;
  PetModel* galleryCopyOfModel() const;

  engine::RefPtr<PetModel> model_;
  engine::RefPtr<QXLayerJson> gallery_;
  engine::RefPtr<QXLayerJson> bubble_;
  engine::RefPtr<QXSkeletonAnimation> nurse_;
  std::vector<engine::RefPtr<PetModel>> puppies_;
  std::vector<QXLayer*> spots_;  // the gallery places still in the layout
  QXLayer* bubbleSpot_ = nullptr;
  PetModel* chosen_ = nullptr;
  engine::Node* box_ = nullptr;  // the nurse's speech box, kept by the layout
  engine::Vec2 boxHome_, boxOut_;
  int nurseVoice_ = -1;
  bool leaving_ = false;
};
