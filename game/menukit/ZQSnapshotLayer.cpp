/*
 * Lays a captured picture into a frame sized to the window, and brings up the frame, photo and
 * buttons together. The snapShow() variants capture and pass on to show(), which works from the
 * outside in: frame, close button, photo, button row, then the scale of the whole layer. From
 * there either the flash runs and its last action turns the controls on, or they come on at once.
 * Frame, photo and buttons are switched in one place, setControlVisibleEnabled(), while clicks go
 * through onButtonClick() to the owner's handler.
 */
#include "game/menukit/ZQSnapshotLayer.h"

#include <cstdint>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/framework/QXSprite.h"
#include "game/framework/QXUtils.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr const char* kTag = "QXUtils";
constexpr const char* kFrameFile = "snapshotBg.png";
constexpr const char* kFlashFile = "snapshotEffect.png";
constexpr int kFlashZOrder = 10010;
constexpr float kFlashScale = 5;
constexpr float kFlashFadeSeconds = 0.25f;
// Counted from the end of the fade, so the controls come up 0.25 + 0.3 = 0.55 seconds after the
// flash starts.
constexpr float kControlsAfterFlashSeconds = 0.3f;

// What a button's second user data says about the owner's wish.
enum ButtonWish : uintptr_t { WishUnknown = 0, WishShown = 1, WishHidden = 2 };

// The wish is stored in the pointer value itself, so nothing is allocated or freed. A button whose
// user data is still null reads as 0, WishUnknown.
ButtonWish wishOf(const QXSprite* button) {
  return static_cast<ButtonWish>(reinterpret_cast<uintptr_t>(button->getUserData2()));
}

void setWish(QXSprite* button, ButtonWish wish) {
  button->setUserData2(reinterpret_cast<void*>(static_cast<uintptr_t>(wish)));
}

float scaledWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

}  // namespace

ZQSnapshotLayer* ZQSnapshotLayer::create() { return engine::createAutoreleased<ZQSnapshotLayer>(); }

bool ZQSnapshotLayer::init() {
  if (!QXLayer::init()) return false;
  frame_ = engine::Sprite::create(kFrameFile);
  // Both sizes are divisors in updateScalesToVisibleArea() and show(), so a frame without an area
  // is refused here.
  if (!frame_ || frame_->getContentSize().width <= 0 || frame_->getContentSize().height <= 0) {
    QZ_LOGE(kTag, "%s: %s", "ZQSnapshotLayer::init", "no usable frame picture snapshotBg.png");
    return false;
  }
  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize();
  // Placed by its centre, so that shrinking it to fit keeps the frame in the middle of the window.
  ignoreAnchorPointForPosition(false);
  setPosition(window.width * 0.5f, window.height * 0.5f);
  screenHold = ScreenHold::Children;  // its own scale is the fit of the photo shown

  clickAble = true;
  noClickMoveEffect();
  swallowsTouches = true;
  touchPriority = kTouchPriority;
  setCustomizeTouchRect({0, 0, window.width, window.height}, false);
  setVisible(false);
  setEnabled(false);

  // The frame goes in before the photo, so that at the same z-order the photo is drawn over it.
  addChild(frame_);
  photo_ = engine::Sprite::create();
  addChild(photo_);
  updateScalesToVisibleArea();
  return true;
}

void ZQSnapshotLayer::updateScalesToVisibleArea() {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  scaleToWidth_ = visible.width / frame_->getContentSize().width;
  scaleToHeight_ = visible.height / frame_->getContentSize().height;
}

QXSprite* ZQSnapshotLayer::addButton(const std::string& file, int tag, float scale, float x, float y,
                                     const std::string& selectedSuffix, const std::string& selectedSuffix2,
                                     int touchPriority) {
  QXSprite* button = QXSprite::create(file);
  if (!button) return nullptr;
  button->setTag(tag);
  button->setScale(scale);
  button->setSelectedSpriteSuffix(selectedSuffix, selectedSuffix2, false);
  button->touchPriority = touchPriority;
  button->swallowsTouches = true;
  button->setOnClick(this, &ZQSnapshotLayer::onButtonClick);
  if (!selectedSuffix.empty() && !selectedSuffix2.empty()) button->noClickMoveEffect();
  // Stays disabled until setControlVisibleEnabled(true) brings up the whole frame.
  button->setEnabled(false);
  // There is one close button, so a second one replaces the first. Share buttons add up, and the
  // order of adding is their order from left to right in the row.
  if (tag == kZQSnapshotCloseTag) {
    if (closeButton_) closeButton_->removeFromParent();
    closeButton_ = button;
  } else {
    buttons_.emplace_back(button);
  }
  // A position given here lasts until the next show(), which lays out the close button and the row
  // afresh.
  if (x != 0 || y != 0) button->setPosition(x, y);
  addChild(button);
  return button;
}

void ZQSnapshotLayer::setOnButtonClick(engine::Ref* target, QXTouchHandler handler) {
  clickTarget_ = target;
  clickHandler_ = handler;
}

// --- showing

void ZQSnapshotLayer::snapShow(const std::string& file, bool flash) {
  show(QXUtils::captureScreenFromFile(file), flash);
}

void ZQSnapshotLayer::snapShow(engine::Node* node, Rect rect, bool flash, bool toDevicePixels) {
  show(QXUtils::captureScreen(node, rect, toDevicePixels), flash);
}

void ZQSnapshotLayer::snapShow(engine::Node* node, bool flash, bool toDevicePixels) {
  snapShow(node, Rect{}, flash, toDevicePixels);
}

void ZQSnapshotLayer::show(engine::Texture2D* texture, bool flash) {
  // Returns before anything is changed, so a picture already on the screen stays as it is.
  if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) {
    QZ_LOGE(kTag, "%s: %s", "ZQSnapshotLayer::show", "no picture to show");
    return;
  }
  updateScalesToVisibleArea();  // the window may have changed shape since the layer was made
  engine::Director* director = engine::Director::getInstance();
  engine::Size window = director->getWinSize(), visible = director->getVisibleSize();
  float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
  float fw = frame_->getContentSize().width, fh = frame_->getContentSize().height;
  bool portrait = window.height > window.width;

  photo_->setTexture(texture);
  // The rect is set along with the texture because the next picture may have another size; the old
  // rect would then cut it wrongly.
  photo_->setTextureRect({Vec2{}, texture->getContentSize()});

  // The frame follows the picture's proportions across the visible height (landscape) or width.
  float frameScaleX, frameScaleY;
  // One side fills the visible area and the other follows the picture, less a small fixed trim. A
  // 1024x768 picture in a landscape area of 1024x768 gives a frame 768 high and 768 * 1024 / 768 -
  // 20 = 1004 wide.
  if (portrait) {
    frameScaleX = scaleToWidth_;
    frameScaleY = (fw * scaleToWidth_ * th / tw - 15) / fh;
  } else {
    frameScaleY = scaleToHeight_;
    frameScaleX = (fh * scaleToHeight_ * tw / th - 20) / fw;
  }
  frame_->setScaleX(frameScaleX);
  frame_->setScaleY(frameScaleY);
  frame_->setPosition(window.width * 0.5f, window.height * 0.5f);
  Rect frame = frame_->boundingBox();
  layOutCloseButton(frame, frameScaleX, frameScaleY, portrait);

  // The photo is scaled from the visible area, not from the frame, to leave room for the border
  // and the buttons. In the landscape example the scale is 0.775 and the photo is about 794x595.
  float photoScale = portrait ? visible.width / tw * 0.8f : visible.height / th * 0.775f;
  photo_->setScale(photoScale);
  photo_->setAnchorPoint({0.5f, 1});
  // The anchor is the middle of the photo's top edge, so this is the height of that edge. In
  // landscape 40% of the spare height goes above the photo: of 768 - 595 = 173 points about 69 are
  // above and 104 below, where the buttons go. In portrait the gap above is half the spare width,
  // so it matches the side margins.
  float top = portrait ? frame.getMaxY() - (frame.size.width - 16 * frameScaleX - tw * photoScale) * 0.5f
                       : frame.getMaxY() - (frame.size.height - th * photoScale) * 0.4f;
  photo_->setPosition(window.width * 0.5f, top);
  // Needs the photo's final scale and position, since the row is measured from its bounding box.
  layOutButtonRow(frame, photo_->boundingBox(), frameScaleY);

  fitToVisibleArea(frame);
  setVisible(true);
  if (flash) playCameraEffect();
  else setControlVisibleEnabled(true);
}

void ZQSnapshotLayer::layOutCloseButton(Rect frame, float frameScaleX, float frameScaleY, bool portrait) {
  if (!closeButton_) return;
  // In portrait the button's own top right corner is pinned near the frame's corner. In landscape
  // its centre sits on a spot of the frame picture, so the offsets grow and shrink with the
  // frame's scales.
  if (portrait) {
    closeButton_->setAnchorPoint({1, 1});
    closeButton_->setPosition(frame.getMaxX() - 5, frame.getMaxY());
  } else {
    closeButton_->setAnchorPoint({0.5f, 0.5f});
    closeButton_->setPosition(frame.getMaxX() - 66 * frameScaleX, frame.getMaxY() - 42 * frameScaleY);
  }
}

// Half way between the photo's bottom and the frame's lower border.
void ZQSnapshotLayer::layOutButtonRow(Rect frame, Rect photo, float frameScaleY) {
  if (buttons_.empty()) return;
  // With the photo's bottom at 200, the frame's bottom at 0 and a vertical scale of 1, the border
  // ends at 34 and the row is at 200 - 166 / 2 = 117.
  float y = photo.getMinY() - (photo.getMinY() - (frame.getMinY() + 34 * frameScaleY)) * 0.5f;
  // A lone button goes to the right end of the photo instead of the middle.
  if (buttons_.size() == 1) {
    QXSprite* button = buttons_.front();
    button->setPosition(photo.getMaxX() - scaledWidth(button) / 2 - 20, y);
    return;
  }
  float widths = 0;
  for (const auto& button : buttons_) widths += scaledWidth(button);
  // The buttons share the photo's width with equal gaps between them and at both ends. Three
  // buttons of 100 under a photo of 800 leave gaps of (800 - 300) / 4 = 125, so they stand at 175,
  // 400 and 625 from the photo's left edge. Buttons wider than the photo in total make the gap
  // negative and overlap.
  float gap = (photo.size.width - widths) / static_cast<float>(buttons_.size() + 1);
  // The photo's left edge, because photo and frame are centred on the same x.
  float x = frame.getMinX() + (frame.size.width - photo.size.width) / 2;
  for (const auto& button : buttons_) {
    float half = scaledWidth(button) / 2;
    x += gap + half;
    button->setPosition(x, y);
    x += half;
  }
}

void ZQSnapshotLayer::fitToVisibleArea(Rect frame) {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  // The layer itself is scaled, so the frame, photo and buttons shrink together and keep their
  // layout. A 3:2 picture in a landscape area of 1024x768 makes a frame 1132 wide, and the layer
  // is scaled to 1024 / 1132, about 0.9.
  if (frame.size.width > visible.width) setScale(visible.width / frame.size.width);
  else if (frame.size.height > visible.height) setScale(visible.height / frame.size.height);
  else setScale(1);  // an earlier, larger picture may have shrunk it
}

void ZQSnapshotLayer::hide(bool notify) {
  setVisible(false);
  if (flash_) {
    flash_->stopAllActions();  // its end would bring the controls back
    flash_->setVisible(false);
  }
  setControlVisibleEnabled(false);
  // The handler gets a null touch here, as no finger was involved, so it must not rely on one.
  if (notify && closeButton_ && clickTarget_ && clickHandler_) (clickTarget_->*clickHandler_)(closeButton_, nullptr);
}

// --- the flash

void ZQSnapshotLayer::playCameraEffect() {
  // Made at the first flash and kept for later ones.
  if (!flash_) {
    flash_ = engine::Sprite::create(kFlashFile);
    if (flash_) {
      engine::Size window = engine::Director::getInstance()->getWinSize();
      // The layer may be moved or scaled to fit, so the window's centre is converted into its own
      // coordinates.
      flash_->setPosition(convertToNodeSpace({window.width * 0.5f, window.height * 0.5f}));
      flash_->setScale(kFlashScale);
      addChild(flash_, kFlashZOrder);
    }
  }
  setControlVisibleEnabled(false);
  if (!flash_) {  // logged by the sprite; the photo still shows
    onCameraEffectEnded();
    return;
  }
  // A flash still running would otherwise bring the controls back in the middle of the new one.
  // The last run also left the sprite hidden and transparent, so both are reset below.
  flash_->stopAllActions();
  flash_->setVisible(true);
  flash_->setOpacity(255);
  flash_->runAction(engine::Sequence::create(engine::FadeOut::create(kFlashFadeSeconds), engine::Hide::create(),
                                             engine::DelayTime::create(kControlsAfterFlashSeconds),
                                             engine::CallFunc::create(this, &ZQSnapshotLayer::onCameraEffectEnded)));
}

void ZQSnapshotLayer::onCameraEffectEnded() { setControlVisibleEnabled(true); }

void ZQSnapshotLayer::setControlVisibleEnabled(bool on) {
  setEnabled(on, true);
  if (closeButton_) {
    closeButton_->setEnabled(on);
    closeButton_->setVisible(on);
  }
  for (const auto& button : buttons_) {
    button->setEnabled(on);
    // WishUnknown counts as shown; only a recorded wish to hide keeps a button out of sight.
    button->setVisible(on && wishOf(button) != WishHidden);
  }
  frame_->setVisible(on);
  photo_->setVisible(on);
}

// Buttons the owner hid before the first show stay hidden for good.
void ZQSnapshotLayer::onEnter() {
  QXLayer::onEnter();
  // The wish is recorded once. Later visibility says nothing about the owner, because
  // setControlVisibleEnabled(false) hides the buttons too.
  for (const auto& button : buttons_)
    if (wishOf(button) == WishUnknown) setWish(button, button->isVisible() ? WishShown : WishHidden);
}

// --- clicks

void ZQSnapshotLayer::onButtonClick(engine::Node* node, engine::Touch* touch) {
  // Keeps the button alive through the owner's handler, which may remove it.
  engine::RefPtr<engine::Node> keep(node);
  // The frame is down before the owner hears of the click. Passing true here would call the
  // handler twice for one click.
  if (node->getTag() == kZQSnapshotCloseTag) hide(false);
  if (clickTarget_ && clickHandler_) (clickTarget_->*clickHandler_)(node, touch);
}
