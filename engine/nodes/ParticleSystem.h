#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/Renderer.h"

namespace engine {

// Particles emitted at a rate from the node's origin and drawn as textured quads in one batch. Gravity mode moves them by speed, gravity and radial /
// tangential acceleration; radius mode spins them around the origin while the radius runs from
// maxRadius to minRadius. Colours, sizes and spins run from their start to their end values over
// each particle's life. Angles are degrees (direction 0 = right, 90 = up; spin clockwise).
//
// Where live particles stay when the emitter moves:
//   Free:     in the world (trails);
//   Relative: in the parent's space (they follow the parent, not the emitter);
//   Grouped:  in the emitter's own space (they move with it).
class ParticleSystem : public Node {
 public:
  enum class PositionType { Free, Relative, Grouped };
  using EmitterType = ParticleConfig::EmitterType;

  // From a particle property list (texture from its file, beside the list first, or from the
  // embedded picture). Its source position becomes the node's position, as editors mean it.
  // Null, with one log line, for a missing or broken file.
  static ParticleSystem* create(const std::string& plist);
  // `texture` may be null: the particles are then plain coloured squares.
  static ParticleSystem* createWithConfig(const ParticleConfig& config, Texture2D* texture);
  bool initWithFile(const std::string& plist);
  bool initWithConfig(const ParticleConfig& config, Texture2D* texture);

  // --- running
  // Stops emitting; live particles finish their lives.
  void stopSystem();
  // Clears every particle and starts emitting again from the beginning of the duration.
  void resetSystem();
  bool isActive() const { return active_; }
  // Not active and no particle left.
  bool isFinished() const { return !active_ && count_ == 0; }
  size_t getParticleCount() const { return count_; }
  // Removes the system from its parent once it has finished.
  void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }
  bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
  void setPositionType(PositionType type) { positionType_ = type; }
  PositionType getPositionType() const { return positionType_; }

  // --- parameters (the property list's, changeable)
  ParticleConfig& config() { return config_; }
  const ParticleConfig& config() const { return config_; }
  size_t getTotalParticles() const { return particles_.size(); }
  // Seconds; −1 emits until stopped.
  void setDuration(float seconds) { config_.duration = seconds; }
  float getDuration() const { return config_.duration; }
  void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
  float getEmissionRate() const { return config_.emissionRate; }
  void setEmitterMode(EmitterType mode) { config_.emitterType = mode; }
  EmitterType getEmitterMode() const { return config_.emitterType; }
  void setPosVar(Vec2 variance) { config_.sourcePositionVariance = variance; }
  void setGravity(Vec2 gravity) { config_.gravity = gravity; }
  void setTexture(Texture2D* texture) { texture_ = texture; }
  Texture2D* getTexture() const { return texture_; }
  void setBlendFunc(BlendFunc blend) { blend_ = blend; }
  BlendFunc getBlendFunc() const { return blend_; }

  // Emits and moves particles every frame while in the running scene.
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

 private:
  struct Particle {
    Vec2 position;  // from the emitter's origin at emission
    Vec2 origin;    // where the emitter was (world or parent space, by position type)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
    // Gravity mode.
    Vec2 direction;
    float radialAcceleration = 0, tangentialAcceleration = 0;
    // Radius mode.
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
  };

  float random11() { return spread_(random_); }
  Vec2 emitterOrigin() const;
  void emit(Particle& p);
  void advance(Particle& p, float dt) const;

  ParticleConfig config_;
  RefPtr<Texture2D> texture_;
  BlendFunc blend_;
  std::vector<Particle> particles_;  // the first count_ are alive
  size_t count_ = 0;
  float emitCounter_ = 0;  // particles owed
  float elapsed_ = 0;
  bool active_ = true;
  bool autoRemoveOnFinish_ = false;
  PositionType positionType_ = PositionType::Free;
  std::minstd_rand random_;
  std::uniform_real_distribution<float> spread_{-1.0f, 1.0f};
};

}  // namespace engine
