// Prints skeleton poses as JSON lines, or times animation playback.
//   skeleton-pose [--skin NAME] SKEL.json SKEL.atlas [ANIMATION TIME]...
//   skeleton-pose --bench N FRAMES ANIMATION SKEL.json SKEL.atlas [--skin NAME]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

using namespace engine;

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: skeleton-pose [--skin NAME] SKEL.json SKEL.atlas [ANIMATION TIME]...\n"
               "       skeleton-pose --bench N FRAMES ANIMATION SKEL.json SKEL.atlas [--skin NAME]\n");
  // Exit code 2 marks a wrong command line; a failed load or an unknown animation or skin gives 1.
  return 2;
}

// A whole argument that is a finite number; anything else (words, trailing text, nan, inf, values
// beyond a float) is refused.
bool parseTime(const char* text, float& time) {
  char* end = nullptr;
  time = std::strtof(text, &end);
  // "1.5x" stops at the x and "abc" consumes nothing, so both fail. "1e50" overflows to infinity
  // and fails the last test. The output is written even when the result is false.
  return end != text && *end == '\0' && std::isfinite(time);
}

RefPtr<SkeletonData> load(const char* jsonPath, const char* atlasPath) {
  // The atlas comes first because loading the skeleton takes it as input; a failure of either
  // gives the caller null.
  RefPtr<Atlas> atlas = Atlas::loadFile(atlasPath, {});
  if (!atlas) return nullptr;
  return SkeletonData::loadFile(jsonPath, atlas);
}

void printString(const std::string& text) {
  std::putchar('"');
  for (char c : text) {
    if (c == '"' || c == '\\') std::printf("\\%c", c);
    else if (static_cast<unsigned char>(c) < 0x20) std::printf("\\u%04x", c);
    else std::putchar(c);
  }
  std::putchar('"');
}

// Writes one JSON object on one line. World values are read as they stand, so the caller must have
// updated the world transform for this pose.
void printPose(const Skeleton& skeleton, const std::string& animation, float time) {
  std::printf("{\"animation\":");
  printString(animation);
  std::printf(",\"time\":%g,\"bones\":[", time);
  const auto& bones = skeleton.getBones();
  for (size_t i = 0; i < bones.size(); ++i) {
    const Bone& bone = bones[i];
    std::printf("%s{\"name\":", i ? "," : "");
    printString(bone.data->name);
    std::printf(",\"worldX\":%.5f,\"worldY\":%.5f,\"a\":%.6f,\"b\":%.6f,\"c\":%.6f,\"d\":%.6f,"
                "\"rotation\":%.5f,\"scaleX\":%.6f,\"scaleY\":%.6f}",
                bone.worldX, bone.worldY, bone.a, bone.b, bone.c, bone.d, bone.getWorldRotationX(),
                bone.getWorldScaleX(), bone.getWorldScaleY());
  }
  std::printf("],\"slots\":[");
  const auto& order = skeleton.getDrawOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    // The draw order holds indices into the slot list, so "slots" lists them as drawn, while
    // "vertices" below follows the slot list itself.
    const Slot& slot = skeleton.getSlots()[order[i]];
    std::printf("%s{\"name\":", i ? "," : "");
    printString(slot.data->name);
    std::printf(",\"attachment\":");
    if (slot.attachment) printString(slot.attachment->getName());
    else std::printf("null");
    std::printf(",\"r\":%.6f,\"g\":%.6f,\"b\":%.6f,\"a\":%.6f}", slot.color.r, slot.color.g,
                slot.color.b, slot.color.a);
  }
  std::printf("],\"vertices\":{");
  std::vector<Vec2> points;
  bool first = true;
  for (const Slot& slot : skeleton.getSlots()) {
    // Slots that yield no vertices are left out, so the comma depends on a flag and not on the
    // index: if the first slot is skipped, the second must not start with a comma.
    if (!skeleton.computeSlotVertices(slot, points)) continue;
    std::printf("%s", first ? "" : ",");
    first = false;
    printString(slot.data->name);
    std::printf(":[");
    for (size_t i = 0; i < points.size(); ++i)
      std::printf("%s%.5f,%.5f", i ? "," : "", points[i].x, points[i].y);
    std::printf("]");
  }
  std::printf("}}\n");
}

// A skeleton posed from `data` in the skin the command line names (none: the default skin).
std::unique_ptr<Skeleton> makeSkeleton(SkeletonData* data, const char* skin) {
  auto skeleton = std::make_unique<Skeleton>(data);
  // An unknown skin gives null, which callers turn into exit code 1. The slots are set up after
  // the skin is chosen, so that they are filled with it in place.
  if (skin && !skeleton->setSkin(skin)) return nullptr;
  skeleton->setSlotsToSetupPose();
  return skeleton;
}

// Takes "--skin NAME" out of the arguments; false when it has no name.
bool takeSkin(int& argc, char** argv, const char*& skin) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) != "--skin") continue;
    if (i + 1 >= argc) return false;
    skin = argv[i + 1];
    // Moves the rest down by two, including the null that ends argv: with argc 5 and the option at
    // 1, entries 3 to 5 land at 1 to 3. The positions the modes count on then hold wherever the
    // option stood.
    for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
    argc -= 2;
    return true;
  }
  return true;
}

int poses(int argc, char** argv, const char* skin) {
  // After the program name and two paths, the rest must be pairs of animation and time, so argc is
  // 3, 5, 7 and so on.
  if (argc < 3 || (argc - 3) % 2 != 0) return usage();
  std::vector<float> times;
  for (int i = 4; i < argc; i += 2) {
    // All times are checked before anything is loaded or printed, so a bad one leaves no partial
    // output. An unknown animation is found only in its turn, after earlier poses were printed.
    if (!parseTime(argv[i], times.emplace_back())) return usage();
  }
  RefPtr<SkeletonData> data = load(argv[1], argv[2]);
  if (!data) return 1;
  std::unique_ptr<Skeleton> posed = makeSkeleton(data, skin);
  if (!posed) return 1;
  Skeleton& skeleton = *posed;
  // Times past the end wrap, as in the reference poses the fixtures were made with.
  auto pose = [&](const Animation* animation, float time) {
    // Starting each pose from the setup pose keeps the previous one on the command line from
    // showing through.
    skeleton.setToSetupPose();
    if (animation) animation->apply(skeleton, time, true);
    skeleton.updateWorldTransform();
    printPose(skeleton, animation ? animation->getName() : "", time);
  };
  // With no pairs given, the setup pose is printed under an empty animation name.
  if (argc == 3) pose(nullptr, 0);
  for (int i = 3; i + 1 < argc; i += 2) {
    const Animation* animation = data->findAnimation(argv[i]);
    if (!animation) {
      std::fprintf(stderr, "skeleton-pose: no animation %s\n", argv[i]);
      return 1;
    }
    // Names sit at 3, 5, 7 and times are stored from 0, so the name at 5 takes times[1].
    pose(animation, times[static_cast<size_t>(i - 3) / 2]);
  }
  return 0;
}

int bench(int argc, char** argv, const char* skin) {
  if (argc != 7) return usage();
  int count = std::atoi(argv[2]), frames = std::atoi(argv[3]);
  // atoi gives 0 for a word, so this refuses words as well as zero and negative counts, and keeps
  // the division at the end from being by zero.
  if (count <= 0 || frames <= 0) return usage();
  RefPtr<SkeletonData> data = load(argv[5], argv[6]);
  if (!data) return 1;
  const Animation* animation = data->findAnimation(argv[4]);
  if (!animation) {
    std::fprintf(stderr, "skeleton-pose: no animation %s\n", argv[4]);
    return 1;
  }
  // Each skeleton has its own playback state, while the loaded data is shared. All of it is built
  // before the clock starts, so loading is not timed.
  std::vector<std::unique_ptr<Skeleton>> skeletons;
  std::vector<std::unique_ptr<AnimationState>> states;
  for (int i = 0; i < count; ++i) {
    skeletons.push_back(makeSkeleton(data, skin));
    if (!skeletons.back()) return 1;
    states.push_back(std::make_unique<AnimationState>(data));
    states.back()->setAnimation(0, animation, true);
  }
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < count; ++i) {
      states[i]->update(1.0f / 60);
      states[i]->apply(*skeletons[i]);
      skeletons[i]->updateWorldTransform();
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // 100 skeletons over 600 frames in 0.3 s give 300000 / 60000 = 5 microseconds each. The product
  // is taken as a double, as it could overflow an int.
  std::printf("{\"skeletons\":%d,\"frames\":%d,\"seconds\":%.6f,\"us_per_skeleton_frame\":%.4f}\n",
              count, frames, seconds, seconds * 1e6 / (static_cast<double>(count) * frames));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* skin = nullptr;
  // Must run before the mode is chosen, since --bench is looked for only at position 1 and both
  // modes count their arguments.
  if (!takeSkin(argc, argv, skin)) return usage();
  if (argc >= 2 && std::string(argv[1]) == "--bench") return bench(argc, argv, skin);
  return poses(argc, argv, skin);
}
