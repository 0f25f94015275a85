// The asynchronous entry of the skeleton cache lives beside the preloader it uses.
#include "game/framework/QXLayerJsonPreload.h"
#include "game/framework/QXSkeletonDataCache.h"

void QXSkeletonDataCache::addSkeletonDataAsync(const std::string& jsonFile, const std::string& atlasFile,
                                               void* userData, AsyncCallback callback) {
  QXLayerJsonPreload::getInstance()->asyncPreloadSpine(
      jsonFile, atlasFile, userData,
      [jsonFile, atlasFile, callback = std::move(callback)](const std::string&, void* data) {
        if (callback) callback(jsonFile, atlasFile, data);
      });
}
