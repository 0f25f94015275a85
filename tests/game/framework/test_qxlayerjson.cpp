/*
 * Builds layers from small JSON layouts and checks the nodes, the options they took and the
 * registry that finds them by key. The jsonNode family of helpers composes the text, load() turns
 * it into a layer, and the tests then look the nodes up by key. The registry is separate from the
 * tree of parents and children, so a node can be in one and not in the other. The sprite frame
 * cache and the skeleton data cache are singletons, so what a test puts there can outlast it.
 */
#include "game/framework/QXLayerJson.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "game/framework/QXButton.h"
#include "game/framework/QXHScrollLayer.h"
#include "game/framework/QXLayerJsonEx.h"
#include "game/framework/QXSkeletonAnimation.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXVScrollLayer.h"
#include "tests/game/framework/test_qxlayerjson_support.h"

using engine::Size;
using engine::Vec2;
using qxtest::jsonImage;
using qxtest::jsonLayout;
using qxtest::jsonNode;
using qxtest::jsonSkeleton;

namespace {

using QXLayerJsonTest = qxtest::LayoutTest;

// The box is 200 × 100 and anchored at its centre, so its anchor point is (100, 50) and the
// picture at (10, 5) lands on (110, 55). The box's "ignoreSize":false is what makes its width and
// height count.
TEST_F(QXLayerJsonTest, ChildStandsFromItsParentsAnchorPoint) {
  QXLayerJson* layer = load(jsonLayout(jsonNode("Panel", R"("name":"box","x":300,"y":200,"width":200,"height":100,
      "ignoreSize":false)", jsonImage("pic", R"("x":10,"y":5)"))));
  QXSprite* pic = layer->getSubSpriteByKey("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->getPosition(), Vec2(110, 55));
  EXPECT_EQ(pic->getSavedPosition(), Vec2(110, 55)) << "saved after the move";
  EXPECT_EQ(layer->getSubNodeByKey("box")->getPosition(), Vec2(300, 200));
  EXPECT_EQ(pic->getParent(), layer->getSubNodeByKey("box"));
}

TEST_F(QXLayerJsonTest, OptionKeysIgnoreLetterCase) {
  QXLayerJson* layer = load(jsonLayout(jsonNode(
      "ImageView", R"("NAME":"pic","FileNameData":{"PATH":"a.png"},"zorder":7,"X":12,"SCALEX":2,"Rotation":30,"TAG":9)")));
  engine::Node* pic = layer->getSubNodeByKey("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->getZOrder(), 7);
  EXPECT_EQ(pic->getPositionX(), 12);
  EXPECT_EQ(pic->getScaleX(), 2);
  EXPECT_EQ(pic->getRotation(), 30);
  EXPECT_EQ(pic->getTag(), 9);
  // The size is that of a.png, so it can be right only if the path was found under the keys
  // "FileNameData" and "PATH".
  EXPECT_EQ(pic->getContentSize(), Size(10, 20)) << "nested keys too";
}

TEST_F(QXLayerJsonTest, OnlyTheLiteralTrueIsVisible) {
  // The number 1 and the string "true" both hide the node, so a loose conversion to bool would
  // break layouts that rely on this. The last case leaves the option out, and the default is
  // visible.
  const std::pair<const char*, bool> cases[] = {
      {R"("visible":true)", true}, {R"("visible":1)", false}, {R"("visible":"true")", false},
      {R"("visible":false)", false}, {R"("x":0)", true},
  };
  for (const auto& [option, visible] : cases) {
    SCOPED_TRACE(option);
    QXLayerJson* layer = load(jsonLayout(jsonImage("pic", option)));
    ASSERT_NE(layer->getSubNodeByKey("pic"), nullptr);
    EXPECT_EQ(layer->getSubNodeByKey("pic")->isVisible(), visible);
  }
}

TEST_F(QXLayerJsonTest, RegistryKeepsCreationOrderAndTypedLookUpsMissOtherTypes) {
  QXLayerJson* layer = load(jsonLayout(jsonNode("Panel", R"("name":"panel")", jsonImage("pic")) + "," +
                                       jsonNode("Button", R"("name":"btn","normalData":{"path":"b.png"})") + "," +
                                       jsonNode("Label", R"("name":"text","text":"hi")") + "," +
                                       jsonNode("LabelBMFont", R"("name":"digits")") + "," + jsonImage("pic")));
  ASSERT_EQ(layer->getSubNodeCount(), 6) << "the root is the layer itself, not an entry";
  // A parent is registered before its children, and a subtree is finished before the next sibling.
  // So the picture inside the panel takes index 1, and the second "pic" is kept as an entry of its
  // own at index 5.
  const char* keys[] = {"panel", "pic", "btn", "text", "digits", "pic"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(layer->getSubKeyByIndex(i), keys[i]);
  EXPECT_EQ(layer->getSubNodeIndexByKey("pic"), 1) << "the first of equal keys";
  EXPECT_EQ(layer->getSubNodeIndexByKey("nothing"), -1);
  // An index on either side of the range gives a null node or an empty key instead of failing, and
  // so does asking for the key of a node that was never registered, such as the layer itself.
  EXPECT_EQ(layer->getSubNodeByIndex(6), nullptr);
  EXPECT_EQ(layer->getSubNodeByIndex(-1), nullptr);
  EXPECT_EQ(layer->getSubKeyByIndex(6), "");
  EXPECT_EQ(layer->getSubKeyByNode(layer->getSubNodeByIndex(2)), "btn");
  EXPECT_EQ(layer->getSubKeyByNode(layer), "");

  // A typed look-up finds the entry by key and then checks its type, so a key that exists with
  // another type gives null, just as an unknown key does. Callers have to check the result either
  // way.
  EXPECT_EQ(layer->getSubSpriteByKey("panel"), nullptr);
  EXPECT_NE(layer->getSubLayerByKey("panel"), nullptr);
  EXPECT_EQ(layer->getSubButtonByKey("pic"), nullptr);
  EXPECT_NE(layer->getSubButtonByKey("btn"), nullptr);
  EXPECT_NE(layer->getSubSpriteByKey("btn"), nullptr) << "a button is a sprite";
  EXPECT_EQ(layer->getSubLabelByKey("pic"), nullptr);
  EXPECT_NE(layer->getSubLabelByKey("text"), nullptr);
  EXPECT_EQ(layer->getSubLabelBMFontByKey("text"), nullptr);
  EXPECT_NE(layer->getSubLabelBMFontByKey("digits"), nullptr);
  EXPECT_EQ(layer->getSubSkeletonByKey("pic"), nullptr);
  EXPECT_EQ(layer->getSubScrollLayerByKey("panel"), nullptr);
  EXPECT_EQ(layer->getSubSpriteByKey("nothing"), nullptr);
}

TEST_F(QXLayerJsonTest, UnknownKindsSkipTheirWholeSubtree) {
  // "inner" is sound but sits below a kind that is not known, so it is dropped with its parent.
  // The skeleton view's custom property names no files, and it is left out too.
  QXLayerJson* layer = load(jsonLayout(jsonNode("Widget", R"("name":"odd")", jsonImage("inner")) + "," +
                                       jsonNode("ZQSpineView", R"("name":"nofiles","customProperty":"{}")") + "," +
                                       jsonImage("kept")));
  EXPECT_EQ(layer->getSubNodeCount(), 1);
  EXPECT_NE(layer->getSubNodeByKey("kept"), nullptr);
  // Counting the children as well as the registered nodes shows that no skipped node was attached
  // without being registered.
  EXPECT_EQ(layer->getChildrenCount(), 1u);
}

TEST_F(QXLayerJsonTest, ImageViewTakesPictureLookAndSize) {
  QXLayerJson* layer = load(jsonLayout(
      jsonImage("pic", R"("colorR":10,"colorG":20,"colorB":30,"opacity":128,"flipX":true,"scaleY":3,
                          "anchorPointX":0,"anchorPointY":1,"rotation":45)") + "," +
      jsonImage("sized", R"("ignoreSize":false,"width":50,"height":60)")));
  QXSprite* pic = layer->getSubSpriteByKey("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->getSpriteFileName(), "a.png");
  EXPECT_EQ(pic->getContentSize(), Size(10, 20));
  // The JSON colour and opacity go to the node's plain values only. getColor2 and getOpacity2 hold
  // a separate look, which must stay white and 255 or the picture's own look would be lost in it.
  EXPECT_EQ(pic->getColor(), engine::Color3B(10, 20, 30));
  EXPECT_EQ(pic->getOpacity(), 128);
  EXPECT_EQ(pic->getColor2(), engine::Color3B(255, 255, 255)) << "the stored look stays neutral";
  EXPECT_EQ(pic->getOpacity2(), 255);
  EXPECT_TRUE(pic->isFlipX());
  EXPECT_FALSE(pic->isFlipY());
  EXPECT_TRUE(pic->swallowsTouches);
  EXPECT_FALSE(pic->clickEffect);
  EXPECT_EQ(pic->getAnchorPoint(), Vec2(0, 1));
  EXPECT_EQ(pic->getSavedRotate(), 45);
  EXPECT_EQ(pic->getSavedScaleY(), 3);
  // With "ignoreSize":false the given 50 × 60 wins over the picture's own 10 × 20, which "pic"
  // above keeps.
  EXPECT_EQ(layer->getSubNodeByKey("sized")->getContentSize(), Size(50, 60));
}

TEST_F(QXLayerJsonTest, ButtonTakesItsPicturesAndTitle) {
  // The pressed picture must exist before the layout is loaded, since the button's pictures are
  // looked up while it is built.
  picture("b_on.png", 30, 10, qztest::kBlue);
  QXLayerJson* layer = load(jsonLayout(
      jsonNode("Button", R"("name":"go","normalData":{"path":"b.png"},"pressedData":{"path":"b_on.png"},
               "text":"Go","textColorR":1,"textColorG":2,"textColorB":3,"fontSize":30)") + "," +
      jsonNode("Button", R"("name":"plain","normalData":{"path":"b.png"})")));
  QXButton* go = layer->getSubButtonByKey("go");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->getNormalFileName(), "b.png");
  EXPECT_EQ(go->getContentSize(), Size(30, 10));
  EXPECT_TRUE(go->clickAble);
  EXPECT_FALSE(go->clickEffect) << "the pressed picture is the pressed look";
  ASSERT_NE(go->getTitleControl(), nullptr);
  EXPECT_EQ(go->getTitleControl()->getString(), "Go");
  EXPECT_TRUE(go->getTitleControl()->isVisible());
  EXPECT_EQ(go->getTitleControl()->getColor(), engine::Color3B(1, 2, 3));
  EXPECT_EQ(go->getTitleControl()->getFontSize(), 30);

  QXButton* plain = layer->getSubButtonByKey("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(plain->clickEffect) << "no pressed picture: the default press look";
  // The title label is there even when the layout gives no text, and is only hidden. Code that
  // sets a title later therefore has a label to set it on.
  ASSERT_NE(plain->getTitleControl(), nullptr);
  EXPECT_FALSE(plain->getTitleControl()->isVisible());
}

TEST_F(QXLayerJsonTest, PanelLabelAndRootTakeTheirOptions) {
  // The tree is written out by hand because this test needs options on the root panel, which
  // jsonLayout takes no argument for here.
  std::string json = R"({"widgetTree":)" +
                     jsonNode("Panel", R"("name":"root","width":400,"height":300,"x":5,"clipAble":true)",
                              jsonNode("Label", R"("name":"text","text":"Hello","fontSize":32,"hAlignment":0,
                                       "vAlignment":2,"areaWidth":100,"areaHeight":40,"colorG":0)")) +
                     "}";
  QXLayerJson* layer = load(json);
  EXPECT_EQ(layer->getContentSize(), Size(400, 300));
  EXPECT_EQ(layer->getPositionX(), 5);
  EXPECT_TRUE(layer->isClipAreaEnabled());
  EXPECT_TRUE(layer->swallowsTouches);
  engine::Label* text = layer->getSubLabelByKey("text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->getString(), "Hello");
  EXPECT_EQ(text->getFontSize(), 32);
  EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Left);
  EXPECT_EQ(text->getVerticalAlignment(), engine::TextVAlignment::Bottom);
  EXPECT_EQ(text->getDimensions(), Size(100, 40));
  // Only the green part is given, as 0; the red and blue parts that are left out default to 255.
  EXPECT_EQ(text->getColor(), engine::Color3B(255, 0, 255));
  // The label gives no position, so it stands on the root's anchor point: half of 400 × 300 is
  // (200, 150). The root's own x of 5 moves the layer and does not enter here.
  EXPECT_EQ(text->getPosition(), Vec2(200, 150));
}

TEST_F(QXLayerJsonTest, MissingOrBrokenLayoutLeavesTheLayerEmptyWithOneLogLine) {
  // The text stops after a comma inside the object, so the parser itself fails. The missing file
  // fails one step earlier, and both must end in the same state.
  folder.write("broken.json", R"({"widgetTree": {"classname": "Panel",)");
  for (const char* file : {"missing.json", "broken.json"}) {
    SCOPED_TRACE(file);
    // The capture is made anew for each file, so the single expected line is counted per load.
    // create() returns a usable, empty layer even on failure, and it still knows its file name.
    qztest::LogCapture log;
    QXLayerJson* layer = QXLayerJson::create(file);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_EQ(layer->getSubNodeCount(), 0);
    EXPECT_EQ(layer->getJsonFileName(), file);
    EXPECT_EQ(log.lines.size(), 1u);
  }
}

// Documents that parse but are no layout: each gives one log line, and whatever sound nodes it
// holds are still built.
struct BrokenLayoutCase {
  const char* name;
  std::string json;
  int nodes;  // registered nodes that are still built
};
// GoogleTest finds this by argument type and uses it to print the parameter. Without it, a struct
// that has no stream operator is shown as raw bytes.
void PrintTo(const BrokenLayoutCase& c, std::ostream* os) { *os << c.name; }

// Built from one panel's opening and closing text, so that registering the case (at every start of
// this binary) stays linear in the depth.
std::string nestedPanels(int depth) {
  // The "|" stands where the children go. Cutting there gives the text before and after them,
  // which works only as long as the helper's own output holds no "|" ahead of that place.
  const std::string panel = jsonNode("Panel", R"("name":"p")", "|");
  const size_t cut = panel.find('|');
  const std::string open = panel.substr(0, cut), close = panel.substr(cut + 1);
  std::string json = R"({"widgetTree":)";
  // Reserving once avoids repeated copying as the text grows. The 64 extra bytes are for the
  // innermost panel and the final brace, and the string can still grow if they do not suffice.
  json.reserve(json.size() + depth * panel.size() + 64);
  for (int i = 0; i < depth; ++i) json += open;
  json += jsonNode("Panel", R"("name":"deepest")");
  for (int i = 0; i < depth; ++i) json += close;
  return json + "}";
}

class QXLayerJsonBroken : public QXLayerJsonTest, public ::testing::WithParamInterface<BrokenLayoutCase> {};

TEST_P(QXLayerJsonBroken, LogsOneLineAndBuildsWhatIsSound) {
  const BrokenLayoutCase& c = GetParam();
  // The capture has to exist before load(), because the line is logged while the layer is built.
  qztest::LogCapture log;
  QXLayerJson* layer = load(c.json);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->getSubNodeCount(), c.nodes);
  // One line is expected per document and not per fault: the case with both a null and a 7 among
  // the children also gives exactly one.
  EXPECT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
}

// A fault costs the node it sits in, not the rest. With null options the root still builds its
// picture, so 1 node counts; with children given as an object, nothing in it is built. In the deep
// case, panel "a" is registered and its child without a class name is not. Of the 5001 nested
// panels the outermost is the root, which is not registered, and building stops after 64 below it.
INSTANTIATE_TEST_SUITE_P(
    Documents, QXLayerJsonBroken,
    ::testing::Values(BrokenLayoutCase{"AList", "[1, 2]", 0}, BrokenLayoutCase{"ANumber", "42", 0},
                      BrokenLayoutCase{"Null", "null", 0}, BrokenLayoutCase{"NoWidgetTree", R"({"textures": []})", 0},
                      BrokenLayoutCase{"NullWidgetTree", R"({"widgetTree": null})", 0},
                      BrokenLayoutCase{"WidgetTreeIsAList", R"({"widgetTree": [)" + jsonImage("pic") + "]}", 0},
                      BrokenLayoutCase{"NullOptions", R"({"widgetTree": {"classname": "Panel", "options": null,
                                       "children": [)" + jsonImage("pic") + "]}}", 1},
                      BrokenLayoutCase{"ChildrenIsAnObject", R"({"widgetTree": {"classname": "Panel",
                                       "children": {"pic": )" + jsonImage("pic") + "}}}", 0},
                      BrokenLayoutCase{"ChildrenHoldNullsAndNumbers", jsonLayout("null, 7, " + jsonImage("pic")), 1},
                      BrokenLayoutCase{"ClassNameIsANumber", jsonLayout(R"({"classname": 3, "options": {}})"), 0},
                      BrokenLayoutCase{"DeepInsideAChild",
                                       jsonLayout(jsonNode("Panel", R"("name":"a")", R"({"options": []})")), 1},
                      BrokenLayoutCase{"AbsurdNesting", nestedPanels(5000), 64}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QXLayerJsonTest, ExLayerIsBuiltTheSameWay) {
  // load() gives back a QXLayerJson, so this test writes the file itself and calls the other
  // class's own create().
  folder.write("layout.json", jsonLayout(jsonImage("pic")));
  QXLayerJsonEx* layer = QXLayerJsonEx::create("layout.json");
  ASSERT_NE(layer, nullptr);
  EXPECT_NE(layer->getSubSpriteByKey("pic"), nullptr);
}

// --- the registry's operations

TEST_F(QXLayerJsonTest, ReplaceSubNodePutsTheNewNodeInTheOldOnesPlace) {
  QXLayerJson* layer = load(jsonLayout(
      jsonNode("Panel", R"("name":"box")", jsonImage("pic", R"("x":7,"y":8,"scaleX":2,"rotation":30,"ZOrder":4,"tag":6)"))));
  // The reference keeps the old node alive after it loses its parent, so that its parent can still
  // be checked below.
  engine::RefPtr<engine::Node> old = layer->getSubNodeByKey("pic");
  QXSprite* fresh = QXSprite::create("b.png");
  layer->replaceSubNode("pic", fresh, true);
  EXPECT_EQ(layer->getSubNodeByKey("pic"), fresh);
  // The entry keeps its index: the box is 0 and the picture inside it is 1, before and after the
  // replacement.
  EXPECT_EQ(layer->getSubNodeIndexByKey("pic"), 1);
  EXPECT_EQ(fresh->getParent(), layer->getSubNodeByKey("box"));
  EXPECT_EQ(fresh->getPosition(), Vec2(7, 8));
  EXPECT_EQ(fresh->getScaleX(), 2);
  EXPECT_EQ(fresh->getRotation(), 30);
  EXPECT_EQ(fresh->getZOrder(), 4);
  EXPECT_EQ(fresh->getTag(), 6);
  EXPECT_EQ(old->getParent(), nullptr);

  QXSprite* other = QXSprite::create("a.png");
  // Replacing a node with itself has to stop early. Taking the old node out of its parent would
  // otherwise remove the very node that is meant to stay.
  layer->replaceSubNode("pic", fresh, true);  // the same node: nothing
  layer->replaceSubNode("nothing", other, true);
  EXPECT_EQ(fresh->getParent(), layer->getSubNodeByKey("box"));
  EXPECT_EQ(other->getParent(), nullptr);

  QXSprite* untransformed = QXSprite::create("a.png");
  // The false leaves out position, scale and rotation, but the tag still passes on, so look-ups by
  // tag go on finding the replacement.
  layer->replaceSubNode("pic", untransformed, false);
  EXPECT_EQ(untransformed->getPosition(), Vec2(0, 0));
  EXPECT_EQ(untransformed->getTag(), 6);
}

TEST_F(QXLayerJsonTest, RemoveAndAddSubNodeChangeOnlyWhatTheySay) {
  QXLayerJson* layer = load(jsonLayout(jsonImage("a") + "," + jsonImage("b")));
  // The layout's only other holders of this node are its parent and the registry, and
  // removeSubNode with true takes it from both. The reference keeps it valid for the check.
  engine::RefPtr<engine::Node> a = layer->getSubNodeByKey("a");
  // The return value is the index the entry had, or -1 when the key is not there. Later entries
  // move down by one, so "b" is at index 0 afterwards and indices kept from before are stale.
  EXPECT_EQ(layer->removeSubNode("a", true), 0);
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(layer->getSubNodeCount(), 1);
  EXPECT_EQ(layer->getSubKeyByIndex(0), "b");
  EXPECT_EQ(layer->removeSubNode("a", true), -1);

  engine::Node* extra = engine::Node::create();
  layer->addSubNode("extra", extra);
  EXPECT_EQ(layer->getSubNodeByKey("extra"), extra);
  EXPECT_EQ(extra->getParent(), nullptr) << "registered only";
}

TEST_F(QXLayerJsonTest, RemovedNodeStaysValidWhileRegistered) {
  // The layer needs a reference of its own here, because draining the pool would otherwise release
  // it along with the nodes.
  engine::RefPtr<QXLayerJson> layer = load(jsonLayout(jsonImage("pic")));
  layer->getSubNodeByKey("pic")->removeFromParent();
  // Without a parent and with the pool drained, only the registry still holds the picture. If it
  // kept a bare pointer, the look-ups below would read a freed node.
  engine::AutoreleasePool::instance().drain();
  ASSERT_NE(layer->getSubSpriteByKey("pic"), nullptr);
  EXPECT_EQ(layer->getSubSpriteByKey("pic")->getSpriteFileName(), "a.png");
}

TEST_F(QXLayerJsonTest, SubNodeOnClickHearsTapsWithTheChosenLook) {
  QXLayerJson* layer = load(jsonLayout(jsonImage("pic", R"("x":100,"y":100)") + "," +
                                       jsonImage("other", R"("x":300,"y":100)")));
  // The three values after the handler are the click effect (1 for on, 0 for off), the touch
  // priority and whether touches are swallowed. The two calls use different values for each, so a
  // swapped or ignored argument shows.
  layer->setSubNodeOnClick("pic", &recorder, &qxtest::Recorder::onClick, 1, -5, false);
  layer->setSubNodeOnClick("other", &recorder, &qxtest::Recorder::onClick, 0, 3, true);
  auto* pic = layer->getSubSpriteByKey("pic");
  auto* other = layer->getSubSpriteByKey("other");
  EXPECT_TRUE(pic->clickEffect);
  EXPECT_EQ(pic->touchPriority, -5);
  EXPECT_FALSE(pic->swallowsTouches);
  EXPECT_FALSE(other->clickEffect);
  EXPECT_TRUE(other->swallowsTouches);
  // An unknown key has to be passed over without a crash.
  layer->setSubNodeOnClick("nothing", &recorder, &qxtest::Recorder::onClick, 1, 0, true);

  scene()->addChild(layer);
  // The tap lands on "pic" alone, as "other" stands 200 points away, so exactly one click may
  // arrive.
  harness_->tap({100, 100});
  EXPECT_EQ(recorder.events, std::vector<std::string>{"click"});
}

// --- sprite sheets

TEST_F(QXLayerJsonTest, SpriteSheetsTurnPicturePathsIntoFrameNames) {
  ::mkdir((folder / "ui").c_str(), 0755);
  // The folder has to exist before the sheet and its list are written into it.
  picture("ui/sheet.png", 16, 16, qztest::kWhite);
  folder.write("ui/sheet.plist",
               R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>frames</key><dict>)"
               R"(<key>frameA</key><dict><key>frame</key><string>{{0,0},{6,4}}</string><key>offset</key>)"
               R"(<string>{0,0}</string><key>rotated</key><false/><key>sourceSize</key><string>{6,4}</string>)"
               R"(</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>)");
  // The layout is stored as ui/sheet.json and names "sheet.plist" without a folder, so the sheet
  // can be found only by taking its path relative to the layout file.
  QXLayerJson* layer = load(jsonLayout(jsonImage("pic", "", "frameA"),
                                       R"("textures":["sheet.plist"],"texturesPng":["sheet.png"])"),
                            "ui/sheet.json");
  EXPECT_TRUE(layer->isUsingSpriteSheets());
  QXSprite* pic = layer->getSubSpriteByKey("pic");
  ASSERT_NE(pic, nullptr);
  EXPECT_TRUE(pic->isFromSpriteFrame());
  // The sheet is 16 × 16 and the frame 6 × 4, so this size shows that the frame was used and not
  // the whole picture.
  EXPECT_EQ(pic->getContentSize(), Size(6, 4));

  // The two lists are matched entry by entry. One list file against no picture does not pair up,
  // so the layout falls back to plain picture paths.
  QXLayerJson* mismatched = load(jsonLayout(jsonImage("pic"), R"("textures":["sheet.plist"],"texturesPng":[])"),
                                 "ui/other.json");
  EXPECT_FALSE(mismatched->isUsingSpriteSheets());
  // The cache is shared by the whole process, so frameA would otherwise still be there for the
  // tests that follow.
  engine::SpriteFrameCache::instance().removeSpriteFrames();
}

// --- skeleton views

TEST_F(QXLayerJsonTest, TwoViewsOfOneDataFileShareOneParsedSkeleton) {
  writeSkeleton("share.json");
  QXLayerJson* layer = load(jsonLayout(
      jsonSkeleton("first", "share.json", R"(,\"Animation\":\"idle\",\"AniLoop\":true)") + "," +
      jsonSkeleton("second", "share.json", "", R"("ignoreSize":false,"width":40,"height":20,"anchorPointX":0.5)")));
  QXSkeletonAnimation* first = layer->getSubSkeletonByKey("first");
  QXSkeletonAnimation* second = layer->getSubSkeletonByKey("second");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->getSkeletonData(), first->getSkeletonData());
  EXPECT_TRUE(first->isOwnsSkeletonData());
  EXPECT_FALSE(second->isOwnsSkeletonData()) << "the second is a clone of the first";
  EXPECT_EQ(first->getAnimationName(0), "idle");
  EXPECT_TRUE(first->isAnimationLoop(0));
  // The clone shares the parsed data but not the state: the animation and loop flag set on the
  // first view do not carry over to the second.
  EXPECT_EQ(second->getAnimationName(0), "");
  // The rectangle is placed around the anchor: x is -0.5 * 40 = -20. The layout gives no vertical
  // anchor, and the -10 shows that it defaults to the middle, -0.5 * 20.
  EXPECT_EQ(second->getCustomizeTouchRect(), engine::Rect(-20, -10, 40, 20));

  // This is a second load with a file name of its own. It parses the data again, so the views of
  // one layer do not depend on the data of another.
  QXLayerJson* again = load(jsonLayout(jsonSkeleton("third", "share.json")), "again.json");
  ASSERT_NE(again->getSubSkeletonByKey("third"), nullptr);
  EXPECT_NE(again->getSubSkeletonByKey("third")->getSkeletonData(), first->getSkeletonData())
      << "sharing lasts for one load only";
}

TEST_F(QXLayerJsonTest, SkeletonDataInTheCacheIsUsed) {
  writeSkeleton("cached.json");
  // The data goes into the cache before the layout is loaded. The view must then point to the same
  // parsed data, which a fresh parse would not give.
  QXSkeletonData* cached = QXSkeletonDataCache::getInstance()->addSkeletonData("cached.json", "tiny.atlas");
  ASSERT_NE(cached, nullptr);
  QXLayerJson* layer = load(jsonLayout(jsonSkeleton("view", "cached.json")));
  QXSkeletonAnimation* view = layer->getSubSkeletonByKey("view");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getSkeletonData(), cached->getSkeletonData());
}

// --- scroll areas

TEST_F(QXLayerJsonTest, ScrollKindsPickTheirAxisAndPaging) {
  QXLayerJson* layer = load(jsonLayout(
      jsonNode("ScrollView", R"("name":"across","width":100,"height":50)", jsonImage("a")) + "," +
      jsonNode("ScrollView", R"("name":"down","direction":1,"width":100,"height":50)") + "," +
      jsonNode("PageView", R"("name":"pages","width":100,"height":50,"editorClipAble":true)", jsonImage("p"))));
  EXPECT_NE(dynamic_cast<QXHScrollLayer*>(layer->getSubScrollLayerByKey("across")), nullptr);
  EXPECT_NE(dynamic_cast<QXVScrollLayer*>(layer->getSubScrollLayerByKey("down")), nullptr);
  QXScrollLayer* pages = layer->getSubScrollLayerByKey("pages");
  ASSERT_NE(pages, nullptr);
  EXPECT_TRUE(pages->isPaging());
  EXPECT_FALSE(layer->getSubScrollLayerByKey("across")->isPaging());
  EXPECT_TRUE(pages->isClipAreaEnabled());
  // The picture inside the page view is counted as an item of the scroll area, besides being
  // registered under its own key.
  EXPECT_EQ(pages->getItemCount(), 1);
  EXPECT_EQ(pages->getContentSize(), Size(100, 50));
}

TEST_F(QXLayerJsonTest, ListTakesItsWindowWhereItFinallyStands) {
  QXLayerJson* layer = load(
      R"({"widgetTree":)" +
      jsonNode("Panel", R"("name":"root","width":200,"height":100)",
               jsonNode("ScrollView", R"("name":"strip","x":10,"y":20,"width":100,"height":50)", jsonImage("a"))) +
      "}");
  QXScrollLayer* strip = layer->getSubScrollLayerByKey("strip");
  ASSERT_NE(strip, nullptr);
  // Half of the root's 200 × 100 is (100, 50), and adding (10, 20) gives (110, 70). The window has
  // to be taken after this move; taken before it, it would stand at (10, 20), away from the
  // content.
  EXPECT_EQ(strip->getPosition(), Vec2(110, 70));
  EXPECT_EQ(strip->getScrollRect(), engine::Rect(110, 70, 100, 50));
}

TEST_F(QXLayerJsonTest, VerticalListLinesItsFirstItemUpWithItsTop) {
  // The first picture (20 high, centred) reaches y = 150 + 10: 60 above the list's height of 100.
  QXLayerJson* layer = load(jsonLayout(
      jsonNode("ListView", R"("name":"list","direction":1,"width":100,"height":100,"anchorPointX":0,"anchorPointY":0)",
               jsonImage("first", R"("y":150)") + "," + jsonImage("second", R"("y":120)")) + "," +
      jsonNode("ListView", R"("name":"short","direction":1,"width":100,"height":100)", jsonImage("low", R"("y":10)"))));
  auto* first = layer->getSubSpriteByKey("first");
  auto* second = layer->getSubSpriteByKey("second");
  // Both pictures move down by the same 60, from 150 to 90 and from 120 to 60, so their distance
  // stays 30. The list's anchor is (0, 0), so no anchor offset is mixed in.
  EXPECT_FLOAT_EQ(first->getPositionY(), 90);
  EXPECT_FLOAT_EQ(second->getPositionY(), 60);
  // The saved position has to follow the shift, or restoring it later would put the picture back
  // above the list.
  EXPECT_FLOAT_EQ(first->getSavedPosition().y, 90);
  // This list is anchored at its centre, so the picture goes from 10 to 10 + 50 = 60. Its top edge
  // is at 70, below the list's height of 100, and nothing is shifted.
  EXPECT_FLOAT_EQ(layer->getSubSpriteByKey("low")->getPositionY(), 60) << "already inside: offset only";
  EXPECT_EQ(layer->getSubScrollLayerByKey("list")->getItemCount(), 2);
}

}  // namespace
