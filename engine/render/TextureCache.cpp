#include "engine/render/TextureCache.h"

#include <utility>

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
  if (offFrameScopes_ > 0)
    if (Texture2D* blank = addDecodingOffFrame(fullPath)) return blank;
  ++mainThreadDecodes_;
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

// The key is tried as given first, since textures can be stored under names that are not files;
// only then is it resolved as a path.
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

void TextureCache::removeAllTextures() {
  textures_.clear();
  blank_.clear();
}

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

Texture2D* TextureCache::addDecodingOffFrame(const std::string& fullPath) {
  std::vector<uint8_t> bytes;
  int width = 0, height = 0;
  if (!FileUtils::instance().getDataFromFile(fullPath, bytes) || !Image::readSize(bytes.data(), bytes.size(), width, height))
    return nullptr;  // the synchronous load says what is wrong with it
  Texture2D* texture = Texture2D::createEmpty(width, height);
  if (!texture) return nullptr;
  textures_.emplace(fullPath, texture);
  blank_.emplace(fullPath, texture);
  scheduleUploads();
  decoder_->post([this, fullPath, bytes = std::move(bytes)] {
    DataFileScope reading(fullPath);
    Image* image = Image::decodeMemory(bytes.data(), bytes.size(), fullPath);
    if (image) image->premultiplyAlpha();
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back({fullPath, image});
  });
  return texture;
}

void TextureCache::scheduleUploads() {
  Director* director = Director::getInstance();
  director->getScheduler()->schedule([this](float) { uploadFinishedLoads(); }, this, kUploadTimer, 0);
  director->setSceneReadiness([this] { return readyForSceneChange(); });
}

bool TextureCache::readyForSceneChange() {
  if (realTime_ || blank_.empty()) return blank_.empty();
  // Not in real time: what the worker has not finished is decoded here, so the change happens
  // in the frame it would have without the worker, whatever the worker's pace (its late results
  // find nothing left to fill).
  std::vector<Decoded> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished.swap(finished_);
  }
  for (Decoded& done : finished) deliver(done);
  for (auto& [key, texture] : std::exchange(blank_, {})) {
    DataFileScope reading(key);
    ++mainThreadDecodes_;
    Image* image = Image::decodeFile(key);
    if (!image) continue;
    image->premultiplyAlpha();
    texture->updateWithImage(image);
    image->release();
  }
  return true;
}

void TextureCache::uploadFinishedLoads() {
  std::vector<Decoded> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished.swap(finished_);
  }
  size_t uploaded = 0, next = 0;
  for (; next < finished.size() && uploaded < kUploadBytesPerFrame; ++next) {
    if (finished[next].image) uploaded += finished[next].image->byteSize();
    deliver(finished[next]);
  }
  if (next < finished.size()) {
    // The rest waits for the next frames, ahead of what the worker finishes meanwhile.
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.insert(finished_.begin(), finished.begin() + static_cast<long>(next), finished.end());
    return;
  }
  if (waiting_.empty() && blank_.empty()) Director::getInstance()->getScheduler()->unschedule(this, kUploadTimer);
}

void TextureCache::deliver(Decoded& done) {
  RefPtr<Texture2D> texture;
  if (auto blank = blank_.find(done.key); blank != blank_.end()) {
    texture = blank->second;
    blank_.erase(blank);
    // A picture that fails to decode stays blank: the scene built around it carries on.
    if (done.image) texture->updateWithImage(done.image);
  } else if (done.image) {
    texture = addImage(done.image, done.key);
  }
  if (done.image) done.image->release();
  auto waiting = waiting_.find(done.key);
  if (waiting == waiting_.end()) return;
  std::vector<Callback> callbacks = std::move(waiting->second);
  waiting_.erase(waiting);
  for (Callback& callback : callbacks)
    if (callback) callback(texture);
}

}  // namespace engine
