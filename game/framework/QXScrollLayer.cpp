/*
 * Scrolls a strip of items along one axis inside a window rectangle by moving the layer itself,
 * not the items. Building lays out the items and counts the pages. A drag then passes through
 * doEventTouchAble, doEventWillMoveTo and doEventMoveEnded, and the release reaches
 * updateScrollPosition, which turns a page or glides. Animated motions share one action tag, so a
 * new one replaces the old. The resting range is measured from origin_: a horizontal strip moves
 * to smaller x to show later items, a vertical one to larger y.
 */
#include "game/framework/QXScrollLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "engine/nodes/LayerColor.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXTrackBar.h"
#include "game/framework/QXUtils.h"

using engine::Node;
using engine::Rect;
using engine::Touch;
using engine::Vec2;

namespace {

constexpr const char* kTag = "QXUtils";
constexpr const char* kResumeKey = "QXScrollLayer.resume";
constexpr int kScrollActionTag = 0x5C2011;  // the strip's own motion; a new one replaces it

constexpr float kPageTurnTravel = 100;     // a paging swipe longer than this turns the page
constexpr float kGlideMinTravel = 30;      // shorter swipes never glide
constexpr int64_t kGlideMaxMillis = 299;   // slower swipes never glide
constexpr int64_t kGlideFactorMillis = 200;
constexpr float kOvershoot = 50;           // how far a glide runs past an end before returning
constexpr float kRubberBand = 50;          // distance past an end at which a drag moves half as far
constexpr float kMaxPages = 1e6f;
constexpr float kPageRemainder = 0.05f;    // a last page shorter than this share does not count
constexpr float kPageSeconds = 0.3f, kGlideSeconds = 0.3f, kOvershootSeconds = 0.1f, kSpringBackSeconds = 0.2f;
constexpr float kResumeDelay = 0.1f;

constexpr int kButtonZ = 9999;
constexpr int kBackgroundZ = -1000, kGradientZ = -999999;

}  // namespace

QXScrollLayer::QXScrollLayer() = default;

QXScrollLayer::~QXScrollLayer() {
  // The buttons may live under another parent and call back into this layer.
  removeScrollButton();
}

bool QXScrollLayer::init() {
  if (!QXLayer::init()) return false;
  moveAble = true;
  // Dragging is open on the scroll axis alone; pauseScroll closes both axes and resumeScroll
  // restores this same pair.
  moveAbleX = isHScrollbox();
  moveAbleY = !isHScrollbox();
  // The items show their own pressed look; the whole strip never dims while dragged.
  noClickMoveEffect();
  return true;
}

// --- axis helpers

float QXScrollLayer::axisPosition() const { return isHScrollbox() ? getPositionX() : getPositionY(); }

// Changes the coordinate on the scroll axis and keeps the other, so a motion built from it does
// not shift the strip sideways.
Vec2 QXScrollLayer::withAxisPosition(float position) const {
  Vec2 p = getPosition();
  (isHScrollbox() ? p.x : p.y) = position;
  return p;
}

float QXScrollLayer::windowLength() const {
  return isHScrollbox() ? scrollRect_.size.width : scrollRect_.size.height;
}

float QXScrollLayer::itemLength(const QXScrollItem* item) const {
  return isHScrollbox() ? item->getWidth() : item->getHeight();
}

// Measured in the parent's space because the strip's own space moves with every drag step;
// touchRect_ is compared in the same space. Without a parent the world position is used as it is.
Vec2 QXScrollLayer::touchInParentSpace(Touch* touch) const {
  Vec2 world = touch->getLocation();
  return getParent() ? getParent()->convertToNodeSpace(world) : world;
}

// The position that shows the end of a horizontal strip: origin 0, content 1000 and window 400
// give -600. Content shorter than the window gives the origin itself, so both limits meet and the
// strip springs back to one place.
float QXScrollLayer::getMinPosition() const {
  if (isHScrollbox()) return std::min(origin_.x, origin_.x - (contentWidth_ - scrollRect_.size.width));
  return origin_.y;
}

// The vertical counterpart: origin 0, content 1000 and window 400 give 600, the position at which
// the lowest items are in the window.
float QXScrollLayer::getMaxPosition() const {
  if (isHScrollbox()) return origin_.x;
  return std::max(origin_.y, contentHeight_ - scrollRect_.size.height + origin_.y);
}

// --- building

void QXScrollLayer::initWithItems(const std::vector<QXScrollItem*>& items, Rect scrollRect,
                                  std::optional<Rect> touchRect, bool lazyLoad, engine::Ref* target,
                                  QXTouchHandler clickHandler, uint8_t pressedOpacity, engine::Color3B pressedColor,
                                  bool clickable, bool itemTouchRect, bool clip, float spacing) {
  scrollRect_ = scrollRect;
  setTouchRect(touchRect.value_or(scrollRect));
  lazyLoad_ = lazyLoad;
  setOnClick(target, clickHandler);
  spacing_ = std::max(0.0f, spacing);
  // Opacity 255 with white would change nothing on an item, so that pair means no pressed look and
  // setupItem switches the effect off.
  ItemLook look{!(pressedOpacity == 255 && pressedColor == engine::Color3B::white()), pressedOpacity, pressedColor};

  items_.clear();
  removeAllChildren();
  // The background and gradient were children and have just been removed. Their references must go
  // too, or setBackgroundGradientColor would only recolour a node that is no longer on the strip.
  background_.reset();
  gradient_.reset();
  if (clip) setClipArea(scrollRect, true);

  bool horizontal = isHScrollbox();
  // The near edge of the next slot: it starts at the left edge and grows, or starts at the top
  // edge and shrinks. Spacing follows the last item as well, so two items of 100 with spacing 10
  // give a content length of 220.
  float running = horizontal ? scrollRect.getMinX() : scrollRect.getMaxY();
  contentWidth_ = horizontal ? 0 : scrollRect.size.width;
  contentHeight_ = horizontal ? scrollRect.size.height : 0;
  for (QXScrollItem* item : items) {
    if (!item) {
      QZ_LOGE(kTag, "%s: %s", "initWithItems", "null item skipped");
      continue;
    }
    Node* node = item->getContentNode();
    // The tag is the index in items_, not in the caller's list, so a skipped null leaves no gap.
    node->setTag(static_cast<int>(items_.size()));
    Vec2 anchor = node->getAnchorPoint();
    float offset;
    if (horizontal) {
      // With spacing the item hangs from its near edge and the offset is 0. Without it the item
      // keeps its anchor and is placed at that share of its slot: width 100 and anchor 0.5 give
      // 50.
      if (spacing_ > 0) node->setAnchorPoint({0, anchor.y});
      offset = spacing_ > 0 ? 0 : item->getWidth() * anchor.x;
      node->setPosition(running + offset, node->getPositionY());
      running += item->getWidth() + spacing_;
      contentWidth_ += item->getWidth() + spacing_;
    } else {
      if (spacing_ > 0) node->setAnchorPoint({anchor.x, 1});
      // Reads the anchor again after the possible change above, so spacing gives 0 here too, while
      // height 80 with anchor 0.5 gives 40 below the running edge.
      offset = item->getHeight() * (1 - node->getAnchorPoint().y);
      node->setPosition(node->getPositionX(), running - offset);
      running -= item->getHeight() + spacing_;
      contentHeight_ += item->getHeight() + spacing_;
    }
    // Comes after the positioning, because the item's touch rectangle is worked out from the
    // node's position.
    setupItem(item, clickable, itemTouchRect, offset, look);
    items_.emplace_back(item);
    // The item holds its own reference to the node, so leaving another parent does not destroy it.
    if (node->getParent()) node->removeFromParentAndCleanup(false);
    addChild(node);
  }
  countPages();
  currentPage_ = previousPage_ = 0;
  keepOwnerPlacement();
}

// With true the owner has already placed the strip: its present position becomes the origin and
// onEnter leaves it alone. With false the next onEnter shows the current page. The choice outlives
// a later initWithItems, which applies it again.
void QXScrollLayer::setFirstPageLoaded(bool loaded) {
  placedByOwner_ = loaded;
  keepOwnerPlacement();
}

void QXScrollLayer::keepOwnerPlacement() {
  firstPageLoaded_ = placedByOwner_;
  if (placedByOwner_) origin_ = getPosition();
}

void QXScrollLayer::setupItem(QXScrollItem* item, bool clickable, bool itemTouchRect, float offset,
                              const ItemLook& look) {
  QXBase* qx = item->getContentQXBase();
  Node* node = item->getContentNode();
  qx->clickAble = clickable;
  qx->swallowsTouches = false;
  qx->touchPriority = touchPriority - 1;  // ahead of the strip, which still gets the touch
  if (!look.pressed) {
    qx->noClickMoveEffect();
  } else {
    qx->pressedOpacity = look.opacity;
    qx->pressedColor = look.color;
  }
  if (!selectedSeparator_.empty()) qx->setSelectedSpriteSuffix(selectedSeparator_, selectedSuffix_, false);
  if (itemTouchRect && dynamic_cast<QXLayer*>(node)) {
    // The item's slot along the strip, the whole touch rectangle across it, in the item's space.
    Vec2 p = node->getPosition();
    // With width 100 and offset 50 a horizontal slot runs from -50 to 50 around the item's
    // position; with height 80 and offset 40 a vertical one runs from -40 to 40.
    Rect slot = isHScrollbox()
                    ? Rect(-offset, touchRect_.getMinY() - p.y, item->getWidth(), touchRect_.size.height)
                    : Rect(touchRect_.getMinX() - p.x, offset - item->getHeight(), touchRect_.size.width,
                           item->getHeight());
    qx->setCustomizeTouchRect(slot, true);
  }
  // Clicks come to this layer first, so that onItemClick can drop those outside the touch
  // rectangle before the listener hears of them.
  if (clickable) qx->setOnClick(this, &QXScrollLayer::onItemClick);
}

// Makes a strip of the children already on the layer, leaving them where they are. The layer's own
// bounding box becomes the window, and children without a QX part stay as decoration that is not
// an item.
void QXScrollLayer::initWithSubNodes(bool clip) {
  bool horizontal = isHScrollbox();
  scrollRect_ = boundingBox();
  setTouchRect(scrollRect_);
  if (clip) setClipArea(scrollRect_, true);

  std::vector<Node*> nodes;
  for (Node* child : getChildren())
    if (convertToQXBase(child)) nodes.push_back(child);
  // Puts the children in reading order, left to right or top to bottom, whatever order they were
  // added in; children at equal positions keep their order.
  std::stable_sort(nodes.begin(), nodes.end(), [horizontal](const Node* a, const Node* b) {
    return horizontal ? a->getPositionX() < b->getPositionX() : a->getPositionY() > b->getPositionY();
  });

  // Each slot runs between the midpoints with the neighbours; the ends use the outer edges.
  float scale = horizontal ? getScaleX() : getScaleY();
  auto along = [horizontal](const Node* n) { return horizontal ? n->getPositionX() : n->getPositionY(); };
  items_.clear();
  for (size_t i = 0; i < nodes.size(); ++i) {
    Rect box = nodes[i]->boundingBox();
    float here = along(nodes[i]);
    float start = i == 0 ? (horizontal ? box.getMinX() : box.getMaxY()) : (along(nodes[i - 1]) + here) / 2;
    float end = i + 1 == nodes.size() ? (horizontal ? box.getMaxX() : box.getMinY()) : (here + along(nodes[i + 1])) / 2;
    // Children at 50, 150 and 300 give the middle one a slot from 100 to 225, so 125. The scale
    // turns that length from the strip's own space into the parent's, where the window is
    // measured.
    float slot = std::fabs(end - start) * scale;
    nodes[i]->setTag(static_cast<int>(i));
    QXScrollItem* item = QXScrollItem::create(convertToQXBase(nodes[i]), horizontal ? slot : box.size.width * scale,
                                              horizontal ? box.size.height * scale : slot);
    items_.emplace_back(item);
  }
  contentWidth_ = scrollRect_.size.width;
  contentHeight_ = scrollRect_.size.height;
  if (!nodes.empty()) {
    // The content ends at the far edge of the last child. For a vertical strip, a window of 400
    // and a last child whose bottom is at -200, at scale 1, give 600.
    Rect last = nodes.back()->boundingBox();
    if (horizontal) contentWidth_ = last.getMaxX() * scale;
    else contentHeight_ = scrollRect_.size.height - last.getMinY() * scale;
  }
  origin_ = getPosition();
  countPages();
  currentPage_ = previousPage_ = 0;
  // The next onEnter shows page 0, whatever setFirstPageLoaded chose earlier.
  firstPageLoaded_ = false;
}

void QXScrollLayer::countPages() {
  float window = windowLength();
  if (window <= 0) {
    // Without a window length there is nothing to divide by, so any items at all count as one
    // page.
    pageCount_ = items_.empty() ? 0 : 1;
    return;
  }
  // A broken layout can give any length; past this many pages a strip means nothing anyway.
  float pages = std::min(getScrollContentLength() / window, kMaxPages);
  if (!(pages > 0)) pages = 0;  // negative or NaN
  int whole = static_cast<int>(std::floor(pages));
  // With a window of 400, content of 1010 is 2.525 windows and makes 3 pages, while 810 is 2.025
  // and stays at 2, its remainder being under the threshold.
  pageCount_ = whole + (pages - static_cast<float>(whole) > kPageRemainder ? 1 : 0);
}

// Sums the slots again after their sizes were changed, with the same spacing after each item as
// initWithItems. The nodes are not moved.
void QXScrollLayer::refreshScrollContent() {
  float length = 0;
  for (const auto& item : items_) length += itemLength(item) + spacing_;
  setScrollContentLength(length);
}

void QXScrollLayer::setScrollContentLength(float length) {
  if (isHScrollbox()) {
    contentWidth_ = length;
    contentHeight_ = scrollRect_.size.height;
  } else {
    contentWidth_ = scrollRect_.size.width;
    contentHeight_ = length;
  }
  countPages();
  applyTrackBar();
}

void QXScrollLayer::setScrollRect(Rect rect) {
  scrollRect_ = rect;
  // Read before the new area is set, so that changing the rectangle leaves clipping on or off as
  // it was.
  bool clipping = isClipAreaEnabled();
  setClipArea(rect, true);
  setClipEnabled(clipping);
  setScrollContentLength(getScrollContentLength());
  // Zero travel neither turns a page nor glides; it settles the strip on its current page, or back
  // between the new limits.
  updateScrollPosition(0, 0);
}

void QXScrollLayer::setTouchRect(Rect rect) {
  touchRect_ = rect;
  setCustomizeTouchRect(rect, true);
}

QXScrollItem* QXScrollLayer::getItem(int index) const {
  return index >= 0 && index < getItemCount() ? items_[static_cast<size_t>(index)].get() : nullptr;
}

// Read by setupItem alone, so it has to be set before initWithItems to reach the items.
void QXScrollLayer::setSpriteItemSelectedSuffix(const std::string& separator, const std::string& suffix) {
  selectedSeparator_ = separator;
  selectedSuffix_ = suffix;
}

// --- pages

bool QXScrollLayer::getPageItems(int page, int& first, int& last, float& position) const {
  // The outputs stay untouched when there are no items; callers give them starting values or check
  // the result.
  if (items_.empty()) return false;
  float window = windowLength();
  float total = 0;  // the far end of the items so far, spacing included
  int firstFound = -1, lastFound = -1;
  float start = 0;
  for (int i = 0; i < getItemCount(); ++i) {
    float size = itemLength(items_[static_cast<size_t>(i)]);
    start = total;
    total += size + spacing_;
    // The first item with more than half of it past the page's start.
    if (firstFound < 0 && start + size - page * window > size / 2) {
      firstFound = i;
      position = start;
    }
    // The 1 taken off absorbs rounding. With a window of 300 and items of 100, page 1 runs from
    // item 3 to item 5, because 599 is within the 600 reached there.
    if (lastFound < 0 && window * (page + 1) - 1 <= total) lastFound = i;
    if (firstFound >= 0 && lastFound >= 0) break;
  }
  if (firstFound < 0) {  // the page lies past the content: its last item
    firstFound = getItemCount() - 1;
    position = start;
  }
  first = firstFound;
  // A very long item can close a page before another opens it: with a window of 100 and items of
  // 300, page 2 finds last 0 but first 1, so last is raised to 1.
  last = std::max(lastFound < 0 ? getItemCount() - 1 : lastFound, firstFound);
  // Horizontal callers must negate the result, vertical ones use it as it is. A start of 300 with
  // origin 10 becomes 290, so x is -290, or y is 310.
  position += isHScrollbox() ? -origin_.x : origin_.y;
  return true;
}

// Counts whole windows between the origin and the position: origin 0, window 400 and x -900 give
// page 2. Positions in a rubber band clamp to the first or last page.
int QXScrollLayer::getPageFromPosition(Vec2 position) const {
  float window = windowLength();
  if (window <= 0 || pageCount_ <= 0) return 0;
  float pages = isHScrollbox() ? (origin_.x - position.x) / window : (position.y - origin_.y) / window;
  // A resting position a rounding error short of a page boundary belongs to the next page.
  int page = engine::saturatedInt(std::floor(pages + 1e-3f));
  return std::clamp(page, 0, pageCount_ - 1);
}

// A paging strip answers with the page it was sent to, even while the motion is still running.
int QXScrollLayer::getCurrentPage() const { return paging_ ? currentPage_ : getPageFromPosition(getPosition()); }

QXScrollItem* QXScrollLayer::getCurrentPageFirstItem() const {
  int first = 0, last = 0;
  float position = 0;
  return getPageItems(getCurrentPage(), first, last, position) ? getItem(first) : nullptr;
}

// Loads and shows the items from the start of the previous page to the end of the next, so that a
// drag uncovers pictures already asked for. Items further away are hidden but not unloaded.
void QXScrollLayer::lazyLoadPage(int page, bool async) {
  int from = 0, to = 0, unused = 0;
  float position = 0;
  if (!getPageItems(page > 0 ? page - 1 : page, from, unused, position)) return;
  getPageItems(page + 1 < pageCount_ ? page + 1 : page, unused, to, position);
  for (int i = 0; i < getItemCount(); ++i) {
    QXScrollItem* item = items_[static_cast<size_t>(i)];
    bool near = i >= from && i <= to;
    if (near) item->getContentQXBase()->loadSpriteTexture(async);
    item->getContentNode()->setVisible(near);
  }
}

void QXScrollLayer::showPage(int page, bool asyncLoad, bool animated) {
  int lastPage = std::max(0, pageCount_ - 1);
  // An animated strip stops at its ends, while one without animation wraps round: of 4 pages, page
  // 4 becomes 0 and page -1 becomes 3.
  if (page < 0) page = pageScrollAni_ ? 0 : lastPage;
  else if (page > lastPage) page = pageScrollAni_ ? lastPage : 0;
  currentPage_ = page;
  if (lazyLoad_) lazyLoadPage(page, asyncLoad);

  int first = 0, last = 0;
  float position = 0;
  // The home position, used when there are no items to give a page start.
  float target = isHScrollbox() ? getMaxPosition() : getMinPosition();
  if (getPageItems(page, first, last, position)) target = isHScrollbox() ? -position : position;
  if (pageScrollAni_ && animated) {
    runScroll({engine::MoveTo::create(kPageSeconds, withAxisPosition(target))}, &QXScrollLayer::reportScrollStopped);
  } else {
    // A motion still running would go on writing positions over the one set here.
    stopActionByTag(kScrollActionTag);
    setPosition(withAxisPosition(target));
    reportScrollStopped();
  }
  // Takes the target, not the present position, so the buttons already match the place where the
  // motion will end.
  updateScrollButtons(target);
  if (page != previousPage_) {
    if (trackBar_) trackBar_->setSelectIndex(page);
    if (listenerTarget_ && onPageChange_) (listenerTarget_->*onPageChange_)(this, page, previousPage_);
  }
  // Uses currentPage_ rather than page, because the listener may have called showPage again and
  // the inner call's page is then the current one.
  previousPage_ = currentPage_;
  firstPageLoaded_ = true;
}

void QXScrollLayer::showPageAndHideOther(int page) {
  showPage(page, false, false);
  int first = 0, last = 0;
  float position = 0;
  // Asks for currentPage_, since showPage may have clamped or wrapped the number. This also hides
  // the neighbours that lazy loading has just made visible.
  if (!getPageItems(currentPage_, first, last, position)) return;
  for (int i = 0; i < getItemCount(); ++i) items_[static_cast<size_t>(i)]->getContentNode()->setVisible(i >= first && i <= last);
}

void QXScrollLayer::loadFirstPageOnce(bool asyncLoad, bool animated) {
  if (!firstPageLoaded_) showPage(currentPage_, asyncLoad, animated);
}

// --- scrolling

void QXScrollLayer::updateScrollPosition(float travel, int64_t duration) {
  if (!pageScrollAni_) return;
  if (!paging_) {
    glide(travel, duration);
    return;
  }
  // Later items lie to the right or below, so travel to the left or upwards turns forward. On a
  // horizontal strip -120 shows the next page, while 80 falls back to the current one.
  bool horizontal = isHScrollbox();
  if (travel < -kPageTurnTravel) horizontal ? showNextPage() : showPrevPage();
  else if (travel > kPageTurnTravel) horizontal ? showPrevPage() : showNextPage();
  else showCurrPage(true);
}

void QXScrollLayer::glide(float travel, int64_t duration) {
  float p = axisPosition(), low = getMinPosition(), high = getMaxPosition();
  auto moveTo = [this](float seconds, float to) { return engine::MoveTo::create(seconds, withAxisPosition(to)); };
  if (duration <= kGlideMaxMillis && std::fabs(travel) > kGlideMinTravel) {
    // Integer steps of speed; a release reported at 0 ms counts as the fastest, 1 ms.
    int64_t factor = kGlideFactorMillis / std::max<int64_t>(duration, 1);
    float window = windowLength();
    // A swipe of 80 in 100 ms has factor 2 and aims 160 further on. The target is held to one
    // window past either end.
    float target = std::clamp(p + travel * static_cast<float>(factor), low - window, high + window);
    if (target < low || target > high) {
      float end = target < low ? low : high;
      float beyond = target < low ? low - kOvershoot : high + kOvershoot;
      // A limited strip must not run past its end, so a delay of no length takes the place of the
      // overshoot and the return step follows at once.
      engine::FiniteTimeAction* out = limitScroll_ ? static_cast<engine::FiniteTimeAction*>(engine::DelayTime::create(0))
                                                   : engine::EaseSineIn::create(moveTo(kOvershootSeconds, beyond));
      runScroll({out, engine::EaseSineOut::create(moveTo(kGlideSeconds, end))}, &QXScrollLayer::onGlideEnded);
    } else {
      runScroll({engine::EaseSineOut::create(moveTo(kGlideSeconds, target))}, &QXScrollLayer::onGlideEnded);
    }
    return;
  }
  // A slow or short drag let go past an end returns to that end. Otherwise nothing moves, but the
  // end-of-scroll work is still due.
  if (p < low || p > high) runScroll({moveTo(kSpringBackSeconds, std::clamp(p, low, high))}, &QXScrollLayer::onGlideEnded);
  else onGlideEnded();
}

// Runs the steps in order and then calls the given method. A motion that is stopped or replaced
// does not reach its own call.
void QXScrollLayer::runScroll(std::initializer_list<engine::FiniteTimeAction*> steps, void (QXScrollLayer::*then)()) {
  stopActionByTag(kScrollActionTag);
  std::vector<engine::FiniteTimeAction*> parts(steps);
  // Not the retaining member form: the action dies with this layer, and must not keep it alive.
  parts.push_back(engine::CallFunc::create([this, then] { (this->*then)(); }));
  engine::Sequence* motion = engine::Sequence::create(parts);
  if (!motion) return;
  motion->setTag(kScrollActionTag);
  runAction(motion);
}

void QXScrollLayer::onGlideEnded() {
  // A glide can cross several pages, so pictures are loaded around the place where it came to
  // rest.
  if (lazyLoad_) lazyLoadPage(getPageFromPosition(getPosition()), true);
  updateScrollButtons(axisPosition());
  reportScrollStopped();
}

void QXScrollLayer::reportScrollStopped() {
  if (listenerTarget_ && onScrollStopped_) (listenerTarget_->*onScrollStopped_)(this);
}

// --- switches

void QXScrollLayer::pauseScroll() {
  // A resume still waiting from an earlier call would otherwise undo this pause.
  unschedule(kResumeKey);
  // The flag keeps doEventMoveEnded from turning a page or gliding, and the axis switches keep the
  // strip from following the finger.
  scrollPaused_ = true;
  moveAbleX = moveAbleY = false;
}

void QXScrollLayer::resumeScroll() {
  // Late enough that the release of the touch that pulled an item out finds the strip paused.
  scheduleOnce(
      [this](float) {
        scrollPaused_ = false;
        moveAbleX = isHScrollbox();
        moveAbleY = !isHScrollbox();
      },
      kResumeKey, kResumeDelay);
}

void QXScrollLayer::setLimitScroll(bool on, float before, float after) {
  limitScroll_ = on;
  if (!on) {
    setCustomizeMoveAbleRect(Rect());
    return;
  }
  // With limits -600 and 0, before 20 and after 30, the strip may move from -630 to 20. The range
  // is worked out once, so changed content needs another call.
  float low = getMinPosition(), span = getMaxPosition() - low + after + before;
  setCustomizeMoveAbleRect(isHScrollbox() ? Rect(low - after, -10000, span, 20000) : Rect(-10000, low - after, 20000, span));
}

// Turning it off also ends dragging, and showPage then jumps and wraps round instead of sliding.
void QXScrollLayer::setIsPageScrollAni(bool on) {
  pageScrollAni_ = on;
  moveAble = on;
}

// --- scroll buttons

void QXScrollLayer::showScrollButton(const std::string& leftFile, const std::string& rightFile, float scale,
                                     const std::string& soundName, Node* parent, float leftX, float leftY,
                                     float rightX, float rightY, engine::Ref* target, QXTouchHandler handler) {
  // The buttons go beside the strip rather than into it, since its children move along with every
  // scroll.
  Node* holder = parent ? parent : getParent();
  if (!holder) {
    QZ_LOGE(kTag, "%s: %s", "showScrollButton", "no parent to hold the buttons");
    return;
  }
  removeScrollButton();
  scrollButtonSound_ = soundName;
  if (target) listenerTarget_ = target;
  onScrollButtonClick_ = handler;
  const std::string* files[2] = {&leftFile, &rightFile};
  const Vec2 given[2] = {{leftX, leftY}, {rightX, rightY}};
  for (int i = 0; i < 2; ++i) {
    QXSprite* button = QXSprite::create(*files[i]);
    if (!button) {  // the sprite has logged the file
      // Leaves both buttons or neither, which updateScrollButtons relies on when it tests only the
      // first.
      removeScrollButton();
      return;
    }
    button->setScale(scale);
    button->setVisible(false);
    // One step ahead of the items, which are one ahead of the strip; swallowing keeps a tap on a
    // button from reaching what lies under it.
    button->touchPriority = touchPriority - 2;
    button->swallowsTouches = true;
    button->setOnClick(this, &QXScrollLayer::onScrollButtonClick);
    button->clickAble = paging_ || handler;
    // The point (0, 0) stands for no position given.
    button->setPosition(given[i] == Vec2{} ? defaultButtonPosition(i, button) : given[i]);
    holder->addChild(button, kButtonZ, i == 0 ? kScrollButtonFirstTag : kScrollButtonSecondTag);
    buttons_[i] = button;
  }
}

// Centres the button on the window's edge line but wholly inside it: a button 40 wide at a left
// edge of 0 gets x 20. Index 0 is the left or top button.
Vec2 QXScrollLayer::defaultButtonPosition(int index, const QXSprite* button) const {
  engine::Size size = button->boundingBox().size;
  const Rect& r = scrollRect_;
  if (isHScrollbox())
    return {index == 0 ? r.getMinX() + size.width / 2 : r.getMaxX() - size.width / 2, r.getMidY()};
  return {r.getMidX(), index == 0 ? r.getMaxY() - size.height / 2 : r.getMinY() + size.height / 2};
}

void QXScrollLayer::onScrollButtonClick(Node* node, Touch* touch) {
  // A page listener may remove the buttons during the turn, and the node is still handed on
  // afterwards.
  engine::RefPtr<Node> keep(node);
  if (paging_) node->getTag() == kScrollButtonFirstTag ? showPrevPage() : showNextPage();
  if (!scrollButtonSound_.empty()) QXUtils::playEffect(scrollButtonSound_);
  if (listenerTarget_ && onScrollButtonClick_) (listenerTarget_->*onScrollButtonClick_)(node, touch);
}

void QXScrollLayer::updateScrollButtons(float position) {
  if (!buttons_[0]) return;
  bool first = true, second = true;
  if (!scrollButtonsVisible_ || !isVisible()) {
    first = second = false;
  } else if (pageScrollAni_) {
    // With limits -600 and 0, a horizontal strip at 0 shows only the second button, at -300 both
    // and at -600 only the first. Without animation the pages wrap, so both stay visible.
    float low = getMinPosition(), high = getMaxPosition();
    first = isHScrollbox() ? position < high : position > low;
    second = isHScrollbox() ? position > low : position < high;
  }
  buttons_[0]->setVisible(first);
  buttons_[1]->setVisible(second);
}

void QXScrollLayer::setScrollButtonVisible(bool visible) {
  scrollButtonsVisible_ = visible;
  updateScrollButtons(axisPosition());
}

void QXScrollLayer::removeScrollButton() {
  for (auto& button : buttons_) {
    if (button) button->removeFromParent();
    button.reset();
  }
}

// --- page indicator

void QXScrollLayer::setPageChangedTrackbar(QXTrackBar* trackBar) {
  trackBar_ = trackBar;
  applyTrackBar();
}

void QXScrollLayer::applyTrackBar() {
  if (!trackBar_) return;
  // Repeated whenever the content length is set. initWithItems does not come through here, so the
  // bar is best attached after the items are built.
  trackBar_->setCount(pageCount_);
  trackBar_->setSelectIndex(currentPage_);
  trackBar_->setVisible(pageCount_ > 1);
}

// --- backgrounds

void QXScrollLayer::setBackground(QXBase* background, float x, float y) {
  if (background_) background_->removeFromParent();
  background_.reset();
  if (!background) return;
  background_ = background->nodeInstance();
  if (background_->getParent()) background_->removeFromParentAndCleanup(false);
  background_->setPosition(x, y);
  // As a child the background scrolls along with the items, and its low z-order keeps it behind
  // them.
  addChild(background_, kBackgroundZ);
}

void QXScrollLayer::setBackgroundGradientColor(engine::Color4B start, engine::Color4B end, Vec2 vector) {
  // Place and size are settled on creation; later calls change only the colours, opacities and
  // direction.
  if (!gradient_) {
    gradient_ = engine::LayerGradient::create(start, end, vector);
    if (!gradient_) return;
    // The content and one window more at each end, so a rubber band never shows its edge.
    float window = windowLength();
    const Rect& r = scrollRect_;
    if (isHScrollbox()) {
      // With a window of 400 and content of 1000 the gradient is 1800 wide and starts 400 before
      // the window's left edge.
      gradient_->setPosition(r.getMinX() - window, r.getMinY());
      gradient_->setContentSize({contentWidth_ + 2 * window, r.size.height});
    } else {
      gradient_->setPosition(r.getMinX(), r.getMaxY() - contentHeight_ - window);
      gradient_->setContentSize({r.size.width, contentHeight_ + 2 * window});
    }
    addChild(gradient_, kGradientZ);
  }
  gradient_->setStartColor({start.r, start.g, start.b});
  gradient_->setEndColor({end.r, end.g, end.b});
  gradient_->setStartOpacity(start.a);
  gradient_->setEndOpacity(end.a);
  gradient_->setVector(vector);
}

// --- listeners

void QXScrollLayer::setOnClick(engine::Ref* target, QXTouchHandler handler) {
  // One target serves the click, page, stop and button handlers. Null keeps the earlier target,
  // and a new one receives the other handlers too, so they must all be methods of the same object.
  if (target) listenerTarget_ = target;
  onItemClick_ = handler;
}

void QXScrollLayer::setOnPageChange(engine::Ref* target, QXPageChangeHandler handler) {
  if (target) listenerTarget_ = target;
  onPageChange_ = handler;
}

void QXScrollLayer::setOnScrollStoped(engine::Ref* target, QXScrollStopHandler handler) {
  if (target) listenerTarget_ = target;
  onScrollStopped_ = handler;
}

void QXScrollLayer::onItemClick(Node* node, Touch* touch) {
  // Items take touches themselves, also where they stick out of the window, so a tap on such a
  // part is dropped here.
  if (!touchRect_.containsPoint(touchInParentSpace(touch))) return;
  if (listenerTarget_ && onItemClick_) (listenerTarget_->*onItemClick_)(node, touch);
}

// --- touches

bool QXScrollLayer::containsTouchLocation(Touch* touch) {
  // A touch rectangle with neither width nor height counts as not set, and the base class decides.
  if (touchRect_.size.width <= 0 && touchRect_.size.height <= 0) return QXLayer::containsTouchLocation(touch);
  return touchRect_.containsPoint(touchInParentSpace(touch));
}

void QXScrollLayer::doEventTouchAble(Node* node, Touch* touch) {
  QXLayer::doEventTouchAble(node, touch);
  stopAllActions();  // a finger catches a gliding strip
  // The starting point for the first step in doEventWillMoveTo, which measures each move from the
  // previous one.
  lastTouchPoint_ = touchInParentSpace(touch);
}

bool QXScrollLayer::doEventWillMoveTo(Node* node, QXMoveEvent* event) {
  if (!limitScroll_) {
    Vec2 touch = touchInParentSpace(event->touch);
    Vec2 delta = touch - lastTouchPoint_;
    lastTouchPoint_ = touch;
    // Step by step from where the strip is, so that it does not jump under the finger when it
    // comes back from the rubber band; past an end, the further out the stiffer.
    float p = axisPosition(), low = getMinPosition(), high = getMaxPosition();
    // Within the limits this is 0 and the strip follows the finger fully. At 50 past an end the
    // share is 50 / 100, so a step of 10 moves it 5.
    float out = p < low ? low - p : (p > high ? p - high : 0);
    float step = isHScrollbox() ? delta.x : delta.y;
    (isHScrollbox() ? event->movePosition.x : event->movePosition.y) = p + step * kRubberBand / (out + kRubberBand);
  }
  return QXLayer::doEventWillMoveTo(node, event);
}

void QXScrollLayer::doEventMoveEnded(Node* node, QXMoveEvent* event) {
  // Listeners called on the way may take the strip off its parent, and its members are still read
  // below.
  engine::RefPtr<Node> keep(this);
  QXLayer::doEventMoveEnded(node, event);
  if (isEnabled() && !scrollPaused_)
    updateScrollPosition(isHScrollbox() ? event->touchOffset.x : event->touchOffset.y, event->duration);
}

// --- node

void QXScrollLayer::onEnter() {
  QXLayer::onEnter();
  // Does its work once: showPage sets the flag, so a strip that enters again keeps its place.
  loadFirstPageOnce(true, false);
}

void QXScrollLayer::setVisible(bool visible) {
  QXLayer::setVisible(visible);
  // The buttons belong to another parent, so hiding the strip would not hide them by itself.
  updateScrollButtons(axisPosition());
}

void QXScrollLayer::runActionFadeIn(float seconds, float delay, bool show, int depth, bool stopFirst) {
  QXLayer::runActionFadeIn(seconds, delay, show, depth, stopFirst);
  // For the same reason the fades are passed on to the buttons one by one.
  for (auto& button : buttons_)
    if (button) button->runActionFadeIn(seconds, delay, show, depth, stopFirst);
}

void QXScrollLayer::runActionFadeOut(float seconds, float delay, bool hide, int depth, bool stopFirst) {
  QXLayer::runActionFadeOut(seconds, delay, hide, depth, stopFirst);
  for (auto& button : buttons_)
    if (button) button->runActionFadeOut(seconds, delay, hide, depth, stopFirst);
}
