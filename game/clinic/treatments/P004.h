#pragma once
#include <array>

#include "game/clinic/treatments/PGloveBase.h"

// A cut: the glove finds it, the cotton disinfects it, and the needle closes it with three
// stitches, each one stroke from one end of its guide to the other.
class P004 : public PGloveBase {
 public:
  static P004* create();

  bool onNeedleMoving(engine::Node* node, QXMoveEvent* event);
  void onNeedleEnded(engine::Node* node, QXMoveEvent* event);

  QXSprite* getNeedle() const { return needle_; }
  int getStitch() const { return stitch_; }
  int getProgress() const { return progress_; }

  static constexpr int kStitches = 3;
  // How open the cut still is after each stitch.
  static constexpr std::array<float, 4> kDiseaseSclae{0.0f, 0.8f, 0.4f, 0.0f};
  static constexpr int kProgressReady = 1;
  static constexpr int kProgressStarted = 2;
  static constexpr int kProgressStitched = 10;

 protected:
  std::string layoutPrefix() const override { return "game/json/P004"; }
  void buildDisease() override;
  QXSprite* firstTool() const override { return cotton_; }
  engine::Node* tipParticleSpot(QXSprite*) override { return wound_; }
  bool cottonShowsHeldPicture() const override { return false; }
  void onDisinfected() override;
  // The needle along its guide.
  NextTouch toolTouch() const override;

 private:
  void makeNeedle();
  QXSprite* line(int n) const { return layoutSprite("line_" + std::to_string(n)); }
  QXSprite* linePos(int n) const { return layoutSprite("line_pos_" + std::to_string(n)); }
  bool sew();
  engine::Rect zone(QXSprite* guide, bool start) const;
  void aimStroke();
  void finishStitch();
  engine::Vec2 restPoint(QXSprite* pos) const;
  void finishStitches();

  engine::RefPtr<QXSprite> needle_;
  engine::RefPtr<engine::Node> strokeEnd_;  // an empty mark on the clinic layer
  bool needleReady_ = true;
  int stitch_ = 1;
  int progress_ = kProgressReady;
};
