// Steps 10,000 nodes, each repeating a sequence of eased moves, scales and fades, through the
// director's frame (scheduler, then actions; nothing drawn) and prints the median time per frame.
#include <chrono>
#include <cstdio>

#include "bench/Median.h"
#include "bench/Stage.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"

using namespace engine;

namespace {

constexpr int kNodes = 10000;
constexpr int kFrames = 600;
constexpr int kRuns = 7;
constexpr float kFrame = 1.0f / 60;

Action* makeLoop(int i) {
  // Durations differ a little from node to node so the rounds do not all end on the same frame.
  float d = 0.3f + 0.05f * static_cast<float>(i % 7);
  Vec2 step{40.0f + static_cast<float>(i % 13), 25};
  return RepeatForever::create(Sequence::create(
      EaseSineInOut::create(MoveBy::create(d, step)), EaseBackOut::create(ScaleTo::create(d, 1.3f)),
      EaseQuadraticIn::create(FadeTo::create(d, 90)), EaseCubicOut::create(MoveBy::create(d, -step)),
      EaseElasticOut::create(ScaleTo::create(d, 1.0f)), EaseExponentialOut::create(FadeTo::create(d, 255))));
}

}  // namespace

int main() {
  Scene* scene = bench::runEmptyScene();
  Director* director = Director::getInstance();
  for (int i = 0; i < kNodes; ++i) {
    Node* node = Node::create();
    node->setPosition(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 7);
    scene->addChild(node);
    node->runAction(makeLoop(i));
  }
  for (int i = 0; i < 60; ++i) director->mainLoop(kFrame);  // warm up

  double perFrame = bench::medianOfRuns(kRuns, [&] {
    auto start = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) director->mainLoop(kFrame);
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / kFrames;
  });
  std::printf("actions: median_us_per_frame=%.1f nodes=%d\n", perFrame, kNodes);
  director->end();
  return 0;
}
