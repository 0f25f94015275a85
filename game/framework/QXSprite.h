#pragma once
#include <string>

#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"
#include "game/framework/QXBase.h"

// The picture every lazy sprite shows until its own file is loaded.
constexpr const char* kQXSpritePlaceholder = "base/none.png";

// A touchable sprite that knows the file (or sprite-frame name) it shows, can show a placeholder
// until that file is wanted, load it in the background, swap it by file-name suffix for pressed
// and disabled looks, and keep the opacity and colour set through setOpacity2/setColor2 across
// those reloads.
class QXSprite : public engine::Sprite,
                 public engine::TargetedTouchDelegate,
                 public engine::StandardTouchDelegate,
                 public QXBase {
 public:
  // Each returns an autoreleased sprite, or null (with a log line) when the picture is missing.
  static QXSprite* create();
  static QXSprite* create(const std::string& file);
  static QXSprite* spriteWithFile(const std::string& file) { return create(file); }
  static QXSprite* createWithSpriteFrameName(const std::string& name);
  // Empty, to be given a frame name with setSpriteFileName.
  static QXSprite* createWithSpriteFrame();
  // Shows the placeholder; `file` comes with loadSpriteTexture.
  static QXSprite* spriteWithoutLoad(const std::string& file);

  bool init();
  bool initWithFile(const std::string& file);
  bool initWithFile(const std::string& file, const engine::Rect& rect);
  bool initWithSpriteFrame(engine::SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);
  bool initWithoutLoad(const std::string& file);

  // Shows the placeholder instead of the file (loaded = false).
  virtual void loadLazySpriteTexture();
  void addTouchDelegate() override;

  // --- the dispatcher's calls, forwarded to QXBase
  bool onTouchBegan(engine::Touch* touch) override { return touchBegan(touch); }
  void onTouchMoved(engine::Touch* touch) override { touchMoved(touch); }
  void onTouchEnded(engine::Touch* touch) override { touchEnded(touch); }
  void onTouchCancelled(engine::Touch* touch) override { touchCancelled(touch); }
  void onTouchesBegan(const engine::TouchList& touches) override { touchesBegan(touches); }
  void onTouchesMoved(const engine::TouchList& touches) override { touchesMoved(touches); }
  void onTouchesEnded(const engine::TouchList& touches) override { touchesEnded(touches); }
  void onTouchesCancelled(const engine::TouchList& touches) override { touchesCancelled(touches); }

  engine::Node* nodeInstance() override { return this; }

  // --- texture
  void loadSpriteTexture(bool async) override;
  virtual void loadSpriteTexture(const std::string& file, bool async);
  void loadSpriteTextureAddSuffix(const std::string& separator, const std::string& suffix, bool async) override;
  void loadSpriteTextureRemoveSuffix(const std::string& separator, bool async) override;
  void unloadSpriteTexture() override;
  bool isSpriteLoaded() const { return loaded_; }
  bool isFromSpriteFrame() const { return fromSpriteFrame_; }
  const std::string& getSpriteFileName() const { return fileName_; }
  void setSpriteFileName(const std::string& file) { fileName_ = file; }

  // --- geometry
  engine::Size getContentScaleSize() override;
  engine::Rect getContentRectInWorld() override;
  engine::Rect getContentRectNotTransform() override;

  // --- look (stored, and applied whenever a texture is loaded)
  void setOpacity2(uint8_t opacity) override;
  void setColor2(engine::Color3B color) override;
  engine::Color3B getColor2() override { return color2_; }
  uint8_t getOpacity2() const { return opacity2_; }
  void runActionFadeIn(float seconds, float delay = 0, bool force = true, int depth = 1,
                       bool stopFirst = false) override;
  void runActionFadeOut(float seconds, float delay = 0, bool hide = true, int depth = 1,
                        bool stopFirst = false) override;
  void runActionFadeTo(float seconds, uint8_t opacity, float delay = 0, bool stopFirst = false) override;

  // Swaps to the disabled look when a disabled suffix is set.
  void setEnabled(bool enabled, bool recursive = false) override;
  QXBase* clone(bool withCallbacks, bool deep) override;

  void onEnter() override;
  void onExit() override;

 private:
  void showTexture(engine::Texture2D* texture);
  void showFrame(engine::SpriteFrame* frame);
  void applyStoredLook();
  void loadAsync();

  std::string fileName_;
  bool loaded_ = true;
  bool fromSpriteFrame_ = false;
  uint8_t opacity2_ = 255;
  engine::Color3B color2_;
};
