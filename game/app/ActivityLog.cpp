/*
 * Passes the name of a finished activity to the one listener set, or does nothing without one.
 */
#include "game/app/ActivityLog.h"

namespace {
ActivityLog::Listener& listener() {
  static ActivityLog::Listener current;
  return current;
}
}  // namespace

void ActivityLog::setListener(Listener listener) { ::listener() = std::move(listener); }

void ActivityLog::finished(const std::string& activity) {
  if (listener()) listener()(activity);
}
