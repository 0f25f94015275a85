#pragma once
#include <string>

#include "game/framework/QXLayer.h"

class QXSprite;

// A row of page dots with one of them shown by the selected marker picture instead.
// Children: the dots at z-order 0 tagged 0 … count − 1, the marker at z-order 1 tagged −1.
class QXTrackBar : public QXLayer {
 public:
  static constexpr int kMarkerTag = -1;

  // Positioned by its centre.
  static QXTrackBar* create();
  bool init();

  void setSpriteFile(const std::string& normalFile, const std::string& selectedFile, float scale, float spacing);
  // Ignored for n ≤ 0; rebuilds the dots and selects index 1.
  void setCount(int n);
  int getCount() const { return count_; }
  // Out-of-range indexes are ignored.
  void setSelectIndex(int index);
  int getSelectedIndex() const { return selectedIndex_; }

  // Rebuilds the dots and the marker from the files; the selected index number is kept, but the
  // marker stays hidden until the next setSelectIndex.
  void recreateSprites();

  QXBase* clone(bool withCallbacks, bool deep) override;

 private:
  int selectedIndex_ = -1;
  int count_ = 0;
  std::string dotFile_, markerFile_;
  float scale_ = 1.0f;
  float spacing_ = 0;
  QXSprite* marker_ = nullptr;  // a child, so owned by the tree
};
