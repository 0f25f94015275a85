#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Sprite.h"  // members hold RefPtr<Sprite>, which needs the whole type
#include "game/framework/QXMoveEvent.h"
#include "game/framework/ScreenRefit.h"

namespace engine {
class FiniteTimeAction;
class Sprite;
}  // namespace engine

// Callback shapes. Every callback goes to the node's one callback target; `node` is always the
// node itself (nodeInstance()).
using QXTouchHandler = void (engine::Ref::*)(engine::Node* node, engine::Touch* touch);
using QXTouchFilter = bool (engine::Ref::*)(engine::Node* node, engine::Touch* touch);
using QXMoveHandler = void (engine::Ref::*)(engine::Node* node, QXMoveEvent* event);
using QXMoveFilter = bool (engine::Ref::*)(engine::Node* node, QXMoveEvent* event);
using QXNodeHandler = void (engine::Ref::*)(engine::Node* node);

// The touch behaviour every touchable node shares: claiming a touch, click and double click,
// dragging (absolute or relative, per axis, bounded), two-finger pinch and rotate, toggles with
// single selection, the pressed look, and saved copies of the node's position, scale, rotation,
// z-order and enabled state. Node types (QXSprite, QXLayer, skeleton nodes) mix it in, supply
// the node through nodeInstance() and forward the dispatcher's touch calls to it.
class QXBase {
 public:
  QXBase() = default;
  QXBase(const QXBase&) = delete;
  QXBase& operator=(const QXBase&) = delete;
  virtual ~QXBase();

  // --- callback registration (a non-null target becomes the node's callback target)
  void setOnTouchAble(engine::Ref* target, QXTouchHandler fn);
  void setOnClick(engine::Ref* target, QXTouchHandler fn);  // also clickAble, when a target is given
  void setOnDblClick(engine::Ref* target, QXTouchHandler fn);  // also clickAble, when a target is given
  void setOnBeforeMoving(engine::Ref* target, QXTouchFilter fn);
  void setOnWillMoveTo(engine::Ref* target, QXMoveFilter fn);
  void setOnMoving(engine::Ref* target, QXMoveHandler fn);     // also moveAble, when a target is given
  void setOnMoveEnded(engine::Ref* target, QXMoveHandler fn);  // also moveAble, when a target is given
  void setOnSelected(engine::Ref* target, QXNodeHandler fn);
  void setOnTouchEnded(engine::Ref* target, QXMoveHandler fn);
  void setOnTouchCancelled(engine::Ref* target, QXMoveHandler fn);
  // Member-function forms: node->setOnClick(this, &Scene::onButton).
  template <typename T>
  void setOnTouchAble(T* target, void (T::*fn)(engine::Node*, engine::Touch*)) {
    setOnTouchAble(static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(fn));
  }
  template <typename T>
  void setOnClick(T* target, void (T::*fn)(engine::Node*, engine::Touch*)) {
    setOnClick(static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(fn));
  }
  template <typename T>
  void setOnDblClick(T* target, void (T::*fn)(engine::Node*, engine::Touch*)) {
    setOnDblClick(static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(fn));
  }
  template <typename T>
  void setOnBeforeMoving(T* target, bool (T::*fn)(engine::Node*, engine::Touch*)) {
    setOnBeforeMoving(static_cast<engine::Ref*>(target), static_cast<QXTouchFilter>(fn));
  }
  template <typename T>
  void setOnWillMoveTo(T* target, bool (T::*fn)(engine::Node*, QXMoveEvent*)) {
    setOnWillMoveTo(static_cast<engine::Ref*>(target), static_cast<QXMoveFilter>(fn));
  }
  template <typename T>
  void setOnMoving(T* target, void (T::*fn)(engine::Node*, QXMoveEvent*)) {
    setOnMoving(static_cast<engine::Ref*>(target), static_cast<QXMoveHandler>(fn));
  }
  template <typename T>
  void setOnMoveEnded(T* target, void (T::*fn)(engine::Node*, QXMoveEvent*)) {
    setOnMoveEnded(static_cast<engine::Ref*>(target), static_cast<QXMoveHandler>(fn));
  }
  template <typename T>
  void setOnSelected(T* target, void (T::*fn)(engine::Node*)) {
    setOnSelected(static_cast<engine::Ref*>(target), static_cast<QXNodeHandler>(fn));
  }
  template <typename T>
  void setOnTouchEnded(T* target, void (T::*fn)(engine::Node*, QXMoveEvent*)) {
    setOnTouchEnded(static_cast<engine::Ref*>(target), static_cast<QXMoveHandler>(fn));
  }
  template <typename T>
  void setOnTouchCancelled(T* target, void (T::*fn)(engine::Node*, QXMoveEvent*)) {
    setOnTouchCancelled(static_cast<engine::Ref*>(target), static_cast<QXMoveHandler>(fn));
  }
  // Not retained: the target (usually the scene that owns the node) outlives its nodes.
  engine::Ref* getCallbackTarget() const { return callbackTarget_; }

  // --- events (each calls its callback; a missing filter answers true)
  virtual void doEventTouchAble(engine::Node* node, engine::Touch* touch);
  virtual void doEventClick(engine::Node* node, engine::Touch* touch);
  virtual void doEventDblClick(engine::Node* node, engine::Touch* touch);
  virtual bool doEventBeforeMoving(engine::Node* node, engine::Touch* touch);
  virtual bool doEventWillMoveTo(engine::Node* node, QXMoveEvent* event);
  virtual void doEventMoving(engine::Node* node, QXMoveEvent* event);
  virtual void doEventMoveEnded(engine::Node* node, QXMoveEvent* event);
  virtual void doEventSelected(engine::Node* node);
  virtual void doEventTouchEnded(engine::Node* node, QXMoveEvent* event);
  virtual void doEventTouchCancelled(engine::Node* node, QXMoveEvent* event);

  // --- lifecycle hooks the node type calls from its enter and exit
  virtual void doOnEnter() {}
  virtual void doOnExit();

  // Registers the node with the touch dispatcher by the switches as they are now.
  virtual void addTouchDelegate() = 0;

  // --- touches, forwarded by the node type
  virtual bool containsTouchLocation(engine::Touch* touch);
  virtual bool touchBegan(engine::Touch* touch);
  virtual void touchMoved(engine::Touch* touch);
  virtual void touchEnded(engine::Touch* touch);
  virtual void touchCancelled(engine::Touch* touch);
  virtual QXMoveEvent newTouchEndedEvent(engine::Touch* touch);
  virtual void touchesBegan(const engine::TouchList& touches);
  virtual void touchesMoved(const engine::TouchList& touches);
  virtual void touchesEnded(const engine::TouchList& touches);
  virtual void touchesCancelled(const engine::TouchList& touches);

  // --- supplied by the node type
  virtual engine::Node* nodeInstance() = 0;
  virtual void loadSpriteTexture(bool async) = 0;
  virtual void unloadSpriteTexture() = 0;
  virtual engine::Size getContentScaleSize() = 0;
  virtual engine::Rect getContentRectInWorld() = 0;
  // The hit area in the node's own space.
  virtual engine::Rect getContentRectNotTransform() = 0;
  virtual void setOpacity2(uint8_t opacity) = 0;
  virtual void setColor2(engine::Color3B color) = 0;
  virtual engine::Color3B getColor2() = 0;
  // `force` (sprites) or `show` (layers) fades in a hidden node too; `depth` is how many levels
  // of a layer's QX children take part.
  virtual void runActionFadeIn(float seconds, float delay = 0, bool force = true, int depth = 1,
                               bool stopFirst = false) = 0;
  virtual void runActionFadeOut(float seconds, float delay = 0, bool hide = true, int depth = 1,
                                bool stopFirst = false) = 0;
  virtual void runActionFadeTo(float seconds, uint8_t opacity, float delay = 0, bool stopFirst = false) = 0;
  // An autoreleased copy (null when it cannot be made).
  virtual QXBase* clone(bool withCallbacks, bool deep) = 0;

  virtual void setEnabled(bool enabled, bool recursive = false) { enabled_ = enabled; (void)recursive; }
  bool isEnabled() const { return enabled_; }

  // A separator "|" swaps to the whole file `suffix`; any other inserts separator + suffix
  // before the file's extension.
  virtual void loadSpriteTextureAddSuffix(const std::string& separator, const std::string& suffix, bool async) = 0;
  virtual void loadSpriteTextureRemoveSuffix(const std::string& separator, bool async) = 0;

  // --- hit area and bounds
  void setCustomizeTouchRect(engine::Rect rect, bool inNodeSpace);
  engine::Rect getCustomizeTouchRect() const { return customTouchRect_; }
  bool hasCustomizeTouchRect() const { return customTouchRectOn_; }
  void cancelCustomizeTouchRect() { customTouchRectOn_ = false; }
  // Bounds for the dragged position; zero width and height = unbounded.
  void setCustomizeMoveAbleRect(engine::Rect rect) { movableRect_ = rect; }
  engine::Rect getCustomizeMoveAbleRect() const { return movableRect_; }
  void setInvisibleTouchAble(bool flag) { invisibleTouchAble = flag; }
  void setRelativeMove(bool flag) { relativeMove = flag; }
  bool isMaybeClick() const { return maybeClick_; }
  // Changes the priority at the dispatcher too when the node is registered.
  void setNewTouchPriority(int priority);
  bool isTouchRegistered() const { return touchRegistered_; }
  // Takes the node off the touch dispatcher and ends the touch it was handling.
  void removeTouchDelegate();

  // --- toggles and the pressed look
  void setIsSelected(bool selected);
  bool getIsSelected() const { return selected_; }
  static QXBase* getToggleSelectedObj() { return s_toggleSelectedObj; }
  void showSelectedFrame(bool show);
  void resetSelectedFramePos();
  void setEffect(bool pressed);
  void noClickMoveEffect();
  void defaultClickMoveEffect();
  // An empty separator turns the texture swap off.
  void setSelectedSpriteSuffix(const std::string& separator, const std::string& suffix, bool async);
  void setDisabledSpriteSuffix(const std::string& separator, const std::string& suffix);
  void setNormalFileName(const std::string& file) { normalFile_ = file; }
  const std::string& getNormalFileName() const { return normalFile_; }
  void setSelectedFileName(const std::string& file) { setSelectedSpriteSuffix("|", file, false); }
  void setDisabledFileName(const std::string& file) { setDisabledSpriteSuffix("|", file); }

  // --- user values
  void setUserTag(float tag) { userTag_ = tag; }
  float getUserTag() const { return userTag_; }
  void setUserData2(void* data) { userData_ = data; }
  void* getUserData2() const { return userData_; }

  // --- saved state (a restore with seconds > 0 animates, otherwise it is at once)
  void saveCurrentPosition();
  engine::Vec2 getSavedPosition() const { return savedPosition_; }
  void setSavedPosition(engine::Vec2 position) { savedPosition_ = position; }
  void restoreSavedPosition(float seconds);
  void saveCurrentScale();
  float getSavedScale() const { return savedScaleX_; }
  float getSavedScaleX() const { return savedScaleX_; }
  float getSavedScaleY() const { return savedScaleY_; }
  void setSavedScale(float x, float y) { savedScaleX_ = x; savedScaleY_ = y; }
  void restoreSavedScale(float seconds);
  void saveCurrentZOrder();
  int getSavedZOrder() const { return savedZOrder_; }
  void restoreSavedZOrder();
  void saveCurrentRotate();
  float getSavedRotate() const { return savedRotation_; }
  void restoreSavedRotate(float seconds);
  // These three reach, with `recursive`, the QX children and their QX children in turn.
  void saveCurrentEnabled(bool recursive);
  void restoreSavedEnabled(bool recursive);
  void setAutoRegisterTouchDelegate(bool flag, bool recursive);
  bool isAutoRegisterTouchDelegate() const { return autoRegister_; }

  // --- actions on the node
  void runActionRotateForever(float seconds);
  void runActionScaleTo(float seconds, float scale);
  void runActionScaleTo(float seconds, float scaleX, float scaleY);
  void runActionMoveTo(float seconds, engine::Vec2 position, float delay = 0);
  void runActionMoveTo(float seconds, float x, float y, float delay = 0);
  // From position + offset (hidden until the delay is over) back to the position.
  void runActionMoveIn(float seconds, engine::Vec2 offset, float delay = 0);
  // To position + offset, then hidden and put back at the position.
  void runActionMoveOut(float seconds, engine::Vec2 offset, float delay = 0);
  void runActionDelayRemove(float seconds);

  // --- node kinds
  static void copyProperties(QXBase* from, QXBase* to, bool withCallbacks);
  // The QXBase part of a QXSprite or QXLayer, else null.
  static QXBase* convertToQXBase(engine::Node* node);
  // 1 for a QXSprite, 2 for a QXLayer, −1 otherwise.
  static int nodeQXInstanceType(engine::Node* node);
  int getQXInstanceType() { return nodeQXInstanceType(nodeInstance()); }

  // Ends any touch state of this node.
  void resetVariable();

  // The touch that owns a node right now (−1: none); exclusive nodes refuse others meanwhile.
  static int globalMovingTouchId;

  // --- switches the scenes set directly
  bool moveAble = false;
  bool moveAbleX = true, moveAbleY = true;
  bool moveEffect = true;
  bool clickAble = false;
  int64_t doubleClickInterval = 250;
  bool clickEffect = true;
  bool pinchScale = false;
  float pinchMinScale = 0.5f, pinchMaxScale = 2.0f;
  bool pinchRotate = false;
  bool opacityEffect = true;
  uint8_t pressedOpacity = 200;
  bool colorEffect = true;
  engine::Color3B pressedColor{166, 166, 166};
  int touchPriority = 0;
  bool swallowsTouches = false;
  bool exclusiveTouch = true;
  bool toggleAble = false;
  bool singleSelection = true;
  bool selectedFrame = false;
  bool invisibleTouchAble = false;  // takes touches while itself hidden (not under a hidden ancestor)
  bool relativeMove = false;
  ScreenHold screenHold = ScreenHold::Layout;

 protected:
  // Registration helpers for the node types; removal takes back whatever was registered.
  void registerTargetedDelegate(engine::TargetedTouchDelegate* delegate);
  void registerStandardDelegate(engine::StandardTouchDelegate* delegate);
  void removeTouchDelegates();

  // Calls fn(QXBase*) for every direct child that is a QX node.
  template <typename Fn>
  void forEachQXChild(Fn fn);

  // Runs the steps on the node as one sequence, after `delay` when it is positive.
  static void runSteps(engine::Node* node, float delay, std::initializer_list<engine::FiniteTimeAction*> steps);

  bool hasSelectedLook() const { return !selectedSeparator_.empty(); }
  bool pressedLookWhileHeld() const;
  bool isFrameCorner(const engine::Node* node) const;

  std::string normalFile_;
  std::string disabledSeparator_, disabledSuffix_;

 private:
  void releaseGlobalTouch();
  // A node taken off the dispatcher mid-touch never hears that touch end; forget such touches.
  void forgetLostTouches();
  void dragStep(engine::Node* node, engine::Touch* touch, engine::Vec2 world, engine::Vec2 local);
  void trackDirection(engine::Vec2 world);
  void pinch(engine::Touch* other);
  engine::Vec2 clampToMovableRect(engine::Vec2 p) const;

  static QXBase* s_toggleSelectedObj;

  // Callbacks
  engine::Ref* callbackTarget_ = nullptr;
  QXTouchHandler onTouchAble_ = nullptr, onClick_ = nullptr, onDblClick_ = nullptr;
  QXTouchFilter onBeforeMoving_ = nullptr;
  QXMoveFilter onWillMoveTo_ = nullptr;
  QXMoveHandler onMoving_ = nullptr, onMoveEnded_ = nullptr, onTouchEnded_ = nullptr, onTouchCancelled_ = nullptr;
  QXNodeHandler onSelected_ = nullptr;

  // Touch state
  int64_t lastClickTime_ = 0;
  int64_t startTime_ = 0;
  engine::Vec2 startNodePosition_;
  engine::Vec2 startLocation_, startWorldLocation_;
  engine::Vec2 previousLocation_, previousWorldLocation_;
  engine::Vec2 directionAnchor_;
  engine::Vec2 largestOffsets_;
  double pinchDistance_ = 0, pinchAngle_ = 0;
  bool horizontalIncreasing_ = false, verticalIncreasing_ = false;
  bool firstMove_ = false;
  int touchId_ = -1, owningTouchId_ = -1;
  bool inTouch_ = false;
  bool multiTouchActive_ = false, multiTouchSeen_ = false;
  bool maybeClick_ = false;

  // Looks and selection
  bool selected_ = false;
  engine::RefPtr<engine::Sprite> frameCorners_[4];
  std::string selectedSeparator_, selectedSuffix_;
  bool selectedAsync_ = false;

  // Hit area
  bool customTouchRectOn_ = false, customTouchRectInNodeSpace_ = false;
  engine::Rect customTouchRect_;
  engine::Rect movableRect_;

  bool enabled_ = true;
  float userTag_ = -1.0f;
  void* userData_ = nullptr;

  // Saved state
  engine::Vec2 savedPosition_;
  float savedScaleX_ = 1.0f, savedScaleY_ = 1.0f;
  int savedZOrder_ = 0;
  float savedRotation_ = 0;
  bool savedEnabled_ = true;

  // Registration
  bool autoRegister_ = true;
  bool touchRegistered_ = false;
  engine::TargetedTouchDelegate* targetedDelegate_ = nullptr;
  engine::StandardTouchDelegate* standardDelegate_ = nullptr;
};

template <typename Fn>
void QXBase::forEachQXChild(Fn fn) {
  engine::Node* node = nodeInstance();
  // By index: a callee may add children (the selection frame), which the loop then also sees.
  for (size_t i = 0; i < node->getChildren().size(); ++i)
    if (QXBase* child = convertToQXBase(node->getChildren()[i])) fn(child);
}
