/*
 * Starts an Xvfb child in the constructor, reads its display number from a pipe and exports it
 * through DISPLAY; the destructor ends and reaps that child. A separate helper pins the GL driver
 * libraries already in memory. The environment changes are process-wide, so construct the server
 * before anything opens a display.
 */
#include "tests/platform/desktop/XvfbServer.h"

#include <dlfcn.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace qztest {

XvfbServer::XvfbServer() {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    failure_ = "no pipe";
    return;
  }
  std::string fd = std::to_string(pipeFds[1]);  // no allocating in the child
  pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  // The parent has to drop its write end, or read would not see end of file when the child exits
  // early.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    failure_ = "cannot fork";
    return;
  }
  // Xvfb writes the display number once it accepts connections.
  std::string number;
  pollfd watch{pipeFds[0], POLLIN, 0};
  char buffer[16];
  while (poll(&watch, 1, 10000) > 0) {
    ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, got);
    if (number.find('\n') != std::string::npos) break;
  }
  close(pipeFds[0]);
  while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
  if (number.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    failure_ = "Xvfb did not start (is the xvfb package installed?)";
    return;
  }
  pid_ = pid;
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  unsetenv("EGL_PLATFORM");
}

XvfbServer::~XvfbServer() {
  // After a failed start pid_ is still -1, which kill would take as every process it may signal.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

void keepGlDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        // RTLD_NOLOAD finds the library only if it is resident already; RTLD_NODELETE then keeps
        // it mapped after its last dlclose.
        if (name.find("_dri.so") != std::string_view::npos || name.find("libgallium") != std::string_view::npos)
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace qztest
