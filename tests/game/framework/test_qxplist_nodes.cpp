/*
 * Builds nodes from small property lists written to disk and checks what the readers make of them.
 * A test puts its XML together with the string builders, the fixture writes it to node.plist and
 * hands it to QXSpritePList or QXLayerPList, and the test then looks up sub-nodes and rectangles
 * by key or slot. The slot is the thread through most checks, since it also serves as a sub-node's
 * tag. Attribute tests skip the file and apply a dictionary parsed in memory to a plain sprite.
 * Unusable input is expected to give a null node and a log line.
 */
#include <string>

#include "engine/core/PropertyList.h"
#include "engine/nodes/Menu.h"
#include "game/framework/QXLayerPList.h"
#include "game/framework/QXSpritePList.h"
#include "tests/game/framework/QXPictureTestSupport.h"

using engine::Size;
using engine::Vec2;

namespace {

// Keys and values go in unescaped, so an ampersand or angle bracket in them would break the XML.
std::string str(const std::string& key, const std::string& value) {
  return "<key>" + key + "</key><string>" + value + "</string>";
}
std::string dict(const std::string& key, const std::string& body) {
  return "<key>" + key + "</key><dict>" + body + "</dict>";
}
std::string plist(const std::string& body) {
  return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + body + "</dict></plist>";
}

class QXPListTest : public qxtest::QXPictureTest {
 protected:
  void SetUp() override {
    QXPictureTest::SetUp();
    picture("face.png", 40, 30, qztest::kWhite);
    picture("btn.png", 10, 20, qztest::kRed);
    // The name is btn.png with "_" and "selected" put before the extension, the two pieces the
    // click test passes to setSubSpriteOnClick.
    picture("btn_selected.png", 10, 20, qztest::kBlue);
  }
  // Both builders write the same file name again, so a second call in one test relies on the file
  // being read afresh.
  QXSpritePList* sprite(const std::string& body, bool lazy = false) {
    folder.write("node.plist", plist(body));
    return QXSpritePList::create("node.plist", lazy);
  }
  QXLayerPList* layer(const std::string& body, bool lazy = false) {
    folder.write("node.plist", plist(body));
    return QXLayerPList::create("node.plist", lazy);
  }
  // The text is gone once this returns, so the value must not point into it.
  static engine::PListValue attributes(const std::string& body) {
    std::string text = plist(body);
    return engine::PropertyList::readMemory(text.data(), text.size());
  }
};

// The only entry gets slot 0, which shows up as its tag and z order. Lookups that find nothing
// answer with null, -1 or an empty key, depending on what they return.
TEST_F(QXPListTest, SubSpriteWithoutIndexTakesItsPlaceInTheDictionary) {
  QXSpritePList* node = sprite(str("filename", "face.png") + dict("subSprite", dict("btnClose", str("filename", "btn.png"))));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getContentSize(), Size(40, 30));
  ASSERT_EQ(node->getSubNodeCount(), 1);
  QXSprite* close = node->getSubSpriteByKey("btnClose");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->getTag(), 0);
  EXPECT_EQ(close->getZOrder(), 0);
  EXPECT_EQ(close->getSpriteFileName(), "btn.png");
  EXPECT_EQ(node->getSubKeyByNode(close), "btnClose");
  EXPECT_EQ(node->getSubSpriteByKey("btnLikeUs"), nullptr);
  EXPECT_EQ(node->getSubNodeIndexByKey("btnLikeUs"), -1);
  EXPECT_EQ(node->getSubKeyByIndex(1), "");
}

// In the faulty list b claims slot 0 first, while a asks for 5, beyond the three slots, and c asks
// for 0 again. The two left over fill the free slots in order, a in 1 and c in 2, so no sub-sprite
// is lost. Both faults together give one log line.
TEST_F(QXPListTest, IndicesPickSlotsAndFaultyOnesStillFillEachSlotOnce) {
  QXLayerPList* ordered = layer(dict("subSprite", dict("a", str("index", "1")) + dict("b", str("index", "0"))));
  ASSERT_NE(ordered, nullptr);
  EXPECT_EQ(ordered->getSubKeyByIndex(0), "b");
  EXPECT_EQ(ordered->getSubSpriteByKey("a")->getTag(), 1);

  qztest::LogCapture log;
  QXLayerPList* faulty = layer(dict("subSprite", dict("a", str("index", "5")) + dict("b", str("index", "0")) +
                                                     dict("c", str("index", "0"))));
  ASSERT_NE(faulty, nullptr);
  EXPECT_EQ(faulty->getSubKeyByIndex(0), "b");
  EXPECT_EQ(faulty->getSubKeyByIndex(1), "a");
  EXPECT_EQ(faulty->getSubKeyByIndex(2), "c");
  EXPECT_EQ(faulty->getChildrenCount(), 3u);
  EXPECT_EQ(log.lines.size(), 1u);
}

// The position is applied while the anchor is still the centre; newAnchorPoint then moves the
// anchor to the corner and shifts the position by half of 10 × 20, from (100, 100) to (95, 90). At
// scale 2 the shift would be (10, 20), so the scale must not enter into it. The empty anchorPoint
// changes nothing.
TEST_F(QXPListTest, AttributesApplyInTheirOrder) {
  QXSprite* node = QXSprite::create("btn.png");  // 10 × 20
  QXNodePList* reader = layer("");
  reader->setAttributesFromDict(node, attributes(str("position", "{100,100}") + str("scale", "2") +
                                                 str("newAnchorPoint", "{0,0}") + str("rotation", "30") +
                                                 str("opacity", "300") + str("anchorPoint", "")));
  EXPECT_EQ(node->getAnchorPoint(), Vec2(0, 0));
  EXPECT_EQ(node->getPosition(), Vec2(95, 90)) << "the file's position is the centre";
  EXPECT_EQ(node->getScale(), 2);
  EXPECT_EQ(node->getRotation(), 30);
  // An opacity above 255 wraps to its low byte instead of stopping at 255: 300 becomes 44.
  EXPECT_EQ(node->getOpacity2(), 300 & 0xFF);
  // The saved values are those after the anchor shift, so a later restore puts the node back where
  // it really stood.
  EXPECT_EQ(node->getSavedPosition(), Vec2(95, 90));
  EXPECT_EQ(node->getSavedRotate(), 30);

  reader->setAttributesFromDict(node, attributes(str("contentSize", "{7,9}") + str("anchorPoint", "{1,0.5}")));
  EXPECT_EQ(node->getContentSize(), Size(7, 9));
  EXPECT_EQ(node->getAnchorPoint(), Vec2(1, 0.5f));
}

// Both the string and the boolean form of false hide the node. A true string does not show a node
// that was hidden, so a file cannot undo a hidden state set in code; an empty string is ignored.
TEST_F(QXPListTest, OnlyAFalseVisibleHasAnEffect) {
  struct Case {
    const char* value;
    bool startsVisible;
    bool visible;
  };
  const Case cases[] = {
      {"<string>true</string>", false, false}, {"<string>false</string>", true, false},
      {"<true/>", true, true},                 {"<false/>", true, false},
      {"<string></string>", true, true},
  };
  QXNodePList* reader = layer("");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    QXSprite* node = QXSprite::create("btn.png");
    node->setVisible(c.startsVisible);
    reader->setAttributesFromDict(node, attributes(std::string("<key>visible</key>") + c.value));
    EXPECT_EQ(node->isVisible(), c.visible);
  }
}

// Reading the file also saves the position, which is what lets the button return after being
// moved. With an argument of 0 it is back at once, without a frame being run.
TEST_F(QXPListTest, RestoreBringsASubSpriteBackToItsFilePosition) {
  QXLayerPList* node = layer(dict("subSprite", dict("btn", str("filename", "btn.png") + str("position", "{30,40}"))) +
                             str("position", "{5,6}"));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getPosition(), Vec2(5, 6));
  QXSprite* btn = node->getSubSpriteByKey("btn");
  btn->setPosition(200, 200);
  btn->restoreSavedPosition(0);
  EXPECT_EQ(btn->getPosition(), Vec2(30, 40));
}

// The 4 × 4 size tells the placeholder from the real pictures of 40 × 30 and 10 × 20. Loading
// covers the node itself and its visible sub-sprite; the hidden one keeps the placeholder.
TEST_F(QXPListTest, LazySpritesShowThePlaceholderUntilTheVisibleOnesLoad) {
  QXSpritePList* node = sprite(str("filename", "face.png") +
                                   dict("subSprite", dict("shown", str("filename", "btn.png")) +
                                                         dict("hidden", str("filename", "btn.png") +
                                                                            str("visible", "false"))),
                               true);
  ASSERT_NE(node, nullptr);
  QXSprite* shown = node->getSubSpriteByKey("shown");
  QXSprite* hidden = node->getSubSpriteByKey("hidden");
  for (QXSprite* s : {static_cast<QXSprite*>(node), shown, hidden}) {
    EXPECT_FALSE(s->isSpriteLoaded());
    EXPECT_EQ(s->getContentSize(), Size(4, 4)) << "the placeholder";
  }
  node->loadVisibleSpriteTexture(false);
  EXPECT_TRUE(node->isSpriteLoaded());
  EXPECT_EQ(node->getContentSize(), Size(40, 30));
  EXPECT_TRUE(shown->isSpriteLoaded());
  EXPECT_EQ(shown->getContentSize(), Size(10, 20));
  EXPECT_FALSE(hidden->isSpriteLoaded());
}

// Only mouth names a slot, 1, so eye takes the free slot 0 although it is written second.
// Rectangles come back as pointers, null for an unknown key or a slot past the end, so callers
// must check before reading through them.
TEST_F(QXPListTest, RectanglesAreFoundByKeyAndSlot) {
  QXLayerPList* node = layer(dict("rects", dict("mouth", str("index", "1") + str("position", "{1,2}") +
                                                             str("size", "{30,40}")) +
                                                dict("eye", str("position", "{5,6}") + str("size", "{7,8}"))));
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->getRectsCount(), 2);
  EXPECT_EQ(node->getRectKeyByIndex(0), "eye");
  ASSERT_NE(node->getRectByKey("mouth"), nullptr);
  EXPECT_EQ(*node->getRectByKey("mouth"), engine::Rect(1, 2, 30, 40));
  EXPECT_EQ(*node->getRectByIndex(0), engine::Rect(5, 6, 7, 8));
  EXPECT_EQ(node->getRectByIndex(2), nullptr);
  EXPECT_EQ(node->getRectByKey("nose"), nullptr);
  EXPECT_EQ(node->getRectIndexByKey("nose"), -1);
}

// setSubNode replaces the node under a known key and keeps its slot, but appends under a new key.
// addSubNode appends even when the key is taken, which is why the count reaches 3.
TEST_F(QXPListTest, SubNodesCanBeReplacedAndAdded) {
  QXLayerPList* node = layer(dict("subSprite", dict("a", str("filename", "btn.png"))));
  ASSERT_NE(node, nullptr);
  // Held by a counted reference, because leaving its parent could otherwise free the old sprite
  // before it is checked.
  engine::RefPtr<QXSprite> old = node->getSubSpriteByKey("a");
  QXSprite* fresh = QXSprite::create("face.png");
  node->setSubNode("a", fresh);
  EXPECT_EQ(old->getParent(), nullptr);
  EXPECT_EQ(node->getSubSpriteByKey("a"), fresh);
  EXPECT_EQ(fresh->getTag(), 0);

  QXSprite* extra = QXSprite::create("btn.png");
  node->setSubNode("extra", extra);
  EXPECT_EQ(node->getSubNodeIndexByKey("extra"), 1);
  EXPECT_EQ(extra->getTag(), 1);
  EXPECT_EQ(extra->getZOrder(), 1);
  node->addSubNode("extra", QXSprite::create("btn.png"));
  EXPECT_EQ(node->getSubNodeCount(), 3);
  // Null empties the slot, so a lookup by index can return null even inside the range.
  node->setSubNode(0, nullptr);
  EXPECT_EQ(node->getSubNodeByIndex(0), nullptr);
}

// The two ways to make a sub-sprite clickable, side by side: close stays a sprite with its own
// listener, like becomes an item in the node's menu. The item keeps the sprite's position and its
// slot as tag, so its key still finds it as a node but no longer as a sprite.
TEST_F(QXPListTest, SubSpriteClickAndMenuItemsHearTaps) {
  QXLayerPList* node = layer(dict("subSprite", dict("close", str("filename", "btn.png") + str("position", "{100,100}")) +
                                                   dict("like", str("filename", "btn.png") + str("position", "{300,100}"))));
  ASSERT_NE(node, nullptr);
  node->setSubSpriteOnClick("close", &recorder, &qxtest::Recorder::onClick, -3, "_", "selected");
  EXPECT_TRUE(node->getSubSpriteByKey("close")->swallowsTouches);
  EXPECT_EQ(node->getSubSpriteByKey("close")->touchPriority, -3);

  // The callback holds this by reference, so it has to live until the last tap below.
  int menuClicks = 0;
  engine::MenuItem* item =
      node->convertSpriteToMenuItem("like", true, false, [&](engine::Ref*) { ++menuClicks; }, -200);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(node->getMenu(), nullptr);
  EXPECT_EQ(node->getMenu()->getTouchPriority(), -200);
  EXPECT_EQ(node->getSubNodeByKey("like"), item) << "found in the menu by its tag";
  EXPECT_EQ(node->getSubSpriteByKey("like"), nullptr);
  EXPECT_EQ(item->getPosition(), Vec2(300, 100));
  EXPECT_EQ(item->getTag(), 1);
  EXPECT_EQ(node->convertSpriteToMenuItem("nothing", false, false, nullptr, 0), nullptr);

  // The node must be on stage before the taps, which go through the scene to reach the sprite and
  // the menu.
  scene()->addChild(node);
  harness_->tap({100, 100});
  harness_->tap({300, 100});
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});
  EXPECT_EQ(menuClicks, 1);
}

// The four lines are one for missing.plist, two for array.plist, tried by both classes, and one
// for nothere.png. A missing picture is fatal only for the node's own sprite; a sub-sprite without
// its picture still leaves a usable node.
TEST_F(QXPListTest, UnusableFilesGiveNoNode) {
  qztest::LogCapture log;
  EXPECT_EQ(QXLayerPList::create("missing.plist", false), nullptr);
  folder.write("array.plist", R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)");
  EXPECT_EQ(QXSpritePList::create("array.plist", false), nullptr);
  EXPECT_EQ(QXLayerPList::create("array.plist", false), nullptr);
  EXPECT_EQ(sprite(str("filename", "nothere.png")), nullptr) << "the sprite's own picture is missing";
  EXPECT_NE(sprite(dict("subSprite", dict("a", str("filename", "nothere.png")))), nullptr)
      << "a missing sub-sprite picture leaves an empty sprite";
  EXPECT_EQ(log.lines.size(), 4u) << "the picture missing twice logs once";
}

}  // namespace
