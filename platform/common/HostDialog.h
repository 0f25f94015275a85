#pragma once
#include <functional>
#include <string>

namespace platform {

// Shows a message (a yes/no question when `question`); 1 yes/OK, 0 no, −1 when none could be shown.
using Dialog = std::function<int(const std::string& title, const std::string& message, bool question)>;

// The host's dialog actions, the same on every platform: 3 asks a yes/no question and answers
// through QXUtils::onHostCallback, 7 shows a message ("title|text" or just the text). Other
// actions are false, for the host to handle; a run that is not interactive shows nothing.
bool showDialogAction(int action, int tag, const std::string& arg, bool interactive, const Dialog& dialog,
                      const char* logTag);

}  // namespace platform
