#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/QXLayer.h"
#include "game/framework/QXScrollItem.h"

namespace engine {
class LayerGradient;
}
class QXSprite;
class QXTrackBar;
class QXScrollLayer;

using QXPageChangeHandler = void (engine::Ref::*)(QXScrollLayer* layer, int newPage, int oldPage);
using QXScrollStopHandler = void (engine::Ref::*)(QXScrollLayer* layer);

// A strip of items dragged along one axis inside a fixed window (the scroll rectangle, given in
// the parent's space). The layer moves itself: it follows the finger, resists past its ends like
// a rubber band, glides on after a quick swipe, springs back into range, or turns whole pages.
// QXHScrollLayer and QXVScrollLayer pick the axis.
class QXScrollLayer : public QXLayer {
 public:
  static constexpr int kScrollButtonFirstTag = -10001;   // left or up
  static constexpr int kScrollButtonSecondTag = -10002;  // right or down

  // Out of line, where the types the members hold are complete.
  QXScrollLayer();
  ~QXScrollLayer() override;
  bool init();
  virtual bool isHScrollbox() const = 0;

  // --- building
  // Lays the items out from the start of `scrollRect`, replacing every child. Without
  // `touchRect` drags start anywhere in the scroll rectangle. A pressed look of opacity 255 and
  // white means none. With `itemTouchRect`, layer items are hit across the whole touch rectangle.
  void initWithItems(const std::vector<QXScrollItem*>& items, engine::Rect scrollRect,
                     std::optional<engine::Rect> touchRect, bool lazyLoad, engine::Ref* target,
                     QXTouchHandler clickHandler, uint8_t pressedOpacity, engine::Color3B pressedColor,
                     bool clickable, bool itemTouchRect, bool clip, float spacing);
  template <typename T>
  void initWithItems(const std::vector<QXScrollItem*>& items, engine::Rect scrollRect,
                     std::optional<engine::Rect> touchRect, bool lazyLoad, T* target,
                     void (T::*clickHandler)(engine::Node*, engine::Touch*), uint8_t pressedOpacity,
                     engine::Color3B pressedColor, bool clickable, bool itemTouchRect, bool clip, float spacing) {
    initWithItems(items, scrollRect, touchRect, lazyLoad, static_cast<engine::Ref*>(target),
                  static_cast<QXTouchHandler>(clickHandler), pressedOpacity, pressedColor, clickable,
                  itemTouchRect, clip, spacing);
  }
  // Turns the QX children, as a layout placed them, into the strip; the window is the layer's
  // bounding box and the resting position its current one.
  void initWithSubNodes(bool clip);

  // --- pages (`asyncLoad`: how a lazy strip loads the pictures around the page)
  void showPage(int page, bool asyncLoad, bool animated);
  void showPrevPage() { showPage(currentPage_ - 1, true, true); }
  void showNextPage() { showPage(currentPage_ + 1, true, true); }
  void showCurrPage(bool animated) { showPage(currentPage_, true, animated); }
  void showLast(bool asyncLoad, bool animated) { showPage(pageCount_ - 1, asyncLoad, animated); }
  // Jumps to the page and hides every item that is not on it.
  void showPageAndHideOther(int page);
  // Shows the current page unless a page has been shown (or marked as loaded) already.
  void loadFirstPageOnce(bool asyncLoad, bool animated);
  // Marked by the owner that places the strip itself: entering shows no page, and the position
  // the strip has now (or when it is next built) is where its first item sits, so the strip
  // stays in place and its range is measured from there.
  void setFirstPageLoaded(bool loaded);
  bool isFirstPageLoaded() const { return firstPageLoaded_; }
  // The current page with paging, else the page at the layer's position.
  int getCurrentPage() const;
  QXScrollItem* getCurrentPageFirstItem() const;
  int getPageCount() const { return pageCount_; }
  int getPageFromPosition(engine::Vec2 position) const;
  // The first and last item of `page` and the start of the first one along the strip; false
  // (nothing written) for a strip without items.
  bool getPageItems(int page, int& first, int& last, float& position) const;
  // Loads and shows the items of the page and its two neighbours, hides every other item.
  void lazyLoadPage(int page, bool async);

  // --- scrolling
  // What a release does after a drag of `travel` points along the axis in `duration` ms:
  // turn a page, glide, spring back into range, or stay. (0, 0) snaps back into range.
  void updateScrollPosition(float travel, int64_t duration);
  // The range of the layer's own position along its axis.
  float getMinPosition() const;
  float getMaxPosition() const;
  // Recomputes the content length and the page count from the items.
  void refreshScrollContent();
  void setScrollContentLength(float length);
  float getScrollContentLength() const { return isHScrollbox() ? contentWidth_ : contentHeight_; }
  // Also the clip area; then snaps back into range.
  void setScrollRect(engine::Rect rect);
  engine::Rect getScrollRect() const { return scrollRect_; }
  void setTouchRect(engine::Rect rect);
  engine::Rect getTouchRect() const { return touchRect_; }

  // --- items
  const std::vector<engine::RefPtr<QXScrollItem>>& getItems() const { return items_; }
  QXScrollItem* getItem(int index) const;
  int getItemCount() const { return static_cast<int>(items_.size()); }
  // The selected look given to the items built afterwards.
  void setSpriteItemSelectedSuffix(const std::string& separator, const std::string& suffix);

  // --- switches
  // Stops the strip following the finger, for a scene that pulls an item out of it.
  void pauseScroll();
  // Scrolling comes back 0.1 s later, after the release of the touch that pulled the item out.
  void resumeScroll();
  bool isScrollPaused() const { return scrollPaused_; }
  // No rubber band and no overshoot: drags stop `before` points before the start and `after`
  // points after the end of the range.
  void setLimitScroll(bool on, float before = 0, float after = 0);
  bool isLimitScroll() const { return limitScroll_; }
  // Off: no dragging, pages jump.
  void setIsPageScrollAni(bool on);
  bool getIsPageScrollAni() const { return pageScrollAni_; }
  // On: a swipe turns a whole page; off: free scrolling with glides.
  void setPaging(bool on) { paging_ = on; }
  bool isPaging() const { return paging_; }

  // --- scroll buttons (a position of (0, 0) puts the button at its end of the window)
  void showScrollButton(const std::string& leftFile, const std::string& rightFile, float scale,
                        const std::string& soundName, engine::Node* parent, float leftX, float leftY,
                        float rightX, float rightY, engine::Ref* target, QXTouchHandler handler);
  template <typename T>
  void showScrollButton(const std::string& leftFile, const std::string& rightFile, float scale,
                        const std::string& soundName, engine::Node* parent, float leftX, float leftY,
                        float rightX, float rightY, T* target, void (T::*handler)(engine::Node*, engine::Touch*)) {
    showScrollButton(leftFile, rightFile, scale, soundName, parent, leftX, leftY, rightX, rightY,
                     static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(handler));
  }
  QXSprite* getScrollButtonLeft() const { return buttons_[0]; }
  QXSprite* getScrollButtonRight() const { return buttons_[1]; }
  void setScrollButtonVisible(bool visible);
  void removeScrollButton();

  // --- page indicator: told the page count, follows the current page
  void setPageChangedTrackbar(QXTrackBar* trackBar);
  QXTrackBar* getPageChangedTrackbar() const { return trackBar_; }

  // --- backgrounds
  void setBackground(QXBase* background, float x, float y);
  void setBackgroundGradientColor(engine::Color4B start, engine::Color4B end, engine::Vec2 vector);
  void setBackgroundColor(engine::Color4B color) { setBackgroundGradientColor(color, color, {0, -1}); }

  // --- listeners (a non-null target becomes the common target of all of them)
  // Clicks on clickable items whose touch lies in the touch rectangle. Hides QXBase::setOnClick:
  // the strip itself is never clicked.
  void setOnClick(engine::Ref* target, QXTouchHandler handler);
  void setOnPageChange(engine::Ref* target, QXPageChangeHandler handler);
  void setOnScrollStoped(engine::Ref* target, QXScrollStopHandler handler);
  template <typename T>
  void setOnClick(T* target, void (T::*handler)(engine::Node*, engine::Touch*)) {
    setOnClick(static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(handler));
  }
  template <typename T>
  void setOnPageChange(T* target, void (T::*handler)(QXScrollLayer*, int, int)) {
    setOnPageChange(static_cast<engine::Ref*>(target), static_cast<QXPageChangeHandler>(handler));
  }
  template <typename T>
  void setOnScrollStoped(T* target, void (T::*handler)(QXScrollLayer*)) {
    setOnScrollStoped(static_cast<engine::Ref*>(target), static_cast<QXScrollStopHandler>(handler));
  }

  // --- QXBase and node overrides
  // In the parent's space: the layer moves, its window does not.
  bool containsTouchLocation(engine::Touch* touch) override;
  void doEventTouchAble(engine::Node* node, engine::Touch* touch) override;
  bool doEventWillMoveTo(engine::Node* node, QXMoveEvent* event) override;
  void doEventMoveEnded(engine::Node* node, QXMoveEvent* event) override;
  void onEnter() override;
  void setVisible(bool visible) override;
  void runActionFadeIn(float seconds, float delay = 0, bool show = true, int depth = 1,
                       bool stopFirst = false) override;
  void runActionFadeOut(float seconds, float delay = 0, bool hide = true, int depth = 1,
                        bool stopFirst = false) override;

 private:
  // The layer's position along its axis, and a point with that coordinate replaced.
  float axisPosition() const;
  engine::Vec2 withAxisPosition(float position) const;
  float windowLength() const;
  float itemLength(const QXScrollItem* item) const;
  void countPages();
  // A strip its owner placed is not moved to its first page on entering.
  void keepOwnerPlacement();
  struct ItemLook {
    bool pressed;
    uint8_t opacity;
    engine::Color3B color;
  };
  void setupItem(QXScrollItem* item, bool clickable, bool itemTouchRect, float offset, const ItemLook& look);
  engine::Vec2 defaultButtonPosition(int index, const QXSprite* button) const;
  engine::Vec2 touchInParentSpace(engine::Touch* touch) const;

  void glide(float travel, int64_t duration);
  // Runs the motion steps as the strip's one scroll motion, then `then`.
  void runScroll(std::initializer_list<engine::FiniteTimeAction*> steps, void (QXScrollLayer::*then)());
  void onGlideEnded();
  void reportScrollStopped();
  void updateScrollButtons(float position);
  void onItemClick(engine::Node* node, engine::Touch* touch);
  void onScrollButtonClick(engine::Node* node, engine::Touch* touch);
  void applyTrackBar();

  bool lazyLoad_ = false;
  std::vector<engine::RefPtr<QXScrollItem>> items_;
  float contentWidth_ = 0, contentHeight_ = 0;
  int pageCount_ = 0;
  int currentPage_ = 0, previousPage_ = 0;
  engine::Rect scrollRect_;
  engine::Rect touchRect_;
  float spacing_ = 0;
  // Children; held as well so that a scene removing one cannot leave them dangling.
  engine::RefPtr<engine::Node> background_;
  engine::RefPtr<engine::LayerGradient> gradient_;

  engine::Ref* listenerTarget_ = nullptr;  // not retained: the owning scene outlives the strip
  QXTouchHandler onItemClick_ = nullptr;
  QXTouchHandler onScrollButtonClick_ = nullptr;
  QXPageChangeHandler onPageChange_ = nullptr;
  QXScrollStopHandler onScrollStopped_ = nullptr;

  bool pageScrollAni_ = true;
  bool limitScroll_ = false;
  engine::Vec2 origin_;
  engine::Vec2 lastTouchPoint_;
  bool paging_ = true;
  bool scrollPaused_ = false;
  engine::RefPtr<QXSprite> buttons_[2];
  bool scrollButtonsVisible_ = true;
  std::string scrollButtonSound_;
  engine::RefPtr<QXTrackBar> trackBar_;
  bool firstPageLoaded_ = false;
  bool placedByOwner_ = false;  // set through setFirstPageLoaded(true); survives rebuilding
  std::string selectedSeparator_, selectedSuffix_;  // empty separator: none
};
