/*
 * Gives the title-scene tests a small world of their own, so that they depend neither on the
 * shipped resources nor on a real device. Setting up writes a layout, a dialog, skeletons and
 * solid-colour pictures into a scratch folder, makes that folder the search path and installs
 * recorders as the host and audio singletons. A test then enters the scene, plays a number of
 * seconds, which moves frames and wall clock together, and reads what the recorders noted. Tearing
 * down ends the scene's fixture first, then clears the global state, since the recorders live
 * inside the test object.
 */
#pragma once
// Shared by the title-scene tests: a resource folder with a small title layout, info dialog,
// puppy and nurse skeletons, a host that records what it is asked, and a wall clock that moves
// with the frames.
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Settings.h"
#include "engine/render/Image.h"
#include "game/app/Common.h"
#include "game/app/GameApplication.h"
#include "game/app/Welcome.h"
#include "game/framework/HostBridge.h"
#include "game/framework/QXBase.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXUtils.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/testkit/RecordingAudio.h"

namespace welcometest {

// Notes every action; answers the device type and the application version.
class RecordingHost final : public HostBridge {
 public:
  // Pairs of action and argument in the order they came. Only the two void calls add to it.
  std::vector<std::pair<int, std::string>> calls;
  // Public so that a test can answer as another device; set it before the scene asks.
  std::string deviceType = "Android";

  void callVoid(int action, const std::string& arg) override { calls.emplace_back(action, arg); }
  // The number between action and argument is dropped, and nothing is ever called back from here.
  void callVoidCallback(int action, int, const std::string& arg) override { calls.emplace_back(action, arg); }
  // Questions are answered but not noted, so count(33) stays 0 however often the device type is
  // asked. Other actions get an empty string.
  std::string callReturnString(int action, const std::string&) override {
    if (action == 33) return deviceType;
    if (action == 18) return "1.2.3";
    return "";
  }
  // Adds each comparison as 0 or 1: after actions 7, 9, 7, count(7) is 2.
  int count(int action) const {
    int n = 0;
    for (const auto& call : calls) n += call.first == action;
    return n;
  }
  // The argument of the last call of the action; "" when there was none.
  std::string last(int action) const {
    // Searches from the newest call backwards. A call with an empty argument looks the same as no
    // call, so use count() to tell them apart.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->first == action) return it->second;
    return "";
  }
};

// A layout of the design size, its node positions measured from its centre like the shipped one.
inline constexpr const char* kLayoutJson = R"({
  "widgetTree": {"classname": "Panel", "options": {"name": "welcome", "x": 0, "y": 0, "width": 1024, "height": 768,
                                                   "ignoreSize": false, "anchorPointX": 0.5, "anchorPointY": 0.5},
    "children": [
      {"classname": "ImageView", "options": {"name": "light", "x": 0, "y": 60, "ZOrder": 1,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "game/welcome/light.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "cloud", "x": -300, "y": 250, "ZOrder": 2,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "game/welcome/cloud.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "house", "x": 40, "y": 40, "ZOrder": 3,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "game/welcome/house.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "bg03", "x": 0, "y": -319, "ZOrder": 9,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "game/welcome/bg03.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "title", "x": 0, "y": 285, "ZOrder": 30,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "game/welcome/title.png"}}, "children": []},
      {"classname": "Button", "options": {"name": "play", "x": 0, "y": -250, "ZOrder": 40,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "normalData": {"path": "game/welcome/play.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "parents", "x": 460, "y": 330, "ZOrder": 40,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "game/welcome/parents.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "kuby", "x": -250, "y": -140, "ZOrder": 14,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "base/none.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "yomi", "x": 360, "y": -170, "ZOrder": 12,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "base/none.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "vodod", "x": -420, "y": -250, "ZOrder": 12,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "base/none.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "buck", "x": 90, "y": -190, "ZOrder": 14,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "base/none.png"}}, "children": []},
      {"classname": "ImageView", "options": {"name": "doctor", "x": -30, "y": -50, "ZOrder": 8,
        "anchorPointX": 0.5, "anchorPointY": 0.5, "fileNameData": {"path": "base/none.png"}}, "children": []}
    ]},
  "animation": {"actionlist": [
    {"name": "StartAni", "loop": false, "unittime": 0.1, "actionnodelist": [
      {"name": "house", "ActionTag": 1, "actionframelist": [
        {"frameid": 0, "positionx": 40, "positiony": 40, "scalex": 0.2, "scaley": 0.2, "rotation": 0, "opacity": 0,
         "tweenType": 0},
        {"frameid": 6, "positionx": 40, "positiony": 40, "scalex": 1, "scaley": 1, "rotation": 0, "opacity": 255,
         "tweenType": 0}]}]}]}
})";

// The dialog picture with its four buttons in slots 0–3.
inline constexpr const char* kDialogPList = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
  <key>filename</key><string>infoDialog/bg.png</string>
  <key>subSprite</key>
  <dict>
    <key>btnClose</key>
    <dict><key>filename</key><string>infoDialog/btn.png</string><key>index</key><string>0</string>
      <key>position</key><string>{180,140}</string></dict>
    <key>btnLikeUs</key>
    <dict><key>filename</key><string>infoDialog/btn.png</string><key>index</key><string>1</string>
      <key>position</key><string>{100,110}</string></dict>
    <key>btnContactUs</key>
    <dict><key>filename</key><string>infoDialog/btn.png</string><key>index</key><string>2</string>
      <key>position</key><string>{100,70}</string></dict>
    <key>btnRateForUs</key>
    <dict><key>filename</key><string>infoDialog/btn.png</string><key>index</key><string>3</string>
      <key>position</key><string>{100,30}</string></dict>
  </dict>
</dict>
</plist>
)";

// One box that bobs while the named animations play; `seconds` is each one's length.
inline std::string boxSkeleton(const std::vector<std::pair<std::string, float>>& animations) {
  // The opening text stops inside the "animations" object; the loop adds one entry per animation
  // and the last line closes that object and the whole document. The pair {"aniStroke", 1.6f}
  // becomes an entry whose body moves from its rest place at time 0 to y 4 at time 1.600000. That
  // last key is what gives the animation its length.
  std::string json = R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}, {"name": "body", "parent": "root"}],
    "slots": [{"name": "body", "bone": "body", "attachment": "box"}],
    "skins": [{"name": "default", "attachments": {"body": {"box": {"width": 8, "height": 8}}}}], "animations": {)";
  for (size_t i = 0; i < animations.size(); ++i) {
    std::string end = std::to_string(animations[i].second);
    // The comma goes before every entry but the first, so one animation or several both give valid
    // JSON.
    json += (i ? ", \"" : "\"") + animations[i].first + R"(": {"bones": {"body": {"translate": [{"time": 0}, {"time": )" +
            end + R"(, "y": 4}]}}})";
  }
  return json + "}}";
}

// A single region filling an 8 by 8 page. Its name, box, must match the attachment in boxSkeleton,
// and the page must be a picture of that size lying beside the atlas.
inline std::string boxAtlas(const std::string& page) {
  return "\n" + page + "\nsize: 8,8\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n" +
         "box\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
}

// Used as file names for each puppy's skeleton, atlas and picture. The layout has a node for each
// under the same name in small letters.
inline constexpr const char* kPuppies[] = {"Kuby", "Yomi", "Vodod", "Buck"};

// Base for the title-scene tests. Setting up only prepares the files and the global state; the
// scene itself starts with enterWelcome(), so a test can change files or host answers before that.
class WelcomeTest : public qztest::GLTest {
 protected:
  void SetUp() override {
    qztest::GLTest::SetUp();
    QXUtils::resetForTesting();
    QXBase::globalMovingTouchId = -1;
    // The singletons are given the addresses of members, which is why TearDown has to take them
    // out again before this object goes.
    HostBridge::setInstance(&host);
    engine::AudioEngine::setInstance(&audio);
    // Comes after the recorder is installed, so that any request made to the audio engine while
    // loading reaches the recorder and not a real device.
    Common::loadEffect();
    engine::Clock::setOverride(1'000'000);
    engine::Settings::instance().open(folder / "settings.xml");  // music on, whatever ran before
    // mkdir makes one level at a time, so each parent stands before its children: "game" before
    // "game/skeleton", and that before "game/skeleton/dog".
    for (const char* sub : {"base", "button", "game", "game/json", "game/welcome", "game/skeleton",
                            "game/skeleton/dog", "game/skeleton/hushi", "infoDialog", "sound"})
      ::mkdir((folder / sub).c_str(), 0755);
    // Replaces the whole search path, so resources are looked for in the scratch folder alone. A
    // picture that a test's scene needs has to be written here.
    engine::FileUtils::instance().setSearchPaths({folder.path()});
    folder.write("game/json/welcome.json", kLayoutJson);
    folder.write("infoDialog/dialog.plist", kDialogPList);
    for (const char* puppy : kPuppies) {
      std::string base = std::string("game/skeleton/dog/") + puppy;
      folder.write(base + ".json", boxSkeleton({{"aniStroke", 1.6f}}));
      // The page is named without its folder, while the picture below is written with the full
      // base path, next to the atlas.
      folder.write(base + ".atlas", boxAtlas(std::string(puppy) + ".png"));
      picture(base + ".png", 8, 8, qztest::kBlue);
    }
    // A test that needs another idle length can write the nurse again before it enters the scene.
    writeNurse(3.0f);
    folder.write("game/skeleton/hushi/hushi.atlas", boxAtlas("hushi.png"));
    picture("game/skeleton/hushi/hushi.png", 8, 8, qztest::kWhite);
    // The layout gives this clear picture to the four puppies and the doctor, so those nodes hold
    // a position but show nothing themselves.
    picture("base/none.png", 4, 4, qztest::kClear);
    picture("game/welcome/light.png", 60, 60, qztest::kWhite);
    picture("game/welcome/cloud.png", 200, 100, qztest::kWhite);
    picture("game/welcome/house.png", 300, 300, qztest::kRed);
    // At 130 high and centred on y -319, it spans -384 to -254, so its lower edge meets the bottom
    // of the 768-high layout measured from the centre.
    picture("game/welcome/bg03.png", 1024, 130, qztest::kGreen);
    // Centred on x 0, it reaches from -200 to 200, while the 80-wide parents picture at x 460
    // starts at 420, so the two stay apart.
    picture("game/welcome/title.png", 400, 120, qztest::kBlue);
    picture("game/welcome/play.png", 160, 100, qztest::kRed);
    picture("game/welcome/parents.png", 80, 40, qztest::kBlue);
    picture("button/uiButton014.png", 60, 60, qztest::kWhite);
    picture("button/uiButton015.png", 60, 60, qztest::kGreen);
    picture("button/uiButton016.png", 60, 60, qztest::kRed);
    picture("infoDialog/bg.png", 200, 160, qztest::kWhite);
    picture("infoDialog/btn.png", 40, 30, qztest::kBlue);
  }
  void TearDown() override {
    // The base goes first, while the recorders are still installed, so that anything the closing
    // scene asks of them still has an answer.
    qztest::GLTest::TearDown();
    // The pet selection reads puppies of the shipped names from this folder: later tests must not
    // find them cached.
    QXSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
    TO_SCALE_HEIGHT = 1;
    HostBridge::setInstance(nullptr);
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }

  void picture(const std::string& name, int width, int height, engine::Color4B colour) {
    // The folder must already exist. A failed save ends only this helper, as a fatal check returns
    // from its own function; SetUp goes on and the test is marked as failed.
    engine::RefPtr<engine::Image> image = qztest::solidImage(width, height, colour);
    ASSERT_TRUE(image->saveToFile(folder / name)) << name;
  }
  // The nurse's first idle lasts `firstIdleSeconds`, her second 2.4 s.
  void writeNurse(float firstIdleSeconds) {
    // Overwrites the whole skeleton file, so both idles are written each time. The atlas and the
    // picture stay as they are.
    folder.write("game/skeleton/hushi/hushi.json", boxSkeleton({{"aniIdle", firstIdleSeconds}, {"aniIdle2", 2.4f}}));
  }

  // Shows the title scene without a transition: it has entered after one frame.
  Welcome* enterWelcome() {
    harness_->director()->replaceScene(Welcome::scene());
    harness_->step();
    // Null if the title is not the running scene after that one frame.
    return runningWelcome();
  }
  Welcome* runningWelcome() const {
    engine::Scene* scene = harness_->director()->getRunningScene();
    // The name is checked first, so once the game has moved on to another scene this gives null
    // rather than that scene's first child.
    if (scene->getName() != "Welcome" || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<Welcome*>(scene->getChildren().front());
  }
  // Steps frames and moves the wall clock with them, as a device would.
  void play(float seconds) {
    // Rounds to the nearest frame, so a product that falls just under a whole number does not lose
    // one: 1.6 s gives 96 frames.
    int frames = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < frames; ++i) {
      // Moved before the step, so the frame already sees the new time. Whole-number division gives
      // 16 ms, so one second of frames moves the clock by 960 ms.
      engine::Clock::advanceOverride(1000 / 60);
      harness_->step();
    }
  }
  // A point inside the node, in window points.
  static engine::Vec2 centreOf(engine::Node* node) {
    // Starts from the middle of the node's own content and converts it, so the anchor point, scale
    // and parents are all accounted for.
    engine::Size size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
  }

  ScratchFolder folder;
  RecordingHost host;
  qztest::RecordingAudio audio;
};

}  // namespace welcometest
