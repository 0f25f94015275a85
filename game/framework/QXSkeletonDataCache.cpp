#include "game/framework/QXSkeletonDataCache.h"

#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/node/SkeletonNode.h"
#include "game/framework/QXNamedTextures.h"

namespace {
constexpr const char* kTag = "QXSkeletonDataCache";
}

QXSkeletonDataCache* QXSkeletonDataCache::getInstance() {
  static QXSkeletonDataCache instance;
  return &instance;
}

// Skeleton data hold their atlas pages: unless they go first, purging unused textures frees none
// of the pages of skeletons no scene shows any more.
QXSkeletonDataCache::QXSkeletonDataCache() {
  engine::TextureCache::instance().setUnusedSweeper([this] { removeUnusedSkeletonData(); });
}

QXSkeletonDataCache::~QXSkeletonDataCache() {
  engine::TextureCache::instance().setUnusedSweeper(nullptr);
  removeUnusedSkeletonData();
}

QXSkeletonData* QXSkeletonDataCache::getSkeletonData(const std::string& key) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : found->second.get();
}

QXSkeletonData* QXSkeletonDataCache::addSkeletonData(const std::string& jsonFile, const std::string& atlasFile) {
  if (QXSkeletonData* cached = getSkeletonData(jsonFile)) return cached;
  engine::DataFileScope readingData(jsonFile), readingAtlas(atlasFile);
  engine::RefPtr<engine::Atlas> atlas = loadAtlasWithNamedTextures(atlasFile);
  if (!atlas) return nullptr;
  engine::RefPtr<engine::SkeletonData> data = engine::SkeletonNode::loadSkeletonData(jsonFile, atlas, 1);
  if (!data) return nullptr;
  // Handed over whole: once stored, this thread holds no reference of its own.
  return store(jsonFile, QXSkeletonData::create(std::move(data), std::move(atlas)));
}

bool QXSkeletonDataCache::addSkeletonData(const std::string& key, engine::SkeletonData* data, engine::Atlas* atlas) {
  if (!data) {
    QZ_LOGE(kTag, "no skeleton data for %s", key.c_str());
    return false;
  }
  if (getSkeletonData(key)) return false;
  engine::RefPtr<QXSkeletonData> entry = QXSkeletonData::create(data, atlas);
  // Taken before the move and only compared afterwards: when another thread stored first, store
  // returns that other entry and the answer is false.
  QXSkeletonData* made = entry.get();
  return store(key, std::move(entry)) == made;
}

QXSkeletonData* QXSkeletonDataCache::store(const std::string& key, engine::RefPtr<QXSkeletonData> entry) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Two threads may have parsed the same file at once; the first one stored is kept.
  auto [at, inserted] = entries_.try_emplace(key, std::move(entry));
  return at->second.get();
}

void QXSkeletonDataCache::removeUnusedSkeletonData() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A count of one is the map's own reference. erase returns the following iterator, so the loop
    // advances by itself only past entries it keeps.
    if (it->second->getReferenceCount() == 1) it = entries_.erase(it);
    else ++it;
  }
}
