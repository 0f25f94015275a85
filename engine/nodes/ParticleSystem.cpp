/*
 * Runs a particle emitter from a config: update() emits the particles owed, ages and moves the
 * live ones, and draw() writes one quad for each. Live particles fill the first count_ slots of a
 * fixed pool, and the slots after them are free. A particle's position is relative to the emitter;
 * the origin stored at emission lets draw() leave it behind when the emitter moves. Initialisation
 * sizes the pool and must succeed before anything is emitted.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/PropertyList.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "ParticleSystem";
// A finish size of −1 keeps the start size.
constexpr float kSizeOfStart = -1;

Color4F clamp01(Color4F c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

// Takes one random factor per channel, so the channels vary independently, and clamps the result
// to a displayable colour.
Color4F vary(Color4F base, Color4F variance, float (&r)[4]) {
  return clamp01({base.r + variance.r * r[0], base.g + variance.g * r[1], base.b + variance.b * r[2],
                  base.a + variance.a * r[3]});
}

bool isBlendFactor(uint32_t f) { return f == GL_ZERO || f == GL_ONE || (f >= GL_SRC_COLOR && f <= GL_SRC_ALPHA_SATURATE); }

// Textures and vertex colours are premultiplied, so a source factor of SRC_ALPHA (what editors
// write for straight alpha) would darken twice.
BlendFunc blendFrom(const ParticleConfig& c) {
  // One unknown factor discards the pair, so a valid factor is never combined with a guessed one.
  if (!isBlendFactor(c.blendFuncSource) || !isBlendFactor(c.blendFuncDestination)) return BlendFunc::normal();
  GLenum src = c.blendFuncSource == GL_SRC_ALPHA ? GL_ONE : c.blendFuncSource;
  return {src, c.blendFuncDestination};
}

// Keeps the slash so that a name can be appended directly: "fx/fire.plist" gives "fx/", and a bare
// file name gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Looks for the named picture beside the plist, then under the name as given, and only then uses
// the embedded picture. The first file that exists decides: if it fails to load, the later choices
// are not tried.
Texture2D* textureFor(const ParticleConfig& config, const std::string& plist) {
  const std::string& name = config.textureFileName;
  if (!name.empty()) {
    FileUtils& files = FileUtils::instance();
    std::string beside = folderOf(plist) + name;
    if (files.isFileExist(beside)) return TextureCache::instance().addImage(beside);
    if (files.isFileExist(name)) return TextureCache::instance().addImage(name);
  }
  if (config.textureImage) return TextureCache::instance().addImage(config.textureImage, name.empty() ? plist : name);
  QZ_LOGE(kTag, "%s: no texture \"%s\" and no embedded picture", plist.c_str(), name.c_str());
  return nullptr;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plist) {
  return createAutoreleasedWith<ParticleSystem>(&ParticleSystem::initWithFile, plist);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, Texture2D* texture) {
  return createAutoreleasedWith<ParticleSystem>(&ParticleSystem::initWithConfig, config, texture);
}

bool ParticleSystem::initWithFile(const std::string& plist) {
  DataFileScope reading(plist);
  PListValue dict = PropertyList::readFile(plist);
  if (dict.isNull()) return false;
  ParticleConfig config;
  if (!config.load(dict, plist)) return false;
  Texture2D* texture = textureFor(config, plist);
  return texture && initWithConfig(config, texture);
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, Texture2D* texture) {
  if (config.maxParticles <= 0) {
    QZ_LOGE(kTag, "a particle system needs room for particles");
    return false;
  }
  config_ = config;
  config_.textureImage.reset();  // uploaded already; no need to keep the pixels
  texture_ = texture;
  blend_ = blendFrom(config);
  // The pool never grows after this, and its cap at kMaxQuads keeps the quad count draw() asks for
  // within that limit.
  particles_.assign(std::min<size_t>(config.maxParticles, Renderer::kMaxQuads), Particle{});
  static unsigned instances = 0;
  // Each system gets its own seed, so two made from the same config differ, while the same order
  // of creation repeats the same seeds.
  random_.seed(++instances);
  setPosition(config.sourcePosition);
  return true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// Ends emission only; live particles play out in update(). Clearing the counter drops any fraction
// of a particle still owed.
void ParticleSystem::stopSystem() {
  active_ = false;
  emitCounter_ = 0;
}

// Setting count_ to 0 discards the live particles at once; their slots are overwritten as new ones
// are emitted.
void ParticleSystem::resetSystem() {
  active_ = true;
  elapsed_ = 0;
  emitCounter_ = 0;
  count_ = 0;
}

// The space of the result depends on the type: world for Free, the parent's for Relative, and a
// constant zero for Grouped, whose particles therefore move with the node. emit() and draw() must
// both use this so that their difference is meaningful.
Vec2 ParticleSystem::emitterOrigin() const {
  switch (positionType_) {
    case PositionType::Free: return convertToWorldSpace({});
    case PositionType::Relative: return position_;
    case PositionType::Grouped: break;
  }
  return {};
}

void ParticleSystem::update(float dt) {
  if (active_ && config_.emissionRate > 0) {
    // Counted in particles owed, so a change of rate applies from now on.
    if (count_ < particles_.size()) emitCounter_ += dt * config_.emissionRate;
    // The small tolerance absorbs float rounding: at 60 particles a second and steps of 1/60, a
    // sum just under 1 still emits on time. Fractions carry over, so a rate of 90 at that step
    // owes 1.5 and emits one, then two. While the pool is full nothing more accrues, which avoids
    // a burst when slots free up.
    while (count_ < particles_.size() && emitCounter_ >= 1 - 1e-4f) {
      emit(particles_[count_++]);
      emitCounter_ -= 1;
    }
    elapsed_ += dt;
    // A negative duration emits without end.
    if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
  }
  for (size_t i = 0; i < count_;) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive > 0) {
      advance(p, dt);
      ++i;
    } else {
      // The last live particle fills the gap, so removal is cheap but order is not kept. The index
      // stays put because the moved particle has not been aged yet.
      p = particles_[--count_];
    }
  }
  if (autoRemoveOnFinish_ && isFinished() && parent_) {
    removeFromParent();  // may destroy this node: nothing may follow
  }
}

// Fills a reused slot, so each field that advance() or draw() reads for this emitter type must be
// set here. The fields of the other type keep stale values.
void ParticleSystem::emit(Particle& p) {
  const ParticleConfig& c = config_;
  p.timeToLive = std::max(0.0f, c.particleLifespan + c.particleLifespanVariance * random11());
  // Stands in for a zero lifespan to avoid dividing by zero below; update() drops such a particle
  // in the same step.
  float life = p.timeToLive > 0 ? p.timeToLive : 1;
  p.position = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};
  p.origin = emitterOrigin();

  float r[4] = {random11(), random11(), random11(), random11()};
  Color4F start = vary(c.startColor, c.startColorVariance, r);
  for (float& v : r) v = random11();
  Color4F end = vary(c.finishColor, c.finishColorVariance, r);
  p.color = start;
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life, (end.a - start.a) / life};

  p.size = std::max(0.0f, c.startParticleSize + c.startParticleSizeVariance * random11());
  if (c.finishParticleSize == kSizeOfStart) {
    p.deltaSize = 0;
  } else {
    float endSize = std::max(0.0f, c.finishParticleSize + c.finishParticleSizeVariance * random11());
    // Rates are the whole change divided by the lifespan: from size 10 to 30 over 2 seconds gives
    // 10 per second.
    p.deltaSize = (endSize - p.size) / life;
  }
  p.rotation = c.rotationStart + c.rotationStartVariance * random11();
  float endRotation = c.rotationEnd + c.rotationEndVariance * random11();
  p.deltaRotation = (endRotation - p.rotation) / life;

  float angle = degreesToRadians(c.angle + c.angleVariance * random11());
  if (c.emitterType == EmitterType::Gravity) {
    float speed = c.speed + c.speedVariance * random11();
    p.direction = Vec2{std::cos(angle), std::sin(angle)} * speed;
    p.radialAcceleration = c.radialAcceleration + c.radialAccelerationVariance * random11();
    p.tangentialAcceleration = c.tangentialAcceleration + c.tangentialAccelerationVariance * random11();
  } else {
    float startRadius = c.maxRadius + c.maxRadiusVariance * random11();
    float endRadius = c.minRadius + c.minRadiusVariance * random11();
    // The radius runs from the maximum to the minimum, so particles spiral inwards when the
    // maximum is larger.
    p.radius = startRadius;
    p.deltaRadius = (endRadius - startRadius) / life;
    p.angle = angle;
    // Holds radians per second, to match the angle it is added to in advance().
    p.degreesPerSecond = degreesToRadians(c.rotatePerSecond + c.rotatePerSecondVariance * random11());
  }
}

void ParticleSystem::advance(Particle& p, float dt) const {
  if (config_.emitterType == EmitterType::Gravity) {
    // Positions are relative to the emitter, so this points away from it: positive radial
    // acceleration pushes outwards, and positive tangential acceleration pushes a quarter turn
    // anticlockwise from that.
    Vec2 radial = p.position.normalized();
    Vec2 tangential{-radial.y, radial.x};
    Vec2 acceleration = radial * p.radialAcceleration + tangential * p.tangentialAcceleration + config_.gravity;
    p.direction += acceleration * dt;
    p.position += p.direction * dt;
  } else {
    p.angle += p.degreesPerSecond * dt;
    p.radius += p.deltaRadius * dt;
    // Computed afresh from angle and radius, which replaces the random starting position from
    // emit() on the first step.
    p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
  }
  p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt, p.color.b + p.deltaColor.b * dt,
             p.color.a + p.deltaColor.a * dt};
  p.size = std::max(0.0f, p.size + p.deltaSize * dt);
  p.rotation += p.deltaRotation * dt;
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& m) {
  if (!renderer || count_ == 0) return;
  // Particles left behind keep the offset from where the emitter was to where it is, carried
  // into world space by the space they stay in.
  Vec2 current = emitterOrigin();
  // Going from parent to node and then from node to world leaves the parent's own transform.
  AffineTransform parentToWorld = m.after(parentToNodeTransform());
  Vertex* v = renderer->reserveQuads(texture_, blend_, nullptr, count_);
  for (size_t i = 0; i < count_; ++i, v += 4) {
    const Particle& p = particles_[i];
    Vec2 shift = p.origin - current;
    // A difference between two points must not be translated, so only the linear part of the
    // matrix applies. Free offsets are in world space already, and Grouped ones are zero.
    if (positionType_ == PositionType::Relative)
      shift = {parentToWorld.a * shift.x + parentToWorld.c * shift.y, parentToWorld.b * shift.x + parentToWorld.d * shift.y};
    float half = p.size / 2;
    float radians = degreesToRadians(p.rotation);
    float cr = std::cos(radians) * half, sr = std::sin(radians) * half;
    // Corners (±half, ±half) turned clockwise.
    Vec2 right{cr, -sr}, up{sr, cr};
    Color4F c = clamp01(p.color);
    // Colours drift unclamped in advance(), so they are clamped before the cast and then
    // premultiplied. Adding 0.5 rounds: full red at alpha 0.5 gives 128 for both.
    Color4B colour{static_cast<uint8_t>(c.r * c.a * 255 + 0.5f), static_cast<uint8_t>(c.g * c.a * 255 + 0.5f),
                   static_cast<uint8_t>(c.b * c.a * 255 + 0.5f), static_cast<uint8_t>(c.a * 255 + 0.5f)};
    // The corner order bottom left, bottom right, top left, top right must match the texture
    // coordinates below, where v = 1 is the bottom.
    const Vec2 corners[4] = {p.position - right - up, p.position + right - up, p.position - right + up,
                             p.position + right + up};
    const Tex2F tex[4] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    for (int k = 0; k < 4; ++k) v[k] = {m.apply(corners[k]) + shift, colour, tex[k]};
  }
}

}  // namespace engine
