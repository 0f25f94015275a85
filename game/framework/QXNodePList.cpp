/*
 * Builds a node's children from a property list and finds them again by key or number. One slot
 * number ties everything together: it is the entry's place in the key list and also the child's
 * tag and z-order. Loading first settles the slots, then creates each sprite, loads its picture
 * and applies its attributes; a lookup goes from key to slot to the child with that tag. A sprite
 * turned into a menu item moves into a menu but keeps its tag, so node lookups still reach it.
 * Loading replaces the key lists but removes no children, so clear the node before loading again.
 */
#include "game/framework/QXNodePList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"
#include "engine/nodes/Menu.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

using engine::Node;
using engine::PListValue;

namespace {

constexpr const char* kTag = "QXUtils";

// The value under the key when it says something (present and not empty), else null.
const PListValue* given(const PListValue& dict, const char* key) {
  const PListValue* value = dict.find(key);
  // An attribute written as an empty string counts as absent, so the node keeps its current value.
  return value && !value->asString().empty() ? value : nullptr;
}

// The by-value fallback doubles as the parser's output, so a component the parser does not write
// keeps its fallback.
engine::Vec2 pairOf(const PListValue& value, engine::Vec2 fallback) {
  QXUtils::parsePositionCString(value.asString(), fallback.x, fallback.y);
  return fallback;
}

// The slot of each entry of a "subSprite" or "rects" dictionary: its "index", else its place in
// the dictionary. A file whose indices are out of range or repeated still gets each slot once:
// such entries take their place, or else the first free slot.
std::vector<size_t> slotsOf(const PListValue& dict, const char* what) {
  size_t count = dict.size();
  // Valid slots end at count - 1, so count itself marks an entry that has no slot yet.
  std::vector<size_t> slots(count, count);
  std::vector<bool> taken(count, false);
  auto claim = [&](size_t entry, double slot) {
    // The range is tested on the double because converting an out-of-range one to size_t is
    // undefined; written as a negation, the test also rejects NaN. A fraction such as 1.5 is
    // refused too.
    if (!(slot >= 0 && slot < static_cast<double>(count)) || slot != std::floor(slot)) return false;
    auto index = static_cast<size_t>(slot);
    if (taken[index]) return false;
    taken[index] = true;
    slots[entry] = index;
    return true;
  };
  bool faulty = false;
  // Explicit indices are claimed for the whole dictionary first, so an entry without one cannot
  // take a slot that a later entry names. With indices 2, none, 2 the first entry gets slot 2 and
  // the third is faulty; the second pass gives the second entry its place, 1, and the third, whose
  // place is taken, the free slot 0.
  for (size_t i = 0; i < count; ++i) {
    const PListValue* index = given(dict.valueAt(i), "index");
    if (!index) continue;
    auto number = index->toNumber();
    if (!number || !claim(i, *number)) faulty = true;
  }
  for (size_t i = 0; i < count; ++i) {
    if (slots[i] != count || claim(i, static_cast<double>(i))) continue;
    // A free slot is certain to exist here: there are as many slots as entries, and this entry
    // holds none.
    claim(i, static_cast<double>(std::find(taken.begin(), taken.end(), false) - taken.begin()));
  }
  if (faulty) QZ_LOGW(kTag, "%s: %s", "QXNodePList::slotsOf",
                      (std::string(what) + ": an \"index\" is out of range or repeated; slots given in order").c_str());
  return slots;
}

}  // namespace

QXNodePList::~QXNodePList() = default;

// --- sub-nodes

engine::Node* QXNodePList::getSubNodeByIndex(int index) {
  // The node's own children come first, so a child added under a tag hides a menu item with the
  // same tag.
  if (Node* child = getNodeInstance()->getChildByTag(index)) return child;
  if (engine::Menu* menu = getMenu()) return menu->getChildByTag(index);
  return nullptr;
}

// The cast yields null for any other node type, so a slot that has become a menu item is found as
// a node but not as a sprite.
QXSprite* QXNodePList::getSubSpriteByIndex(int index) { return dynamic_cast<QXSprite*>(getSubNodeByIndex(index)); }

engine::Node* QXNodePList::getSubNodeByKey(const std::string& key) {
  int index = getSubNodeIndexByKey(key);
  // The -1 of an unknown key must stop here, since a child could carry -1 as its tag.
  return index < 0 ? nullptr : getSubNodeByIndex(index);
}

QXSprite* QXNodePList::getSubSpriteByKey(const std::string& key) {
  return dynamic_cast<QXSprite*>(getSubNodeByKey(key));
}

int QXNodePList::getSubNodeIndexByKey(const std::string& key) const {
  // With duplicate keys, which addSubNode allows, the first slot wins.
  auto found = std::find(subNodeKeys_.begin(), subNodeKeys_.end(), key);
  return found == subNodeKeys_.end() ? -1 : static_cast<int>(found - subNodeKeys_.begin());
}

std::string QXNodePList::getSubKeyByIndex(int index) const {
  return index >= 0 && index < getSubNodeCount() ? subNodeKeys_[static_cast<size_t>(index)] : std::string();
}

std::string QXNodePList::getSubKeyByNode(const Node* node) const {
  // Only the tag is read; the caller must know that the node belongs to this object.
  return node ? getSubKeyByIndex(node->getTag()) : std::string();
}

void QXNodePList::setSubNode(int index, Node* node) {
  Node* owner = getNodeInstance();
  // The old child goes first so that the tag names a single child of the node. A null node empties
  // the slot, but its key stays and later slots do not shift.
  if (Node* old = owner->getChildByTag(index)) owner->removeChild(old, true);
  if (node) owner->addChild(node, index, index);
}

void QXNodePList::setSubNode(const std::string& key, Node* node) {
  int index = getSubNodeIndexByKey(key);
  if (index < 0) addSubNode(key, node);
  else setSubNode(index, node);
}

void QXNodePList::addSubNode(const std::string& key, Node* node) {
  // The key is pushed first, so count - 1 is the new slot: after three keys the next node gets tag
  // 3. A null node just reserves the slot.
  subNodeKeys_.push_back(key);
  if (node) getNodeInstance()->addChild(node, getSubNodeCount() - 1, getSubNodeCount() - 1);
}

void QXNodePList::setSubSpriteOnClick(const std::string& key, engine::Ref* target, QXTouchHandler handler,
                                      int touchPriority, const std::string& selectedSeparator,
                                      const std::string& selectedSuffix) {
  QXSprite* sprite = getSubSpriteByKey(key);
  if (!sprite) return;
  sprite->setOnClick(target, handler);
  sprite->swallowsTouches = true;
  sprite->touchPriority = touchPriority;
  sprite->setSelectedSpriteSuffix(selectedSeparator, selectedSuffix, false);
}

void QXNodePList::loadVisibleSpriteTexture(bool async) {
  for (int i = 0; i < getSubNodeCount(); ++i) {
    QXSprite* sprite = getSubSpriteByIndex(i);
    if (sprite && sprite->isVisible()) sprite->loadSpriteTexture(async);
  }
}

// --- rectangles

const engine::Rect* QXNodePList::getRectByIndex(int index) const {
  // The pointer aims into rects_ and is valid only until the rectangles are loaded again or
  // cleared.
  return index >= 0 && index < getRectsCount() ? &rects_[static_cast<size_t>(index)] : nullptr;
}

int QXNodePList::getRectIndexByKey(const std::string& key) const {
  auto found = std::find(rectKeys_.begin(), rectKeys_.end(), key);
  return found == rectKeys_.end() ? -1 : static_cast<int>(found - rectKeys_.begin());
}

const engine::Rect* QXNodePList::getRectByKey(const std::string& key) const {
  // An unknown key gives -1, which the range check in getRectByIndex turns into null.
  return getRectByIndex(getRectIndexByKey(key));
}

std::string QXNodePList::getRectKeyByIndex(int index) const {
  return index >= 0 && index < getRectsCount() ? rectKeys_[static_cast<size_t>(index)] : std::string();
}

// --- menu items

engine::Menu* QXNodePList::getMenu() {
  // A menu that no longer belongs to the node (its children were cleared) is forgotten.
  if (menu_ && menu_->getParent() != getNodeInstance()) menu_.reset();
  return menu_;
}

engine::MenuItem* QXNodePList::convertSpriteToMenuItem(const std::string& key, bool selected, bool disabled,
                                                       engine::MenuItem::Callback callback, int menuTouchPriority) {
  QXSprite* sprite = getSubSpriteByKey(key);
  if (!sprite) return nullptr;
  const std::string& normal = sprite->getSpriteFileName();
  // The item is made before anything is changed, so a failure leaves the sprite in place. For
  // "play.png" the other pictures are "play_selected.png" and "play_disabled.png".
  engine::MenuItemImage* item =
      engine::MenuItemImage::create(normal, selected ? QXUtils::replace(normal, ".png", "_selected.png") : "",
                                    disabled ? QXUtils::replace(normal, ".png", "_disabled.png") : "",
                                    std::move(callback));
  if (!item) return nullptr;
  item->setScaleX(sprite->getScaleX());
  item->setScaleY(sprite->getScaleY());
  item->setRotation(sprite->getRotation());
  item->setAnchorPoint(sprite->getAnchorPoint());
  item->setPosition(sprite->getPosition());

  engine::Menu* menu = getMenu();
  // One menu serves all converted sprites; a later call's touch priority has no effect while that
  // menu exists.
  if (!menu) {
    menu_ = engine::Menu::create();
    menu = menu_;
    // Anchored at the window's centre like the menu's own position: its space is the node's.
    menu->ignoreAnchorPointForPosition(false);
    menu->setTouchPriority(menuTouchPriority);
    getNodeInstance()->addChild(menu);
  }
  // The item takes over the sprite's tag, which keeps its key working. The sprite goes last,
  // because its layer and tag are still read here.
  menu->addChild(item, sprite->getZOrder(), sprite->getTag());
  sprite->removeFromParentAndCleanup(true);
  return item;
}

// --- reading

void QXNodePList::setAttributesFromDict(Node* node, const PListValue& dict) {
  // Order matters: "newAnchorPoint" shifts the position set here, and it uses the size the node
  // has before "contentSize" is applied.
  if (const PListValue* v = given(dict, "position")) node->setPosition(pairOf(*v, node->getPosition()));
  if (const PListValue* v = given(dict, "scale")) node->setScale(v->asFloat(node->getScale()));
  if (const PListValue* v = given(dict, "anchorPoint")) node->setAnchorPoint(pairOf(*v, node->getAnchorPoint()));
  if (const PListValue* v = given(dict, "newAnchorPoint")) {
    // The file's position is where the node's centre is; keep it there under the new anchor.
    engine::Vec2 anchor = pairOf(*v, node->getAnchorPoint());
    engine::Size size = node->getContentSize();
    node->setAnchorPoint(anchor);
    // At scale 1, a 100 x 40 node at (200, 100) given anchor (0, 0) moves to (150, 80), which
    // leaves its centre at (200, 100).
    node->setPosition(node->getPositionX() - (0.5f - anchor.x) * size.width,
                      node->getPositionY() - (0.5f - anchor.y) * size.height);
  }
  if (const PListValue* v = given(dict, "rotation")) node->setRotation(v->asFloat(node->getRotation()));
  // This key can only hide: a true value does not show a node that is already hidden.
  if (const PListValue* v = given(dict, "visible"); v && !v->asBool(true)) node->setVisible(false);
  if (const PListValue* v = given(dict, "contentSize")) {
    engine::Size size = node->getContentSize();
    QXUtils::parsePositionCString(v->asString(), size.width, size.height);
    node->setContentSize(size);
  }
  if (auto* sprite = dynamic_cast<QXSprite*>(node))
    if (const PListValue* v = given(dict, "opacity")) sprite->setOpacity2(static_cast<uint8_t>(v->asInt(255) & 0xFF));

  // Saved last, so that the saved state holds the values from the file.
  if (auto* qx = dynamic_cast<QXBase*>(node)) {
    qx->saveCurrentPosition();
    qx->saveCurrentRotate();
    qx->saveCurrentScale();
    qx->saveCurrentZOrder();
  }
}

bool QXNodePList::loadSpriteFromDict(QXSprite* sprite, const PListValue& dict, bool lazy) {
  std::string file = dict["filename"].asString();
  bool loaded = true;
  // The picture comes before the attributes because the anchor shift needs its size. Attributes
  // are applied even when loading fails, so an empty sprite still sits in its place.
  if (file.empty()) sprite->loadLazySpriteTexture();
  else if (lazy) sprite->initWithoutLoad(file);
  else loaded = sprite->initWithFile(file);
  setAttributesFromDict(sprite, dict);
  return loaded;
}

bool QXNodePList::loadSpritesFromDict(const PListValue& dict, bool lazy) {
  const PListValue& sprites = dict["subSprite"];
  // Having no sub-sprites counts as success.
  if (!sprites.isDict()) return true;
  std::vector<size_t> slots = slotsOf(sprites, "subSprite");
  subNodeKeys_.assign(sprites.size(), std::string());
  Node* owner = getNodeInstance();
  // A failed picture only clears this flag. The load call stands to the left of the && so that it
  // runs for every entry, even after an earlier failure.
  bool allLoaded = true;
  for (size_t i = 0; i < sprites.size(); ++i) {
    int slot = static_cast<int>(slots[i]);
    QXSprite* sprite = QXSprite::create();
    if (!sprite) return false;
    owner->addChild(sprite, slot, slot);
    subNodeKeys_[slots[i]] = sprites.keyAt(i);
    // A sub-sprite whose picture is missing stays in place, empty; the cache has logged it.
    allLoaded = loadSpriteFromDict(sprite, sprites.valueAt(i), lazy) && allLoaded;
  }
  return allLoaded;
}

void QXNodePList::loadRectsFromDict(const PListValue& dict) {
  const PListValue& rects = dict["rects"];
  if (!rects.isDict()) return;
  std::vector<size_t> slots = slotsOf(rects, "rects");
  // Both lists are sized up front because entries are written by slot, not in dictionary order;
  // the same slot must index the key and its rectangle.
  rectKeys_.assign(rects.size(), std::string());
  rects_.assign(rects.size(), engine::Rect());
  for (size_t i = 0; i < rects.size(); ++i) {
    const PListValue& entry = rects.valueAt(i);
    engine::Vec2 origin = pairOf(entry["position"], {});
    engine::Vec2 size = pairOf(entry["size"], {});
    rectKeys_[slots[i]] = rects.keyAt(i);
    rects_[slots[i]] = engine::Rect(origin.x, origin.y, size.x, size.y);
  }
}

void QXNodePList::clearAll() {
  getNodeInstance()->removeAllChildrenWithCleanup(true);
  subNodeKeys_.clear();
  rectKeys_.clear();
  rects_.clear();
  // The reference would otherwise keep the removed menu alive until getMenu noticed that it had
  // lost its parent.
  menu_.reset();
}
