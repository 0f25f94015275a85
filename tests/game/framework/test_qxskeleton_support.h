#pragma once
// Shared by the skeleton node tests: a tiny skeleton written out in full, so that every number a
// test checks can be read off the text below.
#include <string>

#include "engine/core/Ref.h"
#include "engine/skeleton/SkeletonData.h"

namespace qxtest {

// Bones: root at (0, 0); "arm" on root at (30, 40), turned 90°; "hand" on arm at (10, 0).
// Slots: "pic" on arm showing "box" (40 × 20, centred 5 right and 2 up of the arm, scaled 2 × 1);
// "tip" on hand showing "dot" (10 × 10, centred on the hand); "none" on root, empty.
// Animations: "loop" and "once" last 0.5 s; "loop" keys the event "step" at 0.25 s, "bare" (no
// string value) at 0.3 s; "third" lasts 1 s.
inline constexpr const char* kTinySkeletonJson = R"({
  "skeleton": {"spine": "3.8.55"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 30, "y": 40, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 10}
  ],
  "slots": [
    {"name": "pic", "bone": "arm", "attachment": "box"},
    {"name": "tip", "bone": "hand", "attachment": "dot"},
    {"name": "none", "bone": "root"}
  ],
  "skins": [{"name": "default", "attachments": {
    "pic": {"box": {"x": 5, "y": 2, "scaleX": 2, "width": 40, "height": 20}},
    "tip": {"dot": {"width": 10, "height": 10}}
  }}],
  "events": {"step": {"int": 3, "float": 1.5, "string": "hi"}, "bare": {"int": 7}},
  "animations": {
    "loop": {"bones": {"arm": {"rotate": [{"time": 0}, {"time": 0.5, "angle": 10}]}},
             "events": [{"time": 0.25, "name": "step"}, {"time": 0.3, "name": "bare"}]},
    "once": {"bones": {"hand": {"translate": [{"time": 0}, {"time": 0.5, "x": 5}]}}},
    "third": {"bones": {"hand": {"rotate": [{"time": 0}, {"time": 1, "angle": 45}]}}}
  }
})";

// The same skeleton without pictures (geometry only).
inline engine::RefPtr<engine::SkeletonData> tinySkeletonData() {
  return engine::SkeletonData::loadJson(kTinySkeletonJson, nullptr);
}

}  // namespace qxtest
