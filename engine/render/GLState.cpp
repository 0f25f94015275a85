/*
 * Skips GL calls whose effect is already in place, by comparing each request with g_cache. The
 * cache starts unknown; the first bind or blend change then puts GL into a fixed state, and from
 * there each change is written to both. invalidate() returns the cache to unknown.
 */
#include "engine/render/GLState.h"

namespace engine::glstate {
namespace {

// Zero is a real GL value for each of these, so "unknown" needs its own flag.
struct Cache {
  bool known = false;
  GLuint texture = 0;
  GLuint program = 0;
  BlendFunc blend;
  bool blending = false;
};
Cache g_cache;

void ensureKnown() {
  if (g_cache.known) return;
  g_cache.known = true;
  g_cache.texture = 0;
  g_cache.program = 0;
  g_cache.blend = BlendFunc::disabled();
  g_cache.blending = false;
  // Sets GL to the values just cached instead of querying it.
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ZERO);
}

}  // namespace

void bindTexture2D(GLuint texture) {
  ensureKnown();
  if (g_cache.texture == texture) return;
  g_cache.texture = texture;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void deleteTexture(GLuint texture) {
  if (g_cache.texture == texture) g_cache.texture = 0;
  glDeleteTextures(1, &texture);
}

void useProgram(GLuint program) {
  ensureKnown();
  if (g_cache.program == program) return;
  g_cache.program = program;
  glUseProgram(program);
}

void deleteProgram(GLuint program) {
  if (g_cache.program == program) g_cache.program = 0;
  glDeleteProgram(program);
}

void blendFunc(BlendFunc blend) {
  ensureKnown();
  bool blending = !(blend == BlendFunc::disabled());
  if (blending != g_cache.blending) {
    g_cache.blending = blending;
    if (blending) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
  }
  // The factors are kept while blending is off: going normal, disabled, normal costs two enable
  // switches and no second glBlendFunc.
  if (blending && !(blend == g_cache.blend)) {
    g_cache.blend = blend;
    glBlendFunc(blend.src, blend.dst);
  }
}

void invalidate() { g_cache.known = false; }

}  // namespace engine::glstate
