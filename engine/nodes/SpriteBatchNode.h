#pragma once
#include <string>

#include "engine/core/Node.h"
#include "engine/render/GLState.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite;

// A parent for sprites of one texture that share its blend function, so the renderer draws
// them all in one batch. Children of another texture, or that are not sprites, are refused
// with a log line.
class SpriteBatchNode : public Node {
 public:
  static SpriteBatchNode* create(const std::string& path, size_t capacity = 0);
  static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = 0);

  bool initWithFile(const std::string& path, size_t capacity);
  bool initWithTexture(Texture2D* texture, size_t capacity);

  using Node::addChild;
  void addChild(Node* child, int zOrder, int tag) override;

  Texture2D* getTexture() const { return texture_; }
  // Applies to every child, present and future.
  void setBlendFunc(BlendFunc blend);
  BlendFunc getBlendFunc() const { return blend_; }

 private:
  RefPtr<Texture2D> texture_;
  BlendFunc blend_;
};

}  // namespace engine
