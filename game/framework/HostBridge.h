#pragma once
#include <string>



// The host application's numbered actions. On Android this is the Java class qx.utils.QXUtils
// reached through JNI; on the desktop a small host of our own. Answers to callback actions come
// back through QXUtils::onHostCallback.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void callVoid(int action, const std::string& arg) = 0;
  virtual void callVoidCallback(int action, int tag, const std::string& arg) = 0;
  // "" when the host has no answer.
  virtual std::string callReturnString(int action, const std::string& arg) = 0;
  // False for an action that means nothing here, so that the game shows no button for it.
  virtual bool serves(int action) const { (void)action; return true; }

  // The installed host; a silent one that answers "" until a platform installs its own.
  static HostBridge& instance();
  // Not owned; pass nullptr to go back to the silent host.
  static void setInstance(HostBridge* bridge);
};


