#pragma once
// The stage every benchmark drives: the director at the design size, on a frame of that size.
#include "engine/core/Director.h"

namespace bench {

inline engine::Director* designSizedDirector() {
  engine::Director* director = engine::Director::getInstance();
  director->getView().setDesignResolution({1024, 768});
  director->getView().setFrameSize({1024, 768});
  return director;
}

// An empty scene, running.
inline engine::Scene* runEmptyScene() {
  engine::Director* director = designSizedDirector();
  director->runWithScene(engine::Scene::create());
  return director->getRunningScene();
}

}  // namespace bench
