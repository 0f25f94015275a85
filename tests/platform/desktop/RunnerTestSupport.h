#pragma once
#include <filesystem>
#include <string>

#include "engine/render/Image.h"
#include "platform/desktop/lib/RunnerOptions.h"

namespace qztest {

// A fresh folder under the temporary directory, removed with the object.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name);
  ~TempFolder();
  std::string path() const { return path_.string(); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Options for a quick, silent, reproducible run writing into `data`.
desktop::RunnerOptions quietOptions(const TempFolder& data, bool headless);

// The largest difference of any channel between two images of one size; -1 when the sizes differ.
int maxChannelDifference(const engine::Image& a, const engine::Image& b);

}  // namespace qztest
