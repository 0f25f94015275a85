// 20,000 moving 32 × 32 sprites of one texture at 1024 × 768 on headless GL: the engine's frame
// (update, scene draw, glFinish) against the floor of the same quads written by a minimal raw GL
// loop and drawn in one call.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "bench/Median.h"
#include "bench/Stage.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLFrameDrawer.h"
#include "engine/render/GLState.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace {

using namespace engine;

constexpr int kSprites = 20000;
constexpr int kWarmupFrames = 20;
constexpr int kMeasuredFrames = 120;
constexpr float kSide = 32;
constexpr float kDt = 1.0f / 60;

// Shared by both sides of the comparison, so engine and raw loop pay for the same movement
// arithmetic.
struct Mover {
  Vec2 position, velocity;
  // Only the velocity turns at an edge; the position is not clamped and may lie up to 2 units
  // outside for a frame. At x = 1023 with a velocity of 120, a step of 1/60 s gives 1025, the
  // velocity becomes -120, and the next step returns to 1023.
  void step() {
    position += velocity * kDt;
    if (position.x < 0 || position.x > 1024) velocity.x = -velocity.x;
    if (position.y < 0 || position.y > 768) velocity.y = -velocity.y;
  }
};

// The fixed seed makes every call return the same movers, which lets main() start both sides from
// identical positions.
std::vector<Mover> makeMovers() {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> x(0, 1024), y(0, 768), v(-120, 120);
  std::vector<Mover> movers(kSprites);
  for (Mover& m : movers) m = {{x(random), y(random)}, {v(random), v(random)}};
  return movers;
}

// glFinish waits until the GL has completed the frame. Without it the clock would stop once the
// commands were issued, and leftover drawing could be charged to the next frame timed.
double timeMs(const std::function<void()>& frame) {
  auto start = std::chrono::steady_clock::now();
  frame();
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Red climbs by 4 per pixel and starts over after 64 pixels, so one ramp covers two rows of 32.
// Alpha is 255 throughout.
Image* spriteImage() {
  Image* image = Image::create(32, 32);
  for (size_t i = 0; i < image->byteSize(); i += 4) {
    image->data()[i] = static_cast<uint8_t>(i % 256);
    image->data()[i + 1] = 128;
    image->data()[i + 2] = 200;
    image->data()[i + 3] = 255;
  }
  return image;
}

// The floor: positions to vertices, one upload, one draw call with 32-bit indices.
class RawQuads {
 public:
  // Needs a current GL context, and returns false if the shader does not build. The texture is
  // kept as a plain pointer, so the caller must hold it for as long as frame() is called.
  bool init(Texture2D* texture) {
    texture_ = texture;
    program_ = ShaderProgram::create(
        "uniform mat4 u_mvp; attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;"
        "varying lowp vec4 v_color; varying mediump vec2 v_texCoord;"
        "void main() { gl_Position = u_mvp * vec4(a_position, 0.0, 1.0); v_color = a_color; v_texCoord = a_texCoord; }",
        "precision lowp float; uniform sampler2D u_texture; varying vec4 v_color; varying mediump vec2 v_texCoord;"
        "void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * v_color; }",
        "raw");
    if (!program_) return false;
    // 20,000 quads have 80,000 vertices, more than 16-bit indices can address. The indices never
    // change, so they are uploaded once.
    std::vector<uint32_t> indices(kSprites * 6);
    for (uint32_t q = 0; q < kSprites; ++q) {
      // Two triangles share the diagonal between corners 1 and 2: quad 1 uses 4, 5, 6 and 5, 7, 6.
      // This relies on the corner order that frame() writes.
      const uint32_t pattern[6] = {q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 1, q * 4 + 3, q * 4 + 2};
      std::copy(pattern, pattern + 6, &indices[q * 6]);
    }
    vertices_.resize(kSprites * 4);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Null data only reserves the storage; frame() fills it through glBufferSubData, which cannot
    // grow it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    return true;
  }

  // Takes at most kSprites movers, since vertices_ and both buffers are sized for that many. It
  // sets the GL state it draws with each time, because the engine's frames run in between.
  void frame(std::vector<Mover>& movers, GLuint framebuffer) {
    const Color4B white{255, 255, 255, 255};
    for (size_t i = 0; i < movers.size(); ++i) {
      movers[i].step();
      float x0 = movers[i].position.x - kSide / 2, y0 = movers[i].position.y - kSide / 2;
      float x1 = x0 + kSide, y1 = y0 + kSide;
      Vertex* v = &vertices_[i * 4];
      // Corners run bottom left, bottom right, top left, top right. The texture's v is 1 at the
      // bottom and 0 at the top, so the image's first row ends up at the top.
      v[0] = {{x0, y0}, white, {0, 1}};
      v[1] = {{x1, y0}, white, {1, 1}};
      v[2] = {{x0, y1}, white, {0, 0}};
      v[3] = {{x1, y1}, white, {1, 0}};
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, 1024, 768);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Column-major, mapping the 1024 by 768 frame to clip space: x = 0 gives -1, x = 512 gives 0
    // and x = 1024 gives 2 - 1 = 1.
    const float mvp[16] = {2.0f / 1024, 0, 0, 0, 0, 2.0f / 768, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    glUseProgram(program_->id());
    glUniformMatrix4fv(program_->uniformLocation("u_mvp"), 1, GL_FALSE, mvp);
    glBindTexture(GL_TEXTURE_2D, texture_->getName());
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    // With a buffer bound to GL_ARRAY_BUFFER, the last argument is a byte offset into it, not an
    // address. Slots 0, 1 and 2 must match the locations of position, colour and texture
    // coordinate in the program.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, texCoord)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glDrawElements(GL_TRIANGLES, kSprites * 6, GL_UNSIGNED_INT, nullptr);
    // The calls above changed bindings without going through glstate, so what it remembers from
    // the engine's last frame no longer holds.
    glstate::invalidate();
  }

 private:
  Texture2D* texture_ = nullptr;
  std::unique_ptr<ShaderProgram> program_;
  std::vector<Vertex> vertices_;
  GLuint vbo_ = 0, ibo_ = 0;
};

}  // namespace

int main() {
  // Comes first so that it is destroyed last: the drawer holds a plain pointer to it, and the
  // texture and the raw program are GL objects released before it.
  std::unique_ptr<HeadlessContext> context = HeadlessContext::create(1024, 768);
  std::unique_ptr<GLFrameDrawer> drawer = context ? GLFrameDrawer::create(context.get()) : nullptr;
  if (!drawer) {
    std::fprintf(stderr, "sprites: no headless GL\n");
    return 1;
  }
  Director* director = bench::designSizedDirector();
  director->setFrameDrawer(drawer.get());
  RefPtr<Texture2D> texture = Texture2D::createWithImage(spriteImage());

  // Engine: the director's frame over a scene of sprites moved each update.
  std::vector<Mover> movers = makeMovers();
  Scene* scene = Scene::create();
  std::vector<Sprite*> sprites;
  for (const Mover& m : movers) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(m.position);
    scene->addChild(sprite);
    sprites.push_back(sprite);
  }
  director->runWithScene(scene);
  auto engineFrame = [&] {
    // movers and sprites share their indices, as the sprites were created in mover order.
    for (size_t i = 0; i < movers.size(); ++i) {
      movers[i].step();
      sprites[i]->setPosition(movers[i].position);
    }
    director->mainLoop(kDt);
  };

  RawQuads raw;
  if (!raw.init(texture)) return 1;
  // A second set, as each side steps its own once per round; from the same start, both draw the
  // same positions in every round.
  std::vector<Mover> rawMovers = makeMovers();
  auto rawFrame = [&] { raw.frame(rawMovers, context->frameFramebuffer()); };

  // Alternating frames, so that both see the same machine (llvmpipe shares the cores).
  std::vector<double> engineTimes, rawTimes;
  for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
    // The initialisers run left to right, so the engine's frame always comes first, and the
    // glFinish in timeMs ends its work before the raw frame starts.
    double engine = timeMs(engineFrame), floor = timeMs(rawFrame);
    if (i < kWarmupFrames) continue;
    engineTimes.push_back(engine);
    rawTimes.push_back(floor);
  }
  uint32_t drawCalls = drawer->getRenderer()->stats().drawCalls;
  director->end();
  // Of 120 samples each, the median is the 61st smallest.
  double engineMs = bench::median(engineTimes), rawMs = bench::median(rawTimes);

  std::printf("sprites: engine_ms=%.3f raw_ms=%.3f ratio=%.3f draw_calls=%u\n", engineMs, rawMs, engineMs / rawMs,
              drawCalls);
  // The director was handed a plain pointer, and the drawer is destroyed when main returns.
  director->setFrameDrawer(nullptr);
  return 0;
}
