/*
 * Exercises file lookup, reading, atomic writing, folder creation, listing and the writable path
 * against real files. The fixture builds two search roots in a scratch folder, with one name
 * present in both, and hands them to a `FileUtils` of its own. Lookups go through those roots in
 * order, while absolute paths bypass them. Log level, log sink, umask and environment belong to
 * the process, so the tests that change them put them back.
 */
#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/engine/core/WithoutPermissionOverride.h"

namespace {

using engine::FileUtils;

class FileUtilsTest : public testing::Test {
 protected:
  void SetUp() override {
    // With an empty scratch path the folders below would be made at the file system root, so setup
    // stops here.
    ASSERT_FALSE(scratch.path().empty());
    engine::setLogLevel(engine::LogLevel::Silent);  // the failure cases log by design
    mkdir((scratch / "first").c_str(), 0755);
    mkdir((scratch / "second").c_str(), 0755);
    mkdir((scratch / "first/sub").c_str(), 0755);
    // The same name with different contents shows which root a lookup came from.
    scratch.write("first/both.txt", "first");
    scratch.write("second/both.txt", "second");
    scratch.write("second/only-second.txt", "2");
    scratch.write("first/sub/deep.txt", "deep");
    // Roots given with and without the trailing slash.
    files.setSearchPaths({scratch / "first", scratch / "second/"});
  }
  void TearDown() override { engine::setLogLevel(engine::LogLevel::Info); }

  ScratchFolder scratch;
  FileUtils files;
};

TEST_F(FileUtilsTest, LooksUpNamesUnderRootsInOrderAndAbsolutePathsAsTheyAre) {
  struct Case {
    std::string name;
    std::string expected;
  } cases[] = {
      {"both.txt", scratch / "first/both.txt"},
      {"only-second.txt", scratch / "second/only-second.txt"},
      {"sub/deep.txt", scratch / "first/sub/deep.txt"},
      {"missing.txt", ""},
      {"sub", ""},  // a folder is not a file
      {"", ""},
      {scratch / "second/both.txt", scratch / "second/both.txt"},
      {scratch / "first/only-second.txt", ""},  // absolute names are not tried under the roots
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files.fullPathForFilename(c.name), c.expected);
    // Existence must agree with the lookup: an empty full path means there is no such file.
    EXPECT_EQ(files.isFileExist(c.name), !c.expected.empty());
  }
}

TEST_F(FileUtilsTest, RootOrderDecidesWhichCopyWins) {
  files.setSearchPaths({scratch / "second", scratch / "first"});
  EXPECT_EQ(files.fullPathForFilename("both.txt"), scratch / "second/both.txt");
  // Without roots a relative name is found nowhere, even though the files are still there.
  files.setSearchPaths({});
  EXPECT_EQ(files.fullPathForFilename("both.txt"), "");
  files.addSearchPath(scratch / "first");
  files.addSearchPath(scratch / "second");
  EXPECT_EQ(files.fullPathForFilename("both.txt"), scratch / "first/both.txt");
  // The roots were added without a trailing slash and come back with one.
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{scratch / "first/", scratch / "second/"}));
}

TEST_F(FileUtilsTest, FindsFoldersLikeFiles) {
  // The folder comes back as an absolute path without a trailing slash, unlike the search roots.
  EXPECT_EQ(files.fullPathForDirectory("sub"), scratch / "first/sub");
  EXPECT_TRUE(files.isDirectoryExist(scratch.path()));
  EXPECT_FALSE(files.isDirectoryExist("both.txt"));
  EXPECT_FALSE(files.isDirectoryExist("nowhere"));
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByte) {
  // The length is passed because the bytes begin with a zero, which would otherwise end the
  // literal at once. The line ending bytes would show up a text mode conversion.
  std::string binary("\0\x01\xff\r\n\x7f tail", 10);
  scratch.write("first/binary.bin", binary);
  std::vector<uint8_t> data;
  ASSERT_TRUE(files.getDataFromFile("binary.bin", data));
  EXPECT_EQ(std::string(data.begin(), data.end()), binary);

  std::string text;
  ASSERT_TRUE(files.getStringFromFile(scratch / "second/both.txt", text));
  EXPECT_EQ(text, "second");

  scratch.write("first/empty", "");
  // An empty file is a successful read, so the old text must be replaced by nothing rather than
  // left.
  text = "stale";
  EXPECT_TRUE(files.getStringFromFile("empty", text));
  EXPECT_EQ(text, "");
}

TEST_F(FileUtilsTest, FailedReadsGiveFalseAndNothing) {
  for (const std::string name : {"missing.txt", "sub", ""}) {
    SCOPED_TRACE(name);
    // Both outputs start filled, to prove that a failed read clears them and leaves no old bytes
    // for a caller who ignores the result.
    std::vector<uint8_t> data{1, 2, 3};
    std::string text = "stale";
    EXPECT_FALSE(files.getDataFromFile(name, data));
    EXPECT_FALSE(files.getStringFromFile(name, text));
    EXPECT_TRUE(data.empty());
    EXPECT_TRUE(text.empty());
  }
}

TEST_F(FileUtilsTest, ReadsRegularFilesByPathWithinALimit) {
  using Status = FileUtils::ReadStatus;
  // Opening a pipe for reading normally blocks until a writer comes, so a careless reader would
  // hang this test.
  ASSERT_EQ(mkfifo((scratch / "pipe").c_str(), 0644), 0);
  scratch.write("ten", "0123456789");
  struct Case {
    std::string path;
    size_t limit;
    Status status;
    std::string bytes;
  } cases[] = {
      {scratch / "ten", 10, Status::Read, "0123456789"},
      {scratch / "ten", 9, Status::TooLarge, ""},
      {scratch / "missing", 10, Status::Missing, ""},
      {scratch / "first", 10, Status::NotRegular, ""},
      {scratch / "pipe", 10, Status::NotRegular, ""},  // at once, without waiting for a writer
      {scratch / "ten/below", 10, Status::Failed, ""},
      {"ten", 10, Status::Missing, ""},  // a path, not a name under the roots
      // fstat says 0 bytes; what is read grows past that, up to the limit.
      {"/proc/self/status", 16, Status::TooLarge, ""},
  };
  // The limit is inclusive: ten bytes pass with limit 10 and are TooLarge with 9, and then no
  // partial bytes are handed out. A path that runs through a regular file, as "ten/below" does,
  // gives Failed and not Missing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
    std::string out = "stale";
    // Neither 0 nor a real error code, so a call that forgot to set it on success would be caught
    // below.
    int error = -1;
    EXPECT_EQ(files.readRegularFile(c.path, c.limit, out, error), c.status);
    EXPECT_EQ(out, c.bytes);
    // An error code comes only with Missing and Failed. TooLarge and NotRegular are refusals by
    // the reader itself and leave it 0.
    EXPECT_EQ(error != 0, c.status == Status::Missing || c.status == Status::Failed) << error;
  }
  std::string status;
  int error = 0;
  // With a limit of 1 MiB the same file is read whole, although its reported size is 0. The lookup
  // by name further down must cope with that too.
  ASSERT_EQ(files.readRegularFile("/proc/self/status", 1 << 20, status, error), Status::Read);
  EXPECT_EQ(status.rfind("Name:", 0), 0u);
  ASSERT_TRUE(files.getStringFromFile("/proc/self/status", status));
  EXPECT_EQ(status.rfind("Name:", 0), 0u);
}

TEST_F(FileUtilsTest, LogsOneLineNamingAMissingFile) {
  // The fixture silenced the log, so it has to be turned up before a line can reach the sink.
  engine::setLogLevel(engine::LogLevel::Info);
  std::vector<std::string> lines;
  engine::setLogSink([&](engine::LogLevel, const char*, const char* message) { lines.push_back(message); });
  std::string text;
  files.getStringFromFile("missing.txt", text);
  // The sink refers to the local `lines`, so it must be removed before the test returns.
  engine::setLogSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("missing.txt"), std::string::npos);
}

TEST_F(FileUtilsTest, NamesWithShellCharactersAreJustNames) {
  // Were this name ever handed to a shell, the embedded commands would create the files "pwned" or
  // "pwned2".
  const std::string odd = "a b;$(touch pwned)`touch pwned2`'\"&|*.txt";
  scratch.write("first/" + odd, "odd");
  std::string text;
  ASSERT_TRUE(files.getStringFromFile(odd, text));
  EXPECT_EQ(text, "odd");
  EXPECT_TRUE(files.removeFile(scratch / ("first/" + odd)));
  EXPECT_FALSE(scratch.exists("first/" + odd));
  EXPECT_FALSE(scratch.exists("pwned"));
  // A shell command would run in the current folder, not in the scratch folder, so that place is
  // checked as well.
  EXPECT_EQ(access("pwned", F_OK), -1);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  const std::string path = scratch / "saved.bin";
  ASSERT_TRUE(files.writeFileAtomically(path, "old"));
  // Nine bytes with a zero in the middle: the write must go by the string's size and not stop at
  // the zero.
  ASSERT_TRUE(files.writeFileAtomically(path, std::string("new\0bytes", 9)));
  EXPECT_EQ(scratch.read("saved.bin"), std::string("new\0bytes", 9));
  EXPECT_FALSE(scratch.exists("saved.bin.tmp"));

  EXPECT_FALSE(files.writeFileAtomically(scratch / "no-such-folder/x", "data"));
  // A folder sitting where the file should go: the rename fails and the temporary is cleaned up.
  EXPECT_FALSE(files.writeFileAtomically(scratch / "first", "data"));
  // The failed write must leave neither its temporary nor any change to the folder that was in the
  // way.
  EXPECT_FALSE(scratch.exists("first.tmp"));
  EXPECT_TRUE(files.isDirectoryExist(scratch / "first"));
}

TEST_F(FileUtilsTest, ConcurrentWritersNeverShareATemporaryFile) {
  // Threads here; two game instances sharing a data folder are the same race.
  const std::string path = scratch / "settings.xml";
  std::vector<std::string> payloads;
  // Each payload has its own letter and length, from 20000 a's to 20003 d's, so a file mixed from
  // two writers or cut short equals none of them.
  for (int t = 0; t < 4; ++t) payloads.push_back(std::string(20000 + t, static_cast<char>('a' + t)));
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (const std::string& payload : payloads) {
    writers.emplace_back([&, payload] {
      for (int i = 0; i < 40; ++i)
        if (!files.writeFileAtomically(path, payload)) ++failures;
    });
  }
  for (std::thread& writer : writers) writer.join();
  EXPECT_EQ(failures, 0);
  // Which writer comes last is open; the file only has to be one payload, whole.
  EXPECT_NE(std::find(payloads.begin(), payloads.end(), scratch.read("settings.xml")), payloads.end());
  std::vector<std::string> names;
  ASSERT_TRUE(files.listFiles(scratch.path(), names));
  // Only regular files are listed, so the fixture's folders do not appear, but a leftover
  // temporary would.
  EXPECT_EQ(names, std::vector<std::string>{"settings.xml"});
}

TEST_F(FileUtilsTest, AFolderThatCannotBeMadeIsReportedWithItsCause) {
  // Mode 0555 has no write permission, so nothing can be created inside.
  ASSERT_EQ(mkdir((scratch / "locked").c_str(), 0555), 0);
  const std::string file = scratch / "first/both.txt";
  struct Case {
    std::string folder, line;
  } cases[] = {
      {scratch / "locked/a/b", "cannot create folder " + scratch / "locked/a/b: " + scratch / "locked/a: Permission denied"},
      {file + "/pictures/2026", "cannot create folder " + file + "/pictures/2026: " + file + ": it is not a folder"},
      {file, "cannot create folder " + file + ": it is not a folder"},
  };
  engine::setLogLevel(engine::LogLevel::Info);
  std::vector<std::string> lines;
  engine::setLogSink([&](engine::LogLevel, const char*, const char* message) { lines.push_back(message); });
  // The line names the folder asked for, then the part of the path that stopped it, then the
  // cause. For "locked/a/b" that part is "locked/a", the first folder that had to be made. When
  // the folder asked for is itself the obstacle, it is named once.
  for (const Case& c : cases) {
    lines.clear();
    // Root ignores folder modes and would succeed in the locked case, so the call runs on a thread
    // without that privilege.
    withoutPermissionOverride([&] { EXPECT_FALSE(files.createDirectory(c.folder)) << c.folder; });
    EXPECT_EQ(lines, std::vector<std::string>{c.line});
  }
  engine::setLogSink(nullptr);
}

TEST_F(FileUtilsTest, CreatesFoldersWithTheirParents) {
  // With the mask at 0 the modes checked below are exactly those the call asked for. The mask is
  // shared by the process, so it is restored before any check can leave the test early.
  mode_t oldMask = umask(0);
  bool created = files.createDirectory(scratch / "a/b/c");
  umask(oldMask);
  EXPECT_TRUE(created);
  EXPECT_TRUE(files.isDirectoryExist(scratch / "a/b/c"));
  EXPECT_TRUE(files.createDirectory(scratch / "a/b/c/"));  // already there
  // Parents made on the way must get the same mode as the last folder.
  for (const char* folder : {"a", "a/b", "a/b/c"}) {
    struct stat st;
    ASSERT_EQ(stat((scratch / folder).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u) << folder;
  }

  // A file in the way fails both as the target itself and as a parent, unlike a folder that
  // already exists.
  EXPECT_FALSE(files.createDirectory(scratch / "first/both.txt"));
  EXPECT_FALSE(files.createDirectory(scratch / "first/both.txt/below"));
  EXPECT_FALSE(files.createDirectory(""));
}

TEST_F(FileUtilsTest, RemovesFilesOnly) {
  EXPECT_TRUE(files.removeFile(scratch / "first/both.txt"));
  // With the first root's copy gone, the lookup falls through to the second root.
  EXPECT_EQ(files.fullPathForFilename("both.txt"), scratch / "second/both.txt");
  // Removing a missing file reports failure, and so does removing a folder.
  EXPECT_FALSE(files.removeFile(scratch / "first/both.txt"));
  EXPECT_FALSE(files.removeFile(scratch / "first/sub"));
}

TEST_F(FileUtilsTest, ListsTheRegularFilesOfAFolderSorted) {
  scratch.write("first/b.png", "");
  scratch.write("first/a.png", "");
  scratch.write("first/.hidden", "");
  // Links count as what they point to: the one to a file is listed, the one to a folder is left
  // out.
  ASSERT_EQ(symlink((scratch / "first/a.png").c_str(), (scratch / "first/link.png").c_str()), 0);
  ASSERT_EQ(symlink((scratch / "first/sub").c_str(), (scratch / "first/sublink").c_str()), 0);

  // A stale entry shows that the list is replaced, not added to.
  std::vector<std::string> names{"stale"};
  ASSERT_TRUE(files.listFiles(scratch / "first", names));
  EXPECT_EQ(names, (std::vector<std::string>{".hidden", "a.png", "b.png", "both.txt", "link.png"}));
  ASSERT_TRUE(files.listFiles("sub", names));  // relative folders are found under the roots
  EXPECT_EQ(names, std::vector<std::string>{"deep.txt"});

  EXPECT_FALSE(files.listFiles(scratch / "nowhere", names));
  // A failed listing also empties the list, which still held "deep.txt".
  EXPECT_TRUE(names.empty());
}

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // Empty means the variable was not set, which differs from set to "" and is undone with
  // unsetenv.
  std::optional<std::string> old_;
};

TEST(FileUtilsWritablePath, DefaultsToTheUsersDataFolder) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/xdg/data", "/home/kid", "/xdg/data/QuibbetZevuz/"},
      {"/xdg/data/", "/home/kid", "/xdg/data/QuibbetZevuz/"},
      {nullptr, "/home/kid", "/home/kid/.local/share/QuibbetZevuz/"},
      {"relative/data", "/home/kid", "/home/kid/.local/share/QuibbetZevuz/"},  // XDG paths must be absolute
      {"", "/home/kid/", "/home/kid/.local/share/QuibbetZevuz/"},
      {nullptr, nullptr, "/tmp/QuibbetZevuz/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // A null value unsets the variable. Both objects end with the round, so every case starts from
    // the original environment.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    // A new object each round, so no path held by an earlier one can carry over.
    EXPECT_EQ(FileUtils().getWritablePath(), c.expected);
  }
}

TEST(FileUtilsWritablePath, SetPathAlwaysEndsWithASlash) {
  FileUtils files;
  files.setWritablePath("/data/data/game/files");
  EXPECT_EQ(files.getWritablePath(), "/data/data/game/files/");
  // A path that already ends in a slash must not get a second one.
  files.setWritablePath("/data/data/game/files/");
  EXPECT_EQ(files.getWritablePath(), "/data/data/game/files/");
}

TEST(FileUtilsInstance, IsOneForTheProcess) { EXPECT_EQ(&FileUtils::instance(), &FileUtils::instance()); }

}  // namespace
