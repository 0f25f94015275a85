#pragma once
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

class QXBase;

// One slot of a scroll strip: the node shown there and the size the slot takes in the strip,
// which may differ from the node's own size (room around an icon).
class QXScrollItem : public engine::Ref {
 public:
  // Null (with a log line) without content.
  static QXScrollItem* create(QXBase* content, float width, float height);
  static QXScrollItem* itemWithQXBase(QXBase* content, float width, float height) {
    return create(content, width, height);
  }
  bool init(QXBase* content, float width, float height);

  QXBase* getContentQXBase() const { return content_; }
  engine::Node* getContentNode() const { return node_; }
  float getWidth() const { return width_; }
  float getHeight() const { return height_; }
  void setWidth(float width) { width_ = width; }
  void setHeight(float height) { height_ = height; }

 private:
  QXBase* content_ = nullptr;     // the QX part of node_, alive as long as node_
  engine::RefPtr<engine::Node> node_;
  float width_ = 0, height_ = 0;
};
