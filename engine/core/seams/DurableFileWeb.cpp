// Durable files in the browser: the page mounts the data folder on IndexedDB, which holds only
// what a sync copies there. Syncs run one at a time; one asked for meanwhile runs after it.
#include <emscripten.h>

#include "engine/core/DurableFile.h"

namespace engine {

void makeDurable(const std::string&) {
  EM_ASM({
    if (typeof Module.qzPersist === 'function') Module.qzPersist();
  });
}

}  // namespace engine
