#pragma once
#include "engine/core/Geometry.h"

namespace engine {

// Maps the frame (the window or render target, in pixels) onto the design area, scaled uniformly
// to the frame's width and centred. A frame wider than the design area crops its top and bottom
// (fill and crop); a narrower, upright one shows the whole design area with bands above and below
// it, since cropping its sides would hide what a child must touch. The visible area is the part
// of the design area in the frame; the bands show whatever the scene draws past its edges.
class View {
 public:
  void setDesignResolution(Size design) { design_ = design; recompute(); }
  void setFrameSize(Size frame) { frame_ = frame; recompute(); }

  Size getDesignResolution() const { return design_; }
  Size getFrameSize() const { return frame_; }
  float getScaleX() const { return scale_; }
  float getScaleY() const { return scale_; }
  // In frame pixels, origin bottom left; may start below zero where the design area is cropped,
  // or above it where bands frame it.
  Rect getViewport() const { return viewport_; }
  Size getVisibleSize() const { return visibleSize_; }
  Vec2 getVisibleOrigin() const { return visibleOrigin_; }

  // Frame pixels with y down (as windows report them) → design points with y up, and back.
  Vec2 frameToDesign(Vec2 pixel) const;
  Vec2 designToFrame(Vec2 point) const;

 private:
  void recompute();

  Size design_{1024, 768};
  Size frame_{1024, 768};
  float scale_ = 1;
  Rect viewport_{0, 0, 1024, 768};
  Size visibleSize_{1024, 768};
  Vec2 visibleOrigin_;
};

}  // namespace engine
