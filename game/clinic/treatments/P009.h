#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/clinic/treatments/PLensBase.h"

class QXSpriteAni;

// Sores in the puppy's mouth that only the lens shows; in a close-up of the mouth the child
// squeezes salve out of a tube and rubs it over every sore until it fades.
class P009 : public PLensBase {
 public:
  static P009* create();

  void initDisease(PetModel* model) override;
  void setWholeDiseaseVisible(bool visible) override { putDiseaseOnMouth(visible); }

  QXSprite* getTube() const { return tube_; }
  QXSprite* getBlob() const { return blob_; }

  static constexpr int kHealedTag = 100;
  static constexpr uint8_t kRubOpacity = 2;
  static constexpr float kRubScale = 0.01f;
  static constexpr float kSpentScale = 0.5f;

 protected:
  bool isDiseaseUnderLens(QXMoveEvent*) override { return lensInCheck(); }
  bool zoomPoint(QXMoveEvent*, engine::Vec2&) override { return false; }
  void playFindDiseaseAni() override;
  // A tap on the tube, then its salve over the next sore.
  NextTouch toolTouch() const override;

 private:
  void onMoveToolIntoScene();
  void onToolArrived();
  void onClickPopToolSprite(engine::Node* tube, engine::Touch* touch);
  void squeezeOutBlob();
  bool onDrupSpriteWillMoveTo(engine::Node* blob, QXMoveEvent* event);
  // True when the blob met a sore that still hurts.
  bool rubSores();
  void healed();
  void blobSpent();
  void changeBlobPicture();

  QXSprite* tube_ = nullptr;  // in the pop-up
  engine::RefPtr<QXSpriteAni> squeezing_;
  engine::RefPtr<QXSprite> blob_;
  std::string modelName_;
  int blobPicture_ = 1;
  int64_t lastBlobChange_ = 0;
  int64_t lastRubSound_ = 0;
  int rubSoundId_ = -1;
};
