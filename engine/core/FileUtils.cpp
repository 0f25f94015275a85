#include "engine/core/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "FileUtils";

std::string withTrailingSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritablePath() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return withTrailingSlash(dataHome) + "QuibbetZevuz/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return withTrailingSlash(home) + ".local/share/QuibbetZevuz/";
  // No home at all (a bare service account): somewhere writable beats nowhere.
  return "/tmp/QuibbetZevuz/";
}

bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes a finished rename durable; failing here loses nothing already written, so it is not fatal.
// Reads what is left of `fd`, refusing more than `maxBytes`; `expected` is the size fstat saw.
template <typename Buffer>
FileUtils::ReadStatus readToEnd(int fd, size_t expected, size_t maxBytes, Buffer& out, int& error) {
  // Room for one byte past the limit, which tells a file that grew too long since fstat.
  const size_t room = maxBytes < std::numeric_limits<size_t>::max() ? maxBytes + 1 : maxBytes;
  try {
    // One byte of slack so a file that grew since fstat is noticed and read to its end.
    out.resize(std::min(expected + 1, room));
    size_t used = 0;
    for (;;) {
      if (used == out.size()) {
        if (used > maxBytes) return FileUtils::ReadStatus::TooLarge;
        out.resize(std::min(used * 2, room));
      }
      ssize_t n = ::read(fd, out.data() + used, out.size() - used);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = errno;
        return FileUtils::ReadStatus::Failed;
      }
      if (n == 0) break;
      used += static_cast<size_t>(n);
    }
    out.resize(used);
    return FileUtils::ReadStatus::Read;
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
    return FileUtils::ReadStatus::Failed;
  }
}

template <typename Buffer>
FileUtils::ReadStatus readRegular(const std::string& path, size_t maxBytes, Buffer& out, int& error) {
  using Status = FileUtils::ReadStatus;
  out.clear();
  error = 0;
  // Non-blocking: opening a named pipe would otherwise wait for a writer that never comes.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return error == ENOENT ? Status::Missing : Status::Failed;
  }
  struct stat st;
  Status status;
  if (::fstat(fd, &st) != 0) {
    error = errno;
    status = Status::Failed;
  } else if (!S_ISREG(st.st_mode)) {
    status = Status::NotRegular;
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    status = Status::TooLarge;
  } else {
    status = readToEnd(fd, static_cast<size_t>(st.st_size), maxBytes, out, error);
  }
  ::close(fd);
  if (status != Status::Read) out = Buffer();
  return status;
}

// A name no other write uses: the process id keeps instances sharing the folder apart, the
// serial keeps threads apart, and O_EXCL settles anything left over from a crash.
int createTemporary(const std::string& path, std::string& temp) {
  static std::atomic<unsigned> serial{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

FileUtils& FileUtils::instance() {
  static FileUtils utils;
  return utils;
}

FileUtils::FileUtils() : writablePath_(defaultWritablePath()) {}

void FileUtils::setSearchPaths(std::vector<std::string> roots) {
  for (std::string& root : roots) root = withTrailingSlash(std::move(root));
  std::unique_lock lock(mutex_);
  roots_ = std::move(roots);
}

void FileUtils::addSearchPath(std::string root) {
  std::unique_lock lock(mutex_);
  roots_.push_back(withTrailingSlash(std::move(root)));
}

std::vector<std::string> FileUtils::searchPaths() const {
  std::shared_lock lock(mutex_);
  return roots_;
}

template <typename Accept>
std::string FileUtils::resolve(std::string_view name, Accept accept) const {
  if (name.empty()) return {};
  std::string candidate(name);
  if (name.front() == '/') return accept(candidate) ? candidate : std::string();
  std::shared_lock lock(mutex_);
  for (const std::string& root : roots_) {
    candidate.assign(root).append(name);
    if (accept(candidate)) return candidate;
  }
  return {};
}

std::string FileUtils::fullPathForFilename(std::string_view filename) const {
  return resolve(filename, isRegularFile);
}

std::string FileUtils::fullPathForDirectory(std::string_view dirname) const {
  return resolve(dirname, isDirectory);
}

template <typename Buffer>
bool FileUtils::readWhole(std::string_view filename, Buffer& out) const {
  out.clear();
  std::string path = fullPathForFilename(filename);
  if (path.empty()) {
    QZ_LOGE(kTag, "file not found: %.*s", static_cast<int>(filename.size()), filename.data());
    return false;
  }
  int error = 0;
  ReadStatus status = readRegular(path, std::numeric_limits<size_t>::max(), out, error);
  if (status == ReadStatus::Read) return true;
  QZ_LOGE(kTag, "cannot read %s: %s", path.c_str(),
          status == ReadStatus::NotRegular ? "not a regular file" : std::strerror(error));
  return false;
}

bool FileUtils::getDataFromFile(std::string_view filename, std::vector<uint8_t>& out) const {
  return readWhole(filename, out);
}

bool FileUtils::getStringFromFile(std::string_view filename, std::string& out) const {
  return readWhole(filename, out);
}

FileUtils::ReadStatus FileUtils::readRegularFile(const std::string& path, size_t maxBytes, std::string& out,
                                                 int& error) const {
  return readRegular(path, maxBytes, out, error);
}

bool FileUtils::writeFileAtomically(const std::string& path, std::string_view bytes) const {
  std::string temp;
  int fd = createTemporary(path, temp);
  if (fd < 0) {
    QZ_LOGE(kTag, "cannot create %s: %s", temp.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  int error = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    QZ_LOGE(kTag, "cannot write %s: %s", path.c_str(), std::strerror(error));
    ::unlink(temp.c_str());
    return false;
  }
  makeDurable(path);
  return true;
}

bool FileUtils::createDirectory(const std::string& path) const {
  if (path.empty()) return false;
  // Each parent in turn, so that a failure names the folder that could not be made, not just the
  // last one. One that exists already (or that a racing thread just made) is fine.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    int error = ::mkdir(folder.c_str(), 0755) == 0 ? 0 : errno;
    if (error != 0 && !isDirectory(folder)) {
      const char* cause = error == EEXIST ? "it is not a folder" : std::strerror(error);
      if (folder == path || folder + "/" == path)
        QZ_LOGE(kTag, "cannot create folder %s: %s", path.c_str(), cause);
      else
        QZ_LOGE(kTag, "cannot create folder %s: %s: %s", path.c_str(), folder.c_str(), cause);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

bool FileUtils::removeFile(const std::string& path) const {
  if (::unlink(path.c_str()) == 0) return true;
  QZ_LOGW(kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
  return false;
}

bool FileUtils::listFiles(std::string_view dirname, std::vector<std::string>& names) const {
  names.clear();
  std::string folder = withTrailingSlash(fullPathForDirectory(dirname));
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (!dir) {
    QZ_LOGE(kTag, "cannot list folder %.*s", static_cast<int>(dirname.size()), dirname.data());
    return false;
  }
  while (const dirent* entry = ::readdir(dir)) {
    // Some file systems leave the type unknown; symbolic links count as what they point to.
    bool regular = entry->d_type == DT_REG ||
                   ((entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) && isRegularFile(folder + entry->d_name));
    if (regular) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return true;
}

void FileUtils::setWritablePath(std::string path) {
  std::unique_lock lock(mutex_);
  writablePath_ = withTrailingSlash(std::move(path));
}

std::string FileUtils::getWritablePath() const {
  std::shared_lock lock(mutex_);
  return writablePath_;
}

}  // namespace engine
