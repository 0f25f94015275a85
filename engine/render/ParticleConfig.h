#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace engine {

class PListValue;

// A particle system as its property list describes it. Angles are in degrees, sizes and speeds
// in points, times in seconds, as in the file; the particle system converts.
struct ParticleConfig {
  enum class EmitterType { Gravity = 0, Radius = 1 };

  int maxParticles = 0;
  float duration = -1;  // -1: emits until stopped
  float emissionRate = 0;  // particles per second
  EmitterType emitterType = EmitterType::Gravity;

  float angle = 0, angleVariance = 0;
  float particleLifespan = 0, particleLifespanVariance = 0;
  float startParticleSize = 0, startParticleSizeVariance = 0;
  float finishParticleSize = 0, finishParticleSizeVariance = 0;
  float rotationStart = 0, rotationStartVariance = 0;
  float rotationEnd = 0, rotationEndVariance = 0;
  Vec2 sourcePosition, sourcePositionVariance;
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F finishColor{1, 1, 1, 1}, finishColorVariance{0, 0, 0, 0};
  uint32_t blendFuncSource = 1;         // GL_ONE
  uint32_t blendFuncDestination = 771;  // GL_ONE_MINUS_SRC_ALPHA

  // Gravity mode.
  Vec2 gravity;
  float speed = 0, speedVariance = 0;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

  // Radius mode.
  float maxRadius = 0, maxRadiusVariance = 0;
  float minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;

  std::string textureFileName;
  // Decoded from "textureImageData" when the file embeds its picture; null otherwise.
  RefPtr<Image> textureImage;

  // Fills every field from the dictionary; false with one log line naming the file when the
  // value is not a usable particle dictionary (missing maxParticles, a field that is not a
  // number, embedded picture data that cannot be decoded).
  bool load(const PListValue& dict, const std::string& nameForLog = "");
};

}  // namespace engine
