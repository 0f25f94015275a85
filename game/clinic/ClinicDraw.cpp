#include "game/clinic/ClinicDraw.h"

namespace {
std::vector<std::string>& fixedDraw() {
  static std::vector<std::string> treatments;
  return treatments;
}
}  // namespace

void fixNextClinicDraw(std::vector<std::string> treatments) { fixedDraw() = std::move(treatments); }

std::vector<std::string> takeFixedClinicDraw() {
  std::vector<std::string> taken = std::move(fixedDraw());
  fixedDraw().clear();
  return taken;
}
