#pragma once
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/RenderTexture.h"

// A brush picture stamped at regular spacing along lines and curves into whatever render target
// is open. Between beginDrawContinuousLine() and endDrawContinuousLine() a stroke is open and
// consecutive lines continue one another, so the spacing holds across finger moves.
class QXPen : public engine::Node {
 public:
  static constexpr int kBatchCapacity = 100;

  // Null, with a log line, when the brush picture cannot be loaded.
  static QXPen* create(const std::string& brushFile);
  bool initWithFile(const std::string& brushFile);

  // --- strokes and stamping (virtual so that a double pen draws with both brushes)
  virtual void beginDrawContinuousLine();
  virtual void endDrawContinuousLine();
  // False when the line was shorter than the step and nothing was stamped (the distance carries
  // over to the next line of the stroke).
  virtual bool drawLine(engine::Vec2 a, engine::Vec2 b);
  virtual void drawBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1);
  virtual void drawQuadraticBezier(engine::Vec2 p0, engine::Vec2 c, engine::Vec2 p1);
  // Tension 0 derives it at every point from the corner's angle.
  virtual void drawSmoothLine(const std::vector<engine::Vec2>& points, float tension);

  // --- look; index 0 is the stamp, other indices the batched stamp of that index
  virtual void setPenSize(float size, int index = 0);
  virtual float getPenSize(int index = 0) const;
  virtual void randomPenColor(int index = 0);
  virtual void setDrawStep(int step);
  virtual bool isDoublePen() const { return false; }
  // Same brush, size, colour and opacity.
  virtual QXPen* clone() const;
  virtual void backupPenColor();
  virtual void restorePenColor();
  virtual void beginBatchMode();
  virtual void endBatchMode();

  float getPenTextureSize() const;
  void setPenColor(engine::Color3B colour, int index = 0);
  engine::Color3B getPenColor(int index = 0) const;
  void setPenOpacity(uint8_t opacity, int index = 0);
  uint8_t getPenOpacity(int index = 0) const;
  void setPenRotate(float degrees, int index = 0);
  void setPenBlendMode(engine::BlendFunc blend);
  // An eraser removes the target's alpha where its brush is opaque.
  void setPenEraserMode(bool on);
  int getDrawStep() const { return drawStep_; }

  // --- colours per stamp
  void setRandomPenColorEveryPoint(bool on) { randomColorEveryPoint_ = on; }
  void setPenColorArray(const engine::Color3B* colours, int count);
  void releasePenColorArray() { colours_.clear(); }
  // A gradient through the palette, `steps` stamps from one entry to the next.
  void setSmoothPenColorEveryPoint(bool on, int steps);
  void randomSmoothPenColor();
  void nextSmoothPenColor(int index = 0);
  void setSmoothPenColor(int paletteIndex, int position);

  // --- rotation per stamp
  void setRandomPenRotate(bool on, int range);
  void setPenAutoRotate(bool on) { autoRotate_ = on; }
  bool isPenAutoRotate() const { return autoRotate_; }

  // Shows the brush and opens the stroke's render, if any; calls nest.
  void beginDraw();
  void endDraw();
  bool isDrawContinuousLine() const { return drawingContinuousLine_; }
  void setDrawContinuousLineRender(engine::RenderTexture* render) { continuousLineRender_ = render; }

  // The control points before and after `point` on a smooth path through its neighbours.
  static void computeControlPoint(engine::Vec2 previous, engine::Vec2 point, engine::Vec2 next, engine::Vec2 out[2],
                                  float tension);

  void setAntiAliasTexParameters();
  const std::string& getPenImageFileName() const { return brushFile_; }

 protected:
  void copyLookTo(QXPen* other) const;

 private:
  // The stamping itself, without a double pen's forwarding.
  bool stampLine(engine::Vec2 a, engine::Vec2 b);
  void stampBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1);
  void visitSprite(engine::Vec2 position, engine::Vec2 from, engine::Vec2 to);
  engine::Sprite* nextBatchSprite();
  void renderBatch();
  engine::Sprite* stampAt(int index) const;
  engine::Color3B smoothColour() const;
  void advanceSmoothColour();
  engine::Color3B randomColour() const;

  engine::RefPtr<engine::Sprite> stamp_;
  engine::RefPtr<engine::SpriteBatchNode> batch_;
  std::vector<engine::RefPtr<engine::Sprite>> batchPool_;
  int batchIndex_ = -1;
  bool batchMode_ = false;
  engine::Vec2 lastPoint_{-99999, -99999};
  bool firstStamp_ = true;
  int drawNesting_ = 0;
  int drawStep_ = 1;
  bool randomColorEveryPoint_ = false;
  std::vector<engine::Color3B> colours_;
  bool smoothColorEveryPoint_ = false;
  int smoothSteps_ = 1;
  int smoothIndex_ = 0, smoothPosition_ = 0;
  engine::Color3B savedColour_;
  int savedSmoothIndex_ = 0, savedSmoothPosition_ = 0;
  bool drawingContinuousLine_ = false;
  engine::RefPtr<engine::RenderTexture> continuousLineRender_;
  bool randomRotate_ = false;
  int randomRotateRange_ = 0;
  bool autoRotate_ = false;
  bool pendingFirstStamp_ = false;
  std::string brushFile_;
};

// Two brushes drawn together, each into its own render during a stroke (the canvas composes them).
class QXPenDouble : public QXPen {
 public:
  // The first brush gets the opacity; null when either picture cannot be loaded.
  static QXPenDouble* create(const std::string& brushFile, uint8_t opacity, const std::string& secondBrushFile);
  bool initWithFiles(const std::string& brushFile, uint8_t opacity, const std::string& secondBrushFile);

  void beginDrawContinuousLine() override;
  void endDrawContinuousLine() override;
  bool drawLine(engine::Vec2 a, engine::Vec2 b) override;
  void drawBezier(engine::Vec2 p0, engine::Vec2 c1, engine::Vec2 c2, engine::Vec2 p1) override;
  void drawQuadraticBezier(engine::Vec2 p0, engine::Vec2 c, engine::Vec2 p1) override;
  void setPenSize(float size, int index = 0) override;
  void setDrawStep(int step) override;
  bool isDoublePen() const override { return true; }
  QXPen* clone() const override;
  void beginBatchMode() override;
  void endBatchMode() override;

  void setPenRender(engine::RenderTexture* render1, engine::RenderTexture* render2);

 private:
  engine::RefPtr<QXPen> second_;
};
