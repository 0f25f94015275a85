/*
 * Collects quads and triangles given in world points into a CPU-side batch and draws each batch
 * with one GL call. flush() drops what cannot show, picks a shader, uploads the rest and draws it.
 * Render targets, scissor rectangles and stencil clips are kept in three stacks; a target records
 * where its own scissors and stencils begin, so those of an outer target do not limit it. State
 * changes flush first, because queued vertices must be drawn under the state they were queued in.
 * beginFrame() pushes the first target, which culling needs.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/View.h"
#include "engine/render/GLContext.h"

namespace engine {
namespace {

constexpr const char* kTag = "Renderer";
// Each nesting level owns one bit, and an 8-bit stencil buffer has eight of them.
constexpr size_t kStencilLevels = 8;

// Pixel extents of a draw, half open: it covers a pixel only when it overlaps one's centre.
struct Extent {
  // Starts inside out, so the first point added sets all four sides and an extent without points
  // covers no pixels.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  void add(Vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
};

// Pixels of `e` inside the rectangle (whole pixels whose centres it spans); 0 when none.
double coveredPixels(const Extent& e, int x, int y, int width, int height) {
  // An extent from 0.6 to 2.4 gives first = ceil(0.1) = 1 and last = ceil(1.9) = 2: one column,
  // pixel 1, whose centre 1.5 lies inside. The limits clamp this to the rectangle.
  auto first = [](float from, int lo) { return std::max(static_cast<float>(lo), std::ceil(from - 0.5f)); };
  auto last = [](float to, int hi) { return std::min(static_cast<float>(hi), std::ceil(to - 0.5f)); };
  float columns = last(e.x1, x + width) - first(e.x0, x);
  float rows = last(e.y1, y + height) - first(e.y0, y);
  return columns > 0 && rows > 0 ? static_cast<double>(columns) * rows : 0;
}

// Half the absolute cross product of two edges, so winding order does not matter and mirrored
// shapes count the same.
float triangleArea(Vec2 a, Vec2 b, Vec2 c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Allows for float rounding in transforms: 12.002 passes, 12.01 does not.
bool nearlyWhole(float value) { return std::fabs(value - std::round(value)) < 1.0f / 256; }

}  // namespace

// current_ is a plain pointer to the newest renderer that initialised; the returned unique_ptr is
// the owner, so it has to outlive any use of current_.
std::unique_ptr<Renderer> Renderer::create() {
  std::unique_ptr<Renderer> renderer(new Renderer());
  if (!renderer->init()) return nullptr;
  current_ = renderer.get();
  return renderer;
}

bool Renderer::init() {
  if (!GLContext::current()) {
    QZ_LOGE(kTag, "no GL context to render with");
    return false;
  }
  if (!shaders_.load()) return false;
  // Both arrays get their full batch size up front, so meshes can be written by position without
  // growing them.
  vertices_.resize(kMaxVertices);
  indices_.resize(kMaxIndices);
  // Every quad uses the same six indices relative to its first vertex, so one static buffer
  // serves all quad batches.
  std::vector<uint16_t> quadIndices(kMaxIndices);
  // Vertices come in the order bottom left, bottom right, top left, top right. Quad 2 starts at
  // vertex 8 and gets 8, 9, 10 and 9, 11, 10. This needs kMaxQuads * 6 to fit in kMaxIndices and
  // the highest vertex number to fit in 16 bits.
  for (size_t q = 0; q < kMaxQuads; ++q) {
    auto first = static_cast<uint16_t>(q * 4);
    const uint16_t pattern[6] = {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                                 static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 3),
                                 static_cast<uint16_t>(first + 2)};
    std::memcpy(&quadIndices[q * 6], pattern, sizeof pattern);
  }
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &quadIndexBuffer_);
  glGenBuffers(1, &triangleIndexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Reserves storage only; flush() writes the used front part for each batch.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxVertices * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
               quadIndices.data(), GL_STATIC_DRAW);
  return true;
}

Renderer::~Renderer() {
  // A newer renderer may have become current since, and its pointer must survive this one's end.
  if (current_ == this) current_ = nullptr;
  // Buffer names can only be deleted with a context current.
  if (!GLContext::current()) return;
  const GLuint buffers[] = {vertexBuffer_, quadIndexBuffer_, triangleIndexBuffer_};
  glDeleteBuffers(3, buffers);
}

// --- frame

void Renderer::beginFrame(const View& view, GLuint framebuffer, int width, int height) {
  // GL state may have been changed between frames, so remembered state is dropped and the basic
  // state that batches rely on is set again.
  glstate::invalidate();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glActiveTexture(GL_TEXTURE0);
  stats_ = {};
  stats_.framePixels = static_cast<double>(width) * height;
  mode_ = Mode::None;
  vertexCount_ = indexCount_ = 0;
  targets_.clear();
  scissors_.clear();
  stencils_.clear();
  maskingStencil_ = false;
  // The frame's own target maps points to pixels with the view's scale and viewport origin. Its
  // bases are 0 because both clip stacks were just emptied.
  targets_.push_back({framebuffer, width, height, view.getScaleX(), view.getViewport().origin, 0, 0});
  applyTarget();
}

void Renderer::endFrame() {
  // Has to run before the stacks are emptied, since culling reads the top target and its scissor.
  flush();
  targets_.clear();
  scissors_.clear();
  stencils_.clear();
  maskingStencil_ = false;
  // Leaves no clip or write mask behind to limit GL calls made after the frame.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glStencilMask(0xFF);
}

void Renderer::clear(Color4F color, bool depthAndStencil) {
  // Earlier draws must reach the target first, or they would land on top of the cleared colour.
  flush();
  glClearColor(color.r, color.g, color.b, color.a);
  GLbitfield bits = GL_COLOR_BUFFER_BIT;
  if (depthAndStencil) {
    bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    // glClear obeys the write masks, and inside a stencil clip applyStencil() has set the stencil
    // mask to 0, so both are opened before clearing.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearDepthf(1);
    glClearStencil(0);
  }
  glClear(bits);
  // Closes the stencil mask again when a clip is active.
  if (depthAndStencil) applyStencil();
}

// --- targets

void Renderer::pushTarget(GLuint framebuffer, int width, int height) {
  flush();
  // Scale 1 and origin 0 make one world point one pixel. Recording the current stack sizes as
  // bases hides the outer target's clips until popTarget().
  targets_.push_back({framebuffer, width, height, 1, {}, scissors_.size(), stencils_.size()});
  applyTarget();
}

void Renderer::popTarget() {
  flush();
  if (targets_.empty()) return;
  // Also drops clips pushed on this target but not popped, so the outer target gets back exactly
  // the stacks it had.
  scissors_.resize(targets_.back().scissorBase);
  stencils_.resize(targets_.back().stencilBase);
  targets_.pop_back();
  if (!targets_.empty()) {
    applyTarget();
  } else {
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
  }
}

float Renderer::targetScale() const { return targets_.empty() ? 1 : targets_.back().scale; }
Vec2 Renderer::targetOrigin() const { return targets_.empty() ? Vec2{} : targets_.back().origin; }

void Renderer::applyTarget() {
  const Target& target = targets_.back();
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, target.width, target.height);
  // pixel = point · scale + origin, then pixels onto clip space −1..1 (column-major).
  float sx = 2 * target.scale / target.width, sy = 2 * target.scale / target.height;
  // With width 200, scale 2 and origin 0, sx is 0.02: point 50 maps to 50 * 0.02 - 1 = 0, the
  // middle of clip space, which is pixel 100.
  float m[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0,
                 2 * target.origin.x / target.width - 1, 2 * target.origin.y / target.height - 1, 0, 1};
  std::memcpy(mvp_, m, sizeof m);
  // A new number marks the matrix as changed for the programs that receive it in use().
  ++mvpSerial_;
  applyScissor();
  applyStencil();
}

// --- drawing

void Renderer::startBatch(Mode mode, const Texture2D* texture, ShaderProgram* program, BlendFunc blend) {
  // flush() reads the fields assigned below, so the old batch must be drawn before they are
  // overwritten.
  flush();
  mode_ = mode;
  texture_ = texture ? texture->getName() : 0;
  texelsWide_ = texture ? texture->getContentSize().width : 0;
  texelsHigh_ = texture ? texture->getContentSize().height : 0;
  linearTexture_ = texture && texture->getParams().filter == TextureFilter::Linear;
  program_ = program;
  blend_ = blend;
}

void Renderer::drawQuads(const Texture2D* texture, const Quad* quads, size_t count, BlendFunc blend,
                         ShaderProgram* program) {
  while (count > 0) {
    // A run longer than one batch is cut into pieces of at most kMaxQuads, drawn in order.
    size_t chunk = std::min(count, kMaxQuads);
    Vertex* slot = reserveQuads(texture, blend, program, chunk);
    std::memcpy(static_cast<void*>(slot), quads, chunk * sizeof(Quad));
    quads += chunk;
    count -= chunk;
  }
}

void Renderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, size_t vertexCount,
                             const uint16_t* indices, size_t indexCount, BlendFunc blend, ShaderProgram* program) {
  // Unlike a run of quads, a mesh is not split, so it has to fit into a single batch.
  if (vertexCount > kMaxVertices || indexCount > kMaxIndices) {
    QZ_LOGE(kTag, "a mesh of %zu vertices and %zu indices is too large to draw", vertexCount, indexCount);
    return;
  }
  // Checks the whole mesh before queuing any of it: once shifted by the batch offset, a bad index
  // could reach another mesh's vertices.
  for (size_t i = 0; i < indexCount; ++i) {
    if (indices[i] >= vertexCount) {
      QZ_LOGE(kTag, "a mesh indexes vertex %u of %zu", indices[i], vertexCount);
      return;
    }
  }
  GLuint name = texture ? texture->getName() : 0;
  // The mesh joins the current batch only when everything that flush() sets once per batch matches
  // and both arrays have room.
  if (mode_ != Mode::Triangles || name != texture_ || program != program_ || !(blend == blend_) ||
      vertexCount_ + vertexCount > kMaxVertices || indexCount_ + indexCount > kMaxIndices)
    startBatch(Mode::Triangles, texture, program, blend);
  std::memcpy(static_cast<void*>(vertices_.data() + vertexCount_), vertices, vertexCount * sizeof(Vertex));
  // Mesh indices count from the mesh's own first vertex. With 10 vertices already queued, index 3
  // becomes 13.
  auto base = static_cast<uint16_t>(vertexCount_);
  for (size_t i = 0; i < indexCount; ++i) indices_[indexCount_ + i] = static_cast<uint16_t>(indices[i] + base);
  vertexCount_ += vertexCount;
  indexCount_ += indexCount;
  stats_.triangles += static_cast<uint32_t>(indexCount / 3);
}

// The innermost scissor is enough on its own, because pushScissor() already intersects it with the
// enclosing ones.
Renderer::PixelRect Renderer::drawableRect() const {
  const Target& target = targets_.back();
  if (scissors_.size() > target.scissorBase) return scissors_.back();
  return {0, 0, target.width, target.height};
}

// The built-in programs multiply by the vertex colour: a quad of colour 0 adds nothing, which
// leaves the target as it is unless the blend scales what is there.
bool Renderer::batchSkipsClearQuads() const {
  // With a source of 0 these three destination factors all come to 1. A custom program may ignore
  // the vertex colour, and a stencil mask is written whatever the colour, so neither case may skip
  // quads.
  bool keepsTarget = blend_.dst == GL_ONE || blend_.dst == GL_ONE_MINUS_SRC_ALPHA || blend_.dst == GL_ONE_MINUS_SRC_COLOR;
  return !program_ && !maskingStencil_ && keepsTarget;
}

// Removes invisible quads by moving the kept ones forward in place. Quads stay whole and in order,
// so the shared index buffer still fits and overlapping quads blend as they were queued.
void Renderer::cullQuads() {
  const Target& target = targets_.back();
  const PixelRect bounds = drawableRect();
  const bool skipsClear = batchSkipsClearQuads();
  const Color4B clear{0, 0, 0, 0};
  size_t kept = 0;
  for (size_t first = 0; first < vertexCount_; first += 4) {
    const Vertex* v = &vertices_[first];
    if (skipsClear && v[0].color == clear && v[1].color == clear && v[2].color == clear && v[3].color == clear) {
      ++stats_.skippedQuads;
      continue;
    }
    Extent extent;
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
      corners[i] = v[i].position * target.scale + target.origin;
      extent.add(corners[i]);
    }
    double pixels = coveredPixels(extent, bounds.x, bounds.y, bounds.width, bounds.height);
    if (pixels == 0) {
      ++stats_.skippedQuads;
      continue;
    }
    // bl, br, tl, tr: the triangles (bl, br, tl) and (br, tr, tl).
    double area = triangleArea(corners[0], corners[1], corners[2]) + triangleArea(corners[1], corners[3], corners[2]);
    // An estimate of fill cost. The box overstates a rotated quad and the area overstates one that
    // is partly clipped, so the smaller is taken.
    stats_.pixels += std::min(pixels, area);
    if (kept != first) std::memmove(&vertices_[kept], v, 4 * sizeof(Vertex));
    kept += 4;
  }
  vertexCount_ = kept;
}

// Compacts only the indices; vertices stay where they are, since several triangles may share them.
// Dropped triangles are not added to skippedQuads.
void Renderer::cullTriangles() {
  const Target& target = targets_.back();
  const PixelRect bounds = drawableRect();
  size_t kept = 0;
  for (size_t first = 0; first + 2 < indexCount_; first += 3) {
    Extent extent;
    Vec2 corners[3];
    for (int i = 0; i < 3; ++i) {
      corners[i] = vertices_[indices_[first + i]].position * target.scale + target.origin;
      extent.add(corners[i]);
    }
    double pixels = coveredPixels(extent, bounds.x, bounds.y, bounds.width, bounds.height);
    if (pixels == 0) continue;
    // A right triangle with legs of 10 pixels fills a box of 100 but counts as 50.
    stats_.pixels += std::min(pixels, static_cast<double>(triangleArea(corners[0], corners[1], corners[2])));
    if (kept != first) std::memmove(&indices_[kept], &indices_[first], 3 * sizeof(uint16_t));
    kept += 3;
  }
  indexCount_ = kept;
}

// Then linear and nearest sampling read the same texels, and nearest is much cheaper in the
// software rasteriser. Only unrotated, unscaled quads at whole pixels qualify (mirrored ones too).
bool Renderer::quadsTexelExact() const {
  // One quad that does not qualify rules out the whole batch, because the filter is set once per
  // draw call.
  if (!texture_ || vertexCount_ == 0) return false;
  const Target& target = targets_.back();
  for (size_t first = 0; first < vertexCount_; first += 4) {
    const Vertex& bl = vertices_[first];
    const Vertex& br = vertices_[first + 1];
    const Vertex& tl = vertices_[first + 2];
    const Vertex& tr = vertices_[first + 3];
    Vec2 p0 = bl.position * target.scale + target.origin, p1 = tr.position * target.scale + target.origin;
    bool upright = bl.position.y == br.position.y && tl.position.y == tr.position.y && bl.position.x == tl.position.x &&
                   br.position.x == tr.position.x && bl.texCoord.v == br.texCoord.v && tl.texCoord.v == tr.texCoord.v &&
                   bl.texCoord.u == tl.texCoord.u && br.texCoord.u == tr.texCoord.u;
    if (!upright) return false;
    // Texture coordinates become texels here: u from 0 to 0.5 on a texture 64 wide is 32 texels,
    // so the quad must be 32 pixels wide. The absolute values below let mirrored quads through.
    float texelsAcross = (tr.texCoord.u - bl.texCoord.u) * texelsWide_;
    float texelsDown = (bl.texCoord.v - tr.texCoord.v) * texelsHigh_;  // v runs down the image
    if (std::fabs(std::fabs(texelsAcross) - std::fabs(p1.x - p0.x)) > 1.0f / 256 ||
        std::fabs(std::fabs(texelsDown) - std::fabs(p1.y - p0.y)) > 1.0f / 256)
      return false;
    // Equal size is not enough: a quad shifted by half a pixel would need linear filtering to
    // blend neighbouring texels.
    if (!nearlyWhole(p0.x) || !nearlyWhole(p0.y) || !nearlyWhole(bl.texCoord.u * texelsWide_) ||
        !nearlyWhole(bl.texCoord.v * texelsHigh_))
      return false;
  }
  return true;
}

// Draws the batch and empties it. The mode, texture, program and blend stay set, so a later draw
// with the same state can carry on without startBatch().
void Renderer::flush() {
  if (vertexCount_ == 0) return;
  if (mode_ == Mode::Quads) cullQuads();
  else cullTriangles();
  // Culling may have removed everything; the counts are reset without spending a draw call.
  if (vertexCount_ == 0 || (mode_ == Mode::Triangles && indexCount_ == 0)) {
    vertexCount_ = indexCount_ = 0;
    return;
  }
  ShaderProgram* program = program_;
  if (!program) {
    // The threshold matters only while a mask is being drawn from a texture, and a threshold of 1
    // or more selects the plain program.
    bool alphaTest = maskingStencil_ && texture_ && !stencils_.empty() && stencils_.back().alphaThreshold < 1;
    program = shaders_.get(!texture_ ? ShaderCache::kColor
                                     : alphaTest ? ShaderCache::kTextureColorAlphaTest : ShaderCache::kTextureColor);
    if (alphaTest) {
      // glUniform sets the program in use, so the program has to be bound before its threshold is
      // set.
      program->use(mvp_, mvpSerial_);
      glUniform1f(program->uniformLocation("u_alphaThreshold"), stencils_.back().alphaThreshold);
    }
  }
  program->use(mvp_, mvpSerial_);
  if (texture_) glstate::bindTexture2D(texture_);
  glstate::blendFunc(blend_);
  // Switching is limited to textures whose filter is linear, which is why restoring GL_LINEAR
  // after the draw is correct. The texture is already bound, as glTexParameteri needs.
  const bool nearest = linearTexture_ && mode_ == Mode::Quads && quadsTexelExact();
  if (nearest) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }

  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Uploads only the vertices left after culling.
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount_ * sizeof(Vertex)), vertices_.data());
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(ShaderProgram::kPosition);
  glEnableVertexAttribArray(ShaderProgram::kColor);
  glEnableVertexAttribArray(ShaderProgram::kTexCoord);
  glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  // Normalised, so a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, texCoord)));

  if (mode_ == Mode::Quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
    // Four vertices make six indices: 12 vertices are 3 quads and 18 indices, read from the start
    // of the static buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertexCount_ / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  } else {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triangleIndexBuffer_);
    // Triangle indices differ per batch, so the buffer is given new contents each time.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount_ * sizeof(uint16_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_SHORT, nullptr);
  }
  if (nearest) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }
  ++stats_.drawCalls;
  vertexCount_ = indexCount_ = 0;
}

// --- scissor

void Renderer::pushScissor(const Rect& worldRect) {
  if (targets_.empty()) return;
  // Queued draws belong to the old scissor, which both GL and the culling code would otherwise
  // replace with the new one.
  flush();
  const Target& target = targets_.back();
  // Edges are rounded, not sizes, so two rectangles sharing an edge meet without a gap. At scale 2
  // and origin 0, an edge at 10.3 becomes pixel 21.
  auto pixel = [&](float point, float origin) { return static_cast<int>(std::lround(point * target.scale + origin)); };
  int x0 = pixel(worldRect.getMinX(), target.origin.x), x1 = pixel(worldRect.getMaxX(), target.origin.x);
  int y0 = pixel(worldRect.getMinY(), target.origin.y), y1 = pixel(worldRect.getMaxY(), target.origin.y);
  PixelRect bounds = scissors_.size() > target.scissorBase ? scissors_.back() : PixelRect{0, 0, target.width, target.height};
  x0 = std::max(x0, bounds.x);
  y0 = std::max(y0, bounds.y);
  x1 = std::min(x1, bounds.x + bounds.width);
  y1 = std::min(y1, bounds.y + bounds.height);
  // Rectangles that do not overlap would give a negative size, which glScissor rejects. A size of
  // 0 clips everything and still leaves an entry for popScissor() to remove.
  scissors_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  applyScissor();
}

void Renderer::popScissor() {
  // Stops at the target's base, so an unmatched pop cannot remove a scissor of the outer target.
  if (targets_.empty() || scissors_.size() <= targets_.back().scissorBase) return;
  flush();
  scissors_.pop_back();
  applyScissor();
}

void Renderer::applyScissor() {
  if (scissors_.size() > targets_.back().scissorBase) {
    const PixelRect& r = scissors_.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.x, r.y, r.width, r.height);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

// --- stencil

bool Renderer::beginStencilMask(bool inverted, float alphaThreshold) {
  if (targets_.empty()) return false;
  // Levels are counted per target, so a nested target starts again at bit 0.
  size_t depth = stencils_.size() - targets_.back().stencilBase;
  if (depth >= kStencilLevels) {
    QZ_LOGE(kTag, "stencil clips nest deeper than %zu levels", kStencilLevels);
    // No level was pushed, so the caller must not call endStencilClip() for this attempt: it would
    // end the enclosing clip.
    return false;
  }
  flush();
  GLuint bit = 1u << depth;
  StencilLevel enclosing = depth > 0 ? stencils_.back() : StencilLevel{};
  // Content must match every enclosing bit plus this one. A normal clip at depth 0 has ref 1 and
  // mask 1; an inverted one inside it has ref 1 and mask 3, passing where bit 0 is set and bit 1
  // is clear.
  stencils_.push_back({static_cast<GLint>(inverted ? enclosing.ref : enclosing.ref | bit), enclosing.mask | bit,
                       alphaThreshold});
  glEnable(GL_STENCIL_TEST);
  // Limits both the clear and the mask drawing to this level's bit, so the enclosing levels keep
  // theirs.
  glStencilMask(bit);
  glClearStencil(0);
  glClear(GL_STENCIL_BUFFER_BIT);
  // Every fragment fails the test and so writes the level's bit; none reaches the colours.
  glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
  glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  maskingStencil_ = true;
  return true;
}

void Renderer::beginStencilContent() {
  // Mask shapes still queued must be drawn while colour writes are off and maskingStencil_ is set,
  // so this comes before both change.
  flush();
  maskingStencil_ = false;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  applyStencil();
}

void Renderer::endStencilClip() {
  if (targets_.empty() || stencils_.size() <= targets_.back().stencilBase) return;
  flush();
  // Also covers a clip ended without beginStencilContent(), which would otherwise leave colour
  // writes off.
  maskingStencil_ = false;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The level's bit may stay in the buffer: the next mask at this depth clears it before use.
  stencils_.pop_back();
  applyStencil();
}

// Brings GL in line with the top of the stencil stack for drawing content. Levels below the
// target's base belong to an outer target and count as none.
void Renderer::applyStencil() {
  if (targets_.empty() || stencils_.size() <= targets_.back().stencilBase) {
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    return;
  }
  const StencilLevel& level = stencils_.back();
  glEnable(GL_STENCIL_TEST);
  // Content is tested against the mask but must not alter it.
  glStencilMask(0);
  glStencilFunc(GL_EQUAL, level.ref, level.mask);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

}  // namespace engine
