/*
 * Holds the process-wide bridge pointer. It is never null, starting at a do-nothing host and
 * returning to it on nullptr, so instance() can dereference it unchecked.
 */
#include "game/framework/HostBridge.h"


namespace {

class SilentHost : public HostBridge {
 public:
  void callVoid(int, const std::string&) override {}
  void callVoidCallback(int, int, const std::string&) override {}
  std::string callReturnString(int, const std::string&) override { return ""; }
};

SilentHost g_silent;
HostBridge* g_bridge = &g_silent;

}  // namespace

HostBridge& HostBridge::instance() { return *g_bridge; }
void HostBridge::setInstance(HostBridge* bridge) { g_bridge = bridge ? bridge : &g_silent; }


