/*
 * Holds the GLSL sources of the built-in programs and compiles them. One vertex shader serves all
 * three, and the fragment shaders differ in whether they sample a texture and whether they discard
 * by alpha.
 */
#include "engine/render/ShaderCache.h"

namespace engine {
namespace {

constexpr const char* kVertex = R"(
uniform mat4 u_mvp;
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
  v_color = a_color;
  v_texCoord = a_texCoord;
}
)";

constexpr const char* kTextureColorFragment = R"(
precision lowp float;
uniform sampler2D u_texture;
varying vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
  gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

constexpr const char* kColorFragment = R"(
precision lowp float;
varying vec4 v_color;
void main() {
  gl_FragColor = v_color;
}
)";

// The test uses texture alpha times vertex alpha, so opacity counts too. At a threshold of 0.5,
// alpha 0.5 is discarded and 0.75 stays. Discarded fragments leave the stencil untouched.
constexpr const char* kAlphaTestFragment = R"(
precision lowp float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
  vec4 colour = texture2D(u_texture, v_texCoord) * v_color;
  if (colour.a <= u_alphaThreshold) discard;
  gl_FragColor = colour;
}
)";

}  // namespace

// All programs are tried before the check, so one run logs every failure.
bool ShaderCache::load() {
  programs_[kTextureColor] = ShaderProgram::create(kVertex, kTextureColorFragment, "TextureColor");
  programs_[kColor] = ShaderProgram::create(kVertex, kColorFragment, "Color");
  programs_[kTextureColorAlphaTest] = ShaderProgram::create(kVertex, kAlphaTestFragment, "TextureColorAlphaTest");
  for (const auto& program : programs_)
    if (!program) return false;
  return true;
}

}  // namespace engine
