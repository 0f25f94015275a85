/*
 * Scales the design area by frame width alone; both point conversions rely on the scale and
 * viewport that recompute last stored.
 */
#include "engine/core/View.h"

#include <algorithm>

namespace engine {

void View::recompute() {
  // An empty size keeps the previous mapping and avoids dividing by zero.
  if (design_.width <= 0 || design_.height <= 0 || frame_.width <= 0 || frame_.height <= 0) return;
  scale_ = frame_.width / design_.width;
  float w = design_.width * scale_, h = design_.height * scale_;
  // Design 1024x768 in a 2048x1152 frame: scale 2, viewport y (1152 - 1536) / 2 = -192, visible
  // height 576 from y 96.
  viewport_ = {(frame_.width - w) / 2, (frame_.height - h) / 2, w, h};
  visibleSize_ = {design_.width, std::min(design_.height, frame_.height / scale_)};
  visibleOrigin_ = {(design_.width - visibleSize_.width) / 2, (design_.height - visibleSize_.height) / 2};
}

Vec2 View::frameToDesign(Vec2 pixel) const {
  float yUp = frame_.height - pixel.y;
  return {(pixel.x - viewport_.origin.x) / scale_, (yUp - viewport_.origin.y) / scale_};
}

Vec2 View::designToFrame(Vec2 point) const {
  float yUp = point.y * scale_ + viewport_.origin.y;
  return {point.x * scale_ + viewport_.origin.x, frame_.height - yUp};
}

}  // namespace engine
