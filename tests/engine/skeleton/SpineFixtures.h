/*
 * Loads Spine fixtures from below QZ_FIXTURES_DIR, atlas first because the skeleton is read
 * against it, and compares a bone's world pose with expected numbers.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::test {

inline std::string spineFixture(const std::string& name) {
  return std::string(QZ_FIXTURES_DIR) + "/spine/" + name;
}

inline RefPtr<SkeletonData> loadSpineboy() {
  RefPtr<Atlas> atlas = Atlas::loadFile(spineFixture("spineboy.atlas"), {});
  // A failed atlas load gives null, so tests must check the result before using it.
  return atlas ? SkeletonData::loadFile(spineFixture("spineboy-ess.json"), atlas) : nullptr;
}

inline RefPtr<SkeletonData> loadGoblins() {
  RefPtr<Atlas> atlas = Atlas::loadFile(spineFixture("goblins.atlas"), {});
  return atlas ? SkeletonData::loadFile(spineFixture("goblins-ess.json"), atlas) : nullptr;
}

// A bone's world place, turn and x scale against what a case expects.
inline void expectWorldPose(const Bone& bone, Vec2 position, float rotation, float scaleX) {
  // Non-fatal checks, so one run reports each value that is off.
  EXPECT_NEAR(bone.worldX, position.x, 1e-3);
  EXPECT_NEAR(bone.worldY, position.y, 1e-3);
  EXPECT_NEAR(bone.getWorldRotationX(), rotation, 1e-3);
  EXPECT_NEAR(bone.getWorldScaleX(), scaleX, 1e-4);
}

}  // namespace engine::test
