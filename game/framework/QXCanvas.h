#pragma once
#include <vector>

#include "engine/core/Layer.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "game/framework/QXPen.h"

class QXCanvas;

using QXCanvasTouchHandler = void (engine::Ref::*)(QXCanvas* canvas, engine::Touch* touch);
using QXCanvasUndoHandler = void (engine::Ref::*)(QXCanvas* canvas, int code);

// Snapshots of a canvas's picture, oldest first; two canvases may share one history.
class QXUndoImages : public engine::Ref {
 public:
  static QXUndoImages* create() { return engine::createAutoreleased<QXUndoImages>(); }
  bool init() { return true; }
  std::vector<engine::RefPtr<engine::Image>> images;
};

// A layer that owns an off-screen picture of a given size and draws on it with a pen, by itself
// following the finger when touch drawing is on. The picture is the main render (z-order 0); the
// line being drawn lives in a temporary render (z-order 10) while preview-only or smooth-line
// drawing needs it; a double pen draws each brush into its own render (z-orders 98 and 99).
class QXCanvas : public engine::Layer {
 public:
  // Codes of the undo-changed listener.
  enum UndoCode { UndoCleared = 0, UndoPushed = 1, UndoUndone = 2, UndoPushedDroppingOldest = 3 };

  static QXCanvas* create();
  bool init();

  // Keeps the picture, centred, when the size changes; nothing happens for the current size.
  void setCanvasSize(int width, int height);
  engine::Size getCanvasSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

  void setPen(QXPen* pen);
  QXPen* getPen() const { return pen_; }

  // Components 0..1.
  void clear(float r, float g, float b, float a);
  void clearWithRandomColor();
  void setRandomCanvasColorArray(const engine::Color3B* colours, int count);
  void releaseRandomCanvasColorArray() { canvasColours_.clear(); }

  // --- drawing with the pen, only between beginDraw() and endDraw()
  void beginDraw();
  void endDraw();
  void beginDrawWithClear(float r, float g, float b, float a);
  void drawLine(engine::Vec2 a, engine::Vec2 b);
  void drawPoint(engine::Vec2 p) { drawLine(p, p); }
  void drawBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1);
  void drawSmoothLine(const std::vector<engine::Vec2>& points, float tension);
  void beginContinuousLine(bool fromTouch);
  void endContinuousLine(bool fromTouch);
  void beginBatch();
  void endBatch();

  // Renders the sprite once into the picture at the position.
  void drawSprite(engine::Sprite* sprite, engine::Vec2 position);
  // The caller renders its own nodes into the picture in between.
  void beginRenderVisit();
  void endRenderVisit();

  engine::RenderTexture* getRender() const { return render_; }
  engine::Sprite* getCanvasSprite() const { return render_ ? render_->getSprite() : nullptr; }
  // The picture upright, premultiplied, autoreleased (retain it to keep it); null without one.
  engine::Image* getCanvasImageNew();
  // Draws the picture into the other canvas (cleared first), centred, and gives it a copy of the
  // pen. False when either canvas has no picture.
  bool cloneTo(QXCanvas* other);

  // --- touch drawing
  void setTouchDrawEnabled(bool enabled, bool previewOnly = false, bool smoothLine = false, bool beganOnly = false);
  bool isTouchDrawEnabled() const { return touchDrawEnabled_; }
  void setTouchDrawOffset(engine::Vec2 offset) { touchOffset_ = offset; }
  engine::Vec2 getTouchDrawOffset() const { return touchOffset_; }
  void setTouchDrawOutside(bool outside) { touchDrawOutside_ = outside; }
  void setTouchDrawFlipY(bool flip) { flipY_ = flip; }
  bool isTouchDrawFlipY() const { return flipY_; }
  void setTouchDrawPriority(int priority) { setTouchPriority(priority); }
  // A touch may start only inside this rectangle (canvas coordinates) from now on.
  void setCustomizeTouchRect(engine::Rect rect);
  bool isTouchDrawing() const { return touchDrawing_; }
  const std::vector<engine::Vec2>& getTouchDrawPoints() const { return points_; }
  const std::vector<engine::Vec2>& getTouchDrawSmoothPoints() const { return smoothPoints_; }

  // The touch-drawing steps; callers may drive them directly.
  void doTouchBegan(engine::Touch* touch);
  void doTouchMoved(engine::Touch* touch);
  void doTouchEnded(engine::Touch* touch);

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  void onTouchCancelled(engine::Touch* touch) override;
  void onExit() override;

  // --- listeners; a non-null target becomes the target of all of them. The end listener gets no
  // touch when the canvas left the stage while a finger was drawing.
  void setOnTouchDrawBegan(engine::Ref* target, QXCanvasTouchHandler fn) { listen(target, onBegan_, fn); }
  void setOnTouchDrawBeganAfter(engine::Ref* target, QXCanvasTouchHandler fn) { listen(target, onBeganAfter_, fn); }
  void setOnTouchDrawEnd(engine::Ref* target, QXCanvasTouchHandler fn) { listen(target, onEnd_, fn); }
  void setOnTouchDrawing(engine::Ref* target, QXCanvasTouchHandler fn) { listen(target, onDrawing_, fn); }
  void setOnUndoChanged(engine::Ref* target, QXCanvasUndoHandler fn) { listen(target, onUndoChanged_, fn); }
  template <typename T>
  void setOnTouchDrawBegan(T* target, void (T::*fn)(QXCanvas*, engine::Touch*)) {
    setOnTouchDrawBegan(static_cast<engine::Ref*>(target), static_cast<QXCanvasTouchHandler>(fn));
  }
  template <typename T>
  void setOnTouchDrawBeganAfter(T* target, void (T::*fn)(QXCanvas*, engine::Touch*)) {
    setOnTouchDrawBeganAfter(static_cast<engine::Ref*>(target), static_cast<QXCanvasTouchHandler>(fn));
  }
  template <typename T>
  void setOnTouchDrawEnd(T* target, void (T::*fn)(QXCanvas*, engine::Touch*)) {
    setOnTouchDrawEnd(static_cast<engine::Ref*>(target), static_cast<QXCanvasTouchHandler>(fn));
  }
  template <typename T>
  void setOnTouchDrawing(T* target, void (T::*fn)(QXCanvas*, engine::Touch*)) {
    setOnTouchDrawing(static_cast<engine::Ref*>(target), static_cast<QXCanvasTouchHandler>(fn));
  }
  template <typename T>
  void setOnUndoChanged(T* target, void (T::*fn)(QXCanvas*, int)) {
    setOnUndoChanged(static_cast<engine::Ref*>(target), static_cast<QXCanvasUndoHandler>(fn));
  }

  // --- undo
  // `shared` (may be null) is a history another canvas uses too. A capacity below 1 counts as 1.
  void enableUndo(bool on, unsigned capacity, QXUndoImages* shared = nullptr);
  bool isEnableUndo() const { return undo_; }
  bool isUndoAble() const { return undo_ && !undo_->images.empty(); }
  QXUndoImages* getUndoImages() const { return undo_; }
  void pushUndo();
  // False when there is nothing to undo or the snapshot does not fit the picture.
  bool undo();
  void clearUndo(bool notify);

  // The sharpest corners of a finger path, its ends always included.
  static void computeBezierCurveKeyPoint(const std::vector<engine::Vec2>& points, std::vector<engine::Vec2>& keyPoints);

 protected:
  virtual void doEventUndoChanged(int code);

 private:
  template <typename Fn>
  void listen(engine::Ref* target, Fn& slot, Fn fn) {
    if (target) listenerTarget_ = target;
    slot = fn;
  }
  void fire(QXCanvasTouchHandler fn, engine::Touch* touch);
  engine::Vec2 touchPoint(const engine::Touch* touch) const;
  engine::RenderTexture* makeRender(int zOrder, bool visible);
  void recreateRender();
  void ensurePenRenders();
  void redrawSmoothStroke();
  void closePenStroke();
  bool isDoublePen() const { return pen_ && pen_->isDoublePen(); }
  // Strokes need both the picture and the render their line lives in meanwhile.
  bool canDraw() const { return render_ && tempRender_; }
  // Runs `draw` with a drawing target open, opening one only when none is.
  template <typename F>
  void withDraw(F draw) {
    bool opening = !drawOpen_;
    if (opening) beginDraw();
    draw();
    if (opening) endDraw();
  }

  engine::Vec2 lastPoint_;
  int width_ = 0, height_ = 0;
  engine::RefPtr<engine::RenderTexture> render_;
  engine::RefPtr<engine::RenderTexture> tempRender_;
  engine::RefPtr<engine::RenderTexture> penRender1_, penRender2_;
  engine::RefPtr<QXPen> pen_;
  bool touchDrawEnabled_ = false;
  bool smoothLine_ = false;
  bool previewOnly_ = false;
  bool beganOnly_ = false;
  bool touchDrawing_ = false;
  int touchId_ = -1;  // the finger that draws, when the dispatcher delivers it
  bool touchDrawOutside_ = false;
  bool flipY_ = false;
  engine::Rect touchRect_;
  engine::Vec2 touchOffset_;
  std::vector<engine::Color3B> canvasColours_;
  engine::Ref* listenerTarget_ = nullptr;
  QXCanvasTouchHandler onBegan_ = nullptr, onBeganAfter_ = nullptr, onEnd_ = nullptr, onDrawing_ = nullptr;
  engine::RefPtr<QXUndoImages> undo_;
  unsigned undoCapacity_ = 0;
  QXCanvasUndoHandler onUndoChanged_ = nullptr;
  bool customTouchRect_ = false;
  std::vector<engine::Vec2> points_, smoothPoints_;
  // What beginDraw() opened, so that endDraw() closes the same even if the stroke ended between.
  engine::RenderTexture* drawTarget_ = nullptr;
  bool drawingPenRenders_ = false;
  bool drawOpen_ = false;
};
