#pragma once
#include <string>
#include <vector>

namespace autoplay {

// Where a finger goes, wherever the screen's shape puts it: a node by its layout key (the middle
// of its box), a bone of the puppy's skeleton ("bone:head"), a point of the 1024 x 768 layout as
// the scenes place it (scaled by the visible height about the window's middle: [x, y]), or a
// fraction of the visible area ({"screen": [0, 1]} is its top left corner). The object forms
// {"node": key}, {"bone": name} and {"screen": [x, y]} may add an offset "by": [dx, dy], in the
// node's own points (scaled and turned with it), the skeleton's, or layout points.
struct Target {
  enum class Kind { Node, Bone, Layout, Screen };
  Kind kind = Kind::Node;
  std::string name;    // layout key or bone name
  float x = 0, y = 0;  // Layout: layout points; Screen: fractions of the visible area
  float dx = 0, dy = 0;  // the offset ("by")
};

// One thing a child does or waits for. Times in seconds; lengths (by, width, radius, the pinch's
// distances) in layout points, scaled with the layout.
struct Step {
  enum class Kind {
    WaitScene, Wait, Tap, Screenshot, Key, Flag,  // the first steps
    Jump, WaitActivity, WaitNode, ClinicDraw,     // moving between activities
    Drag, Rub, Circle, Pinch,                     // gestures: each ends once its fingers lifted
    Resize,                                       // the window changes shape under the scene
  };
  Kind kind = Kind::Wait;
  // Scene, screenshot, "back" / "menu", stored flag, activity, or the jump type's name.
  std::string name;
  std::string puppy;               // Jump: the puppy to choose ("" keeps the current one)
  int jumpType = 0;                // Jump: the JumpType of `name`
  std::vector<std::string> names;  // ClinicDraw: the treatments, one per tray slot
  Target at;                       // where a touch step starts, or what WaitNode waits for
  std::vector<Target> path;        // Drag: the via targets then "to"; Rub: the target rubbed
  bool byOffset = false;           // Drag without "to": ends at the start + (dx, dy)
  float dx = 0, dy = 0;
  float seconds = 0;  // Wait: how long; gestures: how long the fingers move
  float timeout = 10;  // how long a step waits at most for its scene, node or activity
  float hold = 0;      // Drag: how long the finger stays down at the end
  int strokes = 6;     // Rub
  float width = 120;   // Rub
  float radius = 120;  // Circle
  float turns = 2;     // Circle; negative turns go clockwise
  float from = 200, to = 60, angle = 0;  // Pinch: finger distances and their direction (degrees)
  int frameWidth = 0, frameHeight = 0;   // Resize: the new frame, in pixels
};

// A journey is plain data: steps played once, then steps played for each puppy in turn, with
// ${PUPPY} and ${PUPPY_NO} replaced by the puppy's name and model number. `expectedWarnings` are
// substrings of the warning lines the journey means to cause.
struct Journey {
  std::string name;
  std::vector<Step> steps;
  std::vector<Step> perPuppy;
  std::vector<std::string> expectedWarnings;
};

// Null-free: false with `error` set when the file is missing or not a journey.
bool loadJourney(const std::string& path, Journey& journey, std::string& error);
bool parseJourney(const std::string& json, Journey& journey, std::string& error);

// The steps of a whole run for the given puppies, placeholders filled in.
std::vector<Step> expand(const Journey& journey, const std::vector<std::string>& puppies);

// The model number (1–6) of a puppy's name; 0 for none.
int modelNumber(const std::string& puppy);

}  // namespace autoplay
