/*
 * Finds the pictures and skeletons that a layout or a skeleton file needs and brings them into the
 * caches. asyncPreload posts a job, work() puts its result into results_, and a timer takes the
 * results off one at a time and has their pictures loaded. A result without skeletons ends there
 * with the callback; one with skeletons gets its atlases, goes through the queue again to be
 * parsed, and calls back from the timer. A result has one owner at a time, so resultMutex_ guards
 * just results_.
 */
#include "game/framework/QXLayerJsonPreload.h"

#include <exception>
#include <string_view>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/node/SkeletonNode.h"
#include "game/framework/QXNamedTextures.h"
#include "game/framework/QXSkeletonDataCache.h"
#include "game/framework/QXUtils.h"
#include "game/framework/ZQJson.h"

using zq::Json;

namespace {

constexpr const char* kTag = "QXLayerJsonPreload";
constexpr const char* kCheckKey = "QXLayerJsonPreload.check";
constexpr const char* kCompletedKey = "QXLayerJsonPreload.completed";
constexpr int kMaxDepth = 64;  // as deep as the layout loader reads

engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

// The set drops duplicates, so a picture used by ten nodes is requested and counted once.
void addImage(const std::string& path, std::set<std::string>& images) {
  if (QXLayerJsonPreload::isPreloadablePath(path)) images.insert(path);
}

void addPathOf(Json* options, const char* key, PreloadJsonResourceInfo& info) {
  const char* path = zq::Json_getString(zq::Json_getItem(options, key), "path", nullptr);
  if (path) addImage(path, info.images);
}

// The whole file as text; false when it cannot be read.
bool readText(const std::string& file, std::string& out) {
  int length = 0;
  char* text = zq::_Util_readFile(file.c_str(), &length);
  if (!text) return false;
  out.assign(text, static_cast<size_t>(length));
  zq::_free(text);
  return true;
}

}  // namespace

QXLayerJsonPreload* QXLayerJsonPreload::getInstance() {
  // Never destroyed: its work queue may be running a job for it up to the end of the process.
  static QXLayerJsonPreload* instance = new QXLayerJsonPreload();
  return instance;
}

QXLayerJsonPreload::QXLayerJsonPreload() = default;

// --- requests (main thread)

void QXLayerJsonPreload::asyncPreload(const std::string& file, void* userData, PreloadCallback callback) {
  auto info = std::make_unique<PreloadInfo>();
  info->file = file;
  info->userData = userData;
  info->callback = std::move(callback);
  asyncPreload(std::move(info));
}

void QXLayerJsonPreload::asyncPreloadSpine(const std::string& dataFile, const std::string& atlasFile,
                                           void* userData, PreloadCallback callback) {
  auto info = std::make_unique<PreloadInfo>();
  info->file = dataFile;
  // A non-empty atlas name is what makes handle() take the file for skeleton data and not for a
  // layout.
  info->atlasFile = atlasFile;
  info->userData = userData;
  info->callback = std::move(callback);
  asyncPreload(std::move(info));
}

void QXLayerJsonPreload::asyncPreload(std::unique_ptr<PreloadInfo> info) {
  if (!info) return;
  // The job owns the request: the queue drops jobs it never runs only when it is destroyed, and
  // this one never is.
  work_.post([this, request = info.release()] { work(std::unique_ptr<PreloadInfo>(request)); });
  // Counts jobs whose result the timer has not taken yet; a layout with skeletons adds one twice,
  // once per trip.
  ++pending_;
  // Asked of the scheduler rather than inferred from the count, so a director that was
  // replaced meanwhile gets the timer too.
  if (!scheduler()->isScheduled(this, kCheckKey))
    scheduler()->schedule([this](float dt) { onCheckPreloadTimer(dt); }, this, kCheckKey, 0);
}

size_t QXLayerJsonPreload::getWaitingResultCount() {
  std::lock_guard<std::mutex> lock(resultMutex_);
  return results_.size();
}

// --- work queue

void QXLayerJsonPreload::work(std::unique_ptr<PreloadInfo> request) {
  // Done before locking, so the main thread's timer waits for a push_back at most, not for a file
  // read or a parse.
  std::unique_ptr<PreloadJsonResourceInfo> result = handle(std::move(request));
  std::lock_guard<std::mutex> lock(resultMutex_);
  results_.push_back(std::move(result));
}

std::unique_ptr<PreloadJsonResourceInfo> QXLayerJsonPreload::handle(std::unique_ptr<PreloadInfo> request) {
  if (request->continues) {
    // Takes back the ownership that onAsyncLoadImageAllCompleted released into the raw pointer.
    std::unique_ptr<PreloadJsonResourceInfo> info(request->continues);
    request->continues = nullptr;
    try {
      parseSkeletons(*info);
    } catch (const std::exception& error) {
      QZ_LOGE(kTag, "parsing the skeletons of %s failed: %s", info->request->file.c_str(), error.what());
    }
    // Set after a failed parse too: it sends the result to the callback, where otherwise the timer
    // would start the picture stage again.
    info->skeletonsParsed = true;
    return info;
  }

  auto info = std::make_unique<PreloadJsonResourceInfo>();
  info->request = std::move(request);
  try {
    if (!info->request->atlasFile.empty()) addSkeleton(info->request->file, info->request->atlasFile, *info);
    else findLayoutResources(*info);
  } catch (const std::exception& error) {
    QZ_LOGE(kTag, "reading %s failed: %s", info->request->file.c_str(), error.what());
  }
  return info;
}

void QXLayerJsonPreload::parseSkeletons(PreloadJsonResourceInfo& info) {
  QXSkeletonDataCache* cache = QXSkeletonDataCache::getInstance();
  for (const auto& [dataFile, atlasFile] : info.skeletons) {
    auto atlas = info.atlases.find(dataFile);
    // Skips skeletons that got no atlas, and those an earlier request has cached since this atlas
    // was made.
    if (atlas == info.atlases.end() || cache->getSkeletonData(dataFile)) continue;
    engine::RefPtr<engine::SkeletonData> data = engine::SkeletonNode::loadSkeletonData(dataFile, atlas->second, 1);
    if (!data) continue;
    cache->addSkeletonData(dataFile, data, atlas->second);
    // Hands the worker's reference to the result, which doCallback destroys on the main thread.
    info.parsed.push_back(std::move(data));
  }
}

void QXLayerJsonPreload::addSkeleton(const std::string& dataFile, const std::string& atlasFile,
                                     PreloadJsonResourceInfo& info) {
  // An unreadable atlas leaves the skeleton out. The map keeps the first atlas named for a data
  // file; a second one adds only its pictures.
  if (readAtlasPages(atlasFile, info.images)) info.skeletons.emplace(dataFile, atlasFile);
}

// On a missing or invalid file the result stays empty, passes the picture stage with nothing to
// load, and the requester is still called.
void QXLayerJsonPreload::findLayoutResources(PreloadJsonResourceInfo& info) {
  const std::string& file = info.request->file;
  std::string text;
  if (!readText(file, text)) {
    QZ_LOGE(kTag, "layout %s not found", file.c_str());
    return;
  }
  Json* root = zq::Json_create(text.c_str());
  if (!root) {
    QZ_LOGE(kTag, "layout %s is not valid JSON", file.c_str());
    return;
  }
  Json* sheets = zq::Json_getItem(root, "textures");
  Json* sheetImages = zq::Json_getItem(root, "texturesPng");
  // Sheets count only when both lists are filled and equally long; 2 sheets with 1 picture are
  // treated as no sheets.
  bool spriteSheets = zq::Json_getSize(sheets) > 0 && zq::Json_getSize(sheets) == zq::Json_getSize(sheetImages);
  if (spriteSheets) {
    // Sheet pictures are named relative to the layout's folder, while the paths in nodes are used
    // as they stand.
    std::string folder = QXUtils::getFilePath(file);
    for (Json* image = sheetImages->child; image; image = image->next)
      if (image->type == zq::Json_String) addImage(folder + image->valueString, info.images);
  }
  findNodeResources(zq::Json_getItem(root, "widgetTree"), spriteSheets, info, 0);
  zq::Json_dispose(root);
}

void QXLayerJsonPreload::findNodeResources(Json* node, bool spriteSheets, PreloadJsonResourceInfo& info, int depth) {
  // The root has depth 0, so nodes down to depth 64 are read and deeper ones are ignored.
  if (!node || depth > kMaxDepth) return;
  const char* kind = zq::Json_getString(node, "classname", "");
  Json* options = zq::Json_getItem(node, "options");
  std::string_view classname = kind ? kind : "";
  if (classname == "ZQSpineView") {
    // The property is a string that itself holds JSON, so it is parsed into a second tree, which
    // must live until addSkeleton has copied the names.
    const char* property = zq::Json_getString(options, "customProperty", nullptr);
    if (Json* custom = property ? zq::Json_create(property) : nullptr) {
      const char* dataFile = zq::Json_getString(custom, "JsonFile", nullptr);
      const char* atlasFile = zq::Json_getString(custom, "AtlasFile", nullptr);
      if (dataFile && *dataFile && atlasFile && *atlasFile) addSkeleton(dataFile, atlasFile, info);
      zq::Json_dispose(custom);
    }
  } else if (!spriteSheets) {
    // With sprite sheets these paths are frame names: the sheets' pictures hold them.
    if (classname == "ImageView") {
      addPathOf(options, "fileNameData", info);
    } else if (classname == "LabelBMFont") {
      // The font's picture is taken to have the same name: "fonts/num.fnt" gives "fonts/num.png".
      const char* font = zq::Json_getString(zq::Json_getItem(options, "fileNameData"), "path", nullptr);
      if (font) addImage(QXUtils::replace(font, ".fnt", ".png"), info.images);
    } else if (classname == "Button") {
      addPathOf(options, "normalData", info);
      addPathOf(options, "pressedData", info);
      addPathOf(options, "disabledData", info);
    }
  }
  Json* children = zq::Json_getItem(node, "children");
  for (Json* child = children ? children->child : nullptr; child; child = child->next)
    findNodeResources(child, spriteSheets, info, depth + 1);
}

bool QXLayerJsonPreload::isPreloadablePath(const std::string& path) {
  // The size test comes first because it makes path[1] readable; "C:/a.png" then fails on its
  // colon.
  return path.size() >= 2 && path[0] != '/' && path[1] != ':';
}

bool QXLayerJsonPreload::readAtlasPages(const std::string& atlasFile, std::set<std::string>& images) {
  std::string text;
  if (!readText(atlasFile, text)) {
    QZ_LOGE(kTag, "atlas %s not found", atlasFile.c_str());
    return false;
  }
  std::string folder = QXUtils::getFilePath(atlasFile);
  // A page starts after an empty line, or at the top of the file.
  bool afterEmptyLine = true;
  size_t start = 0;
  // For "a.png", "size: 2,2", an empty line and "b.png", this adds a.png and b.png. A last line
  // without a newline ends at text.size(), and start then passes it and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Without this, a blank line in a CRLF file would hold "\r", not count as empty, and hide the
    // page after it.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && afterEmptyLine) addImage(folder + std::string(line), images);
    afterEmptyLine = line.empty();
    start = end + 1;
  }
  return true;
}

// --- main thread

void QXLayerJsonPreload::onCheckPreloadTimer(float) {
  // current_ and loadedImages_ describe one request, so other results, parsed ones included, wait
  // until its pictures are in.
  if (loadingImages_) return;
  std::unique_ptr<PreloadJsonResourceInfo> info;
  {
    // Released before any callback runs, since a callback may call getWaitingResultCount, which
    // locks the same non-recursive mutex.
    std::lock_guard<std::mutex> lock(resultMutex_);
    if (results_.empty()) return;
    info = std::move(results_.front());
    results_.pop_front();
  }
  if (info->skeletonsParsed) {
    doCallback(std::move(info));
  } else {
    // This state must stand before the first addImageAsync: a callback that finds no current_
    // returns without counting its picture.
    loadingImages_ = true;
    loadedImages_ = 0;
    current_ = std::move(info);
    // Copied: a picture already cached calls back at once, which may end the stage.
    std::vector<std::string> images(current_->images.begin(), current_->images.end());
    for (const std::string& image : images)
      engine::TextureCache::instance().addImageAsync(image, [this](engine::Texture2D* t) { onAsyncLoadImageCallback(t); });
    // With no pictures nothing would call back, so the stage is ended by hand: the count becomes
    // 1, and 1 >= 0.
    if (images.empty()) onAsyncLoadImageCallback(nullptr);
  }
  // A request made inside the callback above has already raised the count, so 1 becomes 2, then 1,
  // and the timer stays. At 0 it stops even while pictures load; the second trip starts it again.
  if (--pending_ <= 0) {
    pending_ = 0;
    scheduler()->unschedule(this, kCheckKey);
  }
}

// The texture is not looked at, so a null one counts like any other and cannot hold up the stage.
void QXLayerJsonPreload::onAsyncLoadImageCallback(engine::Texture2D*) {
  if (!current_) return;
  ++loadedImages_;
  if (loadedImages_ >= current_->images.size())
    scheduler()->scheduleOnce([this](float dt) { onAsyncLoadImageAllCompleted(dt); }, this, kCompletedKey, 0);
}

void QXLayerJsonPreload::onAsyncLoadImageAllCompleted(float) {
  // Frees the stage first, so the timer can take the next result while this one's skeletons are
  // parsed.
  std::unique_ptr<PreloadJsonResourceInfo> info = std::move(current_);
  loadingImages_ = false;
  if (!info) return;
  // Skeletons that are all cached still make the second trip, where parseSkeletons finds no atlas
  // for them.
  if (info->skeletons.empty()) {
    doCallback(std::move(info));
    return;
  }
  // The atlases take their page textures from the cache just filled; the worker parses the
  // skeleton data against them.
  for (const auto& [dataFile, atlasFile] : info->skeletons)
    if (!QXSkeletonDataCache::getInstance()->getSkeletonData(dataFile))
      if (engine::RefPtr<engine::Atlas> atlas = loadAtlasWithNamedTextures(atlasFile)) info->atlases[dataFile] = atlas;
  // This carrier has no file or callback of its own; the original request travels inside the
  // result.
  auto next = std::make_unique<PreloadInfo>();
  next->continues = info.release();
  asyncPreload(std::move(next));
}

// Owns the result, so `request` stays valid during the callback and everything is released on
// return. The callback gets no sign of failure: it runs the same way when files were missing.
void QXLayerJsonPreload::doCallback(std::unique_ptr<PreloadJsonResourceInfo> info) {
  const PreloadInfo& request = *info->request;
  if (request.callback) request.callback(request.file, request.userData);
}
