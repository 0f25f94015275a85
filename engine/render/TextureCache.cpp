#include "engine/render/TextureCache.h"

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {
constexpr const char* kTag = "TextureCache";
constexpr const char* kUploadTimer = "TextureCache.upload";

// llvmpipe keeps the pictures drawn into a render target (a transition's snapshot of the scene
// being left) allocated after they are deleted, until something is drawn into another target:
// one tiny clear lets their memory go within two frames.
void releaseDriverCopies() {
  if (!GLContext::current()) return;
  if (RenderTexture* target = RenderTexture::create(4, 4)) target->clear(0, 0, 0, 0);
}
}  // namespace

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

TextureCache::~TextureCache() {
  decoder_.reset();  // no decode may finish after this
  for (Decoded& done : finished_)
    if (done.image) done.image->release();
}

std::string TextureCache::resolve(const std::string& path) const {
  return FileUtils::instance().fullPathForFilename(path);
}

Texture2D* TextureCache::addImage(const std::string& path) {
  if (Texture2D* cached = textureForKey(path)) return cached;
  DataFileScope reading(path);
  std::string fullPath = resolve(path);
  if (fullPath.empty()) {
    QZ_LOGE(kTag, "texture file not found: %s", path.c_str());
    return nullptr;
  }
  Image* image = Image::decodeFile(fullPath);
  if (!image) return nullptr;
  image->premultiplyAlpha();  // in place: the upload then needs no premultiplied copy
  Texture2D* texture = addImage(image, fullPath);
  image->release();
  return texture;
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
  if (auto found = textures_.find(key); found != textures_.end()) return found->second;
  Texture2D* texture = Texture2D::createWithImage(image);
  if (texture) textures_.emplace(key, texture);
  return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& key) const {
  auto found = textures_.find(key);
  if (found == textures_.end()) {
    std::string fullPath = resolve(key);
    if (fullPath.empty()) return nullptr;
    found = textures_.find(fullPath);
  }
  return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
  if (textures_.erase(key) == 0) {
    std::string fullPath = resolve(key);
    if (!fullPath.empty()) textures_.erase(fullPath);
  }
}

void TextureCache::removeTexture(const Texture2D* texture) {
  std::erase_if(textures_, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeUnusedTextures() {
  if (unusedSweeper_) unusedSweeper_();
  if (std::erase_if(textures_, [](const auto& entry) { return entry.second->getReferenceCount() == 1; }) > 0)
    releaseDriverCopies();
}

void TextureCache::removeAllTextures() { textures_.clear(); }

// --- asynchronous loads

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
  if (Texture2D* cached = textureForKey(path)) {
    if (callback) callback(cached);
    return;
  }
  std::string fullPath = resolve(path);
  const std::string& key = fullPath.empty() ? path : fullPath;
  auto [waiting, isNew] = waiting_.try_emplace(key);
  waiting->second.push_back(std::move(callback));
  scheduleUploads();
  if (!isNew) return;
  if (fullPath.empty()) {
    DataFileScope reading(path);
    QZ_LOGE(kTag, "texture file not found: %s", path.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back({key, nullptr});
    return;
  }
  decoder_->post([this, fullPath] {
    DataFileScope reading(fullPath);
    Image* image = Image::decodeFile(fullPath);
    if (image) image->premultiplyAlpha();
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back({fullPath, image});
  });
}

void TextureCache::scheduleUploads() {
  Director::getInstance()->getScheduler()->schedule([this](float) { uploadFinishedLoads(); }, this, kUploadTimer, 0);
}

void TextureCache::uploadFinishedLoads() {
  std::vector<Decoded> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished.swap(finished_);
  }
  for (Decoded& done : finished) {
    Texture2D* texture = done.image ? addImage(done.image, done.key) : nullptr;
    if (done.image) done.image->release();
    auto waiting = waiting_.find(done.key);
    if (waiting == waiting_.end()) continue;
    std::vector<Callback> callbacks = std::move(waiting->second);
    waiting_.erase(waiting);
    for (Callback& callback : callbacks)
      if (callback) callback(texture);
  }
  if (waiting_.empty()) Director::getInstance()->getScheduler()->unschedule(this, kUploadTimer);
}

}  // namespace engine
