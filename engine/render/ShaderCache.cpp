/*
 * Holds the GLSL sources of the built-in programs and builds them all in one load() call. The four
 * share one vertex stage, which takes positions through u_mvp and passes colour and texture
 * coordinates on unchanged, so they differ only in their fragment stage. Texels and vertex colours
 * both arrive premultiplied, and each fragment stage keeps its output that way.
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

// The test sees the texel's alpha times the vertex alpha: 0.8 at vertex alpha 0.5 gives 0.4,
// dropped at a threshold of 0.5. Discarded fragments leave the stencil unmarked, which is what
// shapes a mask.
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

// Two-colour tint on premultiplied texels: where the picture is light it takes the vertex colour,
// where it is dark u_dark (premultiplied by the slot's alpha, like the vertex colour).
constexpr const char* kTwoColorFragment = R"(
precision lowp float;
uniform sampler2D u_texture;
uniform vec4 u_dark;
varying vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
  vec4 texel = texture2D(u_texture, v_texCoord);
  gl_FragColor = vec4(texel.rgb * v_color.rgb + (texel.a - texel.rgb) * u_dark.rgb, texel.a * v_color.a);
}
)";

}  // namespace

bool ShaderCache::load() {
  programs_[kTextureColor] = ShaderProgram::create(kVertex, kTextureColorFragment, "TextureColor");
  programs_[kColor] = ShaderProgram::create(kVertex, kColorFragment, "Color");
  programs_[kTextureColorAlphaTest] = ShaderProgram::create(kVertex, kAlphaTestFragment, "TextureColorAlphaTest");
  programs_[kTextureTwoColor] = ShaderProgram::create(kVertex, kTwoColorFragment, "TextureTwoColor");
  // Checked only after all four were tried, so one failure does not stop the others from being
  // built; a failed kind stays null in its slot.
  for (const auto& program : programs_)
    if (!program) return false;
  return true;
}

}  // namespace engine
