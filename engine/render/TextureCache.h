#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorkQueue.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Image;

// The process-wide textures, keyed by resolved file path (or by the key an image was added
// under). Loads are synchronous, or asynchronous: decoded off the frame (a work queue), uploaded
// on the main thread by a director timer, then handed to a callback there. A missing or broken file
// gives a null texture and one log line. While an OffFrameDecoding scope lives, synchronous loads
// decode off the frame too: they return at once a blank texture of the picture's size, which
// gets its pixels a few frames later; scene changes wait for them (a scene is built in one frame
// and shown whole).
class TextureCache {
 public:
  using Callback = std::function<void(Texture2D*)>;

  static TextureCache& instance();
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The cached texture for the file (looked up through FileUtils), loading it if needed.
  Texture2D* addImage(const std::string& path);
  // Calls back on the main thread once the texture is ready (null on failure); right away when
  // it is already cached. Requests for one file share a single decode.
  void addImageAsync(const std::string& path, Callback callback);
  // Uploads the image and keeps the texture under `key`; an existing one for the key is returned.
  Texture2D* addImage(const Image* image, const std::string& key);

  // Open on the main thread around a scene's build; scopes nest.
  class OffFrameDecoding {
   public:
    OffFrameDecoding() { ++instance().offFrameScopes_; }
    ~OffFrameDecoding() { --instance().offFrameScopes_; }
    OffFrameDecoding(const OffFrameDecoding&) = delete;
    OffFrameDecoding& operator=(const OffFrameDecoding&) = delete;
  };
  // In real time a scene change lets frames pass until its pictures have arrived. Otherwise (the
  // default: fixed-step runs and tests) the change decodes on the main thread what is still
  // missing, so a seeded run repeats frame for frame. A scene built early enough finds its
  // pictures there either way.
  void setRealTime(bool realTime) { realTime_ = realTime; }
  // Textures handed out blank whose pixels have not arrived yet.
  size_t blankTextures() const { return blank_.size(); }
  // Pictures decoded on the main thread so far: each one is a frame's time spent decoding.
  size_t mainThreadDecodes() const { return mainThreadDecodes_; }
  // The decoded pixels uploaded in one frame, at most (but always one picture): a scene's
  // pictures arrive spread over frames.
  static constexpr size_t kUploadBytesPerFrame = size_t{4} << 20;

  // By key, or by a path as given to addImage.
  Texture2D* textureForKey(const std::string& key) const;
  void removeTextureForKey(const std::string& key);
  void removeTexture(const Texture2D* texture);
  // Drops the textures that nobody but the cache holds, after the sweeper has run; their memory
  // goes within two frames.
  void removeUnusedTextures();
  // Runs first in every removeUnusedTextures, so that a cache above the engine that keeps
  // textures alive (skeleton data and their atlas pages) can let go of what nothing else uses.
  void setUnusedSweeper(std::function<void()> sweeper) { unusedSweeper_ = std::move(sweeper); }
  void removeAllTextures();
  size_t textureCount() const { return textures_.size(); }

  // Asynchronous loads whose callbacks have not run yet.
  size_t pendingAsyncLoads() const { return waiting_.size(); }
  // Uploads what the worker finished and runs its callbacks; the director's scheduler calls it
  // every frame while loads are pending.
  void uploadFinishedLoads();

 private:
  struct Decoded {
    std::string key;
    Image* image;  // owned; null when decoding failed
  };

  std::string resolve(const std::string& path) const;
  // A blank texture of the file's size, its decode posted; null when the header is unreadable.
  Texture2D* addDecodingOffFrame(const std::string& fullPath);
  void scheduleUploads();
  void deliver(Decoded& done);
  // Whether a scene change may happen now (see setRealTime).
  bool readyForSceneChange();

  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
  std::function<void()> unusedSweeper_;
  // Main thread only: callbacks waiting for each key's decode.
  std::unordered_map<std::string, std::vector<Callback>> waiting_;
  // Main thread only: textures handed out blank, by key, until their pixels are uploaded.
  std::unordered_map<std::string, RefPtr<Texture2D>> blank_;
  int offFrameScopes_ = 0;
  bool realTime_ = false;
  size_t mainThreadDecodes_ = 0;

  std::mutex mutex_;
  std::vector<Decoded> finished_;  // decodes done, for the main thread
  std::unique_ptr<WorkQueue> decoder_ = std::make_unique<WorkQueue>();
};

}  // namespace engine
