#pragma once
#include <string>

#include "game/framework/QXLayer.h"

class QXLayerJson;
class QXSkeletonAnimation;

// The nurse who walks into a rescue and explains the task in a speech bubble, and walks back
// out when the child is ready.
class Doctor : public QXLayer {
 public:
  static Doctor* create();
  ~Doctor() override;
  bool init();

  QXLayerJson* getSceneJson() const { return layout_; }
  QXSkeletonAnimation* getNurse() const { return nurse_; }
  void setFontTexture(const std::string& picture);
  // Shows the bubble with speech 1–6 (the puppy's model number); 0 shows no speech.
  void onPlayMoveIn(int speech);
  // Walks back to the saved position; nothing before she came in or once she is leaving.
  void onPlayMoveOut();
  bool isMoveOut() const { return movedOut_; }

  static constexpr const char* kLayoutFile = "game/json/doctor.json";

 private:
  engine::RefPtr<QXLayerJson> layout_;
  engine::RefPtr<QXSkeletonAnimation> nurse_;
  bool movedOut_ = false;
};
