/*
 * Keeps the process-wide instance pointer in step with construction and destruction.
 */
#include "engine/core/Application.h"

namespace engine {

Application::Application() { instance_ = this; }

Application::~Application() {
  // A newer object may have taken over; its registration must survive this one's end.
  if (instance_ == this) instance_ = nullptr;
}

}  // namespace engine
