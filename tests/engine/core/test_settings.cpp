/*
 * Checks that Settings keeps typed values across restarts and does not destroy a file it cannot
 * use. A typical test writes through one store, lets it flush or close, and reads with a second
 * store on the same path, so the result comes from disk and not from memory. Damaged files are
 * placed in a scratch folder first, and the test then looks at the default values, the log lines
 * and the names left in the folder. Stores write when they close as well as on flush(), so the
 * scopes around them matter.
 */
#include "engine/core/Settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/core/WithoutPermissionOverride.h"

namespace {

using engine::Settings;

// Gives each test its own scratch folder and collects messages of level Warn and above. Tests
// compare the size of logLines exactly, so an extra warning from the store counts as a failure.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.path().empty());
    engine::setLogSink([this](engine::LogLevel level, const char*, const char* message) {
      if (level >= engine::LogLevel::Warn) logLines.push_back(message);
    });
  }
  // The sink refers to this fixture, so it has to be removed before the fixture is destroyed.
  void TearDown() override { engine::setLogSink(nullptr); }

  // A good file holding a few values, as a previous run would have left it.
  void writeGoodFile() {
    Settings store(path);
    store.setBool("isFirstCured", true);
    store.setInt("isBGMusicMute", 1);
    store.setString("Vodod:hat", "base/hat_03.png");
    // An ASSERT in a helper leaves only the helper: the failure is recorded, but the calling test
    // carries on.
    ASSERT_TRUE(store.flush());
  }
  void expectGoodValues(const Settings& store) {
    EXPECT_TRUE(store.getBool("isFirstCured"));
    EXPECT_EQ(store.getInt("isBGMusicMute"), 1);
    EXPECT_EQ(store.getString("Vodod:hat"), "base/hat_03.png");
  }

  // A valid file of exactly `size` bytes holding "kept" = true.
  static std::string paddedFile(size_t size) {
    const std::string head = "<settings><bool key=\"kept\">true</bool><!--", tail = "--></settings>";
    // The fixed parts take 56 bytes, so a 4 MB file gets 4194248 spaces inside the comment. size
    // must not be below 56, or the unsigned subtraction wraps round.
    return head + std::string(size - head.size() - tail.size(), ' ') + tail;
  }
  static constexpr size_t kFourMegabytes = size_t{4} << 20;

  // What is at `file`: its kind and inode, so a replacement or a move shows.
  static std::string identity(const std::string& file) {
    struct stat st;
    // lstat neither opens the file nor follows a link, so it also works on a pipe without waiting
    // for a writer and on a file that has no read permission.
    if (lstat(file.c_str(), &st) != 0) return "nothing";
    return std::to_string(st.st_mode & S_IFMT) + ":" + std::to_string(st.st_ino);
  }

  std::set<std::string> folderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
      names.insert(entry.path().filename().string());
    return names;
  }

  // Declared before path, whose initializer uses it; members are initialised in order of
  // declaration.
  ScratchFolder scratch;
  std::string path = scratch / "settings.xml";
  std::vector<std::string> logLines;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
  {
    Settings store(path);
    store.setBool("yes", true);
    store.setBool("no", false);
    store.setInt("min", INT_MIN);
    store.setInt("max", INT_MAX);
    store.setFloat("tenth", 0.1f);
    // The smallest and largest magnitudes a float can hold. They are compared exactly after
    // reopening, so the file must keep enough digits to restore the same float.
    store.setFloat("tiny", FLT_TRUE_MIN);
    store.setFloat("huge", -FLT_MAX);
    store.setString("text", "base/none.png");
    store.setString("empty", "");
    ASSERT_TRUE(store.flush());
  }
  Settings reopened(path);
  EXPECT_TRUE(reopened.getBool("yes", false));
  EXPECT_FALSE(reopened.getBool("no", true));
  EXPECT_EQ(reopened.getInt("min"), INT_MIN);
  EXPECT_EQ(reopened.getInt("max"), INT_MAX);
  EXPECT_EQ(reopened.getFloat("tenth"), 0.1f);
  EXPECT_EQ(reopened.getFloat("tiny"), FLT_TRUE_MIN);
  EXPECT_EQ(reopened.getFloat("huge"), -FLT_MAX);
  EXPECT_EQ(reopened.getString("text"), "base/none.png");
  // The default differs from the stored empty string, which separates "stored as empty" from "not
  // there".
  EXPECT_EQ(reopened.getString("empty", "default"), "");
  EXPECT_TRUE(logLines.empty());
}

TEST_F(SettingsTest, MissingKeysAndOtherTypesGiveTheDefault) {
  Settings store(path);
  store.setInt("isEffectMute", 1);
  EXPECT_EQ(store.getInt("absent"), 0);
  EXPECT_EQ(store.getInt("absent", -1), -1);
  EXPECT_TRUE(store.getBool("isEffectMute", true));
  // Values are not converted between types: the stored int 1 is not returned as 1.0 but gives the
  // default 2.5.
  EXPECT_EQ(store.getFloat("isEffectMute", 2.5f), 2.5f);
  EXPECT_EQ(store.getString("isEffectMute", "base/none.png"), "base/none.png");

  store.setString("isEffectMute", "now a string");  // a key may change its type
  EXPECT_EQ(store.getInt("isEffectMute", -1), -1);
  EXPECT_EQ(store.getString("isEffectMute"), "now a string");
}

TEST_F(SettingsTest, UnflushedChangesAreWrittenWhenTheStoreCloses) {
  {
    Settings store(path);
    store.setBool("isFirstSaved", true);
  }
  // A second store reads the file, so the value can only have come from the write made when the
  // first one closed.
  EXPECT_TRUE(Settings(path).getBool("isFirstSaved"));
}

TEST_F(SettingsTest, OpeningAnotherFileFlushesTheCurrentOne) {
  Settings store(path);
  store.setInt("level", 3);
  ASSERT_TRUE(store.open(scratch / "other.xml"));
  // Values of the previous file must not carry over into the newly opened one.
  EXPECT_EQ(store.getInt("level", -1), -1);
  EXPECT_EQ(store.path(), scratch / "other.xml");
  EXPECT_EQ(Settings(path).getInt("level"), 3);
}

TEST_F(SettingsTest, FlushCreatesTheFolderAndReportsFailure) {
  Settings nested(scratch / "new/folder/settings.xml");
  nested.setBool("k", true);
  EXPECT_TRUE(nested.flush());
  EXPECT_TRUE(Settings(scratch / "new/folder/settings.xml").getBool("k"));

  // A plain file stands where a folder is needed, so the path cannot be created whatever the
  // permissions are.
  scratch.write("plainfile", "");
  Settings impossible(scratch / "plainfile/settings.xml");
  impossible.setBool("k", true);
  EXPECT_FALSE(impossible.flush());
  EXPECT_FALSE(logLines.empty());
}

TEST_F(SettingsTest, AnyCharacterButNulRoundTripsInKeysAndValues) {
  std::string everyByte;
  for (int c = 1; c < 256; ++c) everyByte += static_cast<char>(c);
  // Chosen for what XML changes or forbids: quotes and markup, text that looks like an escape,
  // outer spaces, control characters and bytes that are not UTF-8. A plain XML reader turns \r\n
  // into \n, so carriage returns only survive if they are written in escaped form.
  const std::vector<std::string> texts = {
      "\"double\" and 'single' quotes", "<tag attr=\"x\">&amp;</tag>", "a & b", "]]>", "&#65;",
      "Щенок 🐶 子犬", "   ", " leading and trailing ", "\r\n", "line\nbreak", "\ttab", "\r",
      "\x01\x1f control", "\xff\xfe not utf-8", everyByte,
  };
  {
    Settings store(path);
    for (size_t i = 0; i < texts.size(); ++i) {
      ASSERT_TRUE(store.setString(texts[i], texts[i]));
      // The prefix keeps these entries apart from the strings above, because a key holds one value
      // and setting an int under the same key would replace the string.
      ASSERT_TRUE(store.setInt("int:" + texts[i], static_cast<int>(i)));
    }
    ASSERT_TRUE(store.flush());
  }
  Settings reopened(path);
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(reopened.getString(texts[i], "missing"), texts[i]);
    EXPECT_EQ(reopened.getInt("int:" + texts[i], -1), static_cast<int>(i));
  }
  EXPECT_TRUE(logLines.empty());
}

TEST_F(SettingsTest, RefusesNulInsteadOfCuttingTheText) {
  Settings store(path);
  // The length is passed explicitly, as a string built from the literal alone would end at the
  // NUL.
  EXPECT_FALSE(store.setString("key", std::string("be\0fore", 7)));
  EXPECT_FALSE(store.setBool(std::string("k\0ey", 4), true));
  EXPECT_EQ(store.getString("key", "unset"), "unset");
  // Looks for the shortened key "k", which would exist if the name had been cut at the NUL.
  EXPECT_FALSE(store.getBool("k"));
  EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(SettingsTest, EveryTruncationOfTheFileIsSetAsideAndStartsEmpty) {
  writeGoodFile();
  const std::string good = scratch.read("settings.xml");
  // The cuts stop one short of the end of the closing tag. Losing only what may follow that tag
  // would still leave a complete document, which is not damaged.
  const size_t complete = good.rfind("</settings>") + std::string("</settings>").size();
  for (size_t cut = 0; cut < complete; ++cut) {
    SCOPED_TRACE(cut);
    logLines.clear();
    ::unlink((scratch / "settings.xml.broken").c_str());
    scratch.write("settings.xml", good.substr(0, cut));
    Settings store(path);
    EXPECT_FALSE(store.getBool("isFirstCured"));
    EXPECT_EQ(store.getString("Vodod:hat", "none"), "none");
    EXPECT_EQ(logLines.size(), 1u);
    // The broken copy must hold the bytes exactly as found, down to the empty file at cut 0. The
    // old copy was deleted at the top of the round so that this one gets the name without a
    // number.
    EXPECT_EQ(scratch.read("settings.xml.broken"), good.substr(0, cut));
    ASSERT_FALSE(scratch.exists("settings.xml"));
  }
}

TEST_F(SettingsTest, UnreadableFilesAreSetAsideAndTheStoreStartsFresh) {
  const std::string cases[] = {
      "garbage", std::string("\0\0\0\0", 4), "\xff\xfe<\0s\0>", "<other><bool key=\"a\">true</bool></other>",
      "<settings><bool key=\"a\">true</bool>", "<?xml version=\"1.0\"?>",
  };
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    logLines.clear();
    ::unlink((scratch / "settings.xml.broken").c_str());
    scratch.write("settings.xml", bytes);
    {
      Settings store(path);
      EXPECT_FALSE(store.getBool("a"));
      EXPECT_EQ(logLines.size(), 1u);
      EXPECT_EQ(scratch.read("settings.xml.broken"), bytes);
      // Written when the scope closes, which shows that the path is free again once the bad file
      // has been moved away.
      store.setBool("fresh", true);
    }
    EXPECT_TRUE(Settings(path).getBool("fresh"));
  }
}

// Two outcomes are allowed. Something that cannot be opened and read as a file stays in place and
// blocks saving; a file that was read and rejected, or is too large, moves to the .broken name and
// saving goes on.
TEST_F(SettingsTest, WhatCannotBeUsedIsLeftAloneOrSetAsideNeverLost) {
  const std::string kLeftAlone = "settings.xml";
  struct Case {
    const char* what;
    std::function<void()> make;  // puts something at `path`
    std::string keptAs;          // where it is afterwards
  };
  const Case cases[] = {
      {"named pipe", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, kLeftAlone},
      {"folder", [&] { ASSERT_EQ(mkdir(path.c_str(), 0755), 0); }, kLeftAlone},
      {"intact file without read permission",
       [&] {
         writeGoodFile();
         ASSERT_EQ(chmod(path.c_str(), 0), 0);
       },
       kLeftAlone},
      {"not XML", [&] { std::ofstream(path) << "garbage"; }, "settings.xml.broken"},
      {"over 4 MB", [&] { std::ofstream(path) << paddedFile(kFourMegabytes + 1); }, "settings.xml.broken"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = scratch / std::to_string(++n);  // each case on its own
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The lambdas in cases hold path by reference through the fixture, so changing it here directs
    // make() to the folder of this case.
    path = folder + "/settings.xml";
    logLines.clear();
    c.make();
    const std::string before = identity(path);
    withoutPermissionOverride([&] {
      // Starts on another file because a constructor returns nothing, while open() reports whether
      // the file was usable.
      Settings store(folder + "/elsewhere.xml");
      EXPECT_FALSE(store.open(path));
      EXPECT_FALSE(store.getBool("isFirstCured"));
      store.setBool("fresh", true);
      // Saving succeeds only where the old file was moved out of the way; a file left alone must
      // not be written over.
      EXPECT_EQ(store.flush(), c.keptAs != kLeftAlone);
    });
    // The same kind and inode mean that the very object was kept or renamed. A copy with equal
    // content would get a new inode and fail.
    EXPECT_EQ(identity(folder + "/" + c.keptAs), before);
    // One line in all: where flush() fails too, it adds no second message to the one from open().
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find(path), std::string::npos) << logLines[0];
    if (c.keptAs != kLeftAlone) {
      EXPECT_TRUE(Settings(path).getBool("fresh"));
    }
  }
}

TEST_F(SettingsTest, AnIntactFileThePlayerCannotReadKeepsItsProgress) {
  writeGoodFile();
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  withoutPermissionOverride([&] {
    Settings store(path);
    // This change is given up on purpose. Writing it when the store closes would replace a file
    // whose values the store has not seen.
    store.setBool("isFirstPhoto", true);
  });
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);  // the player mends the permission
  Settings store(path);
  expectGoodValues(store);
  // The old values are back and the change made in between is missing, so the file was not
  // touched.
  EXPECT_FALSE(store.getBool("isFirstPhoto"));
  EXPECT_FALSE(scratch.exists("settings.xml.broken"));
}

TEST_F(SettingsTest, EarlierBrokenCopiesAreNeverReplaced) {
  const std::string broken[] = {"first", "<second", "<third/>"};
  // Each round puts bad bytes over the good file that the previous round saved, so three broken
  // files want the same name. The later ones get .1 and .2 in order of arrival.
  for (const std::string& bytes : broken) {
    scratch.write("settings.xml", bytes);
    Settings store(path);
    store.setBool("fresh", true);
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(scratch.read("settings.xml.broken"), broken[0]);
  EXPECT_EQ(scratch.read("settings.xml.broken.1"), broken[1]);
  EXPECT_EQ(scratch.read("settings.xml.broken.2"), broken[2]);
  EXPECT_TRUE(Settings(path).getBool("fresh"));
}

TEST_F(SettingsTest, FilesUpToFourMegabytesLoadAndLargerOnesAreRefused) {
  scratch.write("settings.xml", paddedFile(kFourMegabytes));
  EXPECT_TRUE(Settings(path).getBool("kept"));
  // One byte decides: 4194304 bytes load, 4194305 are refused and set aside whole.
  scratch.write("settings.xml", paddedFile(kFourMegabytes + 1));
  EXPECT_FALSE(Settings(path).getBool("kept"));
  EXPECT_EQ(scratch.read("settings.xml.broken").size(), kFourMegabytes + 1);

  // Nor does the store write a file it would refuse at the next start.
  Settings store(path);
  // The value alone fills the allowance, so the markup around it pushes the file over the limit.
  store.setString("huge", std::string(kFourMegabytes, 'x'));
  EXPECT_FALSE(store.flush());
  // The oversized file was moved away above, so anything at this name now would have come from the
  // refused flush.
  EXPECT_FALSE(scratch.exists("settings.xml"));
}

TEST_F(SettingsTest, OpenReportsWhetherTheFileWasUsable) {
  Settings store(scratch / "absent.xml");
  EXPECT_TRUE(store.open(scratch / "still-absent.xml"));  // a first run is not a failure
  scratch.write("bad.xml", "<settings>");
  EXPECT_FALSE(store.open(scratch / "bad.xml"));
  // One line for three opens: absent files are silent and the unclosed one is reported.
  EXPECT_TRUE(logLines.size() == 1u);
}

TEST_F(SettingsTest, MalformedEntriesAreSkippedAndTheRestKept) {
  scratch.write("settings.xml",
                "<settings>\n"
                "  <int key=\"ok\">12</int>\n"
                "  <int key=\"trailing\">12x</int>\n"
                "  <int key=\"overflow\">99999999999</int>\n"
                "  <bool key=\"word\">yes</bool>\n"
                "  <float key=\"notnumber\">one</float>\n"
                "  <int>5</int>\n"
                "  <colour key=\"unknown\">red</colour>\n"
                "  <float key=\"half\">0.5</float>\n"
                "</settings>\n");
  Settings store(path);
  EXPECT_EQ(store.getInt("ok"), 12);
  EXPECT_EQ(store.getFloat("half"), 0.5f);
  // Reading with -1 as default tells a skipped entry from one stored as 0 or cut short, such as 12
  // taken from "12x". 99999999999 is beyond INT_MAX and is dropped, not clamped.
  for (const char* key : {"trailing", "overflow", "word", "notnumber", "unknown"}) {
    EXPECT_EQ(store.getInt(key, -1), -1) << key;
  }
  EXPECT_FALSE(scratch.exists("settings.xml.broken"));
  // Six entries are bad, counting the one without a key, but the file gives a single warning.
  EXPECT_EQ(logLines.size(), 1u);
}

TEST_F(SettingsTest, ACrashBetweenWriteAndRenameLeavesTheOldFile) {
  writeGoodFile();
  // What a crash after writing the temporary but before the rename leaves behind.
  scratch.write("settings.xml.tmp", "<settings>\n  <bool key=\"isFirstCured\">fal");
  {
    Settings store(path);
    expectGoodValues(store);
    EXPECT_FALSE(scratch.exists("settings.xml.broken"));
    EXPECT_TRUE(logLines.empty());

    store.setBool("isFirstPhoto", true);
    ASSERT_TRUE(store.flush());
    // The leftover temporary file must not stop the save, and the save must leave no further
    // temporary name beside it.
    EXPECT_EQ(folderEntries(), (std::set<std::string>{"settings.xml", "settings.xml.tmp"}));
  }
  Settings reopened(path);
  expectGoodValues(reopened);
  EXPECT_TRUE(reopened.getBool("isFirstPhoto"));
}

TEST_F(SettingsTest, ConcurrentWritersAndReadersSeeConsistentValues) {
  Settings store(path);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&store, t] {
      for (int i = 0; i < 500; ++i) {
        store.setInt("counter" + std::to_string(t), i);
        // Each thread writes its own key, so it must read back exactly what it just stored, even
        // while others write and flush. After the last round each counter stands at 499.
        EXPECT_EQ(store.getInt("counter" + std::to_string(t)), i);
        if (i % 100 == 0) store.flush();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  ASSERT_TRUE(store.flush());
  Settings reopened(path);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(reopened.getInt("counter" + std::to_string(t)), 499);
}

// The process-wide store opens on first use, so the writable folder must be chosen before that;
// a scratch folder here keeps the test away from the user's real file.
TEST(SettingsInstance, OpensSettingsXmlInTheWritableFolder) {
  ScratchFolder scratch;
  engine::FileUtils::instance().setWritablePath(scratch.path());
  // The path is fixed by the first call to instance(), so a test that called it earlier in the
  // same process would make this comparison fail.
  EXPECT_EQ(Settings::instance().path(), scratch / "settings.xml");
  EXPECT_EQ(&Settings::instance(), &Settings::instance());
}

}  // namespace
