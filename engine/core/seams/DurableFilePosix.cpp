// Durable files on a POSIX file system: the rename reaches the disk once its folder is synced.
#include <fcntl.h>
#include <unistd.h>

#include "engine/core/DurableFile.h"

namespace engine {

void makeDurable(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace engine
