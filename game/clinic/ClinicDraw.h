#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

struct ToolKind;

// A journey or a test may fix the treatments of the next clinic visit, one per tray slot in order
// ("P010", "P011" …); slots it leaves open ("") are drawn as usual, and kEmptySlot keeps a slot
// empty, so a visit shows only the named tools whatever else has landed. The clinic takes the
// list once.
inline constexpr const char* kEmptySlot = "-";
void fixNextClinicDraw(std::vector<std::string> treatments);
std::vector<std::string> takeFixedClinicDraw();

// Per tool kind 0–4: 1 when the kind is taken or excluded for this visit.
extern unsigned char TOOL_CREAT[5];
// The kind drawn for tray slots 1–4; −1 for a slot left empty.
extern int TOOL_RANDOM_NO[4];

// One tray slot of a visit: the tool kind (−1: empty) and the treatment it opens.
struct ClinicSlot {
  int kind = -1;
  std::string treatment;
};
using ClinicDraw = std::array<ClinicSlot, 4>;
// A random integer in [0, n).
using RandomInt = std::function<long(long)>;

// Draws distinct tool kinds for the four slots among the kinds that have landed and that the
// puppy may get (Yomi, model 5, never the glove; Kuby, model 2, never the X-ray), honouring the
// fixed treatments slot by slot. With fewer free kinds than slots the last slots stay empty.
// Fills TOOL_CREAT and TOOL_RANDOM_NO.
ClinicDraw drawClinicTools(int modelNo, const std::vector<std::string>& fixed, const std::vector<ToolKind>& kinds,
                           const RandomInt& randomInt);
