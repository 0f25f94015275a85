#pragma once
// Process-wide state behind QXUtils, shared by its source files only.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "game/framework/QXUtils.h"

namespace qxutils {

constexpr const char* kTag = "QXUtils";
constexpr const char* kScreenshotKey = "_K_QX_SC";

struct Music {
  int muteCache = -1;
  int effectMuteCache = -1;
  bool playing = false;
  bool changed = true;
  float volume = 1.0f;
  std::string current;
  std::vector<std::string> effectKeys;
  std::vector<std::string> effectFiles;
};

// The one receiver of host answers and the answer waiting for it. The host writes from its own
// thread, so every field is read and written under the mutex.
struct HostCallbackSlot {
  std::mutex mutex;
  // Retained while it waits; a node is let go once it has left the running scene, so a scene
  // the child has left is neither kept alive nor called back.
  engine::RefPtr<engine::Ref> target;
  bool targetEntered = false;  // the node has been seen in the running scene
  QXHostSelector selector = nullptr;
  int tag = 0;
  int action = 0;
  std::string value;
  bool pending = false;
};

struct State {
  Music music;
  HostCallbackSlot callback;
  int64_t lastClick = 0;
  std::optional<long> randomSeed;  // set by a seeded run, else by the first randomize
  unsigned long randomizeCalls = 0;
  std::string deviceType;
  bool deviceTypeAsked = false;
  int iPhone5 = -2, lowPerformance = -2, iosLowPerformance = -2;
  engine::RefPtr<engine::Image> lastScreenshot;
  std::string lastScreenshotFile;
  bool capturing = false;
  engine::RefPtr<QXUtilsTimer> timer;
  QXParentsGate parentsGate;
};

State& state();

}  // namespace qxutils
