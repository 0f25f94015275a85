#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/framework/QXSprite.h"

namespace engine {
class Label;
}

// A sprite that answers a tap with a click sound and a short scale bounce, can pulse on its own
// to draw attention, and can carry a text title.
class QXButton : public QXSprite {
 public:
  // Tag of the bounce while it runs; a click in that time is dropped.
  static constexpr int kBounceTag = 6387;

  // Autoreleased; null when the picture cannot be loaded.
  static QXButton* create();
  static QXButton* create(const std::string& file);

  // Defaults taken by buttons constructed later.
  static void setClickEffectDefault(int effect);
  static void setClickButtonSoundName(const std::string& name);

  QXButton();

  // The label is shown exactly when `text` is not empty.
  void setTitle(const std::string& text);
  // These keep the label's visibility.
  void setTitleFont(const std::string& name);
  void setTitleColor(engine::Color3B colour);
  void setTitleFontSize(float size);
  engine::Label* getTitleControl() const { return title_; }

  // Scale 1.2, 1, 1.15, 1, 1.1, 1 at 0.1 s a step, as the action kBounceTag.
  void playEffectScale();

  void doEventClick(engine::Node* node, engine::Touch* touch) override;
  void onEnter() override;

  // 0: none; 1: the sound and the bounce; any other value: the sound only.
  int clickEffectType;
  // Set before the button enters the scene: 0 none, 1 attention pulse, 2 breathing.
  int idleEffectType = 0;
  // Effect key played on a click; empty plays nothing.
  std::string clickSoundName;

 private:
  void checkLabelControl();
  void startIdleEffect();

  static int s_clickEffectDefault;
  static std::string s_clickSoundName;

  engine::RefPtr<engine::Label> title_;
};
