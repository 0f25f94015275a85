/*
 * Answers the game's numbered host actions from inside a browser page. The public calls switch on
 * the action number, cut the argument into parts where an action carries several, and pass the
 * result to small JavaScript functions that open a tab, start a download, show a dialog or read
 * the connection state. A number without a case ends in one log line, and in an empty string where
 * a value is expected. The object holds only its configuration, so one call leaves no state in it
 * for the next.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "game/framework/QXUtils.h"
#include "platform/common/HostDialog.h"
#include "platform/common/HostFolders.h"

namespace {

constexpr const char* kTag = "WebHost";

// noopener: the new page gets no handle on the game's (and so none comes back to tell it opened).
EM_JS(void, openTab, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });

EM_JS(void, openMail, (const char* to, const char* subject, const char* body), {
  const part = (text) => encodeURIComponent(UTF8ToString(text));
  window.open('mailto:' + part(to) + '?subject=' + part(subject) + '&body=' + part(body), '_blank', 'noopener');
});

// FS.readFile throws when the file is missing, so the caller checks first. The Blob copies the
// bytes, and the click only starts the download, which is why its URL stays valid for another
// minute.
EM_JS(void, download, (const char* path), {
  const file = UTF8ToString(path);
  const bytes = FS.readFile(file);
  const type = file.endsWith('.png') ? 'image/png' : 'image/jpeg';
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type}));
  link.download = file.substring(file.lastIndexOf('/') + 1);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
});

// Both dialogs block the page until answered. A question gives 1 for OK and 0 for cancel; a plain
// message always gives 1.
EM_JS(int, ask, (const char* message, int question), {
  const text = UTF8ToString(message);
  if (question) return window.confirm(text) ? 1 : 0;
  window.alert(text);
  return 1;
});

EM_JS(int, isOnline, (), { return navigator.onLine ? 1 : 0; });

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  QXUtils::split(text, std::string(1, separator), parts);
  return parts;
}

bool isWebAddress(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }

}  // namespace

WebHost::WebHost(Config config) : config_(std::move(config)) {}

std::string WebHost::webAddressIn(const std::string& arg, char separator) {
  for (const std::string& part : splitAt(arg, separator))
    if (isWebAddress(part)) return part;
  return "";
}

// Callers turn anything that is not a web address into "" beforehand; only emptiness is tested
// here, so a new caller must filter too.
void WebHost::openInNewTab(int action, const std::string& url) const {
  // Only web pages: a data file must not be able to open anything else.
  if (url.empty()) {
    QZ_LOGW(kTag, "action %d: no web address, nothing opened", action);
    return;
  }
  openTab(url.c_str());
}

void WebHost::offerDownload(const std::string& path) const {
  if (!engine::FileUtils::instance().isFileExist(path)) {
    QZ_LOGW(kTag, "action 17: no picture at %s", path.c_str());
    return;
  }
  download(path.c_str());
  // The download holds its own copy; the page's memory need not.
  std::remove(path.c_str());
}

void WebHost::ignored(int action) const { QZ_LOGI(kTag, "action %d has no meaning in the browser", action); }

void WebHost::callVoid(int action, const std::string& arg) {
  switch (action) {
    case 1: openInNewTab(action, isWebAddress(arg) ? arg : ""); break;
    case 2: {
      std::vector<std::string> parts = splitAt(arg, '|');
      // Pads missing parts with empty strings and drops extra ones, so the three indices below
      // exist whatever the split returned.
      parts.resize(3);
      openMail(parts[0].c_str(), parts[1].c_str(), parts[2].c_str());
      break;
    }
    case 17: offerDownload(arg); break;
    case 23: case 25: openInNewTab(action, webAddressIn(arg, ',')); break;
    case 29: case 63: openInNewTab(action, webAddressIn(arg, '|')); break;
    default: ignored(action); break;
  }
}

bool WebHost::serves(int action) const {
  // Kept in step by hand with the cases of the calls below and above; 32 counts as served although
  // its answer is empty.
  static constexpr int kServed[] = {1, 2, 3, 5, 7, 17, 18, 23, 25, 28, 29, 32, 33, 40, 63, 64};
  return std::find(std::begin(kServed), std::end(kServed), action) != std::end(kServed);
}

void WebHost::callVoidCallback(int action, int tag, const std::string& arg) {
  auto dialog = [](const std::string& title, const std::string& message, bool question) {
    // The browser's dialogs take a single text, so a title goes on top with a blank line under it.
    return ask((title.empty() ? message : title + "\n\n" + message).c_str(), question);
  };
  if (!platform::showDialogAction(action, tag, arg, config_.interactive, dialog, kTag)) ignored(action);
}

std::string WebHost::callReturnString(int action, const std::string& arg) {
  switch (action) {
    case 5: return platform::ensureFolder(config_.albumFolder);
    case 18: return config_.version;
    case 28: return platform::listFolder(arg);
    case 32: return "";  // the back key stays with the game
    case 33: return "Web";
    case 40: return platform::ensureFolder(config_.tempFolder);
    case 64: return isOnline() ? "Y" : "";
    default: ignored(action); return "";
  }
}
