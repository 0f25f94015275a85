#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"  // QXBase's members need the complete type
#include "game/framework/QXJsonAnimation.h"
#include "game/framework/QXLayer.h"

namespace engine {
class Label;
class LabelBMFont;
}  // namespace engine
namespace zq {
struct Json;
}
class QXButton;
class QXScrollLayer;
class QXSkeletonAnimation;
class QXSprite;

// The node kinds of a layout, by its "classname".
enum JsonNodeType {
  JsonNodeNone = 0,        // anything else: the node and its subtree are skipped
  JsonNodePanel = 1,       // "Panel": QXLayer
  JsonNodeImageView = 2,   // "ImageView": QXSprite
  JsonNodeButton = 3,      // "Button": QXButton
  JsonNodeLabel = 4,       // "Label": engine::Label
  JsonNodeSkeletonView = 5,  // "ZQSpineView": QXSkeletonAnimation
  JsonNodeLabelBMFont = 6,   // "LabelBMFont": engine::LabelBMFont
  JsonNodeScrollView = 7,    // "ScrollView": QXHScrollLayer or QXVScrollLayer
  JsonNodeListView = 8,      // "ListView": the same
  JsonNodePageView = 9,      // "PageView": the same, turning pages
};

// A layer built from a JSON layout drawn in the UI editor (game/json/...): pictures, panels,
// buttons, labels, skeleton views and scroll areas, every one registered under its "name", and
// the file's key-frame animations under theirs. Scenes find the nodes by key, replace
// placeholders by their own nodes and play the animations.
class QXLayerJson : public QXLayer {
 public:
  static QXLayerJson* create();
  // A missing or broken file leaves the layer empty (one log line).
  static QXLayerJson* create(const std::string& file);
  ~QXLayerJson() override;

  // Rebuilds the layer from the file; true also when the file cannot be used (layer left empty).
  virtual bool initFromJsonFile(const std::string& file);
  // The node of one kind; `dataFile` and `atlasFile` name a skeleton view's files, `horizontal`
  // picks a scroll layer's axis. Null for kinds without a node or files that cannot be read.
  virtual engine::Node* createJsonNodeByType(JsonNodeType type, const char* dataFile, const char* atlasFile,
                                             bool horizontal);

  // --- the registry, in creation order. It holds a reference to each node, so a node a scene
  // takes out of the tree stays valid for look-ups until it leaves the registry too.
  int getSubNodeCount() const { return static_cast<int>(nodes_.size()); }
  // The first entry with the key; −1 when none.
  int getSubNodeIndexByKey(const std::string& key) const;
  engine::Node* getSubNodeByIndex(int index) const;
  engine::Node* getSubNodeByKey(const std::string& key) const;
  // "" when out of range or not registered.
  std::string getSubKeyByIndex(int index) const;
  std::string getSubKeyByNode(const engine::Node* node) const;
  // Each is null when the key is unknown or names a node of another type.
  QXSprite* getSubSpriteByKey(const std::string& key) const;
  QXLayer* getSubLayerByKey(const std::string& key) const;
  QXButton* getSubButtonByKey(const std::string& key) const;
  engine::Label* getSubLabelByKey(const std::string& key) const;
  QXSkeletonAnimation* getSubSkeletonByKey(const std::string& key) const;
  engine::LabelBMFont* getSubLabelBMFontByKey(const std::string& key) const;
  QXScrollLayer* getSubScrollLayerByKey(const std::string& key) const;

  // Registers the node only; it is not added to the tree.
  void addSubNode(const std::string& key, engine::Node* node);
  // Puts `node` in the tree where the key's node is (its parent, z-order and tag; with
  // `copyTransform` also its position, scale and rotation), removes the old node with clean-up
  // and registers `node` in its place. Nothing for an unknown key or the same node.
  void replaceSubNode(const std::string& key, engine::Node* node, bool copyTransform);
  // Takes the node out of the tree and the registry; its former index, or −1 for an unknown key.
  int removeSubNode(const std::string& key, bool cleanup);
  // For a QX node: the click listener, the look when pressed (0 none, 1 the default, other
  // values keep it), the touch priority and swallowing.
  void setSubNodeOnClick(const std::string& key, engine::Ref* target, QXTouchHandler callback, int effect,
                         int touchPriority, bool swallows);
  template <typename T>
  void setSubNodeOnClick(const std::string& key, T* target, void (T::*callback)(engine::Node*, engine::Touch*),
                         int effect, int touchPriority, bool swallows) {
    setSubNodeOnClick(key, static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(callback), effect,
                      touchPriority, swallows);
  }

  // --- animations of the file; names it does not define are ignored
  void playAnimation(const std::string& name, bool stopAll);
  void stopAnimation(const std::string& name);
  bool isAnimationPlaying(const std::string& name) const;
  bool isAnimationLoop(const std::string& name) const;
  // Seconds; 0 for an unknown name.
  float getAnimationDuration(const std::string& name) const;
  void playAllAnimation(bool stopAll);
  void stopAllAnimation();
  size_t getAnimationCount() const { return animations_.size(); }

  const std::string& getJsonFileName() const { return jsonFile_; }
  // True when the file's pictures are frames of its sprite sheets.
  bool isUsingSpriteSheets() const { return useSpriteSheets_; }

 protected:
  // Applies the node object's options to `node` (or to the node it creates for kinds that need
  // their options first), reads its children into it and returns it; null when it gives none.
  engine::Node* readJsonNode(zq::Json* object, engine::Node* node, int depth);
  engine::Node* readJsonNodeOptions(zq::Json* object, engine::Node* node);
  // The node of a kind made before its options are read; null for kinds made by the options.
  engine::Node* createJsonNode(zq::Json* object);
  void readAnimations(zq::Json* animation);

 private:
  void clearLayout();
  void loadSpriteSheets(zq::Json* root);
  void readSpriteOptions(QXSprite* sprite, zq::Json* options, const char* pictureKey);
  void readButtonOptions(QXButton* button, zq::Json* options);
  void readLabelOptions(engine::Label* label, zq::Json* options);
  void readLabelBMFontOptions(engine::LabelBMFont* label, zq::Json* options);
  engine::Node* readScrollOptions(engine::Node* node, JsonNodeType kind, zq::Json* options);
  engine::Node* readSkeletonOptions(engine::Node* node, zq::Json* options);
  void alignListItems(QXScrollLayer* list, engine::Node* firstItem);
  bool initSpriteFromPicture(QXSprite* sprite, const char* picture);

  std::vector<std::string> keys_;
  std::vector<engine::RefPtr<engine::Node>> nodes_;  // parallel to keys_
  std::map<std::string, std::unique_ptr<QXJsonAnimation>> animations_;
  bool useSpriteSheets_ = false;
  std::string jsonFile_;
  // While loading: the first skeleton node made from each data file, which later views clone.
  std::map<std::string, engine::RefPtr<QXSkeletonAnimation>>* loadingSkeletons_ = nullptr;
};
