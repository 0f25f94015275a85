#pragma once
#include <array>
#include <memory>

#include "engine/render/Shader.h"

namespace engine {

// The engine's built-in programs, compiled once per renderer.
class ShaderCache {
 public:
  enum Kind {
    kTextureColor,           // texture × vertex colour: sprites, labels, particles
    kColor,                  // vertex colour only: layers, shapes
    kTextureColorAlphaTest,  // as kTextureColor, discarding alpha <= u_alphaThreshold (stencil masks)
    kTextureTwoColor,        // texture tinted light by the vertex colour, dark by u_dark (skeleton slots)
    kKindCount
  };

  // False, with a log line, when a built-in program fails (a broken driver).
  bool load();
  ShaderProgram* get(Kind kind) const { return programs_[kind].get(); }

 private:
  std::array<std::unique_ptr<ShaderProgram>, kKindCount> programs_;
};

}  // namespace engine
