#pragma once
#include <string>
#include <sys/types.h>

namespace qztest {

// A private X server (Xvfb) for window tests, on the first free display number. Points DISPLAY
// at it and makes SDL and EGL use X11 (the test scripts select headless drivers otherwise).
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();  // stops the server it started
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool isRunning() const { return pid_ > 0; }
  // Why it is not running, for the skip message.
  const std::string& failure() const { return failure_; }

 private:
  pid_t pid_ = -1;
  std::string failure_;
};

// Mesa unloads its GL driver when a window's EGL display closes, after which LeakSanitizer can
// no longer tell the driver's own allocations apart from ours (its suppressions match by module).
// Keeping the loaded drivers resident avoids that; call it while a window's context exists.
void keepGlDriversLoaded();

}  // namespace qztest
