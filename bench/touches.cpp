// Registers 2,000 touchable sprites and dispatches touches through the director's dispatcher:
// prints the median time per touch event for a touch that misses every sprite (each one is asked)
// and for one that lands on the sprite asked last.
#include <chrono>
#include <cstdio>

#include "bench/Median.h"
#include "bench/Stage.h"
#include "engine/core/Director.h"
#include "game/framework/QXSprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
constexpr int kRounds = 2000;
constexpr int kRuns = 7;

class Counter : public Ref {
 public:
  bool init() { return true; }
  void onClick(Node*, Touch*) { ++clicks; }
  int clicks = 0;
};

// Median µs per event of a press, a move and a release at `at`.
double microsPerEvent(TouchDispatcher& dispatcher, Vec2 at) {
  return bench::medianOfRuns(kRuns, [&] {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
      dispatcher.touchesBegan({{1, at}});
      dispatcher.touchesMoved({{1, at}});
      dispatcher.touchesEnded({{1, at}});
    }
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / (3.0 * kRounds);
  });
}

}  // namespace

int main() {
  Scene* scene = bench::runEmptyScene();
  Director* director = Director::getInstance();
  director->mainLoop(1.0f / 60);
  RefPtr<Counter> counter = createAutoreleased<Counter>();
  // A grid of 20 × 20 sprites over the screen, 50 columns by 40 rows, leaving (1010, 760) free.
  for (int i = 0; i < kSprites; ++i) {
    QXSprite* sprite = QXSprite::create();
    sprite->setContentSize({16, 16});
    sprite->setPosition(10 + static_cast<float>(i % 50) * 20, 10 + static_cast<float>(i / 50) * 18);
    sprite->setOnClick(counter.get(), &Counter::onClick);
    scene->addChild(sprite);
  }
  TouchDispatcher& dispatcher = *director->getTouchDispatcher();
  double missing = microsPerEvent(dispatcher, {1020, 765});
  // Sprites added first are asked last (the ones drawn on top see a touch first).
  double hitting = microsPerEvent(dispatcher, {10, 10});
  std::printf("touches: median_us_per_event_miss=%.2f median_us_per_event_hit_last=%.2f sprites=%d clicks=%d\n",
              missing, hitting, kSprites, counter->clicks);
  director->end();
  return 0;
}
