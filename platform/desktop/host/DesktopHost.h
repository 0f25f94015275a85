#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/framework/HostBridge.h"
#include "platform/common/HostDialog.h"

// What the host application's numbered actions mean for a desktop player: web pages and mail go
// to the desktop's opener, messages and questions to a simple dialog, the photo album is a
// folder of the user's pictures, the parents' page opens in the browser. Actions without a
// desktop meaning log one line, and the game shows no button for them.
class DesktopHost : public HostBridge {
 public:
  struct Config {
    std::string albumFolder;  // e.g. ~/Pictures/Quibbet
    std::string tempFolder;
    std::string version;
    bool interactive = true;  // false: no dialogs (headless runs)
  };
  // Runs a program with an argument vector (never a shell); false when it could not start.
  using Opener = std::function<bool(const std::vector<std::string>& argv)>;
  // Shows a message (yes/no when `question`); 1 yes/OK, 0 no, −1 when no dialog could be shown.
  using Dialog = platform::Dialog;

  explicit DesktopHost(Config config);
  void setOpener(Opener opener) { opener_ = std::move(opener); }
  void setDialog(Dialog dialog) { dialog_ = std::move(dialog); }

  void callVoid(int action, const std::string& arg) override;
  void callVoidCallback(int action, int tag, const std::string& arg) override;
  std::string callReturnString(int action, const std::string& arg) override;
  bool serves(int action) const override;

  // Exposed for tests.
  static std::string mailtoUrl(const std::string& to, const std::string& subject, const std::string& body);
  static bool isWebAddress(const std::string& url);

 private:
  void openWebPage(const std::string& url);
  void composeMail(const std::string& arg);
  void ignored(int action) const;

  Config config_;
  Opener opener_;
  Dialog dialog_;
};
