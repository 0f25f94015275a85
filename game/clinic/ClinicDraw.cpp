/*
 * Decides which tool and treatment each tray slot gets for one clinic visit. TOOL_CREAT works as a
 * taken mark: kinds this puppy may not have or that have not landed are marked first, then those
 * claimed by fixed treatments, and the random draw picks from what is left, so no kind appears
 * twice. The fixed list waits in a static until a visit takes it, and both global arrays are
 * rewritten by each draw.
 */
#include "game/clinic/ClinicDraw.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/clinic/ToolKinds.h"

unsigned char TOOL_CREAT[5] = {};
int TOOL_RANDOM_NO[4] = {-1, -1, -1, -1};

namespace {

constexpr int kKindCount = 5;
constexpr int kGloveKind = 0;
constexpr int kXRayKind = 4;
constexpr int kYomi = 5;
constexpr int kKuby = 2;

std::vector<std::string>& fixedDraw() {
  static std::vector<std::string> treatments;
  return treatments;
}

// The kind that lists the treatment, or −1.
int kindListing(const std::string& treatment, const std::vector<ToolKind>& kinds) {
  for (size_t k = 0; k < kinds.size(); ++k)
    for (const TreatmentEntry& entry : kinds[k].treatments)
      if (treatment == entry.name) return static_cast<int>(k);
  return -1;
}

void markExcludedKinds(int modelNo, const std::vector<ToolKind>& kinds) {
  std::fill(std::begin(TOOL_CREAT), std::end(TOOL_CREAT), 0);
  if (modelNo == kYomi)
    TOOL_CREAT[kGloveKind] = 1;
  else if (modelNo == kKuby)
    TOOL_CREAT[kXRayKind] = 1;
  for (int k = 0; k < kKindCount; ++k)
    if (k >= static_cast<int>(kinds.size()) || !kinds[static_cast<size_t>(k)].landed()) TOOL_CREAT[k] = 1;
}

// Fixed treatments whose kind is free take their slots first.
void placeFixed(const std::vector<std::string>& fixed, const std::vector<ToolKind>& kinds, ClinicDraw& draw) {
  for (size_t slot = 0; slot < fixed.size() && slot < draw.size(); ++slot) {
    if (fixed[slot].empty() || fixed[slot] == kEmptySlot) continue;
    int kind = kindListing(fixed[slot], kinds);
    if (kind < 0 || TOOL_CREAT[kind]) {
      QZ_LOGW("QXUtils", "%s: %s %s", "drawClinicTools", "cannot fix this visit's treatment", fixed[slot].c_str());
      // The slot keeps kind −1, so the random pass can still fill it.
      continue;
    }
    TOOL_CREAT[kind] = 1;
    draw[slot] = {kind, fixed[slot]};
  }
}

}  // namespace

void fixNextClinicDraw(std::vector<std::string> treatments) { fixedDraw() = std::move(treatments); }

std::vector<std::string> takeFixedClinicDraw() {
  std::vector<std::string> taken = std::move(fixedDraw());
  // A moved-from vector has no promised content; clearing it lets the next visit draw freely.
  fixedDraw().clear();
  return taken;
}

ClinicDraw drawClinicTools(int modelNo, const std::vector<std::string>& fixed, const std::vector<ToolKind>& kinds,
                           const RandomInt& randomInt) {
  std::fill(std::begin(TOOL_RANDOM_NO), std::end(TOOL_RANDOM_NO), -1);
  markExcludedKinds(modelNo, kinds);
  ClinicDraw draw;
  placeFixed(fixed, kinds, draw);

  // Drawing among the free kinds only: a loop that waits for a free kind would never end once
  // fewer kinds than slots are left.
  for (size_t i = 0; i < draw.size(); ++i) {
    ClinicSlot& slot = draw[i];
    if (slot.kind >= 0 || (i < fixed.size() && fixed[i] == kEmptySlot)) continue;
    // For model 5 with kinds 0, 1, 2 and 4 landed, the glove is out and 1, 2 and 4 remain: three
    // slots fill and the fourth stays at −1.
    std::vector<int> free;
    for (int k = 0; k < kKindCount; ++k)
      if (!TOOL_CREAT[k]) free.push_back(k);
    if (free.empty()) break;
    // randomInt yields an index, not a kind: with 1, 2 and 4 free, an answer of 2 picks kind 4.
    int kind = free[static_cast<size_t>(randomInt(static_cast<long>(free.size())))];
    TOOL_CREAT[kind] = 1;
    const std::vector<TreatmentEntry>& candidates = kinds[static_cast<size_t>(kind)].treatments;
    slot = {kind, candidates[static_cast<size_t>(randomInt(static_cast<long>(candidates.size())))].name};
  }
  for (size_t i = 0; i < draw.size(); ++i) TOOL_RANDOM_NO[i] = draw[i].kind;
  return draw;
}
