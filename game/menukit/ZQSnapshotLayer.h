#pragma once
#include <string>
#include <vector>

#include "game/framework/QXLayer.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine
class QXSprite;

inline constexpr int kZQSnapshotCloseTag = 3104;

// The photo frame: shows a captured picture in a frame scaled to the screen, with a white flash,
// a close button and a row of share buttons under the photo. It only lays out and animates; the
// owner captures, plays the sound and acts on the buttons, whose clicks all reach its handler.
class ZQSnapshotLayer : public QXLayer {
 public:
  static constexpr int kTouchPriority = -127;

  // Null when the frame picture cannot be loaded.
  static ZQSnapshotLayer* create();
  bool init();

  // Tag 3104 makes the close button; any other tag adds a share button. Placed at (x, y) only
  // when either is non-zero. Null when the picture cannot be loaded.
  QXSprite* addButton(const std::string& file, int tag, float scale, float x, float y,
                      const std::string& selectedSuffix, const std::string& selectedSuffix2, int touchPriority);
  // The owner is not retained: it outlives the layer.
  void setOnButtonClick(engine::Ref* target, QXTouchHandler handler);
  template <typename T>
  void setOnButtonClick(T* target, void (T::*handler)(engine::Node*, engine::Touch*)) {
    setOnButtonClick(static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(handler));
  }

  // Lays the frame, photo and buttons out for the picture and shows them, after a flash when
  // asked. Nothing for a missing or empty picture.
  void show(engine::Texture2D* texture, bool flash);
  void snapShow(const std::string& file, bool flash);
  void snapShow(engine::Node* node, engine::Rect rect, bool flash, bool toDevicePixels);
  void snapShow(engine::Node* node, bool flash, bool toDevicePixels);
  // With `notify` the owner hears a click on the close button.
  void hide(bool notify);

  void playCameraEffect();
  void onCameraEffectEnded();
  void setControlVisibleEnabled(bool on);

  void setScaleToHeight(float scale) { scaleToHeight_ = scale; }
  void setScaleToWidth(float scale) { scaleToWidth_ = scale; }
  float getScaleToHeight() const { return scaleToHeight_; }
  float getScaleToWidth() const { return scaleToWidth_; }

  engine::Sprite* getPhoto() const { return photo_; }
  engine::Sprite* getFrame() const { return frame_; }
  engine::Sprite* getFlash() const { return flash_; }
  QXSprite* getCloseButton() const { return closeButton_; }
  const std::vector<engine::RefPtr<QXSprite>>& getButtons() const { return buttons_; }

  void onEnter() override;

 private:
  void onButtonClick(engine::Node* node, engine::Touch* touch);
  void layOutCloseButton(engine::Rect frame, float frameScaleX, float frameScaleY, bool portrait);
  void layOutButtonRow(engine::Rect frame, engine::Rect photo, float frameScaleY);
  void fitToVisibleArea(engine::Rect frame);
  // The frame picture's scales to the visible width and height, as the window is now.
  void updateScalesToVisibleArea();

  engine::Sprite* photo_ = nullptr;  // children of the layer
  engine::Sprite* flash_ = nullptr;
  engine::Sprite* frame_ = nullptr;
  engine::RefPtr<QXSprite> closeButton_;
  std::vector<engine::RefPtr<QXSprite>> buttons_;
  engine::Ref* clickTarget_ = nullptr;
  QXTouchHandler clickHandler_ = nullptr;
  float scaleToWidth_ = 1;
  float scaleToHeight_ = 1;
};
