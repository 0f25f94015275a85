/*
 * Gives runner tests a private folder, options that keep a run's paths inside it, and a pixel
 * comparison. The folder must outlive the run that uses it.
 */
#include "tests/platform/desktop/RunnerTestSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace qztest {

namespace {
int g_folders = 0;
}

TempFolder::TempFolder(const std::string& name)
    : path_(std::filesystem::temp_directory_path() /
            ("qz-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++g_folders))) {
  // Process ids are reused, so a folder left by a crashed run could otherwise mix old screenshots
  // into this one.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // An exception leaving a destructor would end the process, so a failed removal is ignored.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

desktop::RunnerOptions quietOptions(const TempFolder& data, bool headless) {
  desktop::RunnerOptions options;
  options.headless = headless;
  options.fixedStep = true;
  options.mute = true;
  options.resDir = data.path();
  options.dataDir = data.file("data");
  options.picturesDir = data.file("pictures");
  options.logLevel = engine::LogLevel::Warn;
  return options;
}

int maxChannelDifference(const engine::Image& a, const engine::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int worst = 0;
  // The bytes are promoted to int before subtracting, so 30 - 250 gives -220 and abs makes it 220.
  for (size_t i = 0; i < a.byteSize(); ++i) worst = std::max(worst, std::abs(a.data()[i] - b.data()[i]));
  return worst;
}

}  // namespace qztest
