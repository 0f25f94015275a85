/*
 * Blends a node's opacity or colour between a start value, read from the node in
 * startWithTarget(), and an end value. The start must be captured before the first update(), which
 * computes the blend afresh from both ends and keeps no running total. Whatever other code writes
 * to the same property while an action runs is therefore overwritten by the next update().
 */
#include "engine/actions/ColorActions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Node.h"

namespace engine {
namespace {

// Rounded (halves away from zero) and clamped: easings may overshoot the channel range. Clamped
// first, so the rounding is a truncation and needs no call into the maths library.
uint8_t channelAt(float from, float to, float t) {
  // An overshooting t extrapolates: from 200 to 250 at t = 1.2 gives 260, which is returned as
  // 255.
  float v = std::lerp(from, to, t);
  // v > 0 is false for NaN, so the negated test catches it before the integer conversion, which
  // would be undefined.
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 255) return 255;
  auto whole = static_cast<uint8_t>(v);
  // 127.5 leaves a fraction of 0.5 and becomes 128. The sum cannot wrap, because v is below 255
  // and whole is at most 254.
  return static_cast<uint8_t>(whole + (v - static_cast<float>(whole) >= 0.5f));
}

Color3B colorAt(Color3B from, Color3B to, float t) {
  return {channelAt(from.r, to.r, t), channelAt(from.g, to.g, t), channelAt(from.b, to.b, t)};
}

}  // namespace

// --- opacity

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }
FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }
FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }
// Defined here because the header declares FadeOut after FadeIn.
ActionInterval* FadeIn::reverse() const { return FadeOut::create(duration_); }

bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) { target_->setOpacity(channelAt(from_, to_, t)); }

// --- colour

TintTo* TintTo::create(float duration, Color3B color) { return createAutoreleased<TintTo>(duration, color); }

bool TintTo::init(float duration, Color3B color) {
  to_ = color;
  return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
}

void TintTo::update(float t) { target_->setColor(colorAt(from_, to_, t)); }

TintBy* TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
  return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int deltaRed, int deltaGreen, int deltaBlue) {
  int deltas[3] = {deltaRed, deltaGreen, deltaBlue};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(deltas[i]) > 255) {
      QZ_LOGE("Action", "tint delta %d out of range", deltas[i]);
      return false;
    }
    delta_[i] = deltas[i];
  }
  return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getColor();
  auto add = [](uint8_t channel, int delta) { return static_cast<uint8_t>(std::clamp(channel + delta, 0, 255)); };
  // The end is clamped before blending, so the change fills the whole duration: 200 with a delta
  // of 100 ends at 255 and passes 228 half way, rather than reaching the limit early.
  to_ = {add(from_.r, delta_[0]), add(from_.g, delta_[1]), add(from_.b, delta_[2])};
}

void TintBy::update(float t) { target_->setColor(colorAt(from_, to_, t)); }

}  // namespace engine
