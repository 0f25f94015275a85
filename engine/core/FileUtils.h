#pragma once
#include <cstdint>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where files are found and how they are read and written. Resource names are looked up under an
// ordered list of roots; the writable folder holds what the game saves. Paths are plain data:
// nothing here hands them to a shell. Safe to use from worker threads.
class FileUtils {
 public:
  static FileUtils& instance();
  FileUtils();

  // Resource roots, tried in order for relative names. An empty root means the working folder.
  void setSearchPaths(std::vector<std::string> roots);
  void addSearchPath(std::string root);
  std::vector<std::string> searchPaths() const;

  // The path of an existing regular file: an absolute name as it is, a relative one under the
  // first root that has it; "" when there is none.
  std::string fullPathForFilename(std::string_view filename) const;
  // The same for folders.
  std::string fullPathForDirectory(std::string_view dirname) const;

  bool isFileExist(std::string_view filename) const { return !fullPathForFilename(filename).empty(); }
  bool isDirectoryExist(std::string_view dirname) const { return !fullPathForDirectory(dirname).empty(); }

  // The whole file, looked up as above. On failure `out` is empty, false, one log line.
  bool getDataFromFile(std::string_view filename, std::vector<uint8_t>& out) const;
  bool getStringFromFile(std::string_view filename, std::string& out) const;

  enum class ReadStatus { Read, Missing, NotRegular, TooLarge, Failed };
  // The whole regular file at `path` (as it is, not looked up under the roots), at most `maxBytes`
  // long. Logs nothing: the caller knows what the file means to it. Folders, pipes and devices
  // are refused before any read, so nothing blocks. `error` is the errno of Missing and Failed.
  // On anything but Read `out` is empty.
  ReadStatus readRegularFile(const std::string& path, size_t maxBytes, std::string& out, int& error) const;

  // Replaces `path` so that it holds either its old or its new bytes whatever happens meanwhile:
  // the bytes go to a temporary file of this write's own in the same folder, reach the disk, then
  // are renamed over it. Concurrent writers (threads, or processes sharing the folder) never share
  // a temporary; the last rename wins.
  bool writeFileAtomically(const std::string& path, std::string_view bytes) const;

  // Creates the folder and any missing parents (mode 0755); true when it exists afterwards. A
  // failure names the folder that could not be made and why.
  bool createDirectory(const std::string& path) const;
  bool removeFile(const std::string& path) const;

  // Names (not paths) of the regular files in a folder, sorted; false when it cannot be read.
  bool listFiles(std::string_view dirname, std::vector<std::string>& names) const;

  // Always ends with "/". The default is $XDG_DATA_HOME, else ~/.local/share, + "/QuibbetZevuz/".
  void setWritablePath(std::string path);
  std::string getWritablePath() const;

 private:
  template <typename Accept>
  std::string resolve(std::string_view name, Accept accept) const;
  template <typename Buffer>
  bool readWhole(std::string_view filename, Buffer& out) const;

  mutable std::shared_mutex mutex_;
  std::vector<std::string> roots_;  // each ends with "/" unless empty
  std::string writablePath_;
};

}  // namespace engine
