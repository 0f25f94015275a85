/*
 * Animates a scene change by scaling a shape sprite that acts as the stencil of a clipping node,
 * behind which lies a snapshot of one of the two scenes. The init method loads the shape and sets
 * the direction, startTransition adds the clipped picture and starts the scaling, and
 * finishIfRunning ends the change when the action or the fallback timer fires. On exit the picture
 * is removed.
 */
#include "game/app/CustomTransProgressInOut.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/render/RenderTexture.h"

using engine::Size;
using engine::Vec2;

namespace {
constexpr float kAlphaThreshold = 0.5f;
constexpr int kPictureZOrder = 2;
}  // namespace

CustomTransProgressInOut* CustomTransProgressInOut::create(float duration, engine::Scene* scene,
                                                           const std::string& shapeFile, bool reveal) {
  return engine::createAutoreleasedWith<CustomTransProgressInOut>(&CustomTransProgressInOut::initWithDuration, duration,
                                                                  scene, shapeFile, reveal);
}

bool CustomTransProgressInOut::initWithDuration(float duration, engine::Scene* scene, const std::string& shapeFile,
                                                bool reveal) {
  if (!TransitionScene::initWithDuration(duration, scene)) return false;
  // Without its shape the change still happens, as a cut after the duration.
  shape_ = engine::Sprite::create(shapeFile);
  reveal_ = reveal;
  // The live scene around the picture has to be the other one: the outgoing scene while a picture
  // of the incoming one grows, the incoming scene while a picture of the outgoing one shrinks.
  setIncomingOnTop(!reveal);
  return true;
}

void CustomTransProgressInOut::startTransition() {
  // createPicture builds its stencil from shape_, so it is called only when the shape loaded. It
  // can still return null when the render texture fails, and both cases take the timer below.
  engine::ClippingNode* picture = shape_ ? createPicture() : nullptr;
  if (!picture) {
    scheduleOnce([this](float) { finishIfRunning(); }, "finish", duration_);
    return;
  }
  addChild(picture, kPictureZOrder, kPictureTag);

  float windowHeight = engine::Director::getInstance()->getWinSize().height;
  float shapeHeight = shape_->getContentSize().height;
  // Both scales are relative to the shape's own height. For a shape 512 high in a window 768 high,
  // dot is 2 / 512, which leaves it 2 units tall, and cover is 768 / 512 * 2 = 3, which makes it
  // 1536 tall, twice the window height.
  float dot = 2 / shapeHeight;
  float cover = windowHeight / shapeHeight * 2;
  shape_->setScale(reveal_ ? dot : cover);
  shape_->runAction(
      engine::Sequence::create(engine::ScaleTo::create(duration_, reveal_ ? cover : dot),
                               engine::CallFunc::create(this, &CustomTransProgressInOut::finishIfRunning)));
}

engine::ClippingNode* CustomTransProgressInOut::createPicture() {
  Size window = engine::Director::getInstance()->getWinSize();
  Vec2 centre{window.width / 2, window.height / 2};
  engine::RenderTexture* snapshot =
      engine::RenderTexture::create(static_cast<int>(window.width), static_cast<int>(window.height));
  if (!snapshot) return nullptr;
  snapshot->setPosition(centre);
  // Cleared to opaque black, so spots the scene leaves unpainted do not let the live scene show
  // through.
  if (!snapshot->beginWithClear(0, 0, 0, 1)) return nullptr;
  snapshot->drawNode(reveal_ ? in_.get() : out_.get());
  snapshot->end();

  engine::Sprite* content = engine::Sprite::createWithTexture(snapshot->getTexture());
  // The framebuffer's first row is the picture's bottom.
  content->setFlipY(true);
  snapshot->getTexture()->setAntiAliasTexParameters();

  engine::ClippingNode* picture = engine::ClippingNode::create(shape_);
  picture->setAlphaThreshold(kAlphaThreshold);
  picture->addChild(content);
  picture->setAnchorPoint({0.5f, 0.5f});
  picture->setPosition(centre);
  return picture;
}

void CustomTransProgressInOut::finishIfRunning() {
  // Replaced by another scene change before its end (the back key in the loading scene): that
  // change ends both scenes, and finishing here would keep them from being told they left.
  if (engine::Director::getInstance()->getRunningScene() == this) finish();
}

void CustomTransProgressInOut::onExit() {
  removeChildByTag(kPictureTag, true);
  TransitionScene::onExit();
}
