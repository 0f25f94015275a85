#pragma once
#include <string>

#include "game/framework/HostBridge.h"

// What the host application's numbered actions mean in a browser: whatever leaves the game (web
// pages, mail, the store's rating page, other games, the page for parents) opens in a new tab so
// the game stays where it was; messages and questions are the browser's own dialogs; a saved
// photo is offered as a download. Actions without a meaning here log one line.
class WebHost : public HostBridge {
 public:
  struct Config {
    std::string albumFolder;  // where photos wait to be downloaded
    std::string tempFolder;
    std::string version;
    bool interactive = true;  // false: no dialogs (journeys)
  };
  explicit WebHost(Config config);

  void callVoid(int action, const std::string& arg) override;
  void callVoidCallback(int action, int tag, const std::string& arg) override;
  std::string callReturnString(int action, const std::string& arg) override;
  bool serves(int action) const override;

  // The web address among an action's parts (split at `separator`), else "".
  static std::string webAddressIn(const std::string& arg, char separator);

 private:
  void openInNewTab(int action, const std::string& url) const;
  void offerDownload(const std::string& path) const;
  void ignored(int action) const;

  Config config_;
};
