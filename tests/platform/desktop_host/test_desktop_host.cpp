/*
 * Checks how the desktop host handles the game's numbered actions, with its outside effects
 * replaced by recorders. The fixture's opener, dialog and log sink append to vectors, so a test
 * makes its calls and then compares what arrived. The host's folders lie in a scratch folder. The
 * dialog test also installs the host as the bridge instance and steps a harness to let answers
 * arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/framework/QXUtils.h"
#include "platform/desktop/host/DesktopHost.h"
#include "tests/engine/core/ScratchFolder.h"
#include "tests/testkit/Harness.h"

namespace {

class DesktopHostTest : public testing::Test {
 protected:
  void SetUp() override {
    QXUtils::resetForTesting();
    host.setOpener([this](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
    host.setDialog([this](const std::string& title, const std::string& message, bool question) {
      dialogs.push_back(title + "/" + message + (question ? "?" : ""));
      return answer;
    });
    engine::setLogSink([this](engine::LogLevel, const char*, const char* m) { lines.push_back(m); });
  }
  void TearDown() override {
    // The sink is process-wide and captures this fixture, so it must be cleared before the vectors
    // it writes to are destroyed.
    engine::setLogSink(nullptr);
    QXUtils::resetForTesting();
  }
  ScratchFolder scratch;
  // Stays below scratch: members initialise in declaration order and these paths are built from
  // it.
  DesktopHost host{{scratch / "Pictures/Quibbet", scratch / "tmp", "1.2.3", true}};
  std::vector<std::vector<std::string>> opened;
  std::vector<std::string> dialogs;
  std::vector<std::string> lines;
  int answer = 1;
};

TEST_F(DesktopHostTest, WebPagesAndMailGoToTheOpenerAsAnArgumentVector) {
  host.callVoid(1, "https://example.org/a b;rm -rf ~");
  host.callVoid(1, "file:///etc/passwd");   // not a web page: refused
  host.callVoid(1, "--help");
  host.callVoid(2, "kid@example.org|Hello & bye|Line one\nline two|/tmp/p.jpg");
  host.callVoid(63, "service|https://example.org/parents");  // the parents' page
  host.callVoid(63, "service|market://details");              // not a web page either
  // The web address, the mail and the parents' page get through. The address with spaces and a
  // semicolon stays one element of the vector.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0], (std::vector<std::string>{"xdg-open", "https://example.org/a b;rm -rf ~"}));
  // Encoding turns & into %26, since a bare & would start another mailto field. The picture path,
  // the fourth part, is not in the link.
  EXPECT_EQ(opened[1][1], "mailto:kid@example.org?subject=Hello%20%26%20bye&body=Line%20one%0Aline%20two");
  EXPECT_EQ(opened[2], (std::vector<std::string>{"xdg-open", "https://example.org/parents"}));
}

// The game shows no button for an action the desktop would only log.
TEST_F(DesktopHostTest, ServesExactlyTheActionsWithADesktopMeaning) {
  for (int action : {1, 2, 3, 7, 63}) EXPECT_TRUE(host.serves(action)) << action;
  for (int action : {8, 23, 25, 30, 45}) EXPECT_FALSE(host.serves(action)) << action;
  host.callVoid(25, "key,market://search");
  host.callVoid(23, ",rate us,market://details,0");
  EXPECT_TRUE(opened.empty());
}

TEST_F(DesktopHostTest, QuestionsAnswerThroughTheGameThread) {
  qztest::Harness h;
  struct Receiver : engine::Ref {
    bool init() { return true; }
    std::vector<std::string> answers;
    void onAnswer(int tag, const std::string& v) { answers.push_back(std::to_string(tag) + ":" + v); }
  };
  engine::RefPtr<Receiver> r = engine::createAutoreleased<Receiver>();
  HostBridge::setInstance(&host);
  QXUtils::showMessageYesNo("Leave?", 5, r, static_cast<QXHostSelector>(&Receiver::onAnswer));
  answer = 0;
  QXUtils::showMessageYesNo("Stay?", 6, r, static_cast<QXHostSelector>(&Receiver::onAnswer));
  // Both questions are asked before this step, and the receiver gets one answer from it: tag 6
  // with 0.
  h.step();
  QXUtils::showMessage("Saved!|Your picture is in the album");
  h.step();
  // The bridge was given the address of the fixture's host, so it is reset before that host goes
  // away.
  HostBridge::setInstance(nullptr);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"/Leave??", "/Stay??", "Saved!/Your picture is in the album"}));
  EXPECT_EQ(r->answers, (std::vector<std::string>{"6:0"}));  // the later answer replaced the earlier
}

TEST_F(DesktopHostTest, FoldersAndQueries) {
  EXPECT_EQ(host.callReturnString(33, ""), "Desktop");
  EXPECT_EQ(host.callReturnString(18, ""), "1.2.3");
  std::string album = host.callReturnString(5, "photo");
  EXPECT_EQ(album, scratch / "Pictures/Quibbet");
  EXPECT_TRUE(scratch.exists("Pictures/Quibbet"));
  std::string tmp = host.callReturnString(40, "");  // created on first use
  scratch.write("tmp/a.png", "x");
  scratch.write("tmp/b.jpg", "x");
  // The argument is folder, bar, suffix. The match comes back followed by a bar, and b.jpg is left
  // out.
  EXPECT_EQ(host.callReturnString(28, tmp + "|.png"), "a.png|");
}

TEST_F(DesktopHostTest, ActionsWithoutMeaningLogOnlyTheirNumber) {
  host.callVoid(8, "appid|/secret/path.jpg|my private text");
  host.callVoidCallback(30, 112, "secret|1|0");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "action 8 has no desktop meaning");
  for (const std::string& l : lines) EXPECT_EQ(l.find("secret"), std::string::npos);
  EXPECT_TRUE(opened.empty());
}

}  // namespace
