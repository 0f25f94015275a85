#pragma once
#include <vector>

#include "game/menukit/ZQToolbar.h"

inline constexpr int kZQMainItemTag = 3101;

// A toolbar whose main item unfolds a horizontal and a vertical row of further items, each row
// towards the middle of the screen, and folds them back under itself. While open the main item
// shows its "_opened" picture. The owner also hears clicks on the main item.
class ZQPopupMenu : public ZQToolbar {
 public:
  static ZQPopupMenu* create(engine::Ref* target, ZQMenuHandler handler);
  template <typename T>
  static ZQPopupMenu* create(T* target, void (T::*handler)(engine::Node*)) {
    return create(static_cast<engine::Ref*>(target), static_cast<ZQMenuHandler>(handler));
  }

  void onMenuClick(engine::Node* item) override;

  // Each folds the rows concerned at once.
  void setMainItemTag(int tag);
  int getMainItemTag() const { return mainItemTag_; }
  // Rows are listed nearest the main item first; the array is copied.
  void setHorizontalItemTags(const int* tags, int count);
  void setVerticalItemTags(const int* tags, int count);
  int getHorizontalItemCount() const { return static_cast<int>(horizontalTags_.size()); }
  int getVerticalItemCount() const { return static_cast<int>(verticalTags_.size()); }

  bool isOpened() const { return opened_; }
  // With `notify` the owner then hears a click on the main item.
  void openMenu(bool notify);
  // Does nothing on a closed menu unless `instant`, which folds without animation.
  void closeMenu(bool notify, bool instant);
  void toggleMenu();
  // Takes the item out of the bar and the rows; an open menu folds first and the item goes once
  // the fold is over.
  void removeItem(int tag);

  int getButtonSpace() const { return buttonSpace_; }
  void setButtonSpace(int space) { buttonSpace_ = space; }

 private:
  void unfoldRow(const std::vector<int>& tags, engine::Node* main, engine::Vec2 step);
  void foldRow(const std::vector<int>& tags, engine::Node* main);
  void foldRowAtOnce(const std::vector<int>& tags);
  void refreshMainItem();
  static std::vector<int> copyTags(const int* tags, int count);

  int mainItemTag_ = kZQMainItemTag;
  std::vector<int> horizontalTags_;
  std::vector<int> verticalTags_;
  bool opened_ = false;
  int buttonSpace_ = 10;
};
