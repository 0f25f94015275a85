#pragma once
#include <string>

#include "game/framework/QXIdleHint.h"
#include "game/framework/QXLayer.h"

namespace engine {
class Touch;
}
class PetModel;
class QXLayerJson;
class QXSprite;
class ZQToolbar;

// The six puppies side by side, each on its own panel. A voice asks the child to choose; the
// chosen puppy jumps for joy, the others turn grey, and the game goes on to that puppy's rescue
// (not cured yet) or to its home (cured).
class ChoosePet : public QXLayer {
 public:
  // A new scene named "ChoosePet" holding one new selection layer.
  static engine::Scene* scene();
  static ChoosePet* create();
  ~ChoosePet() override;
  bool init();

  void onEnter() override;
  void onEnterTransitionDidFinish() override;

  // A tap on a puppy's panel: the puppy is chosen.
  void onDogClick(engine::Node* panel, engine::Touch* touch = nullptr);
  // Told by every puppy when an animation completes; only a finished "aniHappy" leaves.
  void onDogSkeletonComplete(engine::Node* dog, int track);
  // Back to the title scene through a white fade.
  void onBackButtonClick(engine::Node* node = nullptr, engine::Touch* touch = nullptr);
  // The toolbar's handler: its back-key item leads back.
  void onBackToWelcome(engine::Node* item);
  // Once a second while nobody chooses: the prompt every 10 calls.
  void noChooseTimeCount(float dt);
  void playAlertChoosePetEffect();
  void playDogHappyEffect();
  // Greys the backdrop and everything of every puppy but `chosen`.
  void changeBackgroundToGray(int chosen);

  QXLayerJson* getLayout() const { return layout_; }
  ZQToolbar* getToolbar() const { return toolbar_; }
  // The puppy with model number 1–6; null when it could not be built.
  PetModel* getDog(int modelNo) const;
  int getNoChooseSeconds() const { return noChooseSeconds_; }
  QXIdleHint* getIdleHint() const { return idleHint_; }

  static constexpr int kDogCount = 6;
  static constexpr float kTransitionSeconds = 1.0f;
  static constexpr long kClickIntervalMillis = 500;
  static constexpr int kPromptEverySeconds = 10;
  static constexpr float kFirstCountDelaySeconds = 13;

 private:
  bool initSceneJson(const std::string& file);
  void addToolbar();
  void placeBackButton();
  void addDog(int modelNo);
  // The cured look is the layout's own panel with flowers; the other look swaps the panel picture.
  void showCuredLook(int modelNo, QXSprite* panel, bool cured);
  // Name, scale and voice of model number 1–6.
  struct DogInfo {
    const char* name;
    float scale;
    const char* voice;
  };
  static const DogInfo& dogInfo(int modelNo);
  static std::string keyOf(const char* prefix, int modelNo);

  engine::RefPtr<QXLayerJson> layout_;
  QXIdleHint* idleHint_ = nullptr;  // a child: taps on the first puppy while the child waits
  engine::RefPtr<ZQToolbar> toolbar_;
  int noChooseSeconds_ = 0;
  // Set once a scene change was asked for: a later one would cut it short.
  bool leaving_ = false;
};
