/*
 * Draws a node and its subtree into a temporary render texture sized from the content size and
 * scale, cancelling the node's own transform on the way, and returns the pixels read back as an
 * image.
 */
#include "engine/render/NodeCapture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Numbers.h"
#include "engine/render/RenderTexture.h"

namespace engine {

Image* captureNode(Node* node, float scale) {
  if (!node || scale <= 0) return nullptr;
  Size size = node->getContentSize();
  // Rounds up so a fractional edge keeps its pixels: 10.2 points at scale 2 is 20.4, which gives
  // 21.
  int width = saturatedInt(std::ceil(size.width * scale)), height = saturatedInt(std::ceil(size.height * scale));
  if (width <= 0 || height <= 0) {
    QZ_LOGE("NodeCapture", "cannot capture a node of %gx%g points", size.width, size.height);
    return nullptr;
  }
  RenderTexture* target = RenderTexture::create(width, height, RenderTexture::DepthStencil::Depth24Stencil8);
  if (!target || !target->beginWithClear(0, 0, 0, 0)) return nullptr;
  // visit() applies the node's own transform; undo it so its space lands on the image.
  AffineTransform toImage = AffineTransform{scale, 0, 0, scale, 0, 0}.after(node->parentToNodeTransform());
  node->visit(Renderer::current(), toImage);
  target->end();
  return target->readPixels();
}

}  // namespace engine
