/*
 * Gives a test its own temporary folder, with helpers that take names relative to it, and deletes
 * the tree when the object goes.
 */
#pragma once
#include <ftw.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

// A fresh folder per test, removed with everything in it afterwards.
class ScratchFolder {
 public:
  // mkdtemp fills in the X's in place. On failure `path_` stays empty, which users must check and
  // the destructor skips.
  ScratchFolder() {
    std::string pattern = testing::TempDir() + "qz-core-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    if (path_.empty()) return;
    // FTW_DEPTH visits contents before their folder, since only an empty folder can be removed;
    // FTW_PHYS keeps links from being followed out of the tree.
    nftw(path_.c_str(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p); }, 16,
         FTW_DEPTH | FTW_PHYS);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(*this / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    std::ifstream in(*this / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  bool exists(const std::string& name) const { return ::access((*this / name).c_str(), F_OK) == 0; }

 private:
  std::string path_;
};
