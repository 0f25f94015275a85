// The game in a browser page. The page passes its query as command-line options (the desktop's
// parser reads them) and its animation frames drive the runner one step each; with a journey the
// same steps play it and its report goes to the page.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "game/app/GameApplication.h"
#include "platform/desktop/autoplay/Session.h"
#include "platform/desktop/lib/Runner.h"
#include "platform/desktop/lib/RunnerOptions.h"
#include "platform/web/WebHost.h"

namespace {

// The page's folders: resources packed with the page, settings on IndexedDB (the page mounts it
// and copies it in before main runs), pictures only until they are downloaded.
constexpr const char* kResDir = "/res";
constexpr const char* kDataDir = "/data";
constexpr const char* kPicturesDir = "/tmp/pictures";

struct WebGame {
  explicit WebGame(const desktop::RunnerOptions& options) : runner(options) {}
  desktop::Runner runner;
  GameApplication app;
  std::unique_ptr<autoplay::Session> journey;
  std::string scene;
};

EM_JS(void, noteScene, (const char* name), {
  Module.qzScene = UTF8ToString(name);
  Module.qzSceneTimes = Module.qzSceneTimes || {};
  if (!(Module.qzScene in Module.qzSceneTimes)) Module.qzSceneTimes[Module.qzScene] = performance.now();
});

EM_JS(void, publishReport, (const char* json), {
  Module.qzReport = JSON.parse(UTF8ToString(json));
  console.log('autoplay: ' + (Module.qzReport.passed ? 'passed' : 'failed'));
});

void tellScene(WebGame& game) {
  engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
  if (!scene || scene->getName() == game.scene) return;
  game.scene = scene->getName();
  noteScene(game.scene.c_str());
}

void endJourney(WebGame& game) {
  emscripten_cancel_main_loop();
  game.runner.shutdown();
  std::string json = game.journey->finish();
  game.journey.reset();
  publishReport(json.c_str());
}

void frame(void* data) {
  WebGame& game = *static_cast<WebGame*>(data);
  if (!game.journey) {
    game.runner.step();
    tellScene(game);
    return;
  }
  const bool more = game.journey->playFrame([&] { return game.runner.step(); });
  tellScene(game);
  if (!more) endJourney(game);
}

}  // namespace

int main(int argc, char** argv) {
  desktop::ParsedCommandLine parsed = desktop::parseCommandLine(argc, argv);
  if (parsed.action != desktop::ParsedCommandLine::Action::Run) {
    std::fprintf(stderr, "the page's options are wrong: %s\n", parsed.error.c_str());
    return 2;
  }
  desktop::RunnerOptions options = parsed.options;
  options.resDir = kResDir;
  options.dataDir = kDataDir;
  options.picturesDir = kPicturesDir;
  const bool playing = !options.autoplay.empty();
  if (playing) options.fixedStep = true;  // a journey's frames are all one length, as on the desktop

  static WebHost host({kPicturesDir, std::string(kDataDir) + "/tmp/", QZ_VERSION, !playing});
  HostBridge::setInstance(&host);
  // Lives as long as the page: the browser keeps calling frame().
  auto* game = new WebGame(options);
  if (playing) {
    std::string error;
    game->journey = autoplay::Session::create({options.autoplay, options.puppy, options.hasSeed, options.seed},
                                              [](const std::string&) {}, error);
    if (!game->journey) {
      std::fprintf(stderr, "autoplay: %s\n", error.c_str());
      publishReport(("{\"passed\": false, \"failure\": \"the journey could not be read\"}"));
      return 2;
    }
  }
  if (!game->runner.start(game->app)) return 1;
  emscripten_set_main_loop_arg(frame, game, 0, 1);
  return 0;
}
