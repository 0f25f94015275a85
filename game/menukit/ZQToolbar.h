#pragma once
#include <cstdint>
#include <string>

#include "engine/nodes/MenuItem.h"
#include "game/framework/QXLayer.h"

namespace engine {
class Menu;
}
class QXSprite;

// The owner's handler for every item of a toolbar; `item` is the clicked item.
using ZQMenuHandler = void (engine::Ref::*)(engine::Node* item);

// Tags the kit reserves.
inline constexpr int kZQToolbarMenuTag = 3100;
inline constexpr int kZQMusicItemTag = 3102;
inline constexpr int kZQBackKeyItemTag = 3103;

// A bar of buttons that sends every click to one handler of its owner. Item 3102 is the music
// switch (it mutes music and effects together and shows the matching picture); the back key
// clicks item 3103; the menu key asks the host for its menu.
class ZQToolbar : public QXLayer {
 public:
  static ZQToolbar* create(engine::Ref* target, ZQMenuHandler handler);
  template <typename T>
  static ZQToolbar* create(T* target, void (T::*handler)(engine::Node*)) {
    return create(static_cast<engine::Ref*>(target), static_cast<ZQMenuHandler>(handler));
  }
  template <typename T>
  static ZQToolbar* toolbar(T* target, void (T::*handler)(engine::Node*)) {
    return create(target, handler);
  }

  virtual void onMenuClick(engine::Node* item);
  // The target is not retained: the owner outlives its toolbar.
  virtual bool init(engine::Ref* target, ZQMenuHandler handler);

  // An engine image item on the menu node; null when its normal picture cannot be loaded.
  engine::MenuItemImage* addMenuItem(const std::string& normalFile, const std::string& selectedFile, float x, float y,
                                     int tag, float scale = 1, const std::string& disabledFile = "", int zOrder = 0);
  static engine::MenuItemImage* createMenuItem(const std::string& normalFile, const std::string& selectedFile,
                                               float x, float y, int tag, float scale, const std::string& disabledFile,
                                               engine::MenuItem::Callback callback);
  template <typename T>
  static engine::MenuItemImage* createMenuItem(const std::string& normalFile, const std::string& selectedFile,
                                               float x, float y, int tag, float scale, const std::string& disabledFile,
                                               T* target, void (T::*selector)(engine::Ref*)) {
    return createMenuItem(normalFile, selectedFile, x, y, tag, scale, disabledFile,
                          [target, selector](engine::Ref* sender) { (target->*selector)(sender); });
  }
  // A touchable sprite on the toolbar itself, swallowing at `touchPriority`. Without its picture
  // it is an empty sprite that still takes the keys and can load a picture later.
  QXSprite* addSpriteMenuItem(const std::string& file, float x, float y, int tag, float scale = 1,
                              const std::string& selectedSuffix = "", const std::string& selectedSuffix2 = "",
                              int zOrder = 0, int touchPriority = -128);

  // The menu node's child with the tag, else the toolbar's own, else null.
  engine::Node* getItemByTag(int tag) const;
  engine::Menu* getMenu() const { return menu_; }

  // Empty names fall back to the kit's default pictures.
  void setMusicButtonFile(const std::string& onFile, const std::string& offFile);
  // Shows the music item's picture for the current mute state.
  void musicButtonStatus();
  void resetMusicButtonStatus() { musicButtonStatus(); }

  void onEnter() override;
  void keyBackClicked() override;
  void keyMenuClicked() override;

  // When the menu key last reached the host.
  static int64_t s_keyMenuClickedTime;

 protected:
  // Calls the owner's handler, when there is one.
  void notifyOwner(engine::Node* item);

 private:
  void onSpriteItemClick(engine::Node* node, engine::Touch* touch);

  engine::Menu* menu_ = nullptr;  // a child
  engine::Ref* clickTarget_ = nullptr;
  ZQMenuHandler clickHandler_ = nullptr;
  std::string musicOnFile_;
  std::string musicOffFile_;
};
