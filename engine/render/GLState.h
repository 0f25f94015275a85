#pragma once
#include <GLES2/gl2.h>

#include <cstdint>

namespace engine {

// How a fragment's colour (premultiplied) combines with what the target holds:
// result = src · source factor + dst · destination factor.
struct BlendFunc {
  GLenum src = GL_ONE;
  GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

  constexpr bool operator==(const BlendFunc&) const = default;

  // Premultiplied "over": the default for everything.
  static constexpr BlendFunc normal() { return {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; }
  // Adds light (particles, glows).
  static constexpr BlendFunc additive() { return {GL_ONE, GL_ONE}; }
  // Removes the target's coverage where the source is opaque (erasers on render textures).
  static constexpr BlendFunc erase() { return {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}; }
  // Keeps the target only where the source is opaque (masks on render textures).
  static constexpr BlendFunc mask() { return {GL_ZERO, GL_SRC_ALPHA}; }
  // Replaces the target.
  static constexpr BlendFunc disabled() { return {GL_ONE, GL_ZERO}; }
};

// A cache of the GL bindings the engine changes most, so that repeated binds cost nothing. Every
// engine module binds textures and programs and sets the blend through here; code that calls GL
// directly calls invalidate() afterwards (so does a context switch).
namespace glstate {

void bindTexture2D(GLuint texture);
// Forgets the binding too, so a recycled name is bound again.
void deleteTexture(GLuint texture);
void useProgram(GLuint program);
void deleteProgram(GLuint program);
// (ONE, ZERO) turns blending off, which is cheaper.
void blendFunc(BlendFunc blend);
void invalidate();

}  // namespace glstate

}  // namespace engine
