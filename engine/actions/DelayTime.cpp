/*
 * Creates autoreleased delays, which only let ActionInterval's clock run, updating nothing.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }

}  // namespace engine
