#pragma once
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class Renderer;  // defined by the render library; the core only passes it through
class Touch;

// A node of the scene tree. Position is where the anchor point (a fraction of the content size)
// sits in the parent; rotation is in degrees, clockwise. Children are visited in (z-order,
// arrival) order and those with z < 0 are drawn before the node itself.
class Node : public Ref {
 public:
  static Node* create();
  bool init() { return true; }
  ~Node() override;

  // --- tree
  virtual void addChild(Node* child);
  virtual void addChild(Node* child, int zOrder);
  virtual void addChild(Node* child, int zOrder, int tag);
  virtual void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  virtual void reorderChild(Node* child, int zOrder);
  Node* getChildByTag(int tag) const;
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  void sortAllChildren();

  // A free name (layout keys, scene names); tools such as autoplay find nodes by it.
  const std::string& getName() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The first node of this subtree (itself included, depth first) with the name; null if none.
  Node* findByName(const std::string& name);

  int getTag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  int getZOrder() const { return zOrder_; }
  void setZOrder(int zOrder);
  void* getUserData() const { return userData_; }
  void setUserData(void* data) { userData_ = data; }
  Ref* getUserObject() const { return userObject_; }
  void setUserObject(Ref* object) { userObject_ = object; }

  // --- geometry
  virtual void setPosition(Vec2 position);
  void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
  void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }
  virtual void setAnchorPoint(Vec2 anchor);
  Vec2 getAnchorPoint() const { return anchorPoint_; }
  Vec2 getAnchorPointInPoints() const { return {contentSize_.width * anchorPoint_.x, contentSize_.height * anchorPoint_.y}; }
  virtual void setContentSize(Size size);
  Size getContentSize() const { return contentSize_; }
  virtual void setRotation(float degrees);
  float getRotation() const { return rotation_; }
  virtual void setScale(float scale) { setScaleX(scale); setScaleY(scale); }
  virtual void setScaleX(float scale);
  virtual void setScaleY(float scale);
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setSkewX(float degrees);
  void setSkewY(float degrees);
  float getSkewX() const { return skewX_; }
  float getSkewY() const { return skewY_; }
  // When set, (0, 0) of the node's own space sits at its position (layers and scenes).
  void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  // The axis-aligned box of the content rectangle in the parent's space.
  Rect boundingBox() const;

  const AffineTransform& nodeToParentTransform() const;
  AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
  AffineTransform nodeToWorldTransform() const;
  AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
  // The same measured from the anchor point.
  Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
  Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

  // --- look
  virtual void setVisible(bool visible) { visible_ = visible; }
  bool isVisible() const { return visible_; }
  virtual void setColor(Color3B color);
  Color3B getColor() const { return color_; }
  Color3B getDisplayedColor() const { return displayedColor_; }
  virtual void setOpacity(uint8_t opacity);
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  // When enabled, children multiply their colour (opacity) by this node's displayed one.
  void setCascadeColorEnabled(bool enabled);
  void setCascadeOpacityEnabled(bool enabled);
  bool isCascadeColorEnabled() const { return cascadeColor_; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  virtual void updateDisplayedColor(Color3B parentColor);
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);

  // --- lifecycle (each runs on the node first, then on its children)
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops actions and timers of this node and its subtree.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- drawing
  virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
  virtual void draw(Renderer* renderer, const AffineTransform& nodeToWorld) { (void)renderer; (void)nodeToWorld; }

  // --- actions
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- timers (they run only while the node is in the running scene)
  virtual void update(float dt) { (void)dt; }
  void scheduleUpdate() { scheduleUpdateWithPriority(0); }
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  void schedule(Scheduler::Callback callback, const std::string& key, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(Scheduler::Callback callback, const std::string& key, float delay);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllSelectors();
  // Member-function forms: node->schedule(&MyNode::onTick, 0.5f).
  template <typename T>
  void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
    schedule(bindMethod(method), methodKey(method), interval, repeat, delay);
  }
  template <typename T>
  void scheduleOnce(void (T::*method)(float), float delay) {
    scheduleOnce(bindMethod(method), methodKey(method), delay);
  }
  template <typename T>
  void unschedule(void (T::*method)(float)) { unschedule(methodKey(method)); }
  template <typename T>
  bool isScheduled(void (T::*method)(float)) const { return isScheduled(methodKey(method)); }

  void pauseSchedulerAndActions();
  void resumeSchedulerAndActions();

  // Key that names a member function; equal for the same function.
  template <typename M>
  static std::string methodKey(M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    std::string key = "@";
    key.append(reinterpret_cast<const char*>(&method), sizeof method);
    return key;
  }

 public:
  Node() = default;

 protected:
  void setDirty() { transformDirty_ = true; }
  void childrenOrderChanged() { reorderPending_ = true; }
  void insertChild(Node* child, int zOrder);
  void detachChild(Node* child, size_t index, bool cleanup);
  template <typename T>
  Scheduler::Callback bindMethod(void (T::*method)(float)) {
    T* self = static_cast<T*>(this);
    return [self, method](float dt) { (self->*method)(dt); };
  }

  // What running actions read and write every frame comes first: with the vtable pointer and the
  // reference count it takes 40 bytes, for most nodes a single cache line. Stepping thousands of
  // nodes is bound by how many lines each one touches.
  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  bool cascadeOpacity_ = false;

 private:
  mutable bool transformDirty_ = true;

 protected:
  Node* parent_ = nullptr;
  Vec2 position_;
  float scaleX_ = 1, scaleY_ = 1;
  std::vector<Node*> children_;  // retained

  std::string name_;
  int tag_ = -1;
  int zOrder_ = 0;
  unsigned arrival_ = 0;
  void* userData_ = nullptr;
  RefPtr<Ref> userObject_;

  Vec2 anchorPoint_;
  Size contentSize_;
  float rotation_ = 0;
  float skewX_ = 0, skewY_ = 0;
  bool ignoreAnchor_ = false;

  bool visible_ = true;
  Color3B color_, displayedColor_;
  bool cascadeColor_ = false;

  bool running_ = false;
  bool reorderPending_ = false;

 private:
  mutable AffineTransform transform_;
};

// The root of what the director shows. Fills the design size; its (0, 0) is the bottom left.
class Scene : public Node {
 public:
  static Scene* create();
  // A named scene holding `content` (none when it is null): what every game scene's scene() makes.
  static Scene* createWith(Node* content, std::string name);
  bool init();
};

}  // namespace engine
