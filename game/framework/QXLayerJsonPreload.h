#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorkQueue.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {
class Texture2D;
}
namespace zq {
struct Json;
}
struct PreloadJsonResourceInfo;

// Runs on the main thread once a request is done: the file asked for and its user data.
using PreloadCallback = std::function<void(const std::string& file, void* userData)>;

// One request: a layout (no atlas file) or a skeleton data file with its atlas. A second-phase
// request continues the resource info it points to.
struct PreloadInfo {
  std::string file;
  std::string atlasFile;
  void* userData = nullptr;
  PreloadCallback callback;
  PreloadJsonResourceInfo* continues = nullptr;  // owned by the request while it travels
};

// What a request needs, as the worker found it.
struct PreloadJsonResourceInfo {
  std::unique_ptr<PreloadInfo> request;
  std::set<std::string> images;                  // relative resource paths
  std::map<std::string, std::string> skeletons;  // skeleton data file → atlas file
  bool skeletonsParsed = false;
  // The atlases of the skeletons not yet cached, read on the main thread (their page textures
  // are GL objects) for the worker to parse the skeleton data against.
  std::map<std::string, engine::RefPtr<engine::Atlas>> atlases;
  // The worker's own references to what it parsed. Reference counts are not atomic: once the
  // cache has shown the data to the main thread, only the main thread may let go of them.
  std::vector<engine::RefPtr<engine::SkeletonData>> parsed;
};

// Warms the caches before a screen is built: a work queue (a worker thread where the platform has
// threads) finds every picture a layout or a skeleton needs, the main thread loads them into the
// texture cache asynchronously, the work queue then parses the skeleton data into QXSkeletonDataCache, and the requester is called back on
// the main thread. Requests go one at a time through the picture stage; call from the main thread.
class QXLayerJsonPreload {
 public:
  static QXLayerJsonPreload* getInstance();
  QXLayerJsonPreload(const QXLayerJsonPreload&) = delete;
  QXLayerJsonPreload& operator=(const QXLayerJsonPreload&) = delete;

  void asyncPreload(const std::string& file, void* userData, PreloadCallback callback);
  void asyncPreloadSpine(const std::string& dataFile, const std::string& atlasFile, void* userData,
                         PreloadCallback callback);
  void asyncPreload(std::unique_ptr<PreloadInfo> info);

  // Requests not yet finished on the main thread.
  int getPendingCount() const { return pending_; }
  // Worker results waiting for the main thread.
  size_t getWaitingResultCount();

  // Only relative resource paths are preloaded: at least 2 characters, no leading "/", no drive
  // letter.
  static bool isPreloadablePath(const std::string& path);
  // The page pictures an atlas names (beside the atlas); false when it cannot be read.
  static bool readAtlasPages(const std::string& atlasFile, std::set<std::string>& images);

 private:
  QXLayerJsonPreload();

  // --- work queue (a worker thread where there are threads)
  void work(std::unique_ptr<PreloadInfo> request);
  std::unique_ptr<PreloadJsonResourceInfo> handle(std::unique_ptr<PreloadInfo> request);
  static void parseSkeletons(PreloadJsonResourceInfo& info);
  static void findLayoutResources(PreloadJsonResourceInfo& info);
  static void findNodeResources(zq::Json* node, bool spriteSheets, PreloadJsonResourceInfo& info, int depth);
  static void addSkeleton(const std::string& dataFile, const std::string& atlasFile, PreloadJsonResourceInfo& info);

  // --- main thread
  void onCheckPreloadTimer(float dt);
  void onAsyncLoadImageCallback(engine::Texture2D* texture);
  void onAsyncLoadImageAllCompleted(float dt);
  void doCallback(std::unique_ptr<PreloadJsonResourceInfo> info);

  engine::WorkQueue work_;
  std::mutex resultMutex_;
  std::deque<std::unique_ptr<PreloadJsonResourceInfo>> results_;

  // Main thread only.
  int pending_ = 0;
  bool loadingImages_ = false;
  std::unique_ptr<PreloadJsonResourceInfo> current_;
  size_t loadedImages_ = 0;
};
