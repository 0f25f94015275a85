#pragma once
#include "game/framework/QXBase.h"
#include "game/menukit/ZQPopupMenu.h"

class ZQSnapshotLayer;

// What every activity scene (the rescues, the clinic, the home) carries: the corner menu with
// the home item in its row and the music switch, camera and rating in its column, the other-games
// item under it and a hidden "next" item in the far corner; the photo frame with its share
// buttons; and the invisible bar that turns the back key into a click. Each scene keeps its own
// handlers for what the items lead to; sharing a photo is the same everywhere.
class ZQSceneMenu {
 public:
  enum ItemTag { kHomeTag = 107, kCameraTag = 109, kRateTag = 111, kNextTag = 122, kMoreGamesTag = 125 };
  enum PhotoTag { kShareTag = 104, kMailTag = 102, kAlbumTag = 110 };

  // Items at `scale` (the screen's), named for journeys: "menu", "home", "music", "camera",
  // "rate", "moregame" and "menuNext" (hidden). Null when the menu cannot be made.
  static ZQPopupMenu* createPopupMenu(engine::Ref* target, ZQMenuHandler handler, int touchPriority, float scale);
  template <typename T>
  static ZQPopupMenu* createPopupMenu(T* target, void (T::*handler)(engine::Node*), int touchPriority, float scale) {
    return createPopupMenu(static_cast<engine::Ref*>(target), static_cast<ZQMenuHandler>(handler), touchPriority,
                           scale);
  }
  // The other-games item makes way for the opened column, or comes back when it folds.
  static void moveMoreGameItem(ZQPopupMenu* menu);

  // The close button ("closePhoto") and the three share buttons; clicks go to `handler`.
  static ZQSnapshotLayer* createPhotoFrame(engine::Ref* target, QXTouchHandler handler, float scale);
  template <typename T>
  static ZQSnapshotLayer* createPhotoFrame(T* target, void (T::*handler)(engine::Node*, engine::Touch*), float scale) {
    return createPhotoFrame(static_cast<engine::Ref*>(target), static_cast<QXTouchHandler>(handler), scale);
  }
  // A share button's click on the last photo: the social network, an e-mail or the album.
  // False for any other tag.
  static bool shareLastPhoto(int tag);

  // The invisible item (tag 3103) that the back key clicks.
  static ZQToolbar* createBackKeyBar(engine::Ref* target, ZQMenuHandler handler);
  template <typename T>
  static ZQToolbar* createBackKeyBar(T* target, void (T::*handler)(engine::Node*)) {
    return createBackKeyBar(static_cast<engine::Ref*>(target), static_cast<ZQMenuHandler>(handler));
  }

  static constexpr int kPhotoTouchPriority = -128;
  static constexpr int kBackKeyTouchPriority = -128;
};
