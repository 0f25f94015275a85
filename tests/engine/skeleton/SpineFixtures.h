/*
 * Turns a fixture name into a path and loads two ready-made skeletons, atlas first because the
 * skeleton data is built on it, giving null as soon as the atlas fails to load.
 */
#pragma once
#include <string>

#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::test {

inline std::string spineFixture(const std::string& name) {
  return std::string(QZ_FIXTURES_DIR) + "/spine/" + name;
}

inline RefPtr<SkeletonData> loadSpineboy() {
  RefPtr<Atlas> atlas = Atlas::loadFile(spineFixture("spineboy.atlas"), {});
  return atlas ? SkeletonData::loadFile(spineFixture("spineboy-ess.json"), atlas) : nullptr;
}

inline RefPtr<SkeletonData> loadGoblins() {
  RefPtr<Atlas> atlas = Atlas::loadFile(spineFixture("goblins.atlas"), {});
  return atlas ? SkeletonData::loadFile(spineFixture("goblins-ess.json"), atlas) : nullptr;
}

}  // namespace engine::test
