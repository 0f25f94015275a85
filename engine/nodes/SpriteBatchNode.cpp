/*
 * Accepts only sprites that share its texture and gives them its own blend function, both on
 * adding and whenever that function changes.
 */
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& path, size_t capacity) {
  return createAutoreleasedWith<SpriteBatchNode>(&SpriteBatchNode::initWithFile, path, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
  return createAutoreleasedWith<SpriteBatchNode>(&SpriteBatchNode::initWithTexture, texture, capacity);
}

bool SpriteBatchNode::initWithFile(const std::string& path, size_t capacity) {
  // A failed load comes back as null, which initWithTexture turns into false.
  return initWithTexture(TextureCache::instance().addImage(path), capacity);
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
  if (!texture) return false;
  texture_ = texture;
  children_.reserve(capacity);
  return true;
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
  auto* sprite = dynamic_cast<Sprite*>(child);
  // dynamic_cast also yields null for a null child, so this one test refuses that too, before the
  // pointer is used.
  if (!sprite || sprite->getTexture() != texture_.get()) {
    QZ_LOGE("SpriteBatchNode", "refusing a child that is not a sprite of the batch's texture");
    return;
  }
  sprite->setBlendFunc(blend_);
  Node::addChild(child, zOrder, tag);
}

void SpriteBatchNode::setBlendFunc(BlendFunc blend) {
  blend_ = blend;
  // The unchecked cast relies on addChild having let in nothing but sprites.
  for (Node* child : children_) static_cast<Sprite*>(child)->setBlendFunc(blend);
}

}  // namespace engine
