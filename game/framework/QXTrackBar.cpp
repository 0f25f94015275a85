/*
 * Builds a row of dots and swaps the selected one for a marker sprite. The pictures and the count
 * arrive separately, and each triggers a full rebuild, which yields children only once both are
 * known. Selecting then works by visibility: the previous dot is shown, the marker moves to the
 * new dot's place and that dot is hidden.
 */
#include "game/framework/QXTrackBar.h"

#include "engine/core/Log.h"
#include "game/framework/QXSprite.h"

namespace {
constexpr const char* kTag = "QXUtils";
}

QXTrackBar* QXTrackBar::create() { return engine::createAutoreleased<QXTrackBar>(); }

bool QXTrackBar::init() {
  if (!QXLayer::init()) return false;
  ignoreAnchorPointForPosition(false);
  setAnchorPoint({0.5f, 0.5f});
  return true;
}

void QXTrackBar::setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale,
                               float spacing) {
  dotFile_ = normalFile;
  markerFile_ = selectedFile;
  scale_ = scale;
  spacing_ = spacing;
  recreateSprites();
}

void QXTrackBar::setCount(int n) {
  if (n <= 0) return;
  count_ = n;
  recreateSprites();
  setSelectIndex(1);
}

void QXTrackBar::recreateSprites() {
  removeAllChildrenWithCleanup(true);
  // The marker was a child and has just been released, so the pointer is cleared before any early
  // return.
  marker_ = nullptr;
  if (count_ < 1 || dotFile_.empty()) return;
  marker_ = QXSprite::create(markerFile_);
  if (!marker_) {
    QZ_LOGE(kTag, "%s: %s", "QXTrackBar::recreateSprites",
            ("no selected marker picture " + markerFile_ + ": no dots").c_str());
    return;
  }
  marker_->setScale(scale_);
  marker_->setAnchorPoint({0, 0});
  marker_->setVisible(false);
  addChild(marker_, 1, kMarkerTag);
  engine::Size size = marker_->boundingBox().size;
  // The size is already scaled. With 3 dots, width 10 and spacing 4 the row is 3 × 10 + 2 × 4 = 38
  // wide, with dots at 0, 14 and 28.
  setContentSize({size.width * static_cast<float>(count_) + static_cast<float>(count_ - 1) * spacing_, size.height});
  for (int i = 0; i < count_; ++i) {
    QXSprite* dot = QXSprite::create(dotFile_);
    if (!dot) continue;  // logged by the texture cache
    dot->setScale(scale_);
    dot->setAnchorPoint({0, 0});
    dot->setPosition({static_cast<float>(i) * (size.width + spacing_), 0});
    addChild(dot, 0, i);
  }
}

void QXTrackBar::setSelectIndex(int index) {
  if (index < 0 || index >= count_) return;
  // The starting value −1 is also the marker's tag, so without this test the first selection would
  // look up the marker itself.
  if (selectedIndex_ >= 0)
    if (engine::Node* old = getChildByTag(selectedIndex_)) old->setVisible(true);
  selectedIndex_ = index;
  engine::Node* dot = getChildByTag(index);
  if (!marker_ || !dot) return;  // not built yet: the number is kept for later
  marker_->setVisible(true);
  marker_->setPosition(dot->getPosition());
  dot->setVisible(false);
}

QXBase* QXTrackBar::clone(bool withCallbacks, bool) {
  QXTrackBar* copy = create();
  copyProperties(this, copy, withCallbacks);
  copy->dotFile_ = dotFile_;
  copy->markerFile_ = markerFile_;
  copy->scale_ = scale_;
  copy->spacing_ = spacing_;
  copy->count_ = count_;
  // Needs the files, scale, spacing and count copied above, and must precede the selection, which
  // looks up the new dots.
  copy->recreateSprites();
  copy->setSelectIndex(selectedIndex_);
  return copy;
}
