#pragma once
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace engine {

// Something a Menu can press: it tracks selected and enabled and calls its callback when
// activated. The callback gets the item. Member-function callbacks hold their target by plain
// pointer (targets usually own the menu), so a target must outlive its items' use.
class MenuItem : public Node {
 public:
  using Callback = std::function<void(Ref* sender)>;

  static MenuItem* create(Callback callback = {});
  template <typename T>
  static MenuItem* create(T* target, void (T::*selector)(Ref*)) {
    return create(bind(target, selector));
  }
  bool init(Callback callback);

  void setCallback(Callback callback) { callback_ = std::move(callback); }
  template <typename T>
  void setTarget(T* target, void (T::*selector)(Ref*)) {
    callback_ = bind(target, selector);
  }

  // Calls the callback when enabled.
  virtual void activate();
  virtual void selected() { selected_ = true; }
  virtual void unselected() { selected_ = false; }
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }
  // Its content rectangle in the parent's space, where touches hit it.
  Rect rect() const { return boundingBox(); }

 protected:
  template <typename T>
  static Callback bind(T* target, void (T::*selector)(Ref*)) {
    if (!target || !selector) return {};
    return [target, selector](Ref* sender) { (target->*selector)(sender); };
  }

  Callback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

// An item that shows one of three nodes: normal, selected while pressed (normal when there is
// none) and disabled (normal when there is none). Its content size is the normal node's.
class MenuItemSprite : public MenuItem {
 public:
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr, Callback callback = {});
  template <typename T>
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, T* target, void (T::*selector)(Ref*)) {
    return create(normal, selected, disabled, bind(target, selector));
  }
  bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

  Node* getNormalImage() const { return normal_; }
  Node* getSelectedImage() const { return selectedImage_; }
  Node* getDisabledImage() const { return disabled_; }
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;

 private:
  void replace(Node*& slot, Node* image);
  void showState();

  // Children of the item.
  Node* normal_ = nullptr;
  Node* selectedImage_ = nullptr;
  Node* disabled_ = nullptr;
};

// A sprite item from picture files. The normal picture is required; a selected or disabled
// picture that is not named, or cannot be loaded (one log line), leaves that look to the normal.
class MenuItemImage : public MenuItemSprite {
 public:
  // Null, with a log line, when the normal picture cannot be loaded.
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile = "", Callback callback = {});
  template <typename T>
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, T* target, void (T::*selector)(Ref*)) {
    return create(normalFile, selectedFile, disabledFile, bind(target, selector));
  }
  bool init(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
            Callback callback);
};

}  // namespace engine
