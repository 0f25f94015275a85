#pragma once
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "game/framework/QXSkeletonData.h"

// Skeleton data parsed once and shared, by key (the JSON file path). The skeleton preloader fills
// it from its worker thread while the main thread looks entries up, so every use of the map holds
// the lock; parsing runs outside it. Entries are released on the main thread only.
class QXSkeletonDataCache {
 public:
  static QXSkeletonDataCache* getInstance();
  ~QXSkeletonDataCache();
  QXSkeletonDataCache(const QXSkeletonDataCache&) = delete;
  QXSkeletonDataCache& operator=(const QXSkeletonDataCache&) = delete;

  // The cached data, or null. The cache keeps it until removeUnusedSkeletonData finds it unused
  // (every purge of unused textures asks it first); a node made from it retains it.
  QXSkeletonData* getSkeletonData(const std::string& key);
  // The cached data for jsonFile; otherwise reads the atlas and the JSON (scale 1) and caches
  // them under jsonFile. Null, with a log line, when a file is missing or broken.
  QXSkeletonData* addSkeletonData(const std::string& jsonFile, const std::string& atlasFile);
  // Caches data parsed elsewhere; false (keeping the old entry) when the key is cached or the
  // data is null.
  bool addSkeletonData(const std::string& key, engine::SkeletonData* data, engine::Atlas* atlas);
  // Drops every entry that nothing but the cache holds.
  void removeUnusedSkeletonData();
  // Parses the skeleton on the preloader's worker and calls back on the main thread once it is
  // cached.
  using AsyncCallback = std::function<void(const std::string& jsonFile, const std::string& atlasFile, void* userData)>;
  void addSkeletonDataAsync(const std::string& jsonFile, const std::string& atlasFile, void* userData,
                            AsyncCallback callback);

 private:
  QXSkeletonDataCache();
  // Stores `entry` under the key unless one is there already; returns what is cached then.
  QXSkeletonData* store(const std::string& key, engine::RefPtr<QXSkeletonData> entry);

  std::mutex mutex_;
  std::map<std::string, engine::RefPtr<QXSkeletonData>, std::less<>> entries_;
};
