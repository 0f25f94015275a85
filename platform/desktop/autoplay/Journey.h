#pragma once
#include <string>
#include <vector>

namespace autoplay {

// One thing a child does or waits for.
struct Step {
  enum class Kind { WaitScene, Wait, Tap, Screenshot, Key, Flag };
  Kind kind = Kind::Wait;
  std::string target;     // scene name, node name, screenshot name, "back" / "menu", or a stored flag
  float seconds = 0;      // Wait: how long; WaitScene and Tap: how long at most
};

// A journey is plain data: steps played once, then steps played for each puppy in turn, with
// ${PUPPY} and ${PUPPY_NO} replaced by the puppy's name and model number.
struct Journey {
  std::string name;
  std::vector<Step> steps;
  std::vector<Step> perPuppy;
};

// Null-free: false with `error` set when the file is missing or not a journey.
bool loadJourney(const std::string& path, Journey& journey, std::string& error);
bool parseJourney(const std::string& json, Journey& journey, std::string& error);

// The steps of a whole run for the given puppies, placeholders filled in.
std::vector<Step> expand(const Journey& journey, const std::vector<std::string>& puppies);

}  // namespace autoplay
