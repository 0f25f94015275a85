#pragma once
// The stage of the fuzz targets that build and draw nodes: a small headless GL context, a fresh
// scratch folder as the only place files are looked for, and a running scene of `design` size.
#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessContext.h"

namespace fuzzstage {

// Returns the scratch folder, "/tmp/qz-fuzz-<name>-XXXXXX"; aborts when the stage cannot be made.
inline std::string start(const std::string& name, engine::Size design) {
  static std::unique_ptr<engine::HeadlessContext> context;
  engine::setLogLevel(engine::LogLevel::Silent);
  context = engine::HeadlessContext::create(64, 64);
  std::string folder = "/tmp/qz-fuzz-" + name + "-XXXXXX";
  if (!context || !mkdtemp(folder.data())) std::abort();
  engine::FileUtils::instance().setSearchPaths({folder});
  engine::Director* director = engine::Director::getInstance();
  director->getView().setDesignResolution(design);
  director->getView().setFrameSize(design);
  director->startAnimation();
  director->runWithScene(engine::Scene::create());
  return folder;
}

}  // namespace fuzzstage
