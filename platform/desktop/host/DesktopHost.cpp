/*
 * Answers the game's numbered host requests on the desktop. Void actions open web pages or a mail
 * draft through xdg-open, callback actions go to the shared dialog code, and string actions return
 * folders, the version or fixed texts. Numbers that no handler takes are logged and otherwise have
 * no effect. Programs are started and dialogs shown through opener_ and dialog_, two callables
 * that the constructor sets to the local functions.
 */
#include "platform/desktop/host/DesktopHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/core/Log.h"
#include "game/framework/QXUtils.h"
#include "platform/common/HostDialog.h"
#include "platform/common/HostFolders.h"

extern char** environ;

namespace {

constexpr const char* kTag = "DesktopHost";

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  QXUtils::split(text, std::string(1, separator), parts);
  return parts;
}

// True means that the program was started, not that it succeeded, as its exit status is thrown
// away. Each text in argv is passed as one argument with no command line to quote. The pointers in
// `args` point into argv's strings, and the list must end with a null.
bool spawnDetached(const std::vector<std::string>& argv) {
  // Reap openers that finished since the last call; they exit quickly.
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  return posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) == 0;
}

int sdlDialog(const std::string& title, const std::string& message, bool question) {
  const SDL_MessageBoxButtonData yesNo[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
                                            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"}};
  const SDL_MessageBoxButtonData ok[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};
  SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.empty() ? "Quibbet Zevuz" : title.c_str(),
                         message.c_str(), question ? 2 : 1, question ? yesNo : ok, nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return -1;
  // Gives 1 for Yes or OK and 0 for No; a box closed without a button leaves a negative id and
  // counts as No. -1 is kept for a box that could not be shown.
  return pressed < 0 ? 0 : pressed;
}

std::string percentEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Going through unsigned char keeps bytes above 127 in range for isalnum and the hex table. A
  // space (0x20) becomes "%20", and an encoded "&" in the subject cannot begin a new mail field.
  for (unsigned char c : text) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '@') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

DesktopHost::DesktopHost(Config config) : config_(std::move(config)), opener_(spawnDetached), dialog_(sdlDialog) {}

bool DesktopHost::isWebAddress(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://");
}

std::string DesktopHost::mailtoUrl(const std::string& to, const std::string& subject, const std::string& body) {
  return "mailto:" + percentEncode(to) + "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body);
}

void DesktopHost::openWebPage(const std::string& url) {
  // Only web pages: a data file must not be able to open local files or other programs.
  if (!isWebAddress(url)) {
    QZ_LOGW(kTag, "action 1: not a web address, not opened");
    return;
  }
  if (!opener_({"xdg-open", url})) QZ_LOGW(kTag, "action 1: the desktop opener could not start");
}

void DesktopHost::composeMail(const std::string& arg) {
  std::vector<std::string> parts = splitAt(arg, '|');
  // Fields left out become empty, so the three read below exist however short the text is.
  parts.resize(4);
  if (!opener_({"xdg-open", mailtoUrl(parts[0], parts[1], parts[2])}))
    QZ_LOGW(kTag, "action 2: the desktop opener could not start");
}

void DesktopHost::ignored(int action) const { QZ_LOGI(kTag, "action %d has no desktop meaning", action); }

void DesktopHost::callVoid(int action, const std::string& arg) {
  switch (action) {
    case 1: openWebPage(arg); break;
    case 2: composeMail(arg); break;
    case 63: openWebPage(splitAt(arg, '|').back()); break;  // "key|page"
    default: ignored(action); break;
  }
}

bool DesktopHost::serves(int action) const {
  // Kept by hand: a number added to one of the handlers has to be added here as well.
  static constexpr int kServed[] = {1, 2, 3, 5, 7, 18, 28, 32, 33, 40, 63, 64};
  return std::find(std::begin(kServed), std::end(kServed), action) != std::end(kServed);
}

void DesktopHost::callVoidCallback(int action, int tag, const std::string& arg) {
  if (!platform::showDialogAction(action, tag, arg, config_.interactive, dialog_, kTag)) ignored(action);
}

std::string DesktopHost::callReturnString(int action, const std::string& arg) {
  switch (action) {
    case 5: return platform::ensureFolder(config_.albumFolder);
    case 18: return config_.version;
    case 28: return platform::listFolder(arg);
    case 32: return "";  // the desktop does not consume the back key
    case 33: return "Desktop";
    case 40: return platform::ensureFolder(config_.tempFolder);
    // The same empty answer as the default, but without the log line.
    case 64: return "";
    default: ignored(action); return "";
  }
}
