/*
 * Checks QXUtils against doubles for its surroundings: sounds, mute switches, click timing, file
 * names, angles, random draws and the messages to and from the host. The fixture plugs a silent
 * audio engine and a recording host bridge into process-wide instances and points settings and
 * file search at a scratch folder. A test then calls QXUtils and reads the result from its return
 * value, the audio engine or the recorded calls. Answers from the host enter through
 * onHostCallback and reach a registered receiver only when a harness steps a frame, so those tests
 * must step before they look. Text and geometry helpers need none of this and run as plain tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/SilentAudio.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RefString.h"
#include "engine/core/Layer.h"
#include "engine/core/Settings.h"
#include "game/framework/HostBridge.h"
#include "game/framework/QXUtils.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/testkit/Harness.h"

namespace {

// Writes a mono 16-bit PCM file at 8000 frames a second, so the default 800 frames last 0.1 s and
// 8000 last one second. Tests rely on these lengths when they move the audio clock.
void writeWav(const std::string& path, int frames = 800) {
  std::vector<int16_t> samples(static_cast<size_t>(frames), 1000);
  uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2), rate = 8000, byteRate = rate * 2;
  std::ofstream out(path, std::ios::binary);
  // Copies the value's bytes as they lie in memory; RIFF wants the low byte first, so this needs a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
  // data header make 36. With 800 frames there are 1600 data bytes and the field holds 1636.
  out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVEfmt ", 8);
  u32(16); u16(1); u16(1); u32(rate); u32(byteRate); u16(2); u16(16);
  out.write("data", 4); u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Records every action the game sends to the host.
struct RecordingHost : HostBridge {
  // Holds action number and argument in call order for all three kinds of call, so one comparison
  // covers order, content and the absence of extra calls.
  std::vector<std::pair<int, std::string>> calls;
  std::string answer;
  void callVoid(int action, const std::string& arg) override { calls.push_back({action, arg}); }
  std::vector<int> callbackTags;
  // The tag goes to a list of its own, which keeps the entries in calls the same shape for calls
  // with and without a callback.
  void callVoidCallback(int action, int tag, const std::string& arg) override {
    calls.push_back({action, arg});
    callbackTags.push_back(tag);
  }
  // Gives the same answer whatever the action, so a test sets answer before the call that reads
  // it.
  std::string callReturnString(int action, const std::string& arg) override {
    calls.push_back({action, arg});
    return answer;
  }
};

class QXUtilsTest : public testing::Test {
 protected:
  // QXUtils keeps static state, so it is reset first; otherwise effect keys and cached switches
  // from an earlier test would carry over.
  void SetUp() override {
    QXUtils::resetForTesting();
    engine::AudioEngine::setInstance(&audio);
    engine::Settings::instance().open(scratch / "settings.xml");
    engine::FileUtils::instance().setSearchPaths({scratch.path()});
    HostBridge::setInstance(&host);
    writeWav(scratch / "button.wav");
    writeWav(scratch / "dog.wav");
  }
  // The audio engine and the host are members of this fixture and die with it, so the global
  // pointers to them are cleared here. The clock override goes too, or the next test would run at
  // a frozen time.
  void TearDown() override {
    HostBridge::setInstance(nullptr);
    engine::AudioEngine::setInstance(nullptr);
    engine::Clock::setOverride(std::nullopt);
    QXUtils::resetForTesting();
  }
  ScratchFolder scratch;
  engine::SilentAudio audio;
  RecordingHost host;
};

TEST_F(QXUtilsTest, EffectKeysComeFromFileNamesAndRegisterOnce) {
  QXUtils::addEffectOnce("sound/button.mp3");
  QXUtils::addEffectOnce("other/button.wav");  // same key: skipped
  QXUtils::addEffectOnce("dog.wav");
  EXPECT_EQ(QXUtils::effectKeys(), (std::vector<std::string>{"button", "dog"}));
  // Indexes count from zero in order of registration. The skipped duplicate took no slot, so dog
  // is 1 and not 2.
  EXPECT_EQ(QXUtils::getEffectIndexByKey("dog"), 1);
  EXPECT_EQ(QXUtils::getEffectIndexByKey("cat"), -1);
  EXPECT_EQ(QXUtils::playEffect("cat"), -1);
  EXPECT_EQ(QXUtils::playEffectByIndex(7), -1);
}

TEST_F(QXUtilsTest, MutedEffectsStillReturnIdsAtVolumeZero) {
  QXUtils::addEffect("button", "button.wav");
  QXUtils::setIsEffectMute(true);
  // Muting works through the volume, not by refusing to play: the caller still gets a positive id
  // that it can use to ask about the effect or stop it.
  int id = QXUtils::playEffect("button");
  EXPECT_GT(id, 0);
  EXPECT_EQ(audio.effectsVolume(), 0.0f);
  EXPECT_TRUE(audio.isEffectPlaying(static_cast<unsigned>(id)));
  QXUtils::setIsEffectMute(false);
  EXPECT_EQ(audio.effectsVolume(), 1.0f);
  EXPECT_GT(QXUtils::playEffectForce("button"), 0);
}

TEST_F(QXUtilsTest, MuteSwitchesPersistAcrossARestart) {
  writeWav(scratch / "music.wav", 8000);
  QXUtils::playBackgroundMusic("music.wav");
  // A level other than 1 shows that unmuting brings back the chosen volume and not just full
  // volume.
  QXUtils::setBackgroundMusicVolume(0.6f);
  QXUtils::setIsBGMusicMute(true);
  EXPECT_TRUE(audio.isMusicPlaying());  // muting keeps the track running, silently
  EXPECT_EQ(audio.musicVolume(), 0.0f);
  QXUtils::setIsBGMusicMute(false);
  EXPECT_FLOAT_EQ(audio.musicVolume(), 0.6f);
  QXUtils::setIsBGMusicMute(true);
  QXUtils::setIsEffectMute(true);

  // A new process: the caches are empty and the store is read from disk.
  QXUtils::resetForTesting();
  engine::Settings::instance().open(scratch / "settings.xml");
  EXPECT_TRUE(QXUtils::getIsBGMusicMute());
  EXPECT_TRUE(QXUtils::getIsEffectMute());
  EXPECT_EQ(engine::Settings::instance().getInt("isBGMusicMute"), 1);
}

// Runs each list of steps from the same start and compares only the end state. The order matters:
// a track that was muted, stopped, unmuted and played again must come back at 0.6, while one first
// played under mute must be silent.
TEST_F(QXUtilsTest, EveryTrackStartsAtTheVolumeTheMuteSwitchAsksFor) {
  struct Case {
    std::vector<std::string> steps;
    bool playing;
    float volume;
  };
  const Case cases[] = {
      {{"play", "mute", "stop", "unmute", "play"}, true, 0.6f},
      {{"mute", "play", "stop", "unmute", "play"}, true, 0.6f},
      {{"mute", "stop", "play"}, true, 0.0f},
      {{"play", "mute", "unmute"}, true, 0.6f},
      {{"play", "pause", "resume"}, true, 0.6f},
      {{"play", "mute", "pause", "resume"}, true, 0.0f},
      {{"play", "stop", "pause", "resume"}, false, 0.6f},
  };
  writeWav(scratch / "music.wav", 8000);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.steps));
    QXUtils::resetForTesting();
    // The reset clears what QXUtils remembers but not the settings store. A case that ends muted
    // leaves 1 there, which the next case would pick up, so the switch is written back to 0.
    engine::Settings::instance().setInt("isBGMusicMute", 0);
    audio.stopMusic();
    QXUtils::setBackgroundMusicVolume(0.6f);
    for (const std::string& step : c.steps) {
      if (step == "play") QXUtils::playBackgroundMusic("music.wav");
      if (step == "stop") QXUtils::stopBackgroundMusic();
      if (step == "mute" || step == "unmute") QXUtils::setIsBGMusicMute(step == "mute");
      if (step == "pause") QXUtils::pauseMusic();
      if (step == "resume") QXUtils::resumeMusic();
    }
    EXPECT_EQ(audio.isMusicPlaying(), c.playing);
    // After a stop, resume must not start the track again; with nothing playing the volume is not
    // compared.
    if (c.playing) { EXPECT_FLOAT_EQ(audio.musicVolume(), c.volume); }
  }
}

TEST_F(QXUtilsTest, CanClickRefusesWithinTheIntervalWithoutMovingTheStamp) {
  engine::Clock::setOverride(1'000'000);
  EXPECT_TRUE(QXUtils::canClick(1000));
  engine::Clock::advanceOverride(1000);
  EXPECT_FALSE(QXUtils::canClick(1000));  // exactly the interval: still too fast
  // The refused click at 1000 ms must leave the stamp alone. Had it counted as the last click,
  // this one would come only 1 ms later and be refused as well.
  engine::Clock::advanceOverride(1);
  EXPECT_TRUE(QXUtils::canClick(1000));   // 1001 ms after the accepted one
  engine::Clock::advanceOverride(500);
  EXPECT_FALSE(QXUtils::canClick(1000));
}

TEST(QXUtilsText, FileSuffixTables) {
  struct Case {
    const char* file;
    const char* suffix;
    const char* expected;
  } removals[] = {
      {"a/b_selected.png", "_selected", "a/b.png"},
      {"a_b/c.png", "_b", "a_b/c.png"},  // the occurrence lies before the last "/"
      {"b.png", "_selected", "b.png"},
      {"noext_selected", "_selected", "noext_selected"},
      {"b_x_selected.png", "_selected", "b_x.png"},
  };
  // The suffix is looked for in the file name only, after the last slash and before the extension.
  // A name without an extension comes back unchanged even if it ends in the suffix.
  for (const Case& c : removals) EXPECT_EQ(QXUtils::removeFileSuffix(c.file, c.suffix), c.expected) << c.file;

  // If the name already has the separator, the separator stays and the text between it and the
  // extension is replaced: b_normal with "_" and "selected" gives b_selected. Without it,
  // separator and suffix are both put in front of the extension.
  struct AddCase {
    const char* file;
    const char* separator;
    const char* suffix;
    const char* expected;
  } additions[] = {
      {"a/b.png", "_", "selected", "a/b_selected.png"},
      {"a/b_selected.png", "_selected", "disabled", "a/b_selecteddisabled.png"},
      {"a/b_normal.png", "_", "selected", "a/b_selected.png"},
      {"a/b.png", "_", "2", "a/b_2.png"},
  };
  for (const AddCase& c : additions)
    EXPECT_EQ(QXUtils::addFileSuffix(c.file, c.separator, c.suffix), c.expected) << c.file;
  EXPECT_EQ(QXUtils::addFileSuffix("p.png", "_", 3), "p_3.png");
  // The number is read between the slash and the extension, so a bare file name with no folder
  // gives -1.
  EXPECT_EQ(QXUtils::getFileNameNo("dir/12.png"), 12);
  EXPECT_EQ(QXUtils::getFileNameNo("12.png"), -1);
  EXPECT_EQ(QXUtils::getFilePath("a/b/c.png"), "a/b/");
  EXPECT_EQ(QXUtils::getFileName("a/b/c.png"), "c.png");
  // The third argument is the digit count, and 7 is padded to 007. The next helper pads both of
  // its numbers to the same width.
  EXPECT_EQ(QXUtils::createFileName("f", 7, 3, ""), "f007.png");
  EXPECT_EQ(QXUtils::createFileNameSuffix("f", 1, 2, 2), "f01-02.png");
  EXPECT_EQ(QXUtils::replaceAll("a-b-c", "-", "+"), "a+b+c");
  EXPECT_EQ(QXUtils::replaceAll("aa", "a", "aa"), "aaaa");  // would never end if repeated
}

TEST(QXUtilsText, FileListsAndParsedValues) {
  // The arguments after the prefix are the count, the first number and the digit count: three
  // names from 9 on, where 10 and 11 already fill both digits. A count of 0 gives an empty list.
  EXPECT_EQ(QXUtils::createFileList("f", 3, 9, 2), (std::vector<std::string>{"f09.png", "f10.png", "f11.png"}));
  EXPECT_TRUE(QXUtils::createFileList("f", 0, 1, 2).empty());
  EXPECT_EQ(QXUtils::stringAddInt("background", 3, 0), "background3");

  // The comma decides whether anything is read. "{7}" has none and leaves both values alone, while
  // "{,}" has one and its two empty parts read as 0.
  struct Position {
    const char* text;
    float x, y;  // starting from (9, 9): unchanged when nothing is read
  } positions[] = {
      {"{3,4}", 3, 4}, {"{-1.5, 2.25}", -1.5f, 2.25f}, {"{7}", 9, 9}, {"", 9, 9}, {"{,}", 0, 0},
  };
  for (const Position& c : positions) {
    float x = 9, y = 9;
    QXUtils::parsePositionCString(c.text, x, y);
    EXPECT_FLOAT_EQ(x, c.x) << c.text;
    EXPECT_FLOAT_EQ(y, c.y) << c.text;
  }

  // At least three parts are needed, otherwise the result is black. A fourth part is ignored.
  struct Colour {
    const char* text;
    engine::Color3B colour;
  } colours[] = {
      {"10|20|30", {10, 20, 30}}, {"255|0|128|7", {255, 0, 128}}, {"10|20", {0, 0, 0}}, {"", {0, 0, 0}},
  };
  for (const Colour& c : colours) {
    engine::Color3B got = QXUtils::parseColorString(c.text);
    // Comparing the channels as vectors of int checks all three at once and prints them as numbers
    // on a mismatch.
    EXPECT_EQ((std::vector<int>{got.r, got.g, got.b}), (std::vector<int>{c.colour.r, c.colour.g, c.colour.b}))
        << c.text;
  }

  std::vector<int> ints = {1};
  // Values are appended behind what the vector already holds, and the empty part between the two
  // commas is skipped rather than read as 0.
  QXUtils::parseIntString("2,-3,,40", ints);
  EXPECT_EQ(ints, (std::vector<int>{1, 2, -3, 40}));
}

// The first table fixes the angle for each direction from a to b, with the correction that its
// quadrant adds to the arctangent. For (1, 1) that is π/4 + π; for (-1, -1) the π/4 stands as it
// is.
TEST(QXUtilsGeometry, AngleTables) {
  const float pi = static_cast<float>(M_PI);
  struct Case {
    engine::Vec2 a, b;
    float expected;
  } normals[] = {
      {{0, 0}, {0, 0}, pi},          // dy = 0 → 0, b.x not < a.x, b.y >= a.y → + π
      {{0, 0}, {1, 1}, pi + pi / 4},
      {{0, 0}, {1, -1}, 3 * pi / 4},  // r = −π/4 < 0 → + π
      {{0, 0}, {-1, 1}, 7 * pi / 4},  // b left of a, above, r < 0 → + 2π
      {{0, 0}, {-1, -1}, pi / 4},
      {{0, 0}, {0, 5}, pi / 2 + pi},
  };
  for (const Case& c : normals)
    EXPECT_NEAR(QXUtils::twoPointRadianNormal(c.a, c.b), c.expected, 1e-5f) << c.b.x << "," << c.b.y;

  // The result is the shorter way round and lies within 0 to 180. For 10 and 350 the difference is
  // 340, so 360 - 340 = 20; for -170 and 20 it is 190, which gives 170.
  struct Sub {
    float a, b, expected;
  } subs[] = {{10, 350, 20}, {350, 10, 20}, {90, 0, 90}, {0, 90, 90}, {180, 0, 180}, {-170, 20, 170}, {200, 10, 170}};
  for (const Sub& c : subs) EXPECT_FLOAT_EQ(QXUtils::subDegree(c.a, c.b), c.expected) << c.a << " " << c.b;
}

struct Receiver : engine::Ref {
  bool init() { return true; }
  std::vector<std::pair<int, std::string>> got;
  void onAnswer(int tag, const std::string& value) { got.push_back({tag, value}); }
  std::vector<std::string> notes;
  // The cast is unchecked, so this handler may only be registered for notes that carry a
  // RefString.
  void onNote(engine::Ref* object) { notes.push_back(static_cast<engine::RefString*>(object)->value()); }
};

TEST_F(QXUtilsTest, HostAnswersArriveOnTheNextFrameAndLaterOnesReplaceEarlier) {
  qztest::Harness h;
  engine::RefPtr<Receiver> receiver = engine::createAutoreleased<Receiver>();
  // The cast turns a Receiver method into the general selector type. The selector is valid only
  // together with an object of the class it came from, so receiver and method must be passed as a
  // pair.
  QXUtils::showMessageYesNo("Sure?", 9, receiver, static_cast<QXHostSelector>(&Receiver::onAnswer));
  ASSERT_EQ(host.calls.size(), 1u);
  EXPECT_EQ(host.calls[0], (std::pair<int, std::string>{3, "Sure?"}));

  // The arguments are the tag, the answer and the action it belongs to, here 3 as recorded above.
  // The call only stores the answer; the receiver hears nothing until the frame step.
  QXUtils::onHostCallback(9, "no", 3);
  QXUtils::onHostCallback(9, "yes", 3);  // before delivery: replaces the first
  EXPECT_TRUE(receiver->got.empty());
  h.step();
  ASSERT_EQ(receiver->got.size(), 1u);
  EXPECT_EQ(receiver->got[0], (std::pair<int, std::string>{9, "yes"}));
  // Further frames bring nothing, since a delivered answer is used up.
  h.step(3);
  EXPECT_EQ(receiver->got.size(), 1u);

  QXUtils::onHostCallback(4, "again", 3);  // the receiver stays registered
  h.step();
  EXPECT_EQ(receiver->got.size(), 2u);
}

// A layer that answers the host; its answers and its end are counted in statics, read after it is gone.
struct AnsweringLayer : engine::Layer {
  static inline int answers = 0, destroyed = 0;
  ~AnsweringLayer() override { ++destroyed; }
  void onAnswer(int, const std::string&) { ++answers; }
};

TEST_F(QXUtilsTest, AReceiverThatLeftTheSceneIsLetGoAndNeverCalledBack) {
  struct Case {
    const char* name;
    bool answerBeforeLeaving;
    std::function<void(AnsweringLayer*)> leave;  // none: it stays
    int answers, destroyed;
  };
  // The cases differ in when the answer comes: after the layer has gone, or stored first and still
  // waiting when the layer is removed. In both the layer must be destroyed once and hear nothing.
  const Case cases[] = {
      {"stays", false, nullptr, 1, 0},
      {"its scene is replaced, then the host answers", false,
       [](AnsweringLayer*) { engine::Director::getInstance()->replaceScene(engine::Scene::create()); }, 0, 1},
      {"it is removed while the answer waits", true, [](AnsweringLayer* layer) { layer->removeFromParent(); }, 0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters are static and outlive each layer, so every case starts them at zero.
    AnsweringLayer::answers = AnsweringLayer::destroyed = 0;
    qztest::Harness h;
    auto* layer = engine::createAutoreleased<AnsweringLayer>();
    h.scene()->addChild(layer);
    h.step();
    QXUtils::showMessageYesNo("Sure?", 9, layer, static_cast<QXHostSelector>(&AnsweringLayer::onAnswer));
    if (c.answerBeforeLeaving) QXUtils::onHostCallback(9, "yes", 3);
    if (c.leave) c.leave(layer);
    // Gives the scene change time to take effect, so that in the replaced case the layer is
    // already gone when the host answers below. The raw layer pointer must not be used from here
    // on.
    h.step(2);
    if (!c.answerBeforeLeaving) QXUtils::onHostCallback(9, "yes", 3);
    h.step(2);
    EXPECT_EQ(AnsweringLayer::answers, c.answers);
    // One destruction while the request is still registered shows that the registration does not
    // keep the layer alive.
    EXPECT_EQ(AnsweringLayer::destroyed, c.destroyed);
    // In the first case the layer is still registered, so the registration is dropped before the
    // harness and its scene end with this round.
    QXUtils::resetForTesting();
  }
}

// The text is split at the first comma: "refresh,a,b" posts the note "refresh" with "a,b" as its
// value, later commas included. With no comma, or nothing before it, no note is posted.
TEST_F(QXUtilsTest, Action56PostsOnlyWithANameBeforeTheComma) {
  qztest::Harness h;
  engine::RefPtr<Receiver> receiver = engine::createAutoreleased<Receiver>();
  engine::NotificationCenter::instance().addObserver(receiver.get(), &Receiver::onNote, "refresh");
  QXUtils::onHostCallback(0, "refresh", 56);     // no comma
  QXUtils::onHostCallback(0, ",refresh", 56);    // comma at index 0
  QXUtils::onHostCallback(0, "refresh,a,b", 56);
  h.step();
  EXPECT_EQ(receiver->notes, (std::vector<std::string>{"a,b"}));
  // The notification center outlives the test, so the observer is taken out before the receiver is
  // released.
  engine::NotificationCenter::instance().removeAllObservers(receiver.get());
}

// A seeded run: each re-seeding draws the same whatever was drawn since the one before, and the
// first draws follow the seed itself.
TEST_F(QXUtilsTest, ReseedingFollowsTheSeedAndTheCallCountNotTheDrawsBetween) {
  // Draws once from the seed, then re-seeds twice with a varying number of draws in between. If
  // randomize took its new seed from the generator's current state, those draws would change the
  // last two numbers.
  auto drawsAfterReseeding = [](int drawsBetween) {
    QXUtils::seedRandom(7);
    long first = QXUtils::randomInt(1000);
    QXUtils::randomize();
    for (int i = 0; i < drawsBetween; ++i) QXUtils::randomInt(10);
    QXUtils::randomize();
    // Braces evaluate their elements from left to right, so the two draws land in the vector in
    // the order they were made. Function arguments would not promise that.
    return std::vector<long>{first, QXUtils::randomInt(1000), QXUtils::randomInt(1000)};
  };
  const std::vector<long> plain = drawsAfterReseeding(0);
  EXPECT_EQ(drawsAfterReseeding(5), plain);
  EXPECT_EQ(drawsAfterReseeding(50), plain);
  // Ties the helper to the C library's generator: after the same seed, randomInt(1000) equals the
  // first lrand48 value modulo 1000, so it ranges from 0 to 999.
  srand48(7);
  EXPECT_EQ(plain[0], lrand48() % 1000);
  QXUtils::seedRandom(8);
  // Two calls, as in the lambda, so that only the seed differs from the plain run.
  QXUtils::randomize();
  QXUtils::randomize();
  EXPECT_NE(std::vector<long>({QXUtils::randomInt(1000), QXUtils::randomInt(1000)}),
            std::vector<long>(plain.begin() + 1, plain.end()))
      << "another seed draws otherwise";
}

TEST_F(QXUtilsTest, BridgeActionsFormatTheirArguments) {
  QXUtils::sendEMail("a@b", "Hi", "", "p.jpg");
  QXUtils::updateMoreGameData("", true, "key");
  QXUtils::checkRatingOnStartup("", "Rate!", "link", false);
  host.answer = "Android 14";
  EXPECT_EQ(QXUtils::getDeviceType(), "Android 14");
  EXPECT_EQ(QXUtils::getDeviceType(), "Android 14");  // asked once
  EXPECT_TRUE(QXUtils::isLowPerformanceDevice());
  EXPECT_FALSE(QXUtils::isSmallScreen());
  // Empty parts keep their separators, as between "Hi" and "p.jpg", and flags are sent as 1 or 0.
  // The single entry for action 33 shows that the second getDeviceType call used a remembered
  // answer, and that the two device checks sent nothing.
  std::vector<std::pair<int, std::string>> expected = {
      {2, "a@b|Hi||p.jpg"}, {21, ",1,key"}, {22, ",Rate!,link,0"}, {33, ""}};
  EXPECT_EQ(host.calls, expected);
}

TEST_F(QXUtilsTest, EveryActionJoinsItsPartsTheWayTheHostReadsThem) {
  qztest::Harness h;
  h.director()->getView().setFrameSize({2048, 1536});  // two device pixels a point
  engine::RefPtr<Receiver> receiver = engine::createAutoreleased<Receiver>();
  auto answer = static_cast<QXHostSelector>(&Receiver::onAnswer);
  struct Case {
    int action;
    const char* arg;
    std::function<void()> call;
  };
  // At two pixels a point the button at 10,20 with size 74 is sent as 20,40,148,148, but a
  // position of -1 goes out unscaled. Floating point values carry six decimals, and action 29
  // drops the separator when its second part is empty.
  const Case cases[] = {
      {19, "-1,-1,148,148,1,key,link", [] { QXUtils::showMoreGameButton(-1, -1, 74, 74, "key", "link", 0, '1'); }},
      {19, "20,40,148,148,0,key,link", [] { QXUtils::showMoreGameButton(10, 20, 74, 74, "key", "link", 0, '0'); }},
      {30, "Smile|1|0|1|0|1|extra",
       [&] { QXUtils::showARCamera("Smile", true, false, true, false, true, "extra", 5, receiver, answer); }},
      {8, "app|/tmp/p.jpg|Look!", [] { QXUtils::facebookUploadPhoto("/tmp/p.jpg", "Look!", "app"); }},
      {29, "a|b", [] { QXUtils::showAwardDialog("a", "b"); }},
      {29, "https://example.org/award", [] { QXUtils::showAwardDialog("https://example.org/award", ""); }},
      {45, "1.500000,2.000000,0.250000,y,3.000000",
       [&] { QXUtils::talkingStartRecord(1.5f, 2, 0.25f, 'y', 3, 5, receiver, answer); }},
      {47, "0.500000", [&] { QXUtils::talkingStartPlayLast(0.5f, 5, receiver, answer); }},
      {50, "Come back!|86400.000000|1|x", [] { QXUtils::addLocalNotification("Come back!", 86400, true, "x"); }},
      {63, "key|https://example.org/parents",
       [] { QXUtils::showForParentDialog("key", "https://example.org/parents"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    host.calls.clear();
    c.call();
    EXPECT_EQ(host.calls, (std::vector<std::pair<int, std::string>>{{c.action, c.arg}}));
  }
  // Only the camera, record and play calls hand over a receiver, and each passes its tag 5 through
  // to the host.
  EXPECT_EQ(host.callbackTags, (std::vector<int>{5, 5, 5}));
}

TEST_F(QXUtilsTest, HostActions54And55PauseAndResumeTheSoundWithoutCallingTheReceiver) {
  qztest::Harness h;
  writeWav(scratch / "music.wav", 8000);
  QXUtils::addEffect("button", "button.wav");  // 0.1 s long
  engine::RefPtr<Receiver> receiver = engine::createAutoreleased<Receiver>();
  QXUtils::showMessageYesNo("?", 1, receiver, static_cast<QXHostSelector>(&Receiver::onAnswer));
  QXUtils::playBackgroundMusic("music.wav");
  auto id = static_cast<unsigned>(QXUtils::playEffect("button"));

  QXUtils::onHostCallback(0, "", 54);
  // One second is ten times the length of the effect, so it could not still be playing unless its
  // time stood still.
  audio.update(1);
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_TRUE(audio.isEffectPlaying(id));  // paused, not run out

  QXUtils::onHostCallback(0, "", 55);
  audio.update(1);
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_FALSE(audio.isEffectPlaying(id));
  // An answer would be delivered on the next frame, so two steps are enough to show that none was
  // queued.
  h.step(2);
  EXPECT_TRUE(receiver->got.empty());
}

TEST_F(QXUtilsTest, FolderFilesComeFromTheHostInTheOrderAsked) {
  struct Case {
    int order;
    std::vector<std::string> files;
  };
  // Order 0 keeps the host's sequence and 1 sorts by name. Order 2 is the host's sequence
  // reversed, not a descending sort: b, a, c becomes c, a, b.
  const Case cases[] = {
      {0, {"pics/b.png", "pics/a.png", "pics/c.png"}},
      {1, {"pics/a.png", "pics/b.png", "pics/c.png"}},
      {2, {"pics/c.png", "pics/a.png", "pics/b.png"}},
  };
  // The closing separator must not produce an empty last entry. The host names bare files, and the
  // folder is put in front of each on the way out.
  host.answer = "b.png|a.png|c.png|";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    host.calls.clear();
    // An entry already in the list shows that files are appended and that sorting leaves earlier
    // entries in place.
    std::vector<std::string> out = {"kept"};
    QXUtils::getFolderFiles("pics", out, ".png", c.order);
    EXPECT_EQ(host.calls, (std::vector<std::pair<int, std::string>>{{28, "pics|.png"}}));
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.files.begin(), c.files.end());
    EXPECT_EQ(out, expected);
  }
  host.answer = "";
  std::vector<std::string> none;
  QXUtils::getFolderFiles("pics", none, ".png", 1);
  EXPECT_TRUE(none.empty());
}

}  // namespace

namespace {

// The host answers from its own thread while the game thread delivers: no answer may be seen
// half-written, and the newest undelivered one wins.
TEST_F(QXUtilsTest, ThreadedHostAnswersNeverTear) {
  qztest::Harness h;
  struct Collector : engine::Ref {
    bool init() { return true; }
    std::vector<std::string> got;
    void onAnswer(int tag, const std::string& v) { got.push_back(std::to_string(tag) + "=" + v); }
  };
  engine::RefPtr<Collector> c = engine::createAutoreleased<Collector>();
  QXUtils::showMessageYesNo("?", 0, c, static_cast<QXHostSelector>(&Collector::onAnswer));
  std::atomic<bool> done{false};
  // This local thread hides the fixture's host member for the rest of the test.
  std::thread host([&] {
    // Each answer is one letter repeated 40 times and chosen by its tag, for example 27 gives 'b'.
    // A text mixed from two answers, or paired with another's tag, therefore shows up in the check
    // below.
    for (int i = 0; i < 2000; ++i) QXUtils::onHostCallback(i, std::string(40, static_cast<char>('a' + i % 26)), 3);
    done = true;
  });
  while (!done) h.step();
  host.join();
  // The loop may end before the last answer was delivered, so after the join further frames bring
  // it over.
  h.step(2);
  // How many answers arrive depends on the timing of the threads, as newer ones replace those
  // still waiting. Only a non-empty list and its last entry are certain: 1999 % 26 is 23, the
  // letter 'x'.
  ASSERT_FALSE(c->got.empty());
  for (const std::string& answer : c->got) {
    int tag = std::stoi(answer.substr(0, answer.find('=')));
    EXPECT_EQ(answer.substr(answer.find('=') + 1), std::string(40, static_cast<char>('a' + tag % 26)));
  }
  EXPECT_EQ(c->got.back(), "1999=" + std::string(40, static_cast<char>('a' + 1999 % 26)));
}

}  // namespace
