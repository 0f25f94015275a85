#pragma once
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/nodes/Menu.h"
#include "game/framework/QXSprite.h"

namespace engine {
class PListValue;
}

// What a property-list node shares: named sub-sprites (tag and z-order = their slot), named
// rectangles, and an engine menu for sub-sprites turned into menu items. The node types supply
// the node that owns the sub-sprites.
class QXNodePList {
 public:
  QXNodePList() = default;
  QXNodePList(const QXNodePList&) = delete;
  QXNodePList& operator=(const QXNodePList&) = delete;
  virtual ~QXNodePList();

  virtual engine::Node* getNodeInstance() = 0;
  // Loads the picture of every visible sub-sprite.
  virtual void loadVisibleSpriteTexture(bool async);

  // --- sub-nodes: the node instance's child with tag = slot, else the menu's
  engine::Node* getSubNodeByIndex(int index);
  QXSprite* getSubSpriteByIndex(int index);
  engine::Node* getSubNodeByKey(const std::string& key);
  QXSprite* getSubSpriteByKey(const std::string& key);
  int getSubNodeIndexByKey(const std::string& key) const;
  // "" outside the slots.
  std::string getSubKeyByIndex(int index) const;
  std::string getSubKeyByTag(int tag) const { return getSubKeyByIndex(tag); }
  std::string getSubKeyByNode(const engine::Node* node) const;
  int getSubNodeCount() const { return static_cast<int>(subNodeKeys_.size()); }
  // Replaces the child with tag `index` (removed with clean-up) by `node`, when given.
  void setSubNode(int index, engine::Node* node);
  // The same for the key's slot; an unknown key gets a new slot.
  void setSubNode(const std::string& key, engine::Node* node);
  // Always a new slot.
  void addSubNode(const std::string& key, engine::Node* node);
  // The sub-sprite's click listener, swallowing, at `touchPriority`, with its pressed look by suffix.
  void setSubSpriteOnClick(const std::string& key, engine::Ref* target, QXTouchHandler handler, int touchPriority,
                           const std::string& selectedSeparator, const std::string& selectedSuffix);
  template <typename T>
  void setSubSpriteOnClick(const std::string& key, T* target, void (T::*handler)(engine::Node*, engine::Touch*),
                           int touchPriority, const std::string& selectedSeparator, const std::string& selectedSuffix) {
    setSubSpriteOnClick(key, static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(handler), touchPriority,
                        selectedSeparator, selectedSuffix);
  }

  // --- rectangles; null outside the slots or for an unknown key
  int getRectsCount() const { return static_cast<int>(rects_.size()); }
  const engine::Rect* getRectByIndex(int index) const;
  int getRectIndexByKey(const std::string& key) const;
  const engine::Rect* getRectByKey(const std::string& key) const;
  std::string getRectKeyByIndex(int index) const;

  // Replaces the sub-sprite by a menu item showing its file ("_selected.png" and
  // "_disabled.png" beside it when asked for), placed and layered as the sprite was. The menu
  // (touch priority `menuTouchPriority`) is made on first use. Null when the key names no sprite
  // or its picture cannot be loaded.
  engine::MenuItem* convertSpriteToMenuItem(const std::string& key, bool selected, bool disabled,
                                            engine::MenuItem::Callback callback, int menuTouchPriority);
  template <typename T>
  engine::MenuItem* convertSpriteToMenuItem(const std::string& key, bool selected, bool disabled, T* target,
                                            void (T::*selector)(engine::Ref*), int menuTouchPriority) {
    engine::MenuItem::Callback callback;
    if (target && selector) callback = [target, selector](engine::Ref* sender) { (target->*selector)(sender); };
    return convertSpriteToMenuItem(key, selected, disabled, std::move(callback), menuTouchPriority);
  }
  // Null until a sprite was turned into a menu item (or after the menu left the node).
  engine::Menu* getMenu();

  // --- reading steps
  // Position, scale, anchor, centre-keeping anchor, rotation, hiding, size and (sprites) opacity,
  // for the keys the dictionary gives; then the node's saved state.
  void setAttributesFromDict(engine::Node* node, const engine::PListValue& dict);
  // The sprite's picture ("filename"; the placeholder without one or with `lazy`) and attributes;
  // false when the picture cannot be loaded.
  bool loadSpriteFromDict(QXSprite* sprite, const engine::PListValue& dict, bool lazy);
  // The "subSprite" entries as sprites of the node instance.
  bool loadSpritesFromDict(const engine::PListValue& dict, bool lazy);
  // The "rects" entries.
  void loadRectsFromDict(const engine::PListValue& dict);

 protected:
  void clearSubNodeKeys() { subNodeKeys_.clear(); }
  // Every child, key, rectangle and the menu.
  void clearAll();

 private:
  std::vector<std::string> subNodeKeys_;
  std::vector<std::string> rectKeys_;
  std::vector<engine::Rect> rects_;
  engine::RefPtr<engine::Menu> menu_;
};
