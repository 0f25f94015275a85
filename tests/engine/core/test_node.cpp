/*
 * Checks the node tree: coordinate conversion, drawing order, ownership, timers, inherited colour,
 * and the order of lifecycle calls. Probe nodes and scenes append each call to one global event
 * list, which tests clear just before the step they care about and then compare whole. The harness
 * supplies a running scene and director and moves time on by frames, so scene changes happen only
 * when a test steps it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "engine/core/Transition.h"
#include "tests/testkit/Harness.h"

using engine::Node;
using engine::Vec2;

namespace {

// Shared by all probes, so the list shows the order of calls across nodes; it outlives a test and
// must be cleared before use.
std::vector<std::string> g_events;

// Records its lifecycle and draw calls under a name.
struct Probe : Node {
  std::string name;
  static Probe* make(const std::string& n) {
    // The autorelease pool holds the new node, so a caller who needs it past a drain must add it
    // to a parent or retain it.
    Probe* p = engine::createAutoreleased<Probe>();
    p->name = n;
    return p;
  }
  // The event is recorded before the base call, which passes it on to the children, so a parent is
  // listed ahead of them.
  void onEnter() override { g_events.push_back(name + ".enter"); Node::onEnter(); }
  void onEnterTransitionDidFinish() override { g_events.push_back(name + ".enterDone"); Node::onEnterTransitionDidFinish(); }
  void onExitTransitionDidStart() override { g_events.push_back(name + ".exitStart"); Node::onExitTransitionDidStart(); }
  void onExit() override { g_events.push_back(name + ".exit"); Node::onExit(); }
  void cleanup() override { g_events.push_back(name + ".cleanup"); Node::cleanup(); }
  // Only records and never touches the renderer, which lets tests visit with a null one.
  void draw(engine::Renderer*, const engine::AffineTransform&) override { g_events.push_back(name + ".draw"); }
};

// The same recording for scenes, without drawing. It calls the Scene versions, so a scene behaves
// as usual while it is watched.
struct ProbeScene : engine::Scene {
  std::string name;
  static ProbeScene* make(const std::string& n) {
    ProbeScene* s = engine::createAutoreleased<ProbeScene>();
    s->name = n;
    return s;
  }
  void onEnter() override { g_events.push_back(name + ".enter"); Scene::onEnter(); }
  void onEnterTransitionDidFinish() override { g_events.push_back(name + ".enterDone"); Scene::onEnterTransitionDidFinish(); }
  void onExitTransitionDidStart() override { g_events.push_back(name + ".exitStart"); Scene::onExitTransitionDidStart(); }
  void onExit() override { g_events.push_back(name + ".exit"); Scene::onExit(); }
  void cleanup() override { g_events.push_back(name + ".cleanup"); Scene::cleanup(); }
};

void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(NodeTransform, AnchorRotationAndScaleTable) {
  qztest::Harness h;
  struct Case {
    Vec2 anchor;
    float rotation, scale;
    Vec2 local, world;
  } cases[] = {
      {{0, 0}, 0, 1, {0, 0}, {100, 50}},
      {{0.5f, 0.5f}, 0, 1, {20, 10}, {100, 50}},  // the anchor sits on the position
      {{0.5f, 0.5f}, 0, 2, {40, 20}, {140, 70}},
      {{0, 0}, 90, 1, {10, 0}, {100, 40}},        // clockwise: +x turns to -y
      {{0, 0}, -90, 1, {10, 0}, {100, 60}},
      {{1, 1}, 180, 1, {40, 20}, {100, 50}},
      {{1, 1}, 180, 1, {0, 0}, {140, 70}},
  };
  // World = position + rotated and scaled (local - anchor point). For scale 2 and anchor 0.5 the
  // anchor point is (20, 10), so (40, 20) gives (20, 10) * 2 + (100, 50) = (140, 70). With anchor
  // (1, 1) and 180 degrees, (0, 0) is (-40, -20) from the anchor, turns to (40, 20) and lands on
  // the same point.
  for (const Case& c : cases) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint(c.anchor);
    node->setPosition(100, 50);
    node->setRotation(c.rotation);
    node->setScale(c.scale);
    expectNear(node->convertToWorldSpace(c.local), c.world);
    // The way back must undo the same transform, so each row checks both directions.
    expectNear(node->convertToNodeSpace(c.world), c.local);
  }
}

TEST(NodeTransform, NestedParentsAndIgnoredAnchor) {
  qztest::Harness h;
  engine::Layer* layer = engine::Layer::create();  // layers ignore the anchor for positioning
  layer->setPosition(10, 20);
  layer->setScale(2);
  Node* child = Node::create();
  child->setContentSize({10, 10});
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(5, 5);
  layer->addChild(child);
  h.scene()->addChild(layer);
  // Layer scales about its own origin, which sits at its position.
  expectNear(child->convertToWorldSpace({5, 5}), {20, 30});
  // The AR variants measure from the anchor point, so the child's (5, 5) above is (0, 0) here. In
  // the layer that is (5, 5), and 5 * 2 + 10 = 20, 5 * 2 + 20 = 30.
  expectNear(child->convertToWorldSpaceAR({0, 0}), {20, 30});
  expectNear(child->convertToNodeSpaceAR({20, 30}), {0, 0});
  // The box is in the parent's space: the origin is 5 - 0.5 * 10 = 0, and the layer's scale of 2
  // does not enter the width.
  engine::Rect box = child->boundingBox();
  EXPECT_FLOAT_EQ(box.origin.x, 0);
  EXPECT_FLOAT_EQ(box.size.width, 10);

  child->setRotation(45);
  engine::Rect rotated = child->boundingBox();
  // A square of 10 turned by 45 degrees is as wide as its diagonal, about 14.14, while its centre
  // stays on the anchor.
  EXPECT_NEAR(rotated.size.width, 10 * std::sqrt(2.0f), 1e-3f);
  EXPECT_NEAR(rotated.getMidX(), 5, 1e-3f);
}

TEST(NodeTree, VisitOrderByZThenArrival) {
  qztest::Harness h;
  g_events.clear();
  Probe* parent = Probe::make("p");
  parent->addChild(Probe::make("a"), 1);
  parent->addChild(Probe::make("b"), -1);
  parent->addChild(Probe::make("c"), 0);
  parent->addChild(Probe::make("d"), 1);
  Probe* e = Probe::make("e");
  parent->addChild(e, -5);
  // Moves the node from first to last, which shows that the order follows the new z and not the
  // one it was added with.
  parent->reorderChild(e, 2);
  parent->visit(nullptr, engine::AffineTransform::identity());
  std::vector<std::string> draws;
  for (auto& ev : g_events)
    if (ev.ends_with(".draw")) draws.push_back(ev);
  // Children with negative z come before the parent's own drawing, the rest after it. "a" and "d"
  // share z 1 and keep the order they were added in.
  EXPECT_EQ(draws, (std::vector<std::string>{"b.draw", "p.draw", "c.draw", "a.draw", "d.draw", "e.draw"}));

  Probe* hidden = Probe::make("h");
  hidden->setVisible(false);
  hidden->addChild(Probe::make("hc"));
  g_events.clear();
  hidden->visit(nullptr, engine::AffineTransform::identity());
  // A hidden node takes its visible child out of the drawing too.
  EXPECT_TRUE(g_events.empty());
}

TEST(NodeTree, TagsRemovalAndOwnership) {
  qztest::Harness h;
  engine::RefPtr<Node> parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child, 0, 7);
  // Draining drops the pool's references, so the counts show only real owners. The parent survives
  // because a RefPtr holds it.
  engine::AutoreleasePool::instance().drain();
  EXPECT_EQ(child->getReferenceCount(), 1u);  // owned by its parent
  EXPECT_EQ(parent->getChildByTag(7), child);
  EXPECT_EQ(child->getParent(), parent);
  parent->addChild(child);  // already has a parent: ignored
  EXPECT_EQ(parent->getChildrenCount(), 1u);

  // Removal drops the parent's reference; without this one the checks on `child` would read a
  // deleted node.
  child->retain();
  parent->removeChildByTag(7);
  EXPECT_EQ(child->getParent(), nullptr);
  EXPECT_EQ(parent->getChildByTag(7), nullptr);
  EXPECT_EQ(child->getReferenceCount(), 1u);  // now only ours
  child->release();

  Node* user = Node::create();
  parent->setUserObject(user);
  engine::AutoreleasePool::instance().drain();
  EXPECT_EQ(user->getReferenceCount(), 1u);  // retained by its owner only
  parent->addChild(Node::create());
  parent->addChild(Node::create());
  parent->removeAllChildren();
  EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(NodeTree, RemovalWithAndWithoutCleanupKeepsOrStopsTimers) {
  qztest::Harness h;
  int fired = 0;
  Node* a = Node::create();
  h.scene()->addChild(a);
  a->schedule([&](float) { ++fired; }, "tick");
  // Keeps the node alive while it is outside the scene.
  a->retain();
  // Without cleanup the timer stays scheduled, so it fires once in the single step after the node
  // is back.
  a->removeFromParentAndCleanup(false);
  EXPECT_TRUE(a->isScheduled("tick"));
  h.scene()->addChild(a);
  h.step();
  EXPECT_EQ(fired, 1);
  // The plain removal cleans up, which drops the timer.
  a->removeFromParent();
  EXPECT_FALSE(a->isScheduled("tick"));
  a->release();
}

TEST(NodeLook, CascadingColourAndOpacity) {
  qztest::Harness h;
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no cascade by default
  // Takes effect at once for a child added earlier.
  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  child->setOpacity(128);
  // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  parent->setCascadeColorEnabled(true);
  parent->setColor({255, 0, 128});
  EXPECT_EQ(child->getDisplayedColor(), (engine::Color3B{255, 0, 128}));
}

TEST(NodeLifecycle, AddingToRunningSceneEntersParentFirst) {
  qztest::Harness h;
  g_events.clear();
  Probe* p = Probe::make("p");
  p->addChild(Probe::make("c"));
  h.scene()->addChild(p);
  // The whole subtree enters before any node hears that the entrance is done.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.enter", "c.enter", "p.enterDone", "c.enterDone"}));
  EXPECT_TRUE(p->isRunning());
  g_events.clear();
  p->removeFromParent();
  // Leaving runs in three passes over the subtree, parent first in each: exit start, exit,
  // cleanup.
  EXPECT_EQ(g_events, (std::vector<std::string>{"p.exitStart", "c.exitStart", "p.exit", "c.exit", "p.cleanup",
                                                "c.cleanup"}));
}

TEST(NodeLifecycle, ReplaceSceneWithoutTransitionExitsOldThenEntersNew) {
  qztest::Harness h;
  engine::Director* d = h.director();
  d->replaceScene(ProbeScene::make("a"));
  h.step();
  g_events.clear();
  d->replaceScene(ProbeScene::make("b"));
  EXPECT_TRUE(g_events.empty());  // takes effect at the next frame
  h.step();
  // The old scene is fully ended before the new one enters. Without a transition it gets no
  // exitStart.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.exit", "a.cleanup", "b.enter", "b.enterDone"}));
}

TEST(NodeLifecycle, TransitionDrivesBothScenes) {
  qztest::Harness h;
  engine::Director* d = h.director();
  d->replaceScene(ProbeScene::make("a"));
  h.step();
  g_events.clear();
  ProbeScene* b = ProbeScene::make("b");
  d->replaceScene(engine::TransitionScene::create(0.5f, b));
  h.step();
  // During the transition both scenes are alive: "a" is only told that its exit has begun, and "b"
  // has entered but not finished.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.exitStart", "b.enter"}));
  g_events.clear();
  h.advance(0.5f);
  h.step();
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.exit", "a.cleanup", "b.enterDone"}));
  // Once it is over, the director runs the target scene itself, no longer the transition around
  // it.
  EXPECT_EQ(d->getRunningScene(), b);
}

TEST(NodeLifecycle, TransitionReplacedBeforeItEndsEndsBothScenes) {
  qztest::Harness h;
  engine::Director* d = h.director();
  d->replaceScene(ProbeScene::make("a"));
  h.step();
  d->replaceScene(engine::TransitionScene::create(5, ProbeScene::make("b")));
  // One step into a transition of five seconds, so it is still under way when the next scene
  // replaces it.
  h.step();
  g_events.clear();
  d->replaceScene(ProbeScene::make("c"));
  h.step();
  // Both scenes held by the transition must exit and be cleaned up before "c" enters, and "b" gets
  // no enterDone.
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.exit", "a.cleanup", "b.exit", "b.cleanup", "c.enter",
                                                "c.enterDone"}));
}

}  // namespace
