/*
 * Turns host actions 3 and 7 into dialog calls and hands a question's answer back to the game;
 * true means handled, even when nothing was shown.
 */
#include "platform/common/HostDialog.h"

#include "engine/core/Log.h"
#include "game/framework/QXUtils.h"

namespace platform {

bool showDialogAction(int action, int tag, const std::string& arg, bool interactive, const Dialog& dialog,
                      const char* logTag) {
  if (action != 3 && action != 7) return false;
  if (!interactive) {
    QZ_LOGI(logTag, "action %d: no dialog in this run", action);
    return true;
  }
  std::string title, message = arg;
  // A question's text is not split; for action 7, "A|B|C" gives title "A" and message "B|C".
  if (size_t bar = arg.find('|'); action == 7 && bar != std::string::npos) {
    title = arg.substr(0, bar);
    message = arg.substr(bar + 1);
  }
  int answer = dialog(title, message, action == 3);
  if (answer < 0) {
    QZ_LOGW(logTag, "action %d: no dialog could be shown", action);
    return true;
  }
  if (action == 3) QXUtils::onHostCallback(tag, answer == 1 ? "1" : "0", action);
  return true;
}

}  // namespace platform
