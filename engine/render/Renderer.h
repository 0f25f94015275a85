#pragma once
#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/GLState.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {

class View;

struct Tex2F {
  float u = 0, v = 0;
};

// What every draw hands the renderer: a position in world space (design points, y up), a
// premultiplied colour and texture coordinates (fractions of the texture's content size, v down
// from the top of the image).
struct Vertex {
  Vec2 position;
  Color4B color;
  Tex2F texCoord;
};
static_assert(sizeof(Vertex) == 20, "the vertex layout is uploaded as it is");

// Corners of a quad; it is drawn as the triangles (bl, br, tl) and (br, tr, tl).
struct Quad {
  Vertex bl, br, tl, tr;
};
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "quads are copied into the vertex batch as they are");

// Counts since the frame began; tests and benchmarks read them after drawing.
struct RenderStats {
  uint32_t drawCalls = 0;
  uint32_t quads = 0;
  uint32_t triangles = 0;  // from drawTriangles only
  uint32_t skippedQuads = 0;  // covered no pixel of their target or were clear: never reached GL
  double pixels = 0;  // pixels the draws covered, in every target (an estimate, from their extents)
  double framePixels = 0;  // of the frame target
  // How many times over the frame's pixels were drawn.
  double screens() const { return framePixels > 0 ? pixels / framePixels : 0; }
};

// Colour with opacity, premultiplied, as vertices carry it.
constexpr Color4B premultiplied(Color3B color, uint8_t opacity) {
  return {static_cast<uint8_t>((color.r * opacity + 127) / 255), static_cast<uint8_t>((color.g * opacity + 127) / 255),
          static_cast<uint8_t>((color.b * opacity + 127) / 255), opacity};
}

// The batched GL ES 2 renderer. Nodes draw from `draw(renderer, nodeToWorld)` by handing it
// quads or triangles already transformed to world space; consecutive draws with the same
// texture, program and blend function are collected and drawn in one call. A batch is flushed
// when that state changes, when it is full and before anything that changes GL state
// (targets, scissor, stencil, a direct GL call: call flush() first).
//
// World space is the design area (0..winSize) with y up. The renderer maps it onto the current
// target: the window frame through the View (fill-and-crop), or a render texture one point per
// pixel.
//
// Drawing in a node:
//   void MyNode::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
//     Quad quad = ...;   // corners in the node's space
//     for each corner: corner.position = nodeToWorld.apply(corner.position);
//     renderer->drawQuad(texture_, quad, blendFunc_);
//   }
// Untextured shapes pass a null texture. Particle systems can write straight into the batch
// with reserveQuads(). Colours are premultiplied: premultiplied(displayedColor_, opacity).
//
// Clipping nodes compute their rectangles from the nodeToWorld their visit is handed (not from
// convertToWorldSpace), so that they stay right inside render textures and node captures. A
// stencil clipping node visits like this:
//   if (!renderer->beginStencilMask(inverted, alphaThreshold)) { draw unclipped; return; }
//   stencil->visit(renderer, world);
//   renderer->beginStencilContent();
//   ...children and self...
//   renderer->endStencilClip();
//
// GL and the renderer are used on the main thread only. Renderer::current() is the one that
// draws the frame (render textures and captures draw with it).
class Renderer {
 public:
  // 16-bit indices address at most 65536 vertices per draw call.
  static constexpr size_t kMaxVertices = 65536;
  static constexpr size_t kMaxQuads = kMaxVertices / 4;
  static constexpr size_t kMaxIndices = kMaxQuads * 6;

  // Needs a current GL context; null, with a log line, when the built-in programs fail.
  // The newest live renderer is the current one.
  static std::unique_ptr<Renderer> create();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  static Renderer* current() { return current_; }

  // --- frame
  // Targets the frame (framebuffer of width × height pixels) through the view's mapping and
  // resets the counters.
  void beginFrame(const View& view, GLuint framebuffer, int width, int height);
  // Flushes and leaves the frame target.
  void endFrame();
  // Clears the current target (colour premultiplied; depth and stencil too when asked).
  void clear(Color4F color, bool depthAndStencil = true);
  const RenderStats& stats() const { return stats_; }

  // --- render targets
  // Draws into `framebuffer` (width × height pixels), world points landing on pixels one to one,
  // until popTarget(). Scissor and stencil clips of the enclosing target do not apply inside.
  void pushTarget(GLuint framebuffer, int width, int height);
  void popTarget();
  // Pixels per world point of the current target, and where world (0, 0) lands in it.
  float targetScale() const;
  Vec2 targetOrigin() const;

  // --- drawing
  void drawQuad(const Texture2D* texture, const Quad& quad, BlendFunc blend, ShaderProgram* program = nullptr) {
    Vertex* slot = reserveQuads(texture, blend, program, 1);
    slot[0] = quad.bl;
    slot[1] = quad.br;
    slot[2] = quad.tl;
    slot[3] = quad.tr;
  }
  void drawQuads(const Texture2D* texture, const Quad* quads, size_t count, BlendFunc blend,
                 ShaderProgram* program = nullptr);
  // Room for `count` quads (at most kMaxQuads) in the current batch: 4 vertices each, in the
  // order bl, br, tl, tr. Valid until the next call on the renderer.
  Vertex* reserveQuads(const Texture2D* texture, BlendFunc blend, ShaderProgram* program, size_t count) {
    GLuint name = texture ? texture->getName() : 0;
    if (mode_ != Mode::Quads || name != texture_ || program != program_ || !(blend == blend_) ||
        vertexCount_ + count * 4 > kMaxVertices)
      startBatch(Mode::Quads, texture, program, blend);
    Vertex* slot = vertices_.data() + vertexCount_;
    vertexCount_ += count * 4;
    stats_.quads += static_cast<uint32_t>(count);
    return slot;
  }
  // Indexed triangles (indices into `vertices`); a null texture draws vertex colours only.
  // Meshes over kMaxVertices vertices are refused with a log line.
  void drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                     size_t indexCount, BlendFunc blend, ShaderProgram* program = nullptr);
  // Draws what is batched. Call before touching GL directly.
  void flush();

  // The built-in programs (a custom program passed to a draw must use the same attributes).
  ShaderProgram* shader(ShaderCache::Kind kind) const { return shaders_.get(kind); }

  // --- scissor clipping
  // Clips later draws to a world-space rectangle, within any enclosing clip of this target.
  void pushScissor(const Rect& worldRect);
  void popScissor();

  // --- stencil clipping (up to 8 nested levels per target, which needs a stencil buffer)
  // 1. beginStencilMask: later draws only mark the mask (no colour); textured draws mark only
  //    where their alpha exceeds `alphaThreshold` (1 or more: their whole quads). False, with a
  //    log line, when the levels are used up; then call nothing else of the three.
  // 2. beginStencilContent: later draws land only inside the mask (outside it when inverted) and
  //    inside every enclosing mask.
  // 3. endStencilClip: back to the enclosing level.
  bool beginStencilMask(bool inverted, float alphaThreshold = 1.0f);
  void beginStencilContent();
  void endStencilClip();

 private:
  enum class Mode { None, Quads, Triangles };
  struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
  };
  struct Target {
    GLuint framebuffer = 0;
    int width = 0, height = 0;
    float scale = 1;
    Vec2 origin;
    size_t scissorBase = 0;
    size_t stencilBase = 0;
  };
  struct StencilLevel {
    GLint ref = 0;   // the bits content must match (inverted levels want 0)
    GLuint mask = 0; // every bit of this level and the enclosing ones
    float alphaThreshold = 1;
  };

  Renderer() = default;
  bool init();
  void startBatch(Mode mode, const Texture2D* texture, ShaderProgram* program, BlendFunc blend);
  // Where draws can land in the current target: the scissor rectangle, else the whole target.
  PixelRect drawableRect() const;
  // Drop the batch's quads or triangles that cover no pixel and count the pixels of the rest.
  void cullQuads();
  bool batchSkipsClearQuads() const;
  void cullTriangles();
  // Every quad of the batch maps one texel onto one pixel, texel centres on pixel centres.
  bool quadsTexelExact() const;
  void applyTarget();
  void applyScissor();
  void applyStencil();

  static inline Renderer* current_ = nullptr;

  ShaderCache shaders_;
  GLuint vertexBuffer_ = 0, quadIndexBuffer_ = 0, triangleIndexBuffer_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<uint16_t> indices_;
  size_t vertexCount_ = 0, indexCount_ = 0;

  Mode mode_ = Mode::None;
  GLuint texture_ = 0;
  float texelsWide_ = 0, texelsHigh_ = 0;  // the batch texture's content size
  bool linearTexture_ = false;
  ShaderProgram* program_ = nullptr;
  BlendFunc blend_;

  std::vector<Target> targets_;
  std::vector<PixelRect> scissors_;
  std::vector<StencilLevel> stencils_;
  bool maskingStencil_ = false;
  float mvp_[16] = {};
  unsigned mvpSerial_ = 0;
  RenderStats stats_;
};

}  // namespace engine
