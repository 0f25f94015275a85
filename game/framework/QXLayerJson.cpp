/*
 * Turns a JSON layout file into a tree of engine nodes under one layer and keeps the nodes
 * reachable by key. Loading parses the text, registers the sprite sheets, walks the widget tree
 * depth first and reads the animations last; pictures depend on the sheets, and animations find
 * their nodes by the keys the walk registered. For each node the options are applied first, then
 * its children are built and attached, then positions are corrected, as these need the parent's
 * anchor and size. The registry is two lists, keys_ and nodes_, that share one index, so a change
 * to one must be made to the other. Damaged parts of a file are logged or skipped, and the rest is
 * still built.
 */
#include "game/framework/QXLayerJson.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"
#include "game/framework/QXVScrollLayer.h"
#include "game/framework/ZQJson.h"

using engine::Node;
using engine::Vec2;
using zq::Json;
using zq::Json_getBool;
using zq::Json_getFloat;
using zq::Json_getInt;
using zq::Json_getItem;
using zq::Json_getString;

namespace {

constexpr const char* kTag = "QXLayerJson";
constexpr const char* kUtilsTag = "QXUtils";
// Deeper nesting is no editor's work; it is cut off so no file can exhaust the stack.
constexpr int kMaxDepth = 64;
constexpr float kDesignWidth = 1024, kDesignHeight = 768;
// Scenes stack their own nodes a few steps above or below a layout's; a z-order near the ends of
// the int range would leave those sums undefined.
constexpr int kZOrderLimit = 1 << 20;

struct ClassName {
  const char* name;
  JsonNodeType type;
};
// Names are compared exactly, case included. A child whose class is not listed here is left out
// together with everything below it, while the root is read into the layer whatever its class.
constexpr ClassName kClassNames[] = {
    {"Panel", JsonNodePanel},          {"ImageView", JsonNodeImageView},     {"Button", JsonNodeButton},
    {"Label", JsonNodeLabel},          {"ZQSpineView", JsonNodeSkeletonView}, {"LabelBMFont", JsonNodeLabelBMFont},
    {"ScrollView", JsonNodeScrollView}, {"ListView", JsonNodeListView},       {"PageView", JsonNodePageView},
};

JsonNodeType kindOf(Json* object) {
  const char* name = Json_getString(object, "classname", nullptr);
  if (!name) return JsonNodeNone;
  for (const ClassName& entry : kClassNames)
    if (std::strcmp(entry.name, name) == 0) return entry.type;
  return JsonNodeNone;
}

// Tests for null first, so an absent value and one of the wrong type are handled alike.
bool isA(Json* value, int type) { return value && value->type == type; }

// The node's "options" when they are an object; anything else counts as none.
Json* optionsOf(Json* object) {
  // The option readers hand a null result straight to the Json getters and count on getting their
  // defaults back.
  Json* options = Json_getItem(object, "options");
  return isA(options, zq::Json_Object) ? options : nullptr;
}

// The first thing in a node's subtree that no editor writes, or null. Nesting past `maxDepth` is
// left to the builder, which cuts it off.
const char* nodeFault(Json* node, int depth, int maxDepth) {
  // Each of the three fields may be missing; only a field that is present with the wrong type is a
  // fault.
  Json* options = Json_getItem(node, "options");
  if (options && !isA(options, zq::Json_Object)) return "a node's \"options\" is not an object";
  Json* className = Json_getItem(node, "classname");
  if (className && !isA(className, zq::Json_String)) return "a node's \"classname\" is not a string";
  Json* children = Json_getItem(node, "children");
  if (!children) return nullptr;
  if (!isA(children, zq::Json_Array)) return "a node's \"children\" is not a list";
  // The root has depth 0, so a node at depth 64 still has its own fields checked but its children
  // are not entered, the same cut readJsonNode makes.
  if (depth >= maxDepth) return nullptr;
  for (Json* child = children->child; child; child = child->next) {
    if (!isA(child, zq::Json_Object)) return "a child node is not an object";
    // The search stops at the first fault, depth first. The texts are string literals, so the
    // pointer stays valid after the document is disposed of.
    if (const char* fault = nodeFault(child, depth + 1, maxDepth)) return fault;
  }
  return nullptr;
}

// What makes a parsed document no sound layout, or null when it is one.
const char* layoutFault(Json* root, int maxDepth) {
  // The result only feeds a warning: initFromJsonFile goes on building whatever this reports.
  if (!isA(root, zq::Json_Object)) return "the document is not an object";
  Json* tree = Json_getItem(root, "widgetTree");
  if (!tree) return "it has no \"widgetTree\"";
  if (!isA(tree, zq::Json_Object)) return "its \"widgetTree\" is not an object";
  return nodeFault(tree, 0, maxDepth);
}

// The three kinds share the same two strip classes. They differ later: a list lines up its first
// item and a page view turns paging on.
bool isScrollKind(JsonNodeType kind) {
  return kind == JsonNodeScrollView || kind == JsonNodeListView || kind == JsonNodePageView;
}

// Kinds whose node can only be made once their options are known.
bool isMadeByOptions(JsonNodeType kind) { return kind == JsonNodeSkeletonView || isScrollKind(kind); }

bool hasText(const char* text) { return text && *text; }

// The "path" of a file object such as "fileNameData"; null when it has none.
const char* pathOf(Json* options, const char* key) {
  // An empty path counts as none, so callers need to test only for null.
  const char* path = Json_getString(Json_getItem(options, key), "path", nullptr);
  return hasText(path) ? path : nullptr;
}

// A missing channel reads as 255, which gives white and fully opaque by default. Clamping comes
// before the cast because a bare cast would wrap: 300 would become 44 instead of 255.
uint8_t byteOf(Json* options, const char* key) {
  return static_cast<uint8_t>(std::clamp(Json_getInt(options, key, 255), 0, 255));
}

engine::Color3B colourOf(Json* options, const char* r, const char* g, const char* b) {
  return {byteOf(options, r), byteOf(options, g), byteOf(options, b)};
}

engine::Size sizeOf(Json* options) { return {Json_getFloat(options, "width", 0), Json_getFloat(options, "height", 0)}; }

// 1 is the centre and also what the label reader passes when the file says nothing; unknown values
// are centred too.
engine::TextHAlignment hAlignmentOf(int value) {
  switch (value) {
    case 0: return engine::TextHAlignment::Left;
    case 2: return engine::TextHAlignment::Right;
    default: return engine::TextHAlignment::Center;
  }
}

engine::TextVAlignment vAlignmentOf(int value) {
  switch (value) {
    case 0: return engine::TextVAlignment::Top;
    case 2: return engine::TextVAlignment::Bottom;
    default: return engine::TextVAlignment::Center;
  }
}

// A QX node's saved values start as the layout placed it.
void saveLayoutState(Node* node) {
  // Nodes that are not QXBase have no saved values and pass through untouched.
  if (auto* qx = dynamic_cast<QXBase*>(node)) {
    qx->saveCurrentPosition();
    qx->saveCurrentRotate();
    qx->saveCurrentScale();
    qx->saveCurrentZOrder();
  }
}

// Needed whenever a node is moved after saveLayoutState has run; otherwise its saved position
// would still be the earlier one.
void saveLayoutPosition(Node* node) {
  if (auto* qx = dynamic_cast<QXBase*>(node)) qx->saveCurrentPosition();
}

}  // namespace

// --- construction

QXLayerJson* QXLayerJson::create() { return engine::createAutoreleased<QXLayerJson>(); }

// A missing or malformed file does not make the initialiser fail, so the result can be a layout
// without any nodes, whose key lookups return null.
QXLayerJson* QXLayerJson::create(const std::string& file) {
  return engine::createAutoreleasedWith<QXLayerJson>(&QXLayerJson::initFromJsonFile, file);
}

QXLayerJson::~QXLayerJson() = default;

// The children, the registry and the animations go together, so no key or animation of an earlier
// layout is left in this layer. The sheet flag is reset too, because the next file may name its
// pictures as plain files.
void QXLayerJson::clearLayout() {
  removeAllChildrenWithCleanup(true);
  keys_.clear();
  nodes_.clear();
  animations_.clear();
  useSpriteSheets_ = false;
}

// Can be run again on the same layer, since the old layout is cleared before the new one is read.
// True is returned even when the file is missing or cannot be parsed; only a failed QXLayer::init
// gives false.
bool QXLayerJson::initFromJsonFile(const std::string& file) {
  if (!QXLayer::init()) return false;
  engine::DataFileScope reading(file);
  jsonFile_ = file;
  clearLayout();

  int length = 0;
  char* text = zq::_Util_readFile(file.c_str(), &length);
  if (!text) {
    QZ_LOGE(kTag, "layout %s not found", file.c_str());
    return true;
  }
  Json* root = zq::Json_create(text);
  if (!root) {
    // The byte offset is the distance from the start of `text`, so the message has to be written
    // before the text is freed.
    QZ_LOGE(kTag, "layout %s is not valid JSON (at byte %ld)", file.c_str(),
            static_cast<long>(zq::Json_getError() - text));
    zq::_free(text);
    return true;
  }

  // What is sound is still built: a broken node is skipped like an unknown one.
  if (const char* fault = layoutFault(root, kMaxDepth))
    QZ_LOGW(kUtilsTag, "initFromJsonFile: layout %s is not a sound layout: %s", file.c_str(), fault);
  // Must come before the tree: it decides whether picture names are looked up as sheet frames or
  // opened as files.
  loadSpriteSheets(root);
  // Holds the first skeleton made from each data file while this load lasts, so that later nodes
  // naming the same file can be cloned from it.
  std::map<std::string, engine::RefPtr<QXSkeletonAnimation>> skeletons;
  loadingSkeletons_ = &skeletons;
  if (Json* tree = Json_getItem(root, "widgetTree"); isA(tree, zq::Json_Object)) readJsonNode(tree, this, 0);
  // The map is a local variable, so the member must not keep pointing at it once this function
  // returns.
  loadingSkeletons_ = nullptr;
  // Runs after the tree because animated nodes are found by key and their key frames are measured
  // from the parent they now have.
  readAnimations(Json_getItem(root, "animation"));

  // Registry keys and animation names are std::string copies, so they outlive the document
  // released here.
  zq::Json_dispose(root);
  zq::_free(text);
  return true;
}

// Sheets and images are paired by position in their two lists. If either list is missing or empty,
// or the lengths differ, as with 3 sheets and 2 images, none is registered and pictures stay plain
// files.
void QXLayerJson::loadSpriteSheets(Json* root) {
  Json* sheets = Json_getItem(root, "textures");
  Json* images = Json_getItem(root, "texturesPng");
  if (!sheets || !images || zq::Json_getSize(sheets) == 0 || zq::Json_getSize(sheets) != zq::Json_getSize(images))
    return;
  std::string folder = QXUtils::getFilePath(jsonFile_);
  for (Json *sheet = sheets->child, *image = images->child; sheet && image; sheet = sheet->next, image = image->next) {
    // Drops only this pair; both lists still advance together, so later pairs keep matching.
    if (sheet->type != zq::Json_String || image->type != zq::Json_String) continue;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(folder + sheet->valueString,
                                                                 folder + image->valueString);
  }
  // Holds for the whole layout: from here on each picture name is taken as a frame name.
  useSpriteSheets_ = true;
}

// `horizontal` matters only to the three scroll kinds and the two file names only to a skeleton.
// The returned node has no parent yet, and null means that nothing could be made.
engine::Node* QXLayerJson::createJsonNodeByType(JsonNodeType type, const char* dataFile, const char* atlasFile,
                                                 bool horizontal) {
  switch (type) {
    case JsonNodePanel: return QXLayer::create();
    case JsonNodeImageView: return QXSprite::create();
    case JsonNodeButton: return QXButton::create();
    case JsonNodeLabel: return engine::Label::create();
    case JsonNodeLabelBMFont: return engine::LabelBMFont::create();
    case JsonNodeScrollView:
    case JsonNodeListView:
    case JsonNodePageView:
      if (horizontal) return QXHScrollLayer::create();
      return QXVScrollLayer::create();
    case JsonNodeSkeletonView: {
      if (!hasText(dataFile) || !hasText(atlasFile)) return nullptr;
      // Skeleton data is looked for in order of cost: the shared cache, then a skeleton already
      // made during this load, then the files themselves.
      if (QXSkeletonData* shared = QXSkeletonDataCache::getInstance()->getSkeletonData(dataFile))
        return QXSkeletonAnimation::createWithData(shared);
      if (loadingSkeletons_) {
        auto found = loadingSkeletons_->find(dataFile);
        if (found != loadingSkeletons_->end()) return found->second->cloneWithSkeletonData(false, false);
      }
      QXSkeletonAnimation* skeleton = QXSkeletonAnimation::createWithFile(dataFile, atlasFile, 1.0f);
      if (skeleton && loadingSkeletons_) loadingSkeletons_->emplace(dataFile, skeleton);
      return skeleton;
    }
    case JsonNodeNone: break;
  }
  return nullptr;
}

// Null stands both for an unknown class and for a kind made from its options; readJsonNode tells
// the two apart before it calls.
engine::Node* QXLayerJson::createJsonNode(Json* object) {
  JsonNodeType kind = kindOf(object);
  if (kind == JsonNodeNone || isMadeByOptions(kind)) return nullptr;
  return createJsonNodeByType(kind, nullptr, nullptr, false);
}

// --- the tree

engine::Node* QXLayerJson::readJsonNode(Json* object, Node* node, int depth) {
  // `node` is this layer for the root, a fresh node for the simple kinds, and null for the kinds
  // made from their options.
  JsonNodeType kind = kindOf(object);
  // The returned node replaces the one passed in because it may have been created there. Its size
  // and anchor are set by now, which placing the children below relies on.
  node = readJsonNodeOptions(object, node);
  if (!node) return nullptr;
  Json* children = Json_getItem(object, "children");
  if (!isA(children, zq::Json_Array)) children = nullptr;
  // Nodes at depths 0 to 64 are built; those further down are dropped with a warning while their
  // ancestors stay.
  if (children && children->child && depth >= kMaxDepth) {
    QZ_LOGW(kTag, "layout %s nests deeper than %d levels; the deeper nodes are left out", jsonFile_.c_str(),
            kMaxDepth);
    children = nullptr;
  }

  Node* firstChild = nullptr;
  for (Json* entry = children ? children->child : nullptr; entry; entry = entry->next) {
    JsonNodeType childKind = kindOf(entry);
    if (childKind == JsonNodeNone) continue;
    Node* child = nullptr;
    // For a kind made from its options `child` stays null here, and the recursive call creates it.
    if (!isMadeByOptions(childKind) && !(child = createJsonNode(entry))) continue;
    // The child's whole subtree is finished before the child joins its parent, and until then its
    // position is the raw one from the file.
    child = readJsonNode(entry, child, depth + 1);
    if (!child) continue;
    node->addChild(child, child->getZOrder());
    // Positions in the file are measured from the parent's anchor point.
    child->setPosition(child->getPosition() + node->getAnchorPointInPoints());
    // The position saved with the options was the raw one, so it is saved again. For example, x =
    // 10 in a parent 200 wide with anchor 0.5 becomes 10 + 100 = 110.
    saveLayoutPosition(child);
    // The first child that was actually built, which need not be the first one in the file, as
    // unknown classes are skipped.
    if (!firstChild) firstChild = child;
    // A strip takes its window and resting place from where it finally stands.
    if (auto* scroll = dynamic_cast<QXScrollLayer*>(child); scroll && isScrollKind(childKind))
      scroll->initWithSubNodes(scroll->isClipAreaEnabled());
  }

  // Waits until all items are attached and placed, since it moves them by their final positions.
  // Horizontal lists keep the file's positions.
  if (auto* list = dynamic_cast<QXScrollLayer*>(node); list && kind == JsonNodeListView && !list->isHScrollbox())
    alignListItems(list, firstChild);
  return node;
}

// The top of the first item lines up with the top of a vertical list.
void QXLayerJson::alignListItems(QXScrollLayer* list, Node* firstItem) {
  if (!firstItem) return;
  float top = firstItem->getPositionY() +
              firstItem->getContentSize().height * (1 - firstItem->getAnchorPoint().y);
  float gap = top - list->getContentSize().height;
  // An item at y = 500, 100 high with anchor 0.5, has its top at 550; in a list 400 high the gap
  // is 150 and each item moves down by 150. A first item already at or below the list's top leaves
  // everything in place.
  if (gap <= 0) return;
  // The same shift goes to every item, so the spacing between them is kept.
  for (Node* item : list->getChildren()) {
    item->setPositionY(item->getPositionY() - gap);
    saveLayoutPosition(item);
  }
}

// First applies what belongs to the kind, creating the node where needed, then the placement
// shared by all kinds. Null means there is no node, and the caller then leaves out the children as
// well.
engine::Node* QXLayerJson::readJsonNodeOptions(Json* object, Node* node) {
  JsonNodeType kind = kindOf(object);
  Json* options = optionsOf(object);
  bool flipX = Json_getBool(options, "flipX", false);
  bool flipY = Json_getBool(options, "flipY", false);
  // By default a picture keeps its own size; width and height are applied to it only when the file
  // sets this to false.
  bool ignoreSize = Json_getBool(options, "ignoreSize", true);
  engine::Size size = sizeOf(options);

  switch (kind) {
    case JsonNodeImageView:
    case JsonNodeButton:
      // The casts in this switch matter for the root: its node is this layer, whatever class the
      // file gives it, so options for another type are passed over.
      if (auto* sprite = dynamic_cast<QXSprite*>(node)) {
        if (kind == JsonNodeButton) {
          if (auto* button = dynamic_cast<QXButton*>(sprite)) readButtonOptions(button, options);
        } else {
          readSpriteOptions(sprite, options, "fileNameData");
        }
        // The engine's own colour and opacity: the stored setColor2/setOpacity2 look stays neutral.
        sprite->setColor(colourOf(options, "colorR", "colorG", "colorB"));
        sprite->setOpacity(byteOf(options, "opacity"));
        sprite->swallowsTouches = true;
        sprite->setFlipX(flipX);
        sprite->setFlipY(flipY);
        // Comes after the picture is loaded, so the size from the file has the last word.
        if (!ignoreSize) sprite->setContentSize(size);
      }
      break;
    case JsonNodePanel:
      if (auto* panel = dynamic_cast<QXLayer*>(node)) {
        panel->setContentSize(size);
        if (Json_getBool(options, "clipAble", false)) panel->setClipArea({0, 0, size.width, size.height}, false);
        panel->noClickMoveEffect();
        panel->swallowsTouches = true;
      }
      break;
    case JsonNodeScrollView:
    case JsonNodeListView:
    case JsonNodePageView:
      node = readScrollOptions(node, kind, options);
      break;
    case JsonNodeLabel:
      if (auto* label = dynamic_cast<engine::Label*>(node)) {
        readLabelOptions(label, options);
        label->setFlipX(flipX);
        label->setFlipY(flipY);
      }
      break;
    case JsonNodeSkeletonView:
      node = readSkeletonOptions(node, options);
      break;
    case JsonNodeLabelBMFont:
      if (auto* label = dynamic_cast<engine::LabelBMFont*>(node)) {
        readLabelBMFontOptions(label, options);
        if (!ignoreSize) label->setContentSize(size);
      }
      break;
    case JsonNodeNone: break;
  }
  // Reached with null by a skeleton whose files are not named or could not be loaded.
  if (!node) return nullptr;

  node->setZOrder(std::clamp(Json_getInt(options, "ZOrder", 0), -kZOrderLimit, kZOrderLimit));
  // Still the file's own coordinates; readJsonNode adds the parent's anchor point once the parent
  // is known. The root has no such step and keeps these values.
  node->setPosition(Json_getFloat(options, "x", 0), Json_getFloat(options, "y", 0));
  node->setScaleX(Json_getFloat(options, "scaleX", 1));
  node->setScaleY(Json_getFloat(options, "scaleY", 1));
  node->setAnchorPoint({Json_getFloat(options, "anchorPointX", 0.5f), Json_getFloat(options, "anchorPointY", 0.5f)});
  node->setRotation(Json_getFloat(options, "rotation", 0));
  node->setTag(Json_getInt(options, "tag", 0));
  node->setVisible(Json_getBool(options, "visible", true));
  // For a skeleton the file's size becomes the touchable area rather than the content size.
  if (kind == JsonNodeSkeletonView && !ignoreSize)
    if (auto* skeleton = dynamic_cast<QXSkeletonAnimation*>(node)) skeleton->setTouchAbleSize(size);

  saveLayoutState(node);
  // The root is this layer itself and is not entered in its own registry. Other nodes are
  // registered before their children, so indices follow the file from parent to child; a node
  // without a name gets an empty key.
  if (node != this) {
    const char* name = Json_getString(options, "name", "");
    addSubNode(name ? name : "", node);
  }
  return node;
}

// The callers do not use the result, so a node whose picture fails to load still takes its place
// in the tree.
bool QXLayerJson::initSpriteFromPicture(QXSprite* sprite, const char* picture) {
  return useSpriteSheets_ ? sprite->initWithSpriteFrameName(picture) : sprite->initWithFile(picture);
}

void QXLayerJson::readSpriteOptions(QXSprite* sprite, Json* options, const char* pictureKey) {
  if (const char* picture = pathOf(options, pictureKey)) initSpriteFromPicture(sprite, picture);
  sprite->noClickMoveEffect();
  // A picture as large as the screen's design is the layout's backdrop: past its sides, where a
  // wider screen looks, it carries on instead of leaving black (not up or down: titles drawn on
  // it would show upside down).
  engine::Size size = sprite->getContentSize();
  // Both sides must reach the design size: 1136 × 768 counts as a backdrop, 1136 × 640 does not.
  if (size.width >= kDesignWidth && size.height >= kDesignHeight)
    sprite->setMirroredEdges(engine::Sprite::kEdgeLeft | engine::Sprite::kEdgeRight);
}

void QXLayerJson::readButtonOptions(QXButton* button, Json* options) {
  // Only the normal picture is loaded here; for the pressed and disabled looks just the file names
  // are handed over.
  if (const char* normal = pathOf(options, "normalData")) {
    button->setNormalFileName(normal);
    initSpriteFromPicture(button, normal);
  }
  if (const char* pressed = pathOf(options, "pressedData")) {
    button->setSelectedFileName(pressed);
    button->noClickMoveEffect();  // the pressed picture is the pressed look
  }
  if (const char* disabled = pathOf(options, "disabledData")) button->setDisabledFileName(disabled);
  const char* text = Json_getString(options, "text", "");
  button->setTitle(text ? text : "");
  button->setTitleColor(colourOf(options, "textColorR", "textColorG", "textColorB"));
  button->setTitleFontSize(Json_getFloat(options, "fontSize", 20));
  if (const char* font = Json_getString(options, "fontName", nullptr); hasText(font)) button->setTitleFont(font);
  button->clickAble = true;
}

void QXLayerJson::readLabelOptions(engine::Label* label, Json* options) {
  float areaWidth = Json_getFloat(options, "areaWidth", 0), areaHeight = Json_getFloat(options, "areaHeight", 0);
  // The text area needs both sides; with only one of them given the label's dimensions are left
  // alone.
  if (areaWidth != 0 && areaHeight != 0) label->setDimensions({areaWidth, areaHeight});
  label->setColor(colourOf(options, "colorR", "colorG", "colorB"));
  label->setOpacity(byteOf(options, "opacity"));
  label->setFontSize(Json_getFloat(options, "fontSize", 20));
  if (const char* font = Json_getString(options, "fontName", nullptr); hasText(font)) label->setFontName(font);
  label->setHorizontalAlignment(hAlignmentOf(Json_getInt(options, "hAlignment", 1)));
  label->setVerticalAlignment(vAlignmentOf(Json_getInt(options, "vAlignment", 1)));
  if (const char* text = Json_getString(options, "text", nullptr)) label->setString(text);
}

void QXLayerJson::readLabelBMFontOptions(engine::LabelBMFont* label, Json* options) {
  label->setColor(colourOf(options, "colorR", "colorG", "colorB"));
  label->setOpacity(byteOf(options, "opacity"));
  // Here the key names the bitmap font file, not a picture.
  if (const char* font = pathOf(options, "fileNameData")) label->setFntFile(font);
  if (const char* text = Json_getString(options, "text", nullptr)) label->setString(text);
}

engine::Node* QXLayerJson::readScrollOptions(Node* node, JsonNodeType kind, Json* options) {
  // Only direction 1 gives a vertical strip; any other value, and a missing one, gives a
  // horizontal strip. A node that is already there, as for the root, is kept.
  if (!node) node = createJsonNodeByType(kind, nullptr, nullptr, Json_getInt(options, "direction", 2) != 1);
  if (auto* scroll = dynamic_cast<QXScrollLayer*>(node)) {
    // Only the window's size is known at this point. readJsonNode calls initWithSubNodes later,
    // when the items are inside and the strip has its final position.
    scroll->setContentSize(sizeOf(options));
    // The clip rectangle follows once the strip knows its window.
    if (Json_getBool(options, "editorClipAble", false)) scroll->setClipArea({}, false);
    scroll->setPaging(kind == JsonNodePageView);
  }
  return node;
}

engine::Node* QXLayerJson::readSkeletonOptions(Node* node, Json* options) {
  if (node) return node;  // the layout's root: nothing to make
  const char* property = Json_getString(options, "customProperty", nullptr);
  // The property is a string that holds a JSON document of its own, so it is parsed separately
  // into a second tree.
  Json* custom = property ? zq::Json_create(property) : nullptr;
  const char* dataFile = Json_getString(custom, "JsonFile", nullptr);
  const char* atlasFile = Json_getString(custom, "AtlasFile", nullptr);
  // Without both files no node is made, and the entry is skipped together with its children.
  if (hasText(dataFile) && hasText(atlasFile)) {
    node = createJsonNodeByType(JsonNodeSkeletonView, dataFile, atlasFile, false);
    if (auto* skeleton = dynamic_cast<QXSkeletonAnimation*>(node)) {
      skeleton->noClickMoveEffect();
      if (const char* skin = Json_getString(custom, "Skin", nullptr); hasText(skin)) skeleton->setSkin(skin);
      if (const char* animation = Json_getString(custom, "Animation", nullptr); hasText(animation))
        skeleton->playAnimation(animation, Json_getBool(custom, "AniLoop", false), 0);
    }
  }
  // The file, skin and animation names point into this tree, so it is released only after their
  // last use. It is null when the property is missing or does not parse.
  zq::Json_dispose(custom);
  return node;
}

// --- animations

void QXLayerJson::readAnimations(Json* animation) {
  Json* list = Json_getItem(animation, "actionlist");
  for (Json* entry = list ? list->child : nullptr; entry; entry = entry->next) {
    const char* name = Json_getString(entry, "name", nullptr);
    Json* nodeList = Json_getItem(entry, "actionnodelist");
    // An animation without a name could not be asked for later, and one without nodes has nothing
    // to move.
    if (!hasText(name) || zq::Json_getSize(nodeList) == 0) continue;
    bool loop = Json_getBool(entry, "loop", false);
    float unitTime = Json_getFloat(entry, "unittime", 0.1f);
    auto result = std::make_unique<QXJsonAnimation>(loop, 0.0f);
    for (Json* nodeEntry = nodeList->child; nodeEntry; nodeEntry = nodeEntry->next) {
      const char* key = Json_getString(nodeEntry, "name", nullptr);
      Node* node = key ? getSubNodeByKey(key) : nullptr;
      // A key that is not in the layout loses only its own track, after getSubNodeByKey has logged
      // it; the other nodes still animate.
      if (!node) continue;
      // Key frames count positions from the parent's anchor point, just as the nodes' own
      // positions in the file do.
      Vec2 origin = node->getParent() ? node->getParent()->getAnchorPointInPoints() : Vec2{};
      float lastFrameTime = 0;
      engine::Action* action = QXJsonAnimation::keyFrameAction(Json_getItem(nodeEntry, "actionframelist"), origin,
                                                               unitTime, loop, &lastFrameTime);
      if (!action) continue;
      action->setTag(Json_getInt(nodeEntry, "ActionTag", 0));
      result->addNodeAction(node, action);
      // The animation lasts as long as its longest track: with 0.1 seconds a frame, tracks ending
      // at frames 8 and 15 give 1.5 seconds.
      result->setDuration(std::max(result->getDuration(), lastFrameTime));
    }
    // A later animation with the same name replaces the earlier one.
    animations_[name] = std::move(result);
  }
}

// A name the layout does not have is ignored without a log line; the queries below answer false or
// 0 for it.
void QXLayerJson::playAnimation(const std::string& name, bool stopAll) {
  auto found = animations_.find(name);
  if (found != animations_.end()) found->second->playAnimation(stopAll);
}

void QXLayerJson::stopAnimation(const std::string& name) {
  auto found = animations_.find(name);
  if (found != animations_.end()) found->second->stopAnimation();
}

bool QXLayerJson::isAnimationPlaying(const std::string& name) const {
  auto found = animations_.find(name);
  return found != animations_.end() && found->second->isAnimationPlaying();
}

bool QXLayerJson::isAnimationLoop(const std::string& name) const {
  auto found = animations_.find(name);
  return found != animations_.end() && found->second->isLoop();
}

float QXLayerJson::getAnimationDuration(const std::string& name) const {
  auto found = animations_.find(name);
  return found == animations_.end() ? 0.0f : found->second->getDuration();
}

void QXLayerJson::playAllAnimation(bool stopAll) {
  // With `stopAll` each animation first stops all actions on its nodes, so a node shared by
  // several animations ends up with the one started last.
  for (auto& [name, animation] : animations_) animation->playAnimation(stopAll);
}

void QXLayerJson::stopAllAnimation() {
  for (auto& [name, animation] : animations_) animation->stopAnimation();
}

// --- the registry

int QXLayerJson::getSubNodeIndexByKey(const std::string& key) const {
  // Keys may repeat, and the first one registered wins. The search covers nodes at every depth of
  // the layout, not just direct children.
  auto found = std::find(keys_.begin(), keys_.end(), key);
  return found == keys_.end() ? -1 : static_cast<int>(found - keys_.begin());
}

engine::Node* QXLayerJson::getSubNodeByIndex(int index) const {
  return index >= 0 && index < getSubNodeCount() ? nodes_[static_cast<size_t>(index)].get() : nullptr;
}

engine::Node* QXLayerJson::getSubNodeByKey(const std::string& key) const {
  int index = getSubNodeIndexByKey(key);
  // The log line is the only special treatment: -1 then goes through getSubNodeByIndex, which
  // turns it into null.
  if (index < 0) {
    engine::DataFileScope reading(jsonFile_);
    QZ_LOGE(kTag, "layout %s has no key \"%s\"", jsonFile_.c_str(), key.c_str());
  }
  return getSubNodeByIndex(index);
}

std::string QXLayerJson::getSubKeyByIndex(int index) const {
  return index >= 0 && index < getSubNodeCount() ? keys_[static_cast<size_t>(index)] : std::string();
}

// An empty result means either that the node is not registered or that it was registered without a
// name.
std::string QXLayerJson::getSubKeyByNode(const Node* node) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].get() == node) return keys_[i];
  return {};
}

// Like the typed lookups below, gives null for a missing key, which is logged, and for a node of
// another type, which is not. Buttons are sprites too and are found here as well.
QXSprite* QXLayerJson::getSubSpriteByKey(const std::string& key) const {
  return dynamic_cast<QXSprite*>(getSubNodeByKey(key));
}
QXLayer* QXLayerJson::getSubLayerByKey(const std::string& key) const {
  return dynamic_cast<QXLayer*>(getSubNodeByKey(key));
}
QXButton* QXLayerJson::getSubButtonByKey(const std::string& key) const {
  return dynamic_cast<QXButton*>(getSubNodeByKey(key));
}
engine::Label* QXLayerJson::getSubLabelByKey(const std::string& key) const {
  return dynamic_cast<engine::Label*>(getSubNodeByKey(key));
}
QXSkeletonAnimation* QXLayerJson::getSubSkeletonByKey(const std::string& key) const {
  return dynamic_cast<QXSkeletonAnimation*>(getSubNodeByKey(key));
}
engine::LabelBMFont* QXLayerJson::getSubLabelBMFontByKey(const std::string& key) const {
  return dynamic_cast<engine::LabelBMFont*>(getSubNodeByKey(key));
}
QXScrollLayer* QXLayerJson::getSubScrollLayerByKey(const std::string& key) const {
  return dynamic_cast<QXScrollLayer*>(getSubNodeByKey(key));
}

// Appends to both lists even when the key already exists; the newcomer can then be reached by
// index but not by that key.
void QXLayerJson::addSubNode(const std::string& key, Node* node) {
  if (!node) return;
  // The layout key doubles as the node's name, so tools (autoplay) find nodes as scenes do.
  if (node->getName().empty()) node->setName(key);
  keys_.push_back(key);
  nodes_.emplace_back(node);
}

void QXLayerJson::replaceSubNode(const std::string& key, Node* node, bool copyTransform) {
  int index = getSubNodeIndexByKey(key);
  if (index < 0 || !node) return;
  // Keeps the old node alive through the steps below, where its parent and then the registry let
  // go of it.
  engine::RefPtr<Node> old = nodes_[static_cast<size_t>(index)];
  // Going on with the same node would add it to its parent a second time and then remove it.
  if (old.get() == node) return;
  if (copyTransform) {
    node->setPosition(old->getPosition());
    node->setScaleX(old->getScaleX());
    node->setScaleY(old->getScaleY());
    node->setRotation(old->getRotation());
  }
  // Z-order and tag are taken from the old node whether or not the transform is copied. If the old
  // node has no parent, only the registry entry changes.
  if (Node* parent = old->getParent()) {
    parent->addChild(node, old->getZOrder(), old->getTag());
    old->removeFromParentAndCleanup(true);
  }
  if (node->getName().empty()) node->setName(key);
  // The slot is reused, so the key and all indices stay as they were. Animations already read are
  // not changed here.
  nodes_[static_cast<size_t>(index)] = node;
}

// Returns the index the node had, or -1 for an unknown key; the entries after it move down by one.
// Nodes registered from below the removed one keep their own keys.
int QXLayerJson::removeSubNode(const std::string& key, bool cleanup) {
  int index = getSubNodeIndexByKey(key);
  if (index < 0) return -1;
  // Holds the node until both lists have been updated, even if its parent had the only other
  // reference.
  engine::RefPtr<Node> node = nodes_[static_cast<size_t>(index)];
  node->removeFromParentAndCleanup(cleanup);
  keys_.erase(keys_.begin() + index);
  nodes_.erase(nodes_.begin() + index);
  return index;
}

void QXLayerJson::setSubNodeOnClick(const std::string& key, engine::Ref* target, QXTouchHandler callback, int effect,
                                    int touchPriority, bool swallows) {
  // Only QXBase nodes can take a click handler; a node of another type is left as it is.
  auto* node = dynamic_cast<QXBase*>(getSubNodeByKey(key));
  if (!node) return;
  node->setOnClick(target, callback);
  // 0 turns the press effect off and 1 selects the default one; any other value keeps what the
  // node already has, such as the setting made while the layout was read.
  if (effect == 0) node->noClickMoveEffect();
  else if (effect == 1) node->defaultClickMoveEffect();
  node->swallowsTouches = swallows;
  node->touchPriority = touchPriority;
}
