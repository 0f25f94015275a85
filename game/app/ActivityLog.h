#pragma once
#include <functional>
#include <string>

// The activities a child finished (a rescue, a treatment, a wash, a food eaten up …), announced
// by the scenes under their class names so that an observer such as the autoplay can list them.
class ActivityLog {
 public:
  using Listener = std::function<void(const std::string& activity)>;

  // Called once for each activity finished; an empty listener stops the announcements.
  static void setListener(Listener listener);
  static void finished(const std::string& activity);
};
